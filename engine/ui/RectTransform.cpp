/*
 * Holds the UI's 2-D map arithmetic and the anchor-based placement of one rectangle. ComputeRect
 * derives a rectangle from the placement fields and stores nothing; the cached layout changes only
 * through SetLayout. The offset setters rewrite sizeDelta and anchoredPosition together, because
 * each offset depends on both.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace iaido::ui {

// Applies o first, then this map, so an outer map goes on the left.
Affine2 Affine2::operator*(const Affine2& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {};
  float inv = 1.0f / det;
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

// Averages the lengths of the mapped unit axes, so a rotation after scaling changes nothing: scale
// (2, 4) gives 3.
float Affine2::AverageScale() const { return 0.5f * (std::sqrt(a * a + b * b) + std::sqrt(c * c + d * d)); }

Affine2 Affine2::Rotation(float degrees) {
  float r = degrees * kDegToRad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

Rect TransformBounds(const Affine2& map, Rect rect) {
  Vec2 corners[4] = {map.Apply({rect.x, rect.y}), map.Apply({rect.x + rect.width, rect.y}),
                     map.Apply({rect.x + rect.width, rect.y + rect.height}), map.Apply({rect.x, rect.y + rect.height})};
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vec2& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

RectTransform& RectTransform::Place(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivotIn) {
  anchorMin = anchor;
  anchorMax = anchor;
  anchoredPosition = anchoredPos;
  sizeDelta = size;
  pivot = pivotIn;
  return *this;
}

void RectTransform::SetOffsetMin(Vec2 offsetMin) {
  // Read before sizeDelta changes, since OffsetMax is computed from it.
  Vec2 offsetMax = OffsetMax();
  sizeDelta = offsetMax - offsetMin;
  anchoredPosition = offsetMin + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(Vec2 offsetMax) {
  Vec2 offsetMin = OffsetMin();
  sizeDelta = offsetMax - offsetMin;
  anchoredPosition = offsetMin + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

RectTransform& RectTransform::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // A positive offsetMax reaches past the parent, so insetting needs negative values: offsets (10,
  // 10) and (-10, -10) give sizeDelta (-20, -20).
  sizeDelta = offsetMax - offsetMin;
  anchoredPosition = offsetMin + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
  return *this;
}

void RectTransform::SetPivotKeepingRect(Vec2 newPivot) {
  // Taken with the old pivot; restoring this corner under the new one keeps the rectangle still,
  // as sizeDelta is untouched.
  Vec2 offsetMin = OffsetMin();
  pivot = newPivot;
  anchoredPosition = offsetMin + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

Rect RectTransform::ComputeRect(Rect parentRect) const {
  Vec2 lo{parentRect.x + anchorMin.x * parentRect.width, parentRect.y + anchorMin.y * parentRect.height};
  Vec2 hi{parentRect.x + anchorMax.x * parentRect.width, parentRect.y + anchorMax.y * parentRect.height};
  Vec2 size = (hi - lo) + sizeDelta;
  Vec2 pivotAt{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
               lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
  // The pivot terms cancel, leaving the corner at lo + OffsetMin(). Parent width 1080, anchors 0
  // to 1, sizeDelta.x -20, centred pivot: width 1060, pivot at 540, x = 10.
  return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

}  // namespace iaido::ui
