#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace iaido {

enum class LogLevel { Info, Warning, Error };

// The program's log. Lines go to standard error unless a sink is installed (tests capture them).
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, std::string_view line);
  // Replaces the sink; returns the previous one. An empty sink restores standard error.
  static Sink SetSink(Sink sink);
  // Silences info lines on standard error (the harness keeps its output clean).
  static void SetQuietInfo(bool quiet);
};

// Captures every line written while it lives.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};

}  // namespace iaido
