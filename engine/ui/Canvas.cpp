/*
 * Turns a framebuffer size into a canvas scale and rectangle, recomputed from the public fields on
 * each call, and registers the canvas with the UiSystem while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"

namespace iaido::ui {

float Canvas::ScaleFor(Vec2i framebufferPixels) const {
  // At least 1 pixel, so an empty framebuffer cannot give log2(0) or a zero scale for
  // CanvasRectFor to divide by.
  float w = static_cast<float>(std::max(1, framebufferPixels.x));
  float h = static_cast<float>(std::max(1, framebufferPixels.y));
  float refW = std::max(1.0f, referenceResolution.x);
  float refH = std::max(1.0f, referenceResolution.y);
  switch (scaleMode) {
    case CanvasScaleMode::Expand: return std::min(w / refW, h / refH);
    case CanvasScaleMode::MatchWidthOrHeight: {
      float t = math::Clamp01(matchWidthOrHeight);
      // Blending logarithms lets opposite ratios cancel: width ratio 2 and height ratio 0.5 at t =
      // 0.5 give 2^0 = 1.
      float logScale = math::Lerp(std::log2(w / refW), std::log2(h / refH), t);
      return std::exp2(logScale);
    }
    case CanvasScaleMode::ConstantPixelSize: return scaleFactor > 0 ? scaleFactor : 1.0f;
  }
  return 1.0f;
}

Rect Canvas::CanvasRectFor(Vec2i framebufferPixels) const {
  float s = ScaleFor(framebufferPixels);
  return {0, 0, static_cast<float>(framebufferPixels.x) / s, static_cast<float>(framebufferPixels.y) / s};
}

void Canvas::OnEnable() {
  if (UiSystem* ui = Engine().ui) ui->AddCanvas(this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = Engine().ui) ui->RemoveCanvas(this);
}

}  // namespace iaido::ui
