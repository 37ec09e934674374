#pragma once
// For the programs that measure the harness from outside, each run in a fresh process.

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace iaido::bench {

// The harness named on the command line, else ../app/iaido beside this program; empty, with the
// reason printed under the program's name, when there is no such file.
inline std::string FindHarness(const char* program, int argc, char** argv) {
  const std::string iaido =
      argc > 1 ? argv[1] : (std::filesystem::path(argv[0]).parent_path() / ".." / "app" / "iaido").string();
  if (!std::filesystem::exists(iaido)) {
    std::printf("%s: %s not found\n", program, iaido.c_str());
    return {};
  }
  return iaido;
}

// Runs `args` (the program first) in a child process and waits for it. True when it ran to the
// end with exit code 0; `usage`, when given, receives what the child used.
inline bool RunToEnd(std::vector<std::string> args, rusage* usage = nullptr) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return wait4(pid, &status, 0, usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace iaido::bench
