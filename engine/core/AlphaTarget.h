#pragma once

namespace iaido {

// Anything whose opacity a tween can drive: images, sprites, text labels, group alphas.
class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float Alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace iaido
