/*
 * Checks coroutine routines that a scheduler resumes once per frame on behalf of a component.
 * Start runs the routine up to its first wait, and each later Step resumes those whose wait is
 * over. A routine ends by returning, by throwing, when its handle is stopped, restarted or
 * destroyed, or when its owner is destroyed or its object becomes inactive. Most tests count
 * destroyed FrameGuards to learn when a coroutine frame is freed, not merely when it stops
 * running. The last test checks how the memory of those frames is reused.
 */
#include "engine/time/Routine.h"

#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace iaido {
namespace {

// Counts its own destruction: a routine's locals are destroyed when its frame is freed.
struct FrameGuard {
  int* destroyed;
  explicit FrameGuard(int* d) : destroyed(d) {}
  FrameGuard(const FrameGuard&) = delete;
  ~FrameGuard() { ++*destroyed; }
};

// Has two handles because starting through a handle stops the routine it already holds; tests that
// need two at once use both.
struct Owner : Component {
  RoutineHandle handle;
  RoutineHandle other;
};

// A scene with one object and one routine-owning component, stepped like the loop does.
class RoutineTest : public ::testing::Test {
 public:
  RoutineTest() : routines(clock) {
    context.clock = &clock;
    context.routines = &routines;
    context.observers.push_back(&routines);
    scene = std::make_unique<Scene>(context, 0, "test");
    scene->EndBuild();
    parent = &scene->CreateObject("parent");
    object = &scene->CreateObject("object", parent);
    owner = &object->AddComponent<Owner>();
  }
  ~RoutineTest() override { scene.reset(); }

  // The clock moves first, so routines resumed by Step see this frame's time. Destroys are flushed
  // last, so an object queued between two frames is still there for the next frame pass and Step.
  void Frame(double seconds = 1.0 / 60) {
    clock.BeginFrame(seconds);
    scene->RunFramePass();
    routines.Step();
    scene->FlushDestroys();
  }
  // Frames until the flag is set; -1 if it never is within the limit.
  int FramesUntil(const bool& flag, int limit = 1000, double seconds = 1.0 / 60) {
    for (int i = 1; i <= limit; ++i) {
      Frame(seconds);
      if (flag) return i;
    }
    return -1;
  }

  // The order of these members matters: routines is built from clock, and scene, declared after
  // context, is destroyed before the clock, scheduler and context it relies on.
  Clock clock;
  RoutineScheduler routines;
  EngineContext context;
  std::unique_ptr<Scene> scene;
  SceneObject* parent = nullptr;
  SceneObject* object = nullptr;
  Owner* owner = nullptr;
};

// The coroutine frame copies the pointer, not the flag, so the flag must outlive the routine.
Routine SetAfterScaled(float seconds, bool* done) {
  co_await WaitSeconds{seconds};
  *done = true;
}

Routine SetAfterReal(float seconds, bool* done) {
  co_await WaitRealSeconds{seconds};
  *done = true;
}

// Counts once when started and once more in each pass that resumes it. It has no end of its own,
// so the guard goes only when the frame is freed from outside.
Routine CountFrames(int* count, int* destroyed) {
  FrameGuard guard(destroyed);
  for (;;) {
    ++*count;
    co_await NextFrame{};
  }
}

TEST_F(RoutineTest, WaitSecondsResumesOnTheFirstFrameThatReachesItsTarget) {
  struct Case {
    float seconds;
    double frameSeconds;
    int expectedFrames;
  };
  const Case cases[] = {
      {0.0f, 1.0 / 60, 1},  // never in the frame it began
      {0.1f, 1.0 / 60, 6},  // six frames of 1/60 s make 0.1 s despite rounding
      {0.1f, 0.03, 4},      // 0.09 is short, 0.12 reaches it
      {1.0f, 1.0 / 60, 60}, {0.25f, 0.25, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s in frames of " << c.frameSeconds);
    bool done = false;
    // The clock is not reset between cases, so the wait has to be measured from the moment it
    // starts and not from zero.
    owner->handle.Start(*owner, SetAfterScaled(c.seconds, &done));
    EXPECT_FALSE(done);
    EXPECT_EQ(FramesUntil(done, 1000, c.frameSeconds), c.expectedFrames);
    EXPECT_FALSE(owner->handle.Running()) << "a routine that returned has ended";
  }
}

TEST_F(RoutineTest, AtTimeScaleZeroScaledWaitsHoldAndRealWaitsRun) {
  bool scaledDone = false;
  bool realDone = false;
  owner->handle.Start(*owner, SetAfterScaled(0.5f, &scaledDone));
  owner->other.Start(*owner, SetAfterReal(0.5f, &realDone));
  clock.SetTimeScale(0);
  EXPECT_EQ(FramesUntil(realDone, 100), 30);
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_FALSE(scaledDone) << "scaled time does not pass at time scale 0";
  EXPECT_TRUE(owner->handle.Running());
  clock.SetTimeScale(2);
  // At scale 2 a frame of 1/60 s is worth 1/30 s, so 0.5 s takes 15 frames; the 330 frames spent
  // at scale 0 count for nothing.
  EXPECT_EQ(FramesUntil(scaledDone, 100), 15) << "0.5 scaled seconds at double speed";
}

TEST_F(RoutineTest, StartingThroughAHandleStopsTheInstanceHeldThere) {
  int firstCount = 0, firstDestroyed = 0, secondCount = 0, secondDestroyed = 0;
  owner->handle.Start(*owner, CountFrames(&firstCount, &firstDestroyed));
  EXPECT_EQ(firstCount, 1) << "starting runs the routine up to its first wait";
  Frame();
  Frame();
  // One count from Start and one from each of the two frames.
  EXPECT_EQ(firstCount, 3);
  owner->handle.Start(*owner, CountFrames(&secondCount, &secondDestroyed));
  EXPECT_EQ(firstDestroyed, 1) << "the old instance's frame is freed at once";
  Frame();
  Frame();
  EXPECT_EQ(firstCount, 3);
  EXPECT_EQ(secondCount, 3);
  EXPECT_EQ(routines.RunningCount(), 1);

  // Moving the handle keeps the routine; destroying the handle stops it.
  {
    RoutineHandle moved = std::move(owner->handle);
    EXPECT_FALSE(owner->handle.Running());
    EXPECT_TRUE(moved.Running());
  }
  EXPECT_EQ(secondDestroyed, 1);
  EXPECT_EQ(routines.RunningCount(), 0);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
  struct Case {
    const char* change;
    void (*apply)(RoutineTest&);
    bool stops;
  };
  // Disabling just the component is the one change that leaves its routine running; what stops it
  // is the object becoming inactive or the owner going away.
  const Case cases[] = {
      {"owner's object destroyed", [](RoutineTest& t) { t.scene->Destroy(*t.object); }, true},
      {"owner component destroyed", [](RoutineTest& t) { t.scene->Destroy(*t.owner); }, true},
      {"owner's object deactivated", [](RoutineTest& t) { t.object->SetActive(false); }, true},
      {"a parent deactivated", [](RoutineTest& t) { t.parent->SetActive(false); }, true},
      {"the scene unloaded", [](RoutineTest& t) { t.scene.reset(); }, true},
      {"owner component disabled", [](RoutineTest& t) { t.owner->SetEnabled(false); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    // Every case changes or removes the scene, so each one begins with a new one and sets the
    // fixture's pointers to it.
    scene = std::make_unique<Scene>(context, 0, "test");
    scene->EndBuild();
    parent = &scene->CreateObject("parent");
    object = &scene->CreateObject("object", parent);
    owner = &object->AddComponent<Owner>();
    int count = 0, destroyed = 0;
    owner->handle.Start(*owner, CountFrames(&count, &destroyed));
    Frame();
    c.apply(*this);
    // The two destroy cases take effect at this frame's flush. After an unload there is no scene
    // for Frame to run.
    if (scene) Frame();
    EXPECT_EQ(destroyed, c.stops ? 1 : 0);
    EXPECT_EQ(routines.RunningCount(), c.stops ? 0 : 1);
    if (!c.stops) {
      Frame();
      // One count from Start, then one from each of the three frames.
      EXPECT_EQ(count, 4) << "it keeps running";
    }
    // The routine still running points at count and destroyed, which end with this loop pass, so
    // it must be stopped before they do.
    if (scene && !c.stops) owner->handle.Stop();
  }
}

TEST_F(RoutineTest, NothingStartsForAnInactiveOwner) {
  object->SetActive(false);
  int count = 0, destroyed = 0;
  LogCapture log;
  // CountFrames returns a routine whose body has not begun, since Start is what first runs it.
  // When Start refuses, the guard is not yet built, so freeing the frame adds nothing to
  // destroyed.
  owner->handle.Start(*owner, CountFrames(&count, &destroyed));
  EXPECT_TRUE(log.Contains("parent/object")) << "the warning names the object";
  EXPECT_FALSE(owner->handle.Running());
  EXPECT_EQ(count, 0);
  EXPECT_EQ(destroyed, 0) << "never started, so its body never ran";
  EXPECT_EQ(routines.RunningCount(), 0);
}

Routine Child(std::vector<std::string>* log, int* destroyed) {
  FrameGuard guard(destroyed);
  log->push_back("child begins");
  co_await WaitSeconds{0.05f};
  log->push_back("child ends");
}

Routine Parent(std::vector<std::string>* log, int* destroyed) {
  FrameGuard guard(destroyed);
  log->push_back("parent begins");
  // Awaiting runs the child at once, within the same call, and the parent goes on in the same pass
  // in which the child ends. Both guards share one counter: 1 means the child's frame is gone, 2
  // means both are.
  co_await Child(log, destroyed);
  log->push_back("parent after child");
  co_await NextFrame{};
  log->push_back("parent ends");
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirParent) {
  std::vector<std::string> log;
  int destroyed = 0;
  owner->handle.Start(*owner, Parent(&log, &destroyed));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
  Frame();
  Frame();
  EXPECT_EQ(log.size(), 2u);
  Frame();  // 0.05 s reached on the third frame
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent after child"}));
  EXPECT_EQ(destroyed, 1) << "the child's frame is freed as soon as it returns";
  Frame();
  EXPECT_EQ(log.back(), "parent ends");
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(owner->handle.Running());
}

TEST_F(RoutineTest, StoppingAParentMidChildFreesBoth) {
  std::vector<std::string> log;
  int destroyed = 0;
  owner->handle.Start(*owner, Parent(&log, &destroyed));
  Frame();
  owner->handle.Stop();
  EXPECT_EQ(destroyed, 2);
  // Ten frames pass the child's 0.05 s target, so a wait left behind in the scheduler would show
  // as a third log entry.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, WaitsOnAnAsyncOperation) {
  AsyncOperation operation;
  bool done = false;
  // The operation is passed by value, yet Complete is called on the test's own copy, so copies
  // have to share their state. Values come in as parameters because the coroutine frame copies
  // those, while captures would stay in the lambda object.
  auto waiter = [](AsyncOperation op, bool* flag) -> Routine {
    co_await op;
    *flag = true;
  };
  owner->handle.Start(*owner, waiter(operation, &done));
  Frame();
  Frame();
  EXPECT_FALSE(done);
  operation.Complete();
  EXPECT_FALSE(done) << "resumes in the routine pass, not inside Complete";
  Frame();
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerPass) {
  int value = 0;
  bool done = false;
  auto waiter = [](int* v, bool* flag) -> Routine {
    co_await WaitUntil{[v] { return *v >= 3; }};
    *flag = true;
  };
  owner->handle.Start(*owner, waiter(&value, &done));
  for (int i = 0; i < 3 && !done; ++i) {
    ++value;
    Frame();
  }
  EXPECT_TRUE(done);
  // The value goes up before each frame, so the third frame is the first whose check sees 3.
  // Stopping at exactly 3 shows the routine ended neither early nor late.
  EXPECT_EQ(value, 3);
}

Routine Thrower(int* destroyed) {
  FrameGuard guard(destroyed);
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

// Takes over the inner routine and waits on it, so the exception has to cross a nested wait before
// it reaches the pass.
Routine Awaits(Routine inner) { co_await std::move(inner); }

TEST_F(RoutineTest, AnExceptionLeavesThePassThatRanItAndEndsTheRoutine) {
  int destroyed = 0;
  owner->handle.Start(*owner, Awaits(Thrower(&destroyed)));
  int count = 0, countDestroyed = 0;
  owner->other.Start(*owner, CountFrames(&count, &countDestroyed));
  // The exception leaves Step, so this Frame does not reach FlushDestroys.
  EXPECT_THROW(Frame(), std::runtime_error);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(owner->handle.Running());
  EXPECT_EQ(routines.RunningCount(), 1);
  Frame();
  // Start and the last frame make 2. Whether the counter also ran in the pass that threw is left
  // open, hence "at least".
  EXPECT_GE(count, 2) << "the other routines go on";
  owner->other.Stop();  // its frame points at this test's locals
  EXPECT_EQ(countDestroyed, 1);
}

// A routine that deactivates its own object, or restarts itself through its handle, keeps its
// frame until its next wait; nothing is freed under its feet.
struct SelfStopper : Component {
  RoutineHandle handle;
  int steps = 0;
  int destroyed = 0;
  bool deactivate = false;
  Routine Run() {
    FrameGuard guard(&destroyed);
    co_await NextFrame{};
    ++steps;
    if (deactivate)
      Object().SetActive(false);
    else
      handle.Start(*this, Quiet());
    ++steps;  // still running here
    co_await NextFrame{};
    ++steps;  // never reached
  }
  // Waits far longer than the test runs, so the restarted handle is still running when it is
  // checked. It has no guard, so destroyed counts only the frame of Run.
  Routine Quiet() { co_await WaitSeconds{100}; }
};

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
  for (bool deactivate : {true, false}) {
    SCOPED_TRACE(deactivate ? "deactivates its object" : "restarts its handle");
    // Each loop pass needs its own object, as the first one ends up inactive and could not start a
    // routine again.
    auto& self = scene->CreateObject("self").AddComponent<SelfStopper>();
    self.deactivate = deactivate;
    self.handle.Start(self, self.Run());
    Frame();
    // The steps before and after the stop both count; a third would mean that the routine went on
    // past its next wait.
    EXPECT_EQ(self.steps, 2);
    EXPECT_EQ(self.destroyed, 1);
    EXPECT_EQ(self.handle.Running(), !deactivate) << "the restarted routine runs on";
    Frame();
    EXPECT_EQ(self.steps, 2);
    self.handle.Stop();
  }
}

}  // namespace
}  // namespace iaido

namespace iaido {
namespace {

TEST(RoutineFrames, AnEndedFrameIsReusedForTheNextOfItsSizeAndEachFrameStaysItsOwn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "frames are not kept under AddressSanitizer";
#else
  struct Case {
    std::size_t bytes, sameClass;
  };
  // Both sizes of a pair fall in the same 64-byte step: 40 and 64 in the first, 65 and 100 in the
  // second, 4000 and 4032 in the 63rd.
  for (const Case c : {Case{40, 64}, Case{65, 100}, Case{4000, 4032}}) {
    void* a = detail::AllocateRoutineFrame(c.bytes);
    void* b = detail::AllocateRoutineFrame(c.bytes);
    ASSERT_NE(a, b) << c.bytes;
    std::memset(a, 0xAB, c.bytes);  // the whole size is usable
    std::memset(b, 0xCD, c.bytes);
    detail::FreeRoutineFrame(a, c.bytes);
    void* again = detail::AllocateRoutineFrame(c.sameClass);
    EXPECT_EQ(again, a) << c.bytes << ": the freed frame of the same size class comes back";
    // Writes the larger size, so a block that held only the bytes first asked for would be overrun
    // here.
    std::memset(again, 0, c.sameClass);
    EXPECT_EQ(static_cast<unsigned char*>(b)[c.bytes - 1], 0xCD) << "the live frame is untouched";
    detail::FreeRoutineFrame(again, c.sameClass);
    detail::FreeRoutineFrame(b, c.bytes);
  }
  // Past the largest kept size frames go straight back to the heap (and still work).
  void* big = detail::AllocateRoutineFrame(20000);
  std::memset(big, 1, 20000);
  detail::FreeRoutineFrame(big, 20000);
#endif
}

}  // namespace
}  // namespace iaido
