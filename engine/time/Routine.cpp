#include "engine/time/Routine.h"

#include <array>
#include <new>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"

namespace iaido {

namespace {
// Deadlines within this much of the clock count as reached: 0.1 s made of six 1/60 s frames
// must not slip to a seventh frame through rounding.
constexpr double kDeadlineSlackSeconds = 1e-6;
}  // namespace

namespace detail {

namespace {
constexpr std::size_t kFrameGrain = 64;
// Frames up to 4 KiB are kept; larger ones are not. Under AddressSanitizer nothing is kept, so a
// frame used after it ended is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kPooledClasses = 0;
#else
constexpr std::size_t kPooledClasses = 64;
#endif

// A thread's pool starts with a few frames of each small size (up to 1 KiB, most routines), so
// the first routines of a kind that start together, a strike's shake, slow motion and flash,
// take no memory from the heap in the middle of play: about 70 KiB once per thread.
constexpr std::size_t kWarmClasses = kPooledClasses < 16 ? kPooledClasses : 16;
constexpr int kWarmFramesPerClass = 8;

struct FramePool {
  std::array<void*, kPooledClasses + 1> heads{};
  FramePool() {
    for (std::size_t c = 1; c <= kWarmClasses; ++c)
      for (int k = 0; k < kWarmFramesPerClass; ++k) {
        void* frame = ::operator new(c* kFrameGrain);
        *static_cast<void**>(frame) = heads[c];
        heads[c] = frame;
      }
  }
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;
  ~FramePool() {
    for (void*& head : heads)
      while (head) {
        void* next = *static_cast<void**>(head);
        ::operator delete(head);
        head = next;
      }
  }
};

FramePool& Pool() {
  thread_local FramePool pool;
  return pool;
}

std::size_t SizeClass(std::size_t bytes) { return (bytes + kFrameGrain - 1) / kFrameGrain; }
}  // namespace

void* AllocateRoutineFrame(std::size_t bytes) {
  const std::size_t c = SizeClass(bytes);
  if (c == 0 || c > kPooledClasses) return ::operator new(bytes);
  void*& head = Pool().heads[c];
  if (void* frame = head) {
    head = *static_cast<void**>(frame);
    return frame;
  }
  return ::operator new(c* kFrameGrain);
}

void FreeRoutineFrame(void* frame, std::size_t bytes) noexcept {
  const std::size_t c = SizeClass(bytes);
  if (c == 0 || c > kPooledClasses) {
    ::operator delete(frame);
    return;
  }
  void*& head = Pool().heads[c];
  *static_cast<void**>(frame) = head;
  head = frame;
}

int64_t RoutineFrame(const RoutineScheduler* scheduler) { return scheduler ? scheduler->GetClock().FrameCount() : 0; }
double RoutineScaledTime(const RoutineScheduler* scheduler) {
  return scheduler ? scheduler->GetClock().PreciseTime() : 0;
}
double RoutineUnscaledTime(const RoutineScheduler* scheduler) {
  return scheduler ? scheduler->GetClock().PreciseUnscaledTime() : 0;
}
}  // namespace detail

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
  auto& p = child.promise();
  p.scheduler = parent.promise().scheduler;
  p.parent = parent;
  parent.promise().child = child;
  child.resume();
  if (child.done()) {
    parent.promise().child = {};
    return false;  // finished without waiting: go on at once
  }
  return true;
}

RoutineHandle& RoutineHandle::operator=(RoutineHandle&& other) noexcept {
  if (this != &other) {
    Stop();
    scheduler_ = std::exchange(other.scheduler_, nullptr);
    slot_ = other.slot_;
    serial_ = other.serial_;
  }
  return *this;
}

void RoutineHandle::Start(Component& owner, Routine routine) {
  Stop();
  RoutineScheduler* scheduler = owner.Engine().routines;
  if (!scheduler) {
    Log::Error("routine started without a routine scheduler in the engine context");
    return;
  }
  *this = scheduler->Start(&owner, std::move(routine));
}

void RoutineHandle::Stop() {
  if (scheduler_) scheduler_->Stop(slot_, serial_);
  scheduler_ = nullptr;
}

bool RoutineHandle::Running() const { return scheduler_ && scheduler_->IsRunning(slot_, serial_); }

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine) return {};
  if (owner && (owner->IsDestroyed() || !owner->Object().ActiveInHierarchy())) {
    Log::Warning("routine not started: \"" + owner->Object().Path() + "\" is inactive or being destroyed");
    return {};
  }
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    // So freeing a slot never allocates; grown with the slots, not one by one.
    if (freeSlots_.capacity() < slots_.capacity()) freeSlots_.reserve(slots_.capacity());
  }
  Slot& s = slots_[slot];
  s.root = routine.Release();
  s.root.promise().scheduler = this;
  s.owner = owner;
  s.live = true;
  s.stopping = false;
  s.depth = 0;
  uint32_t serial = s.serial;
  ++running_;
  Drive(slot);
  return RoutineHandle(this, slot, serial);
}

bool RoutineScheduler::IsRunning(uint32_t slot, uint32_t serial) const {
  return slot < slots_.size() && slots_[slot].serial == serial && slots_[slot].live && !slots_[slot].stopping;
}

void RoutineScheduler::Stop(uint32_t slot, uint32_t serial) {
  if (IsRunning(slot, serial)) StopSlot(slot);
}

void RoutineScheduler::StopSlot(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.live || s.stopping) return;
  if (s.depth > 0) {
    // Its code is on the stack right now: end it at its next wait.
    s.stopping = true;
    ++s.serial;
    return;
  }
  Free(slot);
}

void RoutineScheduler::Free(uint32_t slot) {
  Routine::Handle root = slots_[slot].root;
  Slot& s = slots_[slot];
  s.root = {};
  s.owner = nullptr;
  s.live = false;
  s.stopping = false;
  ++s.serial;
  --running_;
  freeSlots_.push_back(slot);
  // Destroying the root frees the nested routines it awaits too (they are temporaries in its
  // frame). Destructors of the routine's locals run here and may stop other routines.
  if (root) root.destroy();
}

bool RoutineScheduler::Ready(const Routine::promise_type& leaf) const {
  const int64_t frame = clock_->FrameCount();
  switch (leaf.wait) {
    case Routine::WaitKind::None: return true;
    case Routine::WaitKind::Frame: return frame > leaf.waitFrame;
    case Routine::WaitKind::Scaled:
      return frame > leaf.waitFrame && clock_->PreciseTime() + kDeadlineSlackSeconds >= leaf.waitUntil;
    case Routine::WaitKind::Unscaled:
      return frame > leaf.waitFrame && clock_->PreciseUnscaledTime() + kDeadlineSlackSeconds >= leaf.waitUntil;
    case Routine::WaitKind::Operation: return frame > leaf.waitFrame && leaf.waitOperation && leaf.waitOperation->done;
    case Routine::WaitKind::Predicate:
      return frame > leaf.waitFrame && leaf.waitTest && leaf.waitTest(leaf.waitContext);
  }
  return true;
}

namespace {
Routine::Handle Deepest(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}
}  // namespace

void RoutineScheduler::Drive(uint32_t slot) {
  ++slots_[slot].depth;
  std::exception_ptr failure;
  {
    Routine::Handle leaf = Deepest(slots_[slot].root);
    leaf.promise().wait = Routine::WaitKind::None;
    leaf.resume();
    // Nested routines that just ended hand control back to the routine awaiting them.
    while (!slots_[slot].stopping) {
      leaf = Deepest(slots_[slot].root);
      if (!leaf.done() || leaf == slots_[slot].root) break;
      Routine::Handle parent = leaf.promise().parent;
      parent.promise().child = {};
      parent.promise().wait = Routine::WaitKind::None;
      parent.resume();
    }
  }
  Slot& s = slots_[slot];
  --s.depth;
  if (s.depth > 0) return;
  if (s.stopping) {
    Free(slot);
    return;
  }
  if (s.root.done()) {
    failure = s.root.promise().failure;
    Free(slot);
    if (failure) std::rethrow_exception(failure);
  }
}

void RoutineScheduler::Step() {
  const size_t count = slots_.size();
  for (size_t i = 0; i < count; ++i) {
    const Slot& s = slots_[i];
    if (!s.live || s.stopping || s.depth > 0) continue;
    if (!Ready(Deepest(s.root).promise())) continue;
    Drive(static_cast<uint32_t>(i));
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  if (running_ == 0) return;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live && slots_[i].owner == &owner) StopSlot(static_cast<uint32_t>(i));
}

void RoutineScheduler::StopAll() {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live) StopSlot(static_cast<uint32_t>(i));
}

void RoutineScheduler::ComponentDeactivated(Component& component) { StopAll(component); }

}  // namespace iaido
