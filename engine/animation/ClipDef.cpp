#include "engine/animation/ClipDef.h"

#include <algorithm>

namespace iaido {

Vec4 TrackDef::Sample(float timeSeconds) const {
  if (keys.empty()) return {};
  // Written as negations so that a time that is not a number holds the first key; from here on
  // front < t < back, so the search below lands strictly inside the keys.
  if (!(timeSeconds > keys.front().timeSeconds)) return keys.front().value;
  if (!(timeSeconds < keys.back().timeSeconds)) return keys.back().value;
  // The first key later than t; keys sharing a time jump to the last of them.
  auto next = std::upper_bound(keys.begin(), keys.end(), timeSeconds,
                               [](float t, const Keyframe& k) { return t < k.timeSeconds; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (interpolation == KeyInterpolation::Stepped || property == TrackProperty::Active) return a.value;
  float span = b.timeSeconds - a.timeSeconds;
  float u = span > 0 ? (timeSeconds - a.timeSeconds) / span : 1.0f;
  return {a.value.x + (b.value.x - a.value.x) * u, a.value.y + (b.value.y - a.value.y) * u,
          a.value.z + (b.value.z - a.value.z) * u, a.value.w + (b.value.w - a.value.w) * u};
}

}  // namespace iaido
