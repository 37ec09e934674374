#pragma once
// Easing curves: f(t) for t in 0..1. Every curve starts at f(0) = 0. All but Shake and Punch end
// at f(1) = 1; Back, Elastic and Spring overshoot on the way. Shake and Punch are oscillations
// around the start that end where they began (f(1) = 0): a tween with them moves toward its end
// value and settles back at its start.

#include <cstdint>

namespace iaido {

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  Spring,  // overshoots, then settles on 1
  Shake,   // a few quick swings to either side, dying out, back at 0
  Punch,   // a quick jump toward 1 that rings out back to 0
};

inline constexpr int kEaseCount = static_cast<int>(Ease::Punch) + 1;

// The curve's value at t; t is clamped to 0..1.
float Evaluate(Ease ease, float t);
// Shake and Punch: the tween ends on its start value.
constexpr bool EndsAtStart(Ease ease) { return ease == Ease::Shake || ease == Ease::Punch; }
const char* EaseName(Ease ease);

}  // namespace iaido
