// Start-up: the wall time of a headless process that starts the game, shows its first frame and
// quits (content read and checked, sounds and music synthesised, the first scene built). The
// median of seven runs, each in a fresh process.
//
//   bench_startup [path to iaido]   (default: ../app/iaido beside this program)

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::string iaido = argc > 1 ? argv[1]
                                     : (std::filesystem::path(argv[0]).parent_path() / ".." / "app" / "iaido").string();
  if (!std::filesystem::exists(iaido)) {
    std::printf("bench_startup: %s not found\n", iaido.c_str());
    return 1;
  }
  std::vector<double> ms;
  for (int run = 0; run < 7; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
      std::string a0 = iaido, a1 = "--headless", a2 = "--frames", a3 = "1";
      char* args[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
      execv(args[0], args);
      _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("bench_startup: the harness run failed\n");
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("headless start to first frame: median %.0f ms, fastest %.0f ms (goal <= 120)\n", ms[ms.size() / 2], ms.front());
  return 0;
}
