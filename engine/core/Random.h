#pragma once
#include <cstdint>

namespace iaido {

// The one seeded random source of the world (xoshiro128**). Integer draws exclude the upper
// end; float draws include both ends.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  float Value();

 private:
  uint32_t s_[4];
};

}  // namespace iaido
