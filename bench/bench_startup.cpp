// Start-up, each run in a fresh process, medians of seven runs:
//   - headless start to first frame: the harness starts the game, shows its first frame (the
//     loading screen) and quits (content read and checked, sounds and music synthesised, the
//     first scene built);
//   - start to interactive: until the game scene's first screen has been drawn and takes touches
//     (the process prints "interactive" then), headless and on the desktop path: the real window,
//     GL context, sound device and loop, on the machine's display or, without one, SDL's
//     offscreen video driver (software GL), which is then named in the output.
//
//   bench_startup [path to iaido]   (default: ../app/iaido beside this program)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/HarnessProcess.h"
#include "bench/Timing.h"

namespace {

using namespace iaido::bench;

// Seven runs of `args` until their "interactive" line; false when one failed.
bool Interactive(const char* what, std::vector<std::string> args, const std::vector<std::string>& env, double goal) {
  std::vector<double> line, total;
  for (int run = 0; run < 7; ++run) {
    double l = 0, t = 0;
    if (!RunUntilLine(args, env, "interactive", l, t)) {
      std::printf("bench_startup: the %s run failed\n", what);
      return false;
    }
    line.push_back(l);
    total.push_back(t);
  }
  std::printf("%s start to interactive: median %.0f ms, fastest %.0f ms (goal <= %.0f); whole process %.0f ms\n", what,
              Median(line), *std::min_element(line.begin(), line.end()), goal, Median(total));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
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

  const std::string data = "--data-dir";
  if (!Interactive("headless", {harness, "--headless", "--quit-when-interactive", "--frames", "600"}, {}, 100))
    return 1;
  // The desktop keeps its saves in a folder of its own here, never the player's.
  char folder[] = "/tmp/iaido-bench-startup-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
  if (!display) env.push_back("SDL_VIDEODRIVER=offscreen");
  const bool ok = Interactive(display ? "desktop" : "desktop (offscreen video)",
                              {harness, "--quit-when-interactive", data, folder}, env, 200);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return ok ? 0 : 1;
}
