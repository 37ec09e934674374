#pragma once
// The root of a UI tree: maps canvas units (the 1080x1920 reference layout) to framebuffer
// pixels. The canvas object's rectangle is the whole framebuffer in canvas units.
//
// Scale modes:
//   Expand (the default): scale = min(width / 1080, height / 1920). The whole reference layout
//     always fits, and the canvas grows in the other direction. On a portrait phone at 9:16 or
//     taller (every current phone) this is "match width": the layout keeps its width and gains
//     height, which edge-anchored panels take up. In a landscape or tablet window it becomes
//     "match height", so nothing of the portrait layout is cut off.
//   MatchWidthOrHeight: scale = 2^lerp(log2(width / 1080), log2(height / 1920), matchWidthOrHeight),
//     0 matching width, 1 matching height.
//   ConstantPixelSize: scale = scaleFactor, whatever the window.
//
// Canvases register with the engine's UiSystem while enabled; higher sortOrder draws on top and
// takes touches first.

#include "engine/core/Math.h"
#include "engine/ui/UiComponent.h"

namespace iaido::ui {

enum class CanvasScaleMode : unsigned char { Expand, MatchWidthOrHeight, ConstantPixelSize };

class Canvas : public UiComponent {
 public:
  UiKind Kind() const override { return UiKind::Canvas; }
  static constexpr Vec2 kReferenceResolution{1080, 1920};

  Vec2 referenceResolution = kReferenceResolution;
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float matchWidthOrHeight = 0;  // MatchWidthOrHeight only
  float scaleFactor = 1;         // ConstantPixelSize only
  int sortOrder = 0;

  // Framebuffer pixels per canvas unit for a framebuffer of that size.
  float ScaleFor(Vec2i framebufferPixels) const;
  // The canvas rectangle for a framebuffer: origin 0, size in canvas units.
  Rect CanvasRectFor(Vec2i framebufferPixels) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace iaido::ui
