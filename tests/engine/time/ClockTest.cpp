/*
 * Checks how a clock turns measured frame times into scaled time, unscaled time and fixed steps of
 * 0.02 s. BeginFrame adds the frame, then BeginFixedStep is called until it returns false, with
 * EndFixedStep closing each step that began. Time left over from a frame carries into the next.
 * Inside a step the time and delta read are those of the step, and outside it those of the frame.
 */
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

namespace iaido {
namespace {

struct FixedStepCase {
  const char* name;
  float timeScale;
  int frames;
  double frameSeconds;
  int expectedSteps;
  double expectedScaledTime;
};

// Feeds equal frames and takes every owed step before the next frame begins, returning the total
// number of steps.
int RunFrames(Clock& clock, int frames, double frameSeconds) {
  int steps = 0;
  for (int i = 0; i < frames; ++i) {
    clock.BeginFrame(frameSeconds);
    while (clock.BeginFixedStep()) {
      EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.02f) << "a fixed step reports the fixed delta";
      ++steps;
      clock.EndFixedStep();
    }
  }
  return steps;
}

TEST(Clock, FixedStepsFollowScaledTime) {
  // One second owes 1 / 0.02 = 50 steps at either frame rate, and 25 at half speed. The 5 s hitch
  // would owe 250 but is cut to the maximum frame, which gives 12.
  const FixedStepCase cases[] = {
      {"one second at 60 fps", 1.0f, 60, 1.0 / 60, 50, 1.0},
      {"one second at 30 fps", 1.0f, 30, 1.0 / 30, 50, 1.0},
      {"half speed", 0.5f, 60, 1.0 / 60, 25, 0.5},
      {"stopped", 0.0f, 60, 1.0 / 60, 0, 0.0},
      {"a 5 s hitch counts as the maximum frame", 1.0f, 1, 5.0, 12, Clock::kMaxFrameSeconds},
      {"negative frame time counts as none", 1.0f, 3, -1.0, 0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clock clock;
    clock.SetTimeScale(c.timeScale);
    EXPECT_EQ(RunFrames(clock, c.frames, c.frameSeconds), c.expectedSteps);
    EXPECT_NEAR(clock.PreciseTime(), c.expectedScaledTime, 1e-9);
    EXPECT_EQ(clock.FrameCount(), c.frames);
  }
}

TEST(Clock, TimeScaleZeroStopsScaledTimeOnly) {
  Clock clock;
  RunFrames(clock, 10, 0.1);
  clock.SetTimeScale(0);
  RunFrames(clock, 10, 0.1);
  // Ten frames of 0.1 s at scale 1 make 1 s; the ten at scale 0 add only to unscaled time, which
  // reaches 2 s.
  EXPECT_NEAR(clock.Time(), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.0f);
  EXPECT_NEAR(clock.UnscaledTime(), 2.0f, 1e-5f);
  EXPECT_NEAR(clock.UnscaledDeltaTime(), 0.1f, 1e-6f);
  clock.SetTimeScale(-3);
  EXPECT_EQ(clock.TimeScale(), 0.0f) << "a negative scale counts as 0";
}

TEST(Clock, FixedStepClockDuringAStep) {
  Clock clock;
  clock.BeginFrame(0.05);  // owes two steps and a half
  ASSERT_TRUE(clock.BeginFixedStep());
  EXPECT_NEAR(clock.Time(), 0.02f, 1e-6f);
  clock.EndFixedStep();
  ASSERT_TRUE(clock.BeginFixedStep());
  EXPECT_NEAR(clock.Time(), 0.04f, 1e-6f);
  clock.EndFixedStep();
  EXPECT_FALSE(clock.BeginFixedStep());
  EXPECT_NEAR(clock.Time(), 0.05f, 1e-6f) << "outside a step: the frame's clock";
  EXPECT_NEAR(clock.DeltaTime(), 0.05f, 1e-6f);
  clock.BeginFrame(0.01);  // the half step left over completes here
  // 0.05 less two steps leaves 0.01, and this frame's 0.01 brings it to 0.02, which must count as
  // a whole step despite rounding.
  EXPECT_TRUE(clock.BeginFixedStep());
}

TEST(Clock, SuspendedNeitherClockMovesButTheFrameIsStillMeasured) {
  Clock clock;
  clock.SetTimeScale(0.8f);
  RunFrames(clock, 30, 1.0 / 60);
  const double scaled = clock.PreciseTime();
  const double unscaled = clock.PreciseUnscaledTime();
  clock.SetSuspended(true);
  EXPECT_EQ(RunFrames(clock, 120, 1.0 / 60), 0) << "no fixed steps while suspended";
  EXPECT_EQ(clock.PreciseTime(), scaled);
  EXPECT_EQ(clock.PreciseUnscaledTime(), unscaled);
  EXPECT_EQ(clock.UnscaledDeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(clock.FrameRealSeconds(), 1.0f / 60);
  clock.SetSuspended(false);
  RunFrames(clock, 30, 1.0 / 60);
  // The last 30 frames add 0.5 s; the 120 suspended ones, 2 s of real time, are left out.
  EXPECT_NEAR(clock.PreciseUnscaledTime(), unscaled + 0.5, 1e-9) << "it goes on where it stood";
}

}  // namespace
}  // namespace iaido
