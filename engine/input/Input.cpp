/*
 * Raw events collect in a queue between frames, and BeginFrame turns them into one touch list with
 * a single phase per finger. Push rounds and limits events and shows them to the tap before
 * queueing them. BeginFrame drops finished touches, sends the held-back events and then the queue
 * through Apply, and holds back what follows once a finger has settled. NotifyPrimary runs last,
 * on the finished list, and reports at most one change per frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace iaido {

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "unknown";
}

namespace {

// The contact moves to `position`, the step added to this frame's movement, and takes `phase`.
void MoveTouch(Touch& touch, Vec2 position, TouchPhase phase) {
  // Must come before the position is overwritten. Adding merges moves: x from 100 to 108 and then
  // to 110 gives 8 + 2 = 10.
  touch.deltaPosition += position - touch.position;
  touch.position = position;
  touch.phase = phase;
}

}  // namespace

Vec2 SnapTouchPosition(Vec2 pixels) {
  auto snap = [](float v) {
    // NaN and infinities cannot be rounded to an integer, and the limit keeps the scaled value, at
    // most 1e7 * 8 = 8e7, within a 32-bit long.
    if (!std::isfinite(v) || std::fabs(v) > kTouchGridLimitPixels) return v;
    // For example 10.3 * 8 = 82.4 rounds to 82, which gives 10.25.
    return static_cast<float>(std::lround(v * kTouchGridPerPixel)) / kTouchGridPerPixel;
  };
  return {snap(pixels.x), snap(pixels.y)};
}

void Input::Push(const InputEvent& pushed) {
  InputEvent event = pushed;
  if (event.kind == InputEventKind::TouchDown || event.kind == InputEventKind::TouchMove ||
      event.kind == InputEventKind::TouchUp)
    event.positionPixels = SnapTouchPosition(event.positionPixels);
  const bool touch = event.kind == InputEventKind::TouchDown || event.kind == InputEventKind::TouchMove ||
                     event.kind == InputEventKind::TouchUp || event.kind == InputEventKind::TouchCancel;
  // Once 256 touch events are queued, presses and moves are dropped; a release or cancel still
  // passes if the last BeginFrame listed the finger.
  if (touch && queuedTouchEvents_ >= kMaxTouchEventsPerFrame) {
    const bool lifts = event.kind == InputEventKind::TouchUp || event.kind == InputEventKind::TouchCancel;
    if (!lifts || FindTouch(event.fingerId) == nullptr) return;
  }
  // Asked after the rounding and the limit, so the tap sees what would be queued. An event it
  // drops is not counted.
  if (tap_ && !tap_->Pushed(event)) return;
  if (touch) ++queuedTouchEvents_;
  queue_.push_back(event);
}

Touch* Input::FindMutable(int fingerId) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

const Touch* Input::FindTouch(int fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

// True means the finger's phase is fixed for this frame: a newly listed press, a release or a
// cancel. Moves return false so that more moves, or a release, can still merge into the same
// frame.
bool Input::Apply(const InputEvent& event) {
  Touch* touch = FindMutable(event.fingerId);
  switch (event.kind) {
    case InputEventKind::TouchDown:
      if (touch != nullptr) {
        // A second press for a finger that is already down: the backend lost the release. Keep
        // the contact and follow the finger.
        MoveTouch(*touch, event.positionPixels, TouchPhase::Moved);
        return false;
      }
      // The refused finger has no entry, so its later moves and release fall out at the null
      // checks below.
      if (touches_.size() >= kMaxTouches) return false;
      touches_.push_back(Touch{
          event.fingerId, event.positionPixels, {}, event.positionPixels, TouchPhase::Began, frameTimeSeconds_, false});
      return true;
    case InputEventKind::TouchMove:
      if (touch == nullptr) return false;
      if (!(event.positionPixels == touch->position)) MoveTouch(*touch, event.positionPixels, TouchPhase::Moved);
      return false;
    case InputEventKind::TouchUp:
      if (touch == nullptr) return false;
      MoveTouch(*touch, event.positionPixels, TouchPhase::Ended);
      return true;
    case InputEventKind::TouchCancel:
      if (touch == nullptr) return false;
      touch->phase = TouchPhase::Cancelled;
      return true;
    case InputEventKind::BackKey:
    case InputEventKind::Quit:
    case InputEventKind::FocusLost:
    case InputEventKind::FocusGained: break;
  }
  return false;
}

void Input::BeginFrame(double timeSeconds) {
  frameTimeSeconds_ = timeSeconds;
  backPressed_ = false;
  focusLost_ = false;
  focusGained_ = false;

  // Finished touches go before the phases are reset; the other way round they would turn
  // Stationary and stay listed.
  touches_.erase(
      std::remove_if(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; }),
      touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  // Held-back events go first, then this frame's, keeping each finger's order.
  std::vector<InputEvent>& pending = frameEvents_;
  // Copied out and cleared first, because the loop below refills carried_ while it walks pending.
  pending.assign(carried_.begin(), carried_.end());
  carried_.clear();
  pending.insert(pending.end(), queue_.begin(), queue_.end());
  queue_.clear();
  queuedTouchEvents_ = 0;

  std::vector<int>& settled = settledFingers_;
  settled.clear();
  for (const InputEvent& event : pending) {
    if (event.kind == InputEventKind::BackKey) {
      backPressed_ = true;
      continue;
    }
    if (event.kind == InputEventKind::Quit) {
      quitRequested_ = true;
      continue;
    }
    if (event.kind == InputEventKind::FocusLost) {
      focusLost_ = true;
      hasFocus_ = false;
      // A finger that was down when the game went to the background never lifts here.
      for (Touch& t : touches_) {
        // A touch that already ended this frame keeps Ended. Settling the fingers makes their
        // later events wait for the next frame.
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Cancelled;
        if (std::find(settled.begin(), settled.end(), t.fingerId) == settled.end()) settled.push_back(t.fingerId);
      }
      continue;
    }
    if (event.kind == InputEventKind::FocusGained) {
      focusGained_ = true;
      hasFocus_ = true;
      continue;
    }
    // Take a press, move and release of one finger in a single frame: the press settles it, the
    // other two are held back, and the next frame merges them into Ended. Back, quit and focus
    // events were handled above and never wait.
    if (std::find(settled.begin(), settled.end(), event.fingerId) != settled.end()) {
      // Held back for the next frame, as many as a frame takes.
      if (carried_.size() < kMaxTouchEventsPerFrame) carried_.push_back(event);
      continue;
    }
    if (Apply(event)) settled.push_back(event.fingerId);
  }

  NotifyPrimary();
}

// The primary state is updated before the listeners run, so during a release notification
// PrimaryDown is already false.
void Input::NotifyPrimary() {
  enum class Change { None, Began, Moved, Ended, Cancelled };
  Change change = Change::None;
  if (primaryActive_) {
    const Touch* touch = FindTouch(primaryFinger_);
    if (touch == nullptr) {
      primaryActive_ = false;
      change = Change::Cancelled;
    } else {
      primaryPosition_ = touch->position;
      if (touch->phase == TouchPhase::Moved) change = Change::Moved;
      if (touch->phase == TouchPhase::Ended) change = Change::Ended;
      if (touch->phase == TouchPhase::Cancelled) change = Change::Cancelled;
      if (change == Change::Ended || change == Change::Cancelled) primaryActive_ = false;
    }
  } else {
    // A new primary only when no older contact is still down.
    bool othersDown = false;
    const Touch* candidate = nullptr;
    for (const Touch& t : touches_) {
      // Touches that ended or were cancelled this frame do not block a new primary. A contact that
      // begins while another is down never becomes primary, since only a Began touch is a
      // candidate. Of two that begin together, the first listed wins.
      if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) othersDown = true;
      if (t.phase == TouchPhase::Began && candidate == nullptr) candidate = &t;
    }
    if (candidate != nullptr && !othersDown) {
      primaryActive_ = true;
      primaryFinger_ = candidate->fingerId;
      primaryPosition_ = candidate->position;
      change = Change::Began;
    }
  }
  if (change == Change::None) return;

  // Walks a copy so that listeners can be added or removed during the calls. One removed by an
  // earlier call is skipped in this pass, its pointer compared but not followed.
  std::vector<PrimaryTouchListener*>& listeners = notifying_;
  listeners.assign(listeners_.begin(), listeners_.end());
  for (PrimaryTouchListener* listener : listeners) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) continue;
    switch (change) {
      case Change::Began: listener->PrimaryTouchBegan(primaryPosition_, frameTimeSeconds_); break;
      case Change::Moved: listener->PrimaryTouchMoved(primaryPosition_, frameTimeSeconds_); break;
      case Change::Ended: listener->PrimaryTouchEnded(primaryPosition_, frameTimeSeconds_, false); break;
      case Change::Cancelled: listener->PrimaryTouchEnded(primaryPosition_, frameTimeSeconds_, true); break;
      case Change::None: break;
    }
  }
}

void Input::CaptureTouch(int fingerId) {
  // The flag lives in the touch entry, so it ends with the contact and the finger's next press
  // starts uncaptured.
  if (Touch* touch = FindMutable(fingerId)) touch->capturedByUi = true;
}

bool Input::IsTouchCapturedByUi(int fingerId) const {
  const Touch* touch = FindTouch(fingerId);
  return touch != nullptr && touch->capturedByUi;
}

void Input::AddPrimaryListener(PrimaryTouchListener* listener) {
  if (listener == nullptr) return;
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void Input::RemovePrimaryListener(PrimaryTouchListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool Input::HasPrimaryListener(const PrimaryTouchListener* listener) const {
  return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

// Listeners are not told that a primary touch went away. The focus state, the quit request, the
// tap and the registered listeners are kept.
void Input::Reset() {
  queue_.clear();
  carried_.clear();
  touches_.clear();
  backPressed_ = false;
  focusLost_ = false;
  focusGained_ = false;
  primaryActive_ = false;
}

}  // namespace iaido
