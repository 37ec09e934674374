/*
 * Routes each log line to one process-wide sink, or to standard error when none is installed; a
 * LogCapture swaps itself in and puts the former sink back, so nested captures must end in reverse
 * order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace iaido {

namespace {
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
bool& QuietInfo() {
  static bool quiet = false;
  return quiet;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  if (CurrentSink()) {
    CurrentSink()(level, line);
    return;
  }
  // Quieting applies only on this path: an installed sink still receives info lines.
  if (level == LogLevel::Info && QuietInfo()) return;
  const char* tag = level == LogLevel::Info ? "info" : (level == LogLevel::Warning ? "warning" : "error");
  // A string_view need not end in a null, so its length is passed explicitly.
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetQuietInfo(bool quiet) { QuietInfo() = quiet; }

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace iaido
