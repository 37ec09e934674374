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

float ScrollList::NormalizedPosition() const {
  RectTransform* c = Content();
  if (c == nullptr || maxOffset_ - minOffset_ <= 1e-4f) return 0;
  return math::Clamp01((c->anchoredPosition.y - minOffset_) / (maxOffset_ - minOffset_));
}

void ScrollList::SetNormalizedPosition(float t) {
  RectTransform* c = Content();
  if (c == nullptr) return;
  c->anchoredPosition.y = math::Lerp(minOffset_, maxOffset_, math::Clamp01(t));
  velocity_ = 0;
}

void ScrollList::SetRange(Rect viewport, Rect contentRect) {
  RectTransform* c = Content();
  if (c == nullptr) return;
  float y = c->anchoredPosition.y;
  float alignTops = (viewport.y + viewport.height) - (contentRect.y + contentRect.height);
  float alignBottoms = viewport.y - contentRect.y;
  minOffset_ = y + alignTops;
  maxOffset_ = contentRect.height > viewport.height ? y + alignBottoms : minOffset_;
  // The content may have changed size since it was last scrolled: keep it in range.
  float clamped = math::Clamp(y, minOffset_, maxOffset_);
  if (clamped != y) {
    c->anchoredPosition.y = clamped;
    velocity_ = 0;
  }
}

bool ScrollList::MoveBy(float delta) {
  RectTransform* c = Content();
  if (c == nullptr) return false;
  float wanted = c->anchoredPosition.y + delta;
  float clamped = math::Clamp(wanted, minOffset_, maxOffset_);
  c->anchoredPosition.y = clamped;
  return clamped == wanted;
}

void ScrollList::BeginDrag() {
  dragging_ = true;
  velocity_ = 0;
}

void ScrollList::Drag(float deltaUnits, float deltaSeconds) {
  RectTransform* c = Content();
  if (c == nullptr) return;
  float before = c->anchoredPosition.y;
  MoveBy(deltaUnits);
  float moved = c->anchoredPosition.y - before;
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
