#pragma once
// The shapes the game's screens repeat, built with the engine's UI builder from the palette and
// the layout: the primary action's button face, a card over a dimmed field, a band across the
// screen, and the flat pictures painted from content.

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/Layout.h"
#include "game/content/Palette.h"
#include "game/content/PictureDef.h"

namespace iaido::scenes {

// A vermilion face placed at `face` with a paper caption placed at `caption` inside it.
ui::UiElement ActionButton(const ui::UiBuilder& ui, const std::string& name, const ui::Placement& face,
                           const ui::Placement& caption, const std::string& text, const content::Palette& p);

// The button of a face (its click binding): every press first punches the face, on real time so it
// looks the same while the game is paused or slowed.
ui::Button& Pressable(SceneObject& face);

// A card in the middle of the screen: a shade over the field (ink at shadeAlpha), a paper panel
// and a coloured strip along its top, placed by the layout group's "shade", "panel" and "stripe".
// Returns the panel.
SceneObject& Card(const ui::UiBuilder& ui, const content::Layout& layout, const std::string& group, float shadeAlpha,
                  Color stripe, const content::Palette& p);

// A picture painted from its shapes on a transparent square of sizePixels.
SpritePtr PaintPicture(const content::PictureDef& picture, int sizePixels);

}  // namespace iaido::scenes
