#pragma once
// The frame's touches, the back key and the quit request. Backends and tests push raw events
// into one queue; once per frame, before any component runs, the loop calls BeginFrame, which
// turns the queued events into this frame's touch list.
//
// Positions are in framebuffer pixels with the origin at the bottom-left corner and y up.
//
// Frame rules:
// - Each touch reports exactly one phase per frame. A touch that goes down shows Began for one
//   frame at the position where it went down; whatever else the same finger did in that frame
//   (moves, the release) is carried over to the next frame. So a quick tap that goes down and
//   up between two frames is reported as Began on one frame and Ended on the next: a tap is
//   never lost, and a swipe always sees where it started.
// - Likewise, after a touch ended (or was cancelled) in a frame, a new contact of the same finger
//   starts on the next frame.
// - Moves within one frame are merged: the touch reports Moved at the last position, with
//   deltaPosition covering all of them. A release after moves in the same frame reports Ended
//   at the release position.
// - A touch with no event in a frame is Stationary. An Ended or Cancelled touch is listed for
//   that one frame and gone on the next.
// - The list is in the order the fingers went down: the first touch is the oldest contact.
// - Events for a finger that is not down (a release or move without a press) are ignored.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace iaido {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels, origin bottom left, y up
  Vec2 deltaPosition;  // movement since the previous frame, pixels
  Vec2 startPosition;  // where this contact went down
  TouchPhase phase = TouchPhase::Began;
  double startTimeSeconds = 0;  // frame time of the frame it began
  // The UI took this touch (it began on a button or a scroll list): game code must not also
  // read it as a battle swipe.
  bool capturedByUi = false;
};

// FocusLost / FocusGained: the window lost the focus or was minimised, the page was hidden or
// blurred (and back). Touches that were down when the focus went are cancelled.
enum class InputEventKind : uint8_t {
  TouchDown,
  TouchMove,
  TouchUp,
  TouchCancel,
  BackKey,
  Quit,
  FocusLost,
  FocusGained
};

struct InputEvent {
  InputEventKind kind = InputEventKind::TouchDown;
  int fingerId = 0;
  Vec2 positionPixels;

  static InputEvent Down(int finger, Vec2 pixels) { return {InputEventKind::TouchDown, finger, pixels}; }
  static InputEvent Move(int finger, Vec2 pixels) { return {InputEventKind::TouchMove, finger, pixels}; }
  static InputEvent Up(int finger, Vec2 pixels) { return {InputEventKind::TouchUp, finger, pixels}; }
  static InputEvent Cancel(int finger) { return {InputEventKind::TouchCancel, finger, {}}; }
  static InputEvent Back() { return {InputEventKind::BackKey, 0, {}}; }
  static InputEvent QuitRequest() { return {InputEventKind::Quit, 0, {}}; }
  static InputEvent FocusLost() { return {InputEventKind::FocusLost, 0, {}}; }
  static InputEvent FocusGained() { return {InputEventKind::FocusGained, 0, {}}; }
};

// Told once per frame, at the end of BeginFrame, how the primary touch changed. The primary touch
// is the contact that went down while no other finger was down; it stays primary until it is
// released or cancelled, and a new primary starts only when all fingers are up again.
class PrimaryTouchListener {
 public:
  virtual ~PrimaryTouchListener() = default;
  virtual void PrimaryTouchBegan(Vec2 pixels, double timeSeconds) = 0;
  virtual void PrimaryTouchMoved(Vec2 pixels, double timeSeconds) = 0;
  // cancelled: the system took the touch away instead of the finger lifting.
  virtual void PrimaryTouchEnded(Vec2 pixels, double timeSeconds, bool cancelled) = 0;
};

// Sees every event pushed into Input (a recorder, a playback that keeps the platform out).
class InputTap {
 public:
  virtual ~InputTap() = default;
  // False drops the event.
  virtual bool Pushed(const InputEvent& event) = 0;
};

// Touch positions are kept to an eighth of a pixel, far finer than a finger: Push rounds a
// touch's position to that grid (finite values within kTouchGridLimitPixels; others stay as they
// are), so a recording of the input holds small whole steps.
inline constexpr float kTouchGridPerPixel = 8.0f;
inline constexpr float kTouchGridLimitPixels = 1e7f;
Vec2 SnapTouchPosition(Vec2 pixels);

class Input {
 public:
  // A screen takes at most kMaxTouches fingers at once; a further finger is ignored, as a phone
  // ignores it. A frame takes at most kMaxTouchEventsPerFrame touch events (moves and presses):
  // past that only the lifting of a finger that is down still counts, so a flood of touches can
  // neither stall a frame nor keep a finger down. Work per frame is linear in its events.
  static constexpr size_t kMaxTouches = 10;
  static constexpr size_t kMaxTouchEventsPerFrame = 256;

  // The buffers start with room for a busy frame: the first touches allocate nothing.
  Input() {
    queue_.reserve(64);
    carried_.reserve(16);
    touches_.reserve(10);
    listeners_.reserve(8);
    frameEvents_.reserve(64);
    settledFingers_.reserve(10);
    notifying_.reserve(8);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Queues a raw event (its position on the touch grid); it takes effect at the next BeginFrame.
  // The tap sees it as queued. Main thread only.
  void Push(const InputEvent& event);
  // Not owned; null (the default) for none.
  void SetTap(InputTap* tap) { tap_ = tap; }
  InputTap* Tap() const { return tap_; }

  // Builds this frame's touch list from the queued events. timeSeconds is the loop's unscaled
  // time for the frame; it stamps touch starts and primary-touch notifications.
  void BeginFrame(double timeSeconds = 0);

  // This frame's touches, oldest contact first. References and pointers into the list stay
  // valid until the next BeginFrame or Reset.
  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Index must be below TouchCount().
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
  // The listed touch of that finger, or null.
  const Touch* FindTouch(int fingerId) const;

  // The back key went down during the events of this frame.
  bool BackPressed() const { return backPressed_; }
  // The game went to the background (or came back) during the events of this frame; when both
  // happened, HasFocus tells which came last.
  bool FocusLostThisFrame() const { return focusLost_; }
  bool FocusGainedThisFrame() const { return focusGained_; }
  bool HasFocus() const { return hasFocus_; }
  // A quit was asked for (window closed); stays set.
  bool QuitRequested() const { return quitRequested_; }

  // Marks the finger's current contact as taken by the UI, for as long as it lasts. Called by the
  // UI right after BeginFrame; unknown fingers are ignored.
  void CaptureTouch(int fingerId);
  bool IsTouchCapturedByUi(int fingerId) const;

  // The primary touch's last known position (kept after release), and whether it is down.
  Vec2 PrimaryPosition() const { return primaryPosition_; }
  bool PrimaryDown() const { return primaryActive_; }

  // Listeners are not owned and must be removed before they die. Adding or removing during a
  // notification takes effect from the next frame.
  void AddPrimaryListener(PrimaryTouchListener* listener);
  void RemovePrimaryListener(PrimaryTouchListener* listener);
  bool HasPrimaryListener(const PrimaryTouchListener* listener) const;

  // Forgets every touch and queued event (scene reload, focus loss).
  void Reset();

  double FrameTimeSeconds() const { return frameTimeSeconds_; }

 private:
  Touch* FindMutable(int fingerId);
  // Applies one touch event; true when the finger's state for this frame is now settled, so its
  // later events wait for the next frame.
  bool Apply(const InputEvent& event);
  void NotifyPrimary();

  std::vector<InputEvent> queue_;
  size_t queuedTouchEvents_ = 0;     // touch events in queue_
  std::vector<InputEvent> carried_;  // events held back for the next frame, in order
  std::vector<Touch> touches_;
  std::vector<PrimaryTouchListener*> listeners_;
  InputTap* tap_ = nullptr;
  // Kept between frames so a frame with touches allocates nothing (BeginFrame never nests).
  std::vector<InputEvent> frameEvents_;
  std::vector<int> settledFingers_;
  std::vector<PrimaryTouchListener*> notifying_;
  bool backPressed_ = false;
  bool focusLost_ = false;
  bool focusGained_ = false;
  bool hasFocus_ = true;
  bool quitRequested_ = false;
  bool primaryActive_ = false;
  int primaryFinger_ = 0;
  Vec2 primaryPosition_;
  double frameTimeSeconds_ = 0;
};

}  // namespace iaido
