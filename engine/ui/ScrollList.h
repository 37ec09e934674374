#pragma once
// A scrolling list: its rectangle is the viewport and content (a child) slides inside it, up and
// down (Vertical) or sideways (Horizontal). A finger dragged on the list (or on a button in it,
// once it moved further than dragThreshold along the axis) moves the content with it; on release
// the content coasts, losing speed by decelerationRate per second. The content never leaves its
// range: a vertical list keeps its content's top edge at or above the viewport's top and its
// bottom edge at or below the viewport's bottom (a content shorter than the viewport sits at the
// top); a horizontal one does the same with the left and right edges (a short content sits at the
// left).
// Scrolling moves content->anchoredPosition.y (vertical) or .x (horizontal); give the object a
// Mask to cut the content off at the viewport.

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponent.h"

namespace iaido::ui {

enum class ScrollAxis { Vertical, Horizontal };

class ScrollList : public UiComponent {
 public:
  UiKind Kind() const override { return UiKind::Scroll; }
  RectTransform* content = nullptr;  // null: the first child's RectTransform
  ScrollAxis axis = ScrollAxis::Vertical;
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed kept after a second of coasting
  float dragThreshold = 20;         // canvas units

  RectTransform* Content() const;
  bool Dragging() const { return dragging_; }
  float VelocityUnitsPerSecond() const { return velocity_; }
  // The allowed range of the content's anchored position along the axis, from the last layout.
  float MinOffset() const { return std::min(startOffset_, endOffset_); }
  float MaxOffset() const { return std::max(startOffset_, endOffset_); }
  // 0 at the start of the content (its top, or its left), 1 at its end (0 when it does not
  // scroll).
  float NormalizedPosition() const;
  void SetNormalizedPosition(float t);
  void StopMovement() { velocity_ = 0; }

  // The component of a movement (in the list's units) along the axis.
  float Along(Vec2 v) const { return axis == ScrollAxis::Horizontal ? v.x : v.y; }

  // Driven by UiSystem: the finger's movement along the axis in the list's units this frame.
  void BeginDrag();
  void Drag(float deltaUnits, float deltaSeconds);
  void EndDrag();
  // Coasting, once per frame when not dragged.
  void Step(float deltaSeconds);
  // Records the scroll range from a layout: viewport and content rectangles in the same space.
  void SetRange(Rect viewport, Rect contentRect);

 protected:
  void OnDisable() override;

 private:
  // Moves the content by delta within the range; false when the range stopped it.
  bool MoveBy(float delta);
  static float& Position(RectTransform& c, ScrollAxis axis);
  // The position showing the content's start (top or left) and the one showing its end.
  float startOffset_ = 0;
  float endOffset_ = 0;
  float velocity_ = 0;
  bool dragging_ = false;
};

}  // namespace iaido::ui
