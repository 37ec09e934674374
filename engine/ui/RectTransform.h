#pragma once
// A UI rectangle placed inside its parent's rectangle. Units are canvas units (reference pixels
// of the 1080x1920 layout); the canvas maps them to framebuffer pixels.
//
// Placement: the anchors pick a sub-rectangle of the parent (normalised: (0, 0) its lower-left,
// (1, 1) its upper-right). sizeDelta is how much bigger than that sub-rectangle this one is;
// anchoredPosition is where the pivot sits relative to the pivot point of the anchor rectangle:
//   anchorLo = parent.min + anchorMin * parent.size,  anchorHi = parent.min + anchorMax * parent.size
//   size     = (anchorHi - anchorLo) + sizeDelta
//   pivotAt  = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition
//   rect     = pivotAt - pivot * size .. pivotAt + (1 - pivot) * size
// Equivalently, offsetMin (the lower-left corner's distance from anchorLo) and offsetMax (the
// upper-right corner's distance from anchorHi).
//
// The object's local scale and its rotation about z turn the rectangle (and everything below it)
// about the pivot. Its local position is not used: UI objects are placed only by this component.

#include "engine/core/Math.h"
#include "engine/ui/UiComponent.h"

namespace iaido::ui {

// A 2-D affine map: p' = (a * x + c * y + tx, b * x + d * y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const;
  // The identity when the map is singular (a zero scale).
  Affine2 Inverse() const;
  // How many output units one input unit spans, on average over both axes.
  float AverageScale() const;
  static Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2 Rotation(float degrees);
};

// The axis-aligned bounds of a rectangle after a map.
Rect TransformBounds(const Affine2& map, Rect rect);
// The overlap of two rectangles; zero size when they do not overlap.
Rect Intersect(Rect a, Rect b);

class RectTransform : public UiComponent {
 public:
  UiKind Kind() const override { return UiKind::Rect; }
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // A rectangle of a fixed size at one point of the parent. Returns this, for chaining at creation.
  RectTransform& Place(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivotIn = {0.5f, 0.5f});

  Vec2 OffsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
  Vec2 OffsetMax() const { return anchoredPosition + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)}; }
  // Each keeps the other corner where it is.
  void SetOffsetMin(Vec2 offsetMin);
  void SetOffsetMax(Vec2 offsetMax);
  // Anchors at the parent's corners with the given insets: fills the parent when all are zero.
  RectTransform& Stretch(Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0});
  // Moves the pivot without moving the rectangle.
  void SetPivotKeepingRect(Vec2 newPivot);

  // This rectangle inside a parent rectangle (same units).
  Rect ComputeRect(Rect parentRect) const;

  // The last layout (UiSystem updates it each frame and before drawing):
  // the rectangle in the parent's space, canvas units;
  Rect LayoutRect() const { return layoutRect_; }
  // the map from this rectangle's space (the space LayoutRect and the children's rectangles are
  // in, after this object's scale and rotation) to framebuffer pixels;
  const Affine2& LocalToScreen() const { return localToScreen_; }
  // the rectangle's bounds on screen, pixels.
  Rect ScreenRect() const { return TransformBounds(localToScreen_, layoutRect_); }
  // Screen pixels -> this rectangle's space.
  Vec2 ScreenToLocal(Vec2 pixels) const { return localToScreen_.Inverse().Apply(pixels); }
  bool ContainsScreenPoint(Vec2 pixels) const { return layoutRect_.Contains(ScreenToLocal(pixels)); }
  // Where the pivot is, in the parent's space.
  Vec2 PivotPoint() const {
    return {layoutRect_.x + layoutRect_.width * pivot.x, layoutRect_.y + layoutRect_.height * pivot.y};
  }

  void SetLayout(Rect rect, const Affine2& localToScreen) {
    layoutRect_ = rect;
    localToScreen_ = localToScreen;
  }

 private:
  Rect layoutRect_;
  Affine2 localToScreen_;
};

}  // namespace iaido::ui
