#pragma once
// Draws a sprite as a quad in its object's local xy plane (facing -z), sized by the sprite's
// pixels per unit and scaled by the object. Sprites draw in the transparent pass of each camera,
// in ascending sortingOrder, then back to front.

#include <cstdint>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace iaido {

enum class SpriteMaskInteraction : uint8_t {
  None,               // masks do not affect it
  VisibleInsideMask,  // only the part inside a SpriteMask in front of or behind it shows
};

class SpriteRenderer : public Component, public AlphaTarget, public ColorTarget {
 public:
  SpriteRenderer() { MarkDrawn(); }
  explicit SpriteRenderer(SpritePtr spriteIn, Color colorIn = Color::White())
      : sprite(std::move(spriteIn)), color(colorIn) {
    MarkDrawn();
  }

  SpritePtr sprite;  // null: a plain rectangle of sizeUnits
  Color color = Color::White();
  Vec2 sizeUnits{1, 1};  // used when there is no sprite
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  BlendMode blend = BlendMode::Alpha;
  uint8_t layer = 0;  // see Camera::cullingMask

  // The quad's size in the object's local units.
  Vec2 LocalSize() const { return sprite ? sprite->SizeUnits() : sizeUnits; }

  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

// A rectangle in its object's local xy plane (centred, sizeUnits wide and high) that shows the
// sprites whose maskInteraction is VisibleInsideMask. A masked sprite is clipped to the first
// active mask (in creation order) that it overlaps, measured in that mask's plane; a masked sprite
// that overlaps no mask is hidden.
class SpriteMask : public Component {
 public:
  SpriteMask() { MarkDrawn(); }
  Vec2 sizeUnits{1, 1};
};

}  // namespace iaido
