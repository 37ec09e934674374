// Start-up: the wall time of a headless process that starts the game, shows its first frame and
// quits (content read and checked, sounds and music synthesised, the first scene built). The
// median of seven runs, each in a fresh process.
//
//   bench_startup [path to iaido]   (default: ../app/iaido beside this program)

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/HarnessProcess.h"
#include "bench/Timing.h"

int main(int argc, char** argv) {
  using namespace iaido::bench;
  const std::string harness = FindHarness("bench_startup", argc, argv);
  if (harness.empty()) return 1;
  std::vector<double> ms;
  for (int run = 0; run < 7; ++run) {
    const auto t0 = WallClock::now();
    if (!RunToEnd({harness, "--headless", "--frames", "1"})) {
      std::printf("bench_startup: the harness run failed\n");
      return 1;
    }
    ms.push_back(MsSince(t0));
  }
  std::printf("headless start to first frame: median %.0f ms, fastest %.0f ms (goal <= 120)\n", Median(ms),
              *std::min_element(ms.begin(), ms.end()));
  return 0;
}
