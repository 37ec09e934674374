#pragma once
// A vertically scrolling list: its rectangle is the viewport and content (a child) slides up and
// down inside it. A finger dragged on the list (or on a button in it, once it moved further than
// dragThreshold) moves the content with it; on release the content coasts, losing speed by
// decelerationRate per second. The content never leaves its range: its top edge stays at or above
// the viewport's top and its bottom edge at or below the viewport's bottom (a content shorter
// than the viewport sits at the top).
// Scrolling moves content->anchoredPosition.y; give the object a Mask to cut the content off at
// the viewport.

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponent.h"

namespace iaido::ui {

class ScrollList : public UiComponent {
 public:
  UiKind Kind() const override { return UiKind::Scroll; }
  RectTransform* content = nullptr;  // null: the first child's RectTransform
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed kept after a second of coasting
  float dragThreshold = 20;         // canvas units

  RectTransform* Content() const;
  bool Dragging() const { return dragging_; }
  float VelocityUnitsPerSecond() const { return velocity_; }
  // The allowed range of content->anchoredPosition.y from the last layout.
  float MinOffset() const { return minOffset_; }
  float MaxOffset() const { return maxOffset_; }
  // 0 at the top of the content, 1 at its bottom (0 when it does not scroll).
  float NormalizedPosition() const;
  void SetNormalizedPosition(float t);
  void StopMovement() { velocity_ = 0; }

  // Driven by UiSystem: the finger's vertical movement in the list's units this frame.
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
  float minOffset_ = 0;
  float maxOffset_ = 0;
  float velocity_ = 0;
  bool dragging_ = false;
};

}  // namespace iaido::ui
