/*
 * Composes small groups of scene objects under whatever parent the given builder stands on, with
 * placements and colours supplied by the caller. ActionButton only draws a face; it answers clicks
 * once its object goes through Pressable, which hands back the button for the caller's own
 * handler. Pictures stay unpainted until a frame needs them.
 */
#include "game/scenes/SceneUi.h"

#include "engine/render/PolygonPainter.h"
#include "engine/render/Texture.h"
#include "game/ui/SimpleUIButtonScript.h"

namespace iaido::scenes {

ui::UiElement ActionButton(const ui::UiBuilder& ui, const std::string& name, const ui::Placement& face,
                           const ui::Placement& caption, const std::string& text, const content::Palette& p) {
  ui::UiElement button = ui.Box(name).Place(face).Color(p.vermilion);
  ui.In(button).Text("Caption").Place(caption).Says(text).Color(p.paper);
  return button;
}

ui::Button& Pressable(SceneObject& face) {
  auto& press = face.AddComponent<SimpleUIButtonScript>();
  auto& button = face.AddComponent<ui::Button>();
  button.AddClickHandler([&press] { press.ButtonPress(); });
  return button;
}

SceneObject& Card(const ui::UiBuilder& ui, const content::Layout& layout, const std::string& group, float shadeAlpha,
                  Color stripe, const content::Palette& p) {
  // Shade and panel are siblings, so hiding the returned panel alone leaves the field dimmed; hide
  // their common parent instead.
  ui.Box("Shade").Place(layout[group + "/shade"]).Color(p.ink.WithAlpha(shadeAlpha));
  SceneObject& panel = ui.Box("Panel").Place(layout[group + "/panel"]).Color(p.paper);
  ui.In(panel).Box("Stripe").Place(layout[group + "/stripe"]).Color(stripe);
  return panel;
}

SpritePtr PaintPicture(const content::PictureDef& picture, int sizePixels) {
  // Painted the first time a frame shows it: the menu keeps four backgrounds and shows one, and
  // many cards are never opened in a session.
  return MakeSprite(MakeTextureOnDemand(sizePixels, sizePixels,
                                        [picture, sizePixels] {
                                          // May run after PaintPicture has returned, hence the
                                          // captures by value.
                                          PolygonPainter painter(sizePixels);
                                          painter.FillAll(picture);
                                          return painter.StraightRgba();
                                        }),
                    100.0f);
}

}  // namespace iaido::scenes
