// Memory of a rendered run: the maximum resident size of the harness (offscreen GL, every frame
// rendered) after 600 frames and after 10,000, each in a fresh process. With a bounded number of
// frames in flight the long run stays within 10 % of the short one.
//
//   bench_memory [path to iaido]   (default: ../app/iaido beside this program)

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/HarnessProcess.h"

namespace {

// The child's maximum resident size in MB, or -1 when it did not run to the end.
double MaxResidentMb(const std::string& harness, int frames) {
  const std::string shot = (std::filesystem::temp_directory_path() / "iaido-bench-memory.png").string();
  rusage usage{};
  if (!iaido::bench::RunToEnd(
          {harness, "--headless", "--battle", "--skip-tutorials", "--autoplay", "perfect", "--frames",
           std::to_string(frames), "--size", "270x480", "--screenshot", std::to_string(frames - 1) + ":" + shot},
          &usage))
    return -1;
  std::filesystem::remove(shot);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KB
}

}  // namespace

int main(int argc, char** argv) {
  const std::string harness = iaido::bench::FindHarness("bench_memory", argc, argv);
  if (harness.empty()) return 1;
  const double shortRun = MaxResidentMb(harness, 600);
  const double longRun = MaxResidentMb(harness, 10000);
  if (shortRun <= 0 || longRun <= 0) {
    std::printf("bench_memory: the rendered harness run failed (no offscreen GL?)\n");
    return 0;
  }
  std::printf("rendered harness run, max RSS: 600 frames %.0f MB, 10000 frames %.0f MB, ratio %.2f (goal <= 1.10)\n",
              shortRun, longRun, longRun / shortRun);
  return 0;
}
