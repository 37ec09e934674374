/*
 * Maps a tween's progress to the eased fraction that scales the way from its start value to its
 * end value. Evaluate keeps no state, so the same input gives the same result and a curve can be
 * played backward by passing falling t. Range checks come first, and the formulas after them rely
 * on t lying above 0 and at most 1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace iaido {

namespace {
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
// A larger pull-back for the curve that backs off at both ends, about 2.595, because each half is
// squeezed into half the range.
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float Evaluate(Ease ease, float t) {
  // Written as a negated test because comparisons with NaN are false. Returning here also gives
  // InExpo an exact 0 start, where its formula would yield 2^-10, about 0.001.
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) t = 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.5 * 0.5 / 2 =
    // 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine: return 1 - std::cos(t * kPiF / 2);
    case Ease::OutSine: return std::sin(t * kPiF / 2);
    case Ease::InOutSine: return -(std::cos(kPiF * t) - 1) / 2;
    case Ease::InExpo: return t >= 1 ? 1 : std::pow(2.0f, 10 * t - 10);
    // The exact 1 is needed at the end, since the formula only reaches 1 - 2^-10, about 0.999.
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t >= 1) return 1;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    // Dips below 0 first: at t = 0.5 it is about -0.088, so the tween briefly moves away from its
    // end value.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic: {
      if (t >= 1) return 1;
      constexpr float c = 2 * kPiF / 3;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
    }
    case Ease::OutElastic: {
      // Without this the curve would stop at about 1.0005, as the decaying swing is not yet zero
      // at t = 1.
      if (t >= 1) return 1;
      constexpr float c = 2 * kPiF / 3;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
    }
    case Ease::InOutElastic: {
      if (t >= 1) return 1;
      constexpr float c = 2 * kPiF / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case Ease::Spring:
      // The clamp above keeps 1 - t from going negative, which a fractional power would turn into
      // NaN.
      return (std::sin(t * kPiF * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
    case Ease::Shake:
      // Four full swings to either side, dying out linearly.
      return std::sin(t * kPiF * 8) * (1 - t);
    case Ease::Punch:
      // Up to about 0.8 of the way within the first tenth, then rings out.
      return std::sin(t * kPiF * 5) * (1 - t) * (1 - t);
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

const char* EaseName(Ease ease) {
  // Indexed by the enum's value, so the order must match the declaration in Ease.h.
  static const char* const kNames[kEaseCount] = {
      "Linear",    "InQuad",     "OutQuad",      "InOutQuad", "InCubic",   "OutCubic", "InOutCubic", "InSine",
      "OutSine",   "InOutSine",  "InExpo",       "OutExpo",   "InOutExpo", "InBack",   "OutBack",    "InOutBack",
      "InElastic", "OutElastic", "InOutElastic", "Spring",    "Shake",     "Punch"};
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : "?";
}

}  // namespace iaido
