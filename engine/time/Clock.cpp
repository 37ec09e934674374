#include "engine/time/Clock.h"

namespace iaido {

void Clock::BeginFrame(double realSeconds) {
  if (!(realSeconds > 0)) realSeconds = 0;  // also catches NaN
  if (realSeconds > kMaxFrameSeconds) realSeconds = kMaxFrameSeconds;
  ++frameCount_;
  inFixedStep_ = false;
  frameReal_ = realSeconds;
  if (suspended_) realSeconds = 0;
  unscaledDelta_ = realSeconds;
  unscaledTime_ += realSeconds;
  delta_ = realSeconds * static_cast<double>(timeScale_);
  time_ += delta_;
  accumulator_ += delta_;
}

bool Clock::BeginFixedStep() {
  // A hair of tolerance so that 0.1 s made of 1/60 s frames still yields its 5 steps.
  constexpr double kSlack = 1e-9;
  if (timeScale_ <= 0 || accumulator_ + kSlack < fixedDelta_) return false;
  accumulator_ -= fixedDelta_;
  if (accumulator_ < 0) accumulator_ = 0;
  fixedTime_ += fixedDelta_;
  inFixedStep_ = true;
  return true;
}

}  // namespace iaido
