#pragma once
#include "engine/core/Color.h"

namespace iaido {

// Anything whose tint an animation clip or a tween can drive: mesh and sprite renderers, images,
// text labels. Colour tracks write the whole RGBA value.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
};

}  // namespace iaido
