#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace iaido::ui {

namespace {
constexpr float kStopSpeed = 1.0f;  // units per second below which coasting ends
}

RectTransform* ScrollList::Content() const {
  if (content != nullptr) return content;
  if (Object().ChildCount() == 0) return nullptr;
  return Object().Child(0)->GetComponent<RectTransform>();
}

float& ScrollList::Position(RectTransform& c, ScrollAxis axis) {
  return axis == ScrollAxis::Horizontal ? c.anchoredPosition.x : c.anchoredPosition.y;
}

float ScrollList::NormalizedPosition() const {
  RectTransform* c = Content();
  if (c == nullptr || std::fabs(endOffset_ - startOffset_) <= 1e-4f) return 0;
  return math::Clamp01((Position(*c, axis) - startOffset_) / (endOffset_ - startOffset_));
}

void ScrollList::SetNormalizedPosition(float t) {
  RectTransform* c = Content();
  if (c == nullptr) return;
  Position(*c, axis) = math::Lerp(startOffset_, endOffset_, math::Clamp01(t));
  velocity_ = 0;
}

void ScrollList::SetRange(Rect viewport, Rect contentRect) {
  RectTransform* c = Content();
  if (c == nullptr) return;
  float& at = Position(*c, axis);
  const float now = at;
  if (axis == ScrollAxis::Horizontal) {
    // The start shows the content's left edge at the viewport's left; the end its right edge at
    // the viewport's right (content moves left to show what lies to the right).
    startOffset_ = now + (viewport.x - contentRect.x);
    const float overflow = contentRect.width - viewport.width;
    endOffset_ = overflow > 0 ? startOffset_ - overflow : startOffset_;
  } else {
    startOffset_ = now + (viewport.y + viewport.height) - (contentRect.y + contentRect.height);
    endOffset_ = contentRect.height > viewport.height ? now + (viewport.y - contentRect.y) : startOffset_;
  }
  // The content may have changed size since it was last scrolled: keep it in range.
  const float clamped = math::Clamp(now, MinOffset(), MaxOffset());
  if (clamped != now) {
    at = clamped;
    velocity_ = 0;
  }
}

bool ScrollList::MoveBy(float delta) {
  RectTransform* c = Content();
  if (c == nullptr) return false;
  float& at = Position(*c, axis);
  const float wanted = at + delta;
  const float clamped = math::Clamp(wanted, MinOffset(), MaxOffset());
  at = clamped;
  return clamped == wanted;
}

void ScrollList::BeginDrag() {
  dragging_ = true;
  velocity_ = 0;
}

void ScrollList::Drag(float deltaUnits, float deltaSeconds) {
  RectTransform* c = Content();
  if (c == nullptr) return;
  const float before = Position(*c, axis);
  MoveBy(deltaUnits);
  const float moved = Position(*c, axis) - before;
  // The release speed follows the last few frames of actual movement, so a finger that stops
  // before lifting, or pushes against an end, does not fling the list.
  if (deltaSeconds > 0) velocity_ = 0.5f * (velocity_ + moved / deltaSeconds);
}

void ScrollList::EndDrag() {
  dragging_ = false;
  if (!inertia) velocity_ = 0;
}

void ScrollList::Step(float deltaSeconds) {
  if (dragging_ || velocity_ == 0 || deltaSeconds <= 0) return;
  if (!MoveBy(velocity_ * deltaSeconds)) {
    velocity_ = 0;
    return;
  }
  velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), deltaSeconds);
  if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
}

void ScrollList::OnDisable() {
  dragging_ = false;
  velocity_ = 0;
  if (UiSystem* ui = Engine().ui) ui->Forget(this);
}

}  // namespace iaido::ui
