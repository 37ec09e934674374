#pragma once
// What the timing programs share: the steady wall clock they measure with and the figures they
// print from a set of samples.

#include <algorithm>
#include <chrono>
#include <vector>

namespace iaido::bench {

using WallClock = std::chrono::steady_clock;

inline double MsSince(WallClock::time_point start) {
  return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

// The sample below which a share p (0 to 1) of the samples lie; 0 for no samples.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

inline double Median(std::vector<double> v) { return Percentile(std::move(v), 0.5); }

}  // namespace iaido::bench
