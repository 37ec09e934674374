#pragma once
// Text in the world: laid out in its object's local xy plane (facing -z, like a sprite), centred
// on the object by the alignment, sizeUnits high per line. Each camera bakes it at the pixel size
// it covers on that camera's screen, so it stays crisp as the camera zooms. Drawn in the
// transparent pass with the sprites.

#include <cstdint>
#include <string>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/render/Font.h"
#include "engine/scene/Component.h"

namespace iaido {

class TextRenderer : public Component, public AlphaTarget, public ColorTarget {
 public:
  TextRenderer() { MarkDrawn(); }
  std::string text;
  FontPtr font;  // null: Font::Default()
  Color color = Color::White();
  float sizeUnits = 0.5f;  // em height in world units
  TextAlign align = TextAlign::Center;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
  float wrapWidthUnits = 0;  // 0: no wrapping
  int sortingOrder = 0;
  uint8_t layer = 0;

  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

}  // namespace iaido
