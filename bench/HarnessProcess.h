#pragma once
// For the programs that measure the harness from outside, each run in a fresh process.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

// Runs `args` in a child process with `env` added to its environment (NAME=VALUE entries) and
// reads its standard output (its log, on standard error, is dropped). `lineMs` receives the milliseconds from the start
// until the first line that begins with `prefix` arrived (negative when none did), `totalMs` until the child was gone.
// True when the line came and the child ended with exit code 0.
inline bool RunUntilLine(std::vector<std::string> args, const std::vector<std::string>& env, const std::string& prefix,
                         double& lineMs, double& totalMs) {
  lineMs = -1;
  int out[2];
  if (pipe(out) != 0) return false;
  const auto t0 = std::chrono::steady_clock::now();
  auto since = [t0] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] != '\n') {
        line += buffer[i];
        continue;
      }
      if (lineMs < 0 && line.rfind(prefix, 0) == 0) lineMs = since();
      line.clear();
    }
  }
  close(out[0]);
  int status = 0;
  const bool ended = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  totalMs = since();
  return ended && lineMs >= 0;
}

}  // namespace iaido::bench
