#pragma once
// The game's clocks. Scaled time follows the global time scale; unscaled (real) time does not.
// Only the loop advances a Clock (BeginFrame, then the fixed steps); game code reads it.
//
// One frame:
//   BeginFrame(realSeconds)   the frame's real duration, clamped to kMaxFrameSeconds, advances
//                             unscaled time; times the time scale it advances scaled time;
//   BeginFixedStep()/EndFixedStep() as long as BeginFixedStep() answers true: each fixed step
//                             covers FixedDeltaTime() scaled seconds; while one runs, DeltaTime()
//                             reports the fixed step and Time() the fixed-step clock.
// A time scale of 0 stops scaled time and the fixed steps; unscaled time goes on.
// Suspended (the app in the background, or a full-screen advertisement over the game): neither
// clock advances, so no routine, tween or animation moves, scaled or real; only FrameRealSeconds
// still reports how long each frame really took, for whatever is drawn over the game.

#include <cstdint>

namespace iaido {

class Clock {
 public:
  static constexpr double kDefaultFixedDeltaSeconds = 0.02;
  // A longer frame (a hitch, a debugger stop, the app coming back from the background) counts
  // as this long, so the game never jumps and never runs a burst of more than 12 fixed steps.
  static constexpr double kMaxFrameSeconds = 0.25;
  static constexpr int kDefaultTargetFrameRate = 60;

  // Scaled seconds since the loop began; during a fixed step, the fixed-step clock.
  float Time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
  float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
  // Scaled seconds of this frame; during a fixed step, FixedDeltaTime().
  float DeltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDelta_ : delta_); }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float FixedDeltaTime() const { return static_cast<float>(fixedDelta_); }
  // The same clocks in double precision (routines compare their deadlines against these).
  double PreciseTime() const { return inFixedStep_ ? fixedTime_ : time_; }
  double PreciseUnscaledTime() const { return unscaledTime_; }

  float TimeScale() const { return timeScale_; }
  // Negative values count as 0. Takes effect from the next frame (or fixed step).
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0.0f; }
  // Fixed step length in scaled seconds; values below 1 ms count as 1 ms.
  void SetFixedDeltaTime(double seconds) { fixedDelta_ = seconds < 0.001 ? 0.001 : seconds; }

  // Neither clock advances while suspended (see above); a frame's real time is then lost to the
  // game, as a stay in the background is.
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool Suspended() const { return suspended_; }
  // This frame's real seconds (clamped as the unscaled clock's), suspended or not.
  float FrameRealSeconds() const { return static_cast<float>(frameReal_); }

  // Frames begun since the loop started: 1 during the first frame.
  int64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

  // The frame rate the game asks the platform for (frames per second; -1: the platform's own).
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

  // The loop's side.
  void BeginFrame(double realSeconds);
  bool BeginFixedStep();
  void EndFixedStep() { inFixedStep_ = false; }

 private:
  double time_ = 0;
  double unscaledTime_ = 0;
  double delta_ = 0;
  double unscaledDelta_ = 0;
  double fixedTime_ = 0;
  double fixedDelta_ = kDefaultFixedDeltaSeconds;
  double accumulator_ = 0;
  float timeScale_ = 1;
  int64_t frameCount_ = 0;
  int targetFrameRate_ = kDefaultTargetFrameRate;
  bool inFixedStep_ = false;
  bool suspended_ = false;
  double frameReal_ = 0;
};

}  // namespace iaido
