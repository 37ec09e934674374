// Memory, each figure the maximum resident size of a harness run in a fresh process:
//   - resting: the logic of a battle (nothing drawn), everything a battle needs loaded;
//   - a rendered run (offscreen GL, every frame drawn at 270x480) of 600 frames and of 30,000:
//     with a bounded number of frames in flight and no heap left to fragment by large buffers
//     made and freed again, the long run stays within 10 % of the short one.
//
//   bench_memory [path to iaido]   (default: ../app/iaido beside this program)

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/HarnessProcess.h"

namespace {

// The child's maximum resident size in MB, or -1 when it did not run to the end.
double MaxResidentMb(const std::string& harness, int frames, bool render) {
  const std::string shot = (std::filesystem::temp_directory_path() / "iaido-bench-memory.png").string();
  std::vector<std::string> args = {harness,      "--headless", "--battle", "--skip-tutorials",
                                   "--autoplay", "perfect",    "--frames", std::to_string(frames)};
  if (render) {
    for (const char* a : {"--size", "270x480", "--screenshot"}) args.emplace_back(a);
    args.push_back(std::to_string(frames - 1) + ":" + shot);
  }
  rusage usage{};
  if (!iaido::bench::RunToEnd(args, &usage)) return -1;
  std::filesystem::remove(shot);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KB
}

}  // namespace

int main(int argc, char** argv) {
  const std::string harness = iaido::bench::FindHarness("bench_memory", argc, argv);
  if (harness.empty()) return 1;
  const double resting = MaxResidentMb(harness, 600, false);
  if (resting > 0)
    std::printf("resting memory (a battle's logic, 600 frames), max RSS %.0f MB (goal <= 40)\n", resting);
  const double shortRun = MaxResidentMb(harness, 600, true);
  const double longRun = MaxResidentMb(harness, 30000, true);
  if (shortRun <= 0 || longRun <= 0) {
    std::printf("bench_memory: the rendered harness run failed (no offscreen GL?)\n");
    return 0;
  }
  std::printf("rendered harness run, max RSS: 600 frames %.0f MB, 30000 frames %.0f MB, ratio %.2f (goal <= 1.10)\n",
              shortRun, longRun, longRun / shortRun);
  return 0;
}
