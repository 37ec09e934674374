#pragma once
// A coloured rectangle, plain or with a sprite, optionally filled only in part:
//   Horizontal: from the left (origin 0) or the right (origin 1) edge, fillAmount of the width;
//   Vertical: from the bottom (origin 0) or the top (origin 1);
//   Radial360: a pie about the centre starting at the bottom (origin 0), right (1), top (2) or
//     left (3) and sweeping clockwise (or counter-clockwise) fillAmount of a full turn.
// The sprite's picture is stretched over the rectangle; the fill cuts it, it never squeezes it.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace iaido::ui {

enum class ImageType : unsigned char { Simple, Filled };
enum class FillMethod : unsigned char { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  SpritePtr sprite;  // null: a plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;  // clamped to 0..1 when drawn

  void Populate(UiMesh& mesh, Rect rect, Color tint, float pixelsPerUnit) const override;
};

}  // namespace iaido::ui
