#pragma once
// Timed routines: C++20 coroutines that run across frames.
//
//   Routine GameManager::CameraShakeRoutine() {
//     while (elapsed < shakeDuration) { ...; co_await NextFrame{}; }
//   }
//   cameraShakeRoutine.Start(*this, CameraShakeRoutine());   // stops the instance held there
//
// Waits (none allocates):
//   co_await WaitSeconds{s}       scaled seconds: resumes in the routine pass of the first later
//                                 frame whose scaled clock reaches start + s (within 1 us of
//                                 rounding); holds while the time scale is 0;
//   co_await WaitRealSeconds{s}   the same on the unscaled clock;
//   co_await NextFrame{}          the routine pass of the next frame;
//   co_await operation            an AsyncOperation: the first routine pass that finds it done;
//   co_await WaitUntil{pred}      the first routine pass where pred() is true;
//   co_await OtherRoutine()       runs the other routine nested, at once, until it ends.
// No wait ever completes in the frame it began, so `while (...) co_await WaitSeconds{0};` cannot
// spin. Starting a routine runs it at once up to its first wait.
//
// Ownership: a routine belongs to a component (its owner) and is held in a RoutineHandle field of
// that component. It ends, and its frame is freed, when
//   - it returns;
//   - its handle is stopped, restarted, or destroyed;
//   - its owner stops being active in the hierarchy (its object, or an ancestor, is deactivated)
//     or is destroyed.
// Disabling the owning component alone does not stop it. A routine cannot be started for an owner
// that is inactive or being destroyed (a warning names the object). A routine that stops itself
// (or deactivates its own object) runs on to its next wait and ends there.
//
// RoutineScheduler runs the waiting routines once per frame, after the frame pass, in a fixed
// order (by slot; a slot freed by an ended routine is reused), so runs are repeatable. It must
// outlive every handle and every scene it serves. An exception that
// escapes a routine ends that routine and leaves Step (and the frame) through the caller.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Coroutine.h"
#include "engine/core/EngineContext.h"

namespace iaido {

class Clock;
class Component;
class RoutineScheduler;

namespace detail {
// Routine frames come from free lists by size, kept for reuse on each thread: a routine started
// again and again (a shake, a flash) allocates only while more of its size run than ever before.
void* AllocateRoutineFrame(std::size_t bytes);
void FreeRoutineFrame(void* frame, std::size_t bytes) noexcept;
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  enum class WaitKind : uint8_t { None, Frame, Scaled, Unscaled, Operation, Predicate };

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    Handle parent;  // the routine awaiting this one, if nested
    Handle child;   // the nested routine this one awaits
    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;  // frame in which the wait began
    double waitUntil = 0;
    const AsyncOperation::State* waitOperation = nullptr;
    bool (*waitTest)(const void*) = nullptr;
    const void* waitContext = nullptr;
    std::exception_ptr failure;

    static void* operator new(std::size_t bytes) { return detail::AllocateRoutineFrame(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { detail::FreeRoutineFrame(frame, bytes); }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  // Gives the frame away (to the scheduler).
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it nested; the awaiting routine resumes when it ends.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    bool await_suspend(Handle parent);
    void await_resume() const {
      if (child && child.promise().failure) std::rethrow_exception(child.promise().failure);
    }
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{handle_}; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
int64_t RoutineFrame(const RoutineScheduler* scheduler);
double RoutineScaledTime(const RoutineScheduler* scheduler);
double RoutineUnscaledTime(const RoutineScheduler* scheduler);

// Parks the routine until the scaled or the unscaled clock has run `seconds` past now.
inline void WaitOnClock(Routine::Handle h, Routine::WaitKind kind, float seconds) {
  auto& p = h.promise();
  p.wait = kind;
  p.waitFrame = RoutineFrame(p.scheduler);
  const double now =
      kind == Routine::WaitKind::Scaled ? RoutineScaledTime(p.scheduler) : RoutineUnscaledTime(p.scheduler);
  p.waitUntil = now + static_cast<double>(seconds);
}
}  // namespace detail

struct WaitSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::WaitOnClock(h, Routine::WaitKind::Scaled, seconds); }
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::WaitOnClock(h, Routine::WaitKind::Unscaled, seconds); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Frame;
    p.waitFrame = detail::RoutineFrame(p.scheduler);
  }
  void await_resume() const noexcept {}
};

// Waits until pred() is true; pred is checked once per routine pass, never in the frame the wait
// began. The predicate lives in the awaiting routine's frame for the whole wait.
template <class Pred>
struct WaitUntil {
  Pred pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Predicate;
    p.waitFrame = detail::RoutineFrame(p.scheduler);
    p.waitContext = &pred;
    p.waitTest = [](const void* ctx) { return static_cast<bool>((*static_cast<const Pred*>(ctx))()); };
  }
  void await_resume() const noexcept {}
};
template <class Pred>
WaitUntil(Pred) -> WaitUntil<Pred>;

// `co_await operation;` (the awaiter keeps the operation's state alive while it waits).
struct OperationAwaiter {
  AsyncOperation operation;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Operation;
    p.waitFrame = detail::RoutineFrame(p.scheduler);
    p.waitOperation = &operation.SharedState();
  }
  void await_resume() const noexcept {}
};
inline OperationAwaiter operator co_await(const AsyncOperation& operation) { return OperationAwaiter{operation}; }

// A component's hold on one running routine. Move-only; destroying it stops the routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineHandle&& other) noexcept
      : scheduler_(std::exchange(other.scheduler_, nullptr)), slot_(other.slot_), serial_(other.serial_) {}
  RoutineHandle& operator=(RoutineHandle&& other) noexcept;
  RoutineHandle(const RoutineHandle&) = delete;
  RoutineHandle& operator=(const RoutineHandle&) = delete;
  ~RoutineHandle() { Stop(); }

  // Stops the routine held here, then starts `routine` for `owner` through the owner's scheduler
  // (owner.Engine().routines) and runs it up to its first wait.
  void Start(Component& owner, Routine routine);
  // Ends the routine held here, if any. Safe to call at any time.
  void Stop();
  // True while the routine held here has not ended.
  bool Running() const;

 private:
  friend class RoutineScheduler;
  RoutineHandle(RoutineScheduler* scheduler, uint32_t slot, uint32_t serial)
      : scheduler_(scheduler), slot_(slot), serial_(serial) {}
  RoutineScheduler* scheduler_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t serial_ = 0;
};

class RoutineScheduler final : public SceneObserver {
 public:
  // Room for this many routines at once before the first start allocates (a battle runs a few
  // dozen).
  static constexpr size_t kReservedSlots = 128;
  explicit RoutineScheduler(const Clock& clock) : clock_(&clock) {
    slots_.reserve(kReservedSlots);
    freeSlots_.reserve(kReservedSlots);
  }
  ~RoutineScheduler() override;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts a routine and runs it up to its first wait. With an owner, the routine ends with it
  // (see above); an owner that is inactive or being destroyed gets nothing started (the returned
  // handle is not running). Without an owner the routine runs until it ends or its handle stops.
  RoutineHandle Start(Component* owner, Routine routine);

  // The routine pass: resumes every routine whose wait is over. Called once per frame by the loop.
  void Step();

  // Ends every routine of that owner.
  void StopAll(const Component& owner);
  void StopAll();

  // Routines that have not ended.
  int RunningCount() const { return running_; }
  const Clock& GetClock() const { return *clock_; }

  // SceneObserver: routines end with their owner.
  void ComponentDeactivated(Component& component) override;

 private:
  friend class RoutineHandle;
  struct Slot {
    Routine::Handle root;
    const Component* owner = nullptr;
    uint32_t serial = 0;  // bumped whenever the slot's routine ends
    int depth = 0;        // > 0 while the routine is being resumed
    bool live = false;
    bool stopping = false;  // stopped while being resumed: freed when it next suspends
  };
  bool IsRunning(uint32_t slot, uint32_t serial) const;
  void Stop(uint32_t slot, uint32_t serial);
  void StopSlot(uint32_t slot);
  void Drive(uint32_t slot);
  void Free(uint32_t slot);
  bool Ready(const Routine::promise_type& leaf) const;

  const Clock* clock_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  int running_ = 0;
};

}  // namespace iaido
