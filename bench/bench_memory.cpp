// Memory of a rendered run: the maximum resident size of the harness (offscreen GL, every frame
// rendered) after 600 frames and after 10,000, each in a fresh process. With a bounded number of
// frames in flight the long run stays within 10 % of the short one.
//
//   bench_memory [path to iaido]   (default: ../app/iaido beside this program)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The child's maximum resident size in MB, or -1 when it did not run to the end.
double MaxResidentMb(const std::string& iaido, int frames) {
  const std::string shot = (std::filesystem::temp_directory_path() / "iaido-bench-memory.png").string();
  std::vector<std::string> args = {iaido, "--headless", "--battle", "--skip-tutorials", "--autoplay", "perfect",
                                   "--frames", std::to_string(frames), "--size", "270x480",
                                   "--screenshot", std::to_string(frames - 1) + ":" + shot};
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  std::filesystem::remove(shot);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KB
}

}  // namespace

int main(int argc, char** argv) {
  const std::string iaido = argc > 1 ? argv[1]
                                     : (std::filesystem::path(argv[0]).parent_path() / ".." / "app" / "iaido").string();
  if (!std::filesystem::exists(iaido)) {
    std::printf("bench_memory: %s not found\n", iaido.c_str());
    return 1;
  }
  const double shortRun = MaxResidentMb(iaido, 600);
  const double longRun = MaxResidentMb(iaido, 10000);
  if (shortRun <= 0 || longRun <= 0) {
    std::printf("bench_memory: the rendered harness run failed (no offscreen GL?)\n");
    return 0;
  }
  std::printf("rendered harness run, max RSS: 600 frames %.0f MB, 10000 frames %.0f MB, ratio %.2f (goal <= 1.10)\n",
              shortRun, longRun, longRun / shortRun);
  return 0;
}
