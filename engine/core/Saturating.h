#pragma once
// Counters that stop at their type's limits instead of wrapping: a lifetime total at the int32
// maximum stays there, whatever a run, a purchase or a reward adds.

#include <cstdint>
#include <limits>

namespace iaido {

// a + b, held within int32.
constexpr int32_t SaturatingAdd(int32_t a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

// Adds b to the counter in place, held within int32.
constexpr void AddSaturating(int32_t& counter, int64_t b) { counter = SaturatingAdd(counter, b); }

}  // namespace iaido
