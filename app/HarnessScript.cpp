#include "app/HarnessScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace iaido::app {

namespace {

constexpr int kMaxFrame = 100000000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Frames and direction codes: plain decimal digits, nothing else (no sign, no spaces, no NUL).
bool ToInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  long v = 0;
  for (char c : s) {
    if (!IsDigit(c)) return false;
    v = v * 10 + (c - '0');
    if (v > kMaxFrame) return false;
  }
  out = static_cast<int>(v);
  return true;
}

// A decimal number as a C++ literal spells it: optional '-', digits with an optional point (at
// least one digit), optional exponent. No '+', no hex, no inf or nan, nothing after it.
bool IsDecimalNumber(const std::string& s) {
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

// Coordinates: any finite float, rounded to the nearest one. Values too small to be a normal
// float (1e-45) are still floats; values past the largest float, or so small that nothing but
// zero is left of them, are refused.
bool ToFloat(const std::string& s, float& out) {
  if (!IsDecimalNumber(s)) return false;
  errno = 0;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  if (errno == ERANGE && v == 0.0f) return false;  // nothing but zero left of it
  out = v;
  return true;
}

}  // namespace

ScriptParseResult ParseScript(std::string_view text, std::string_view fileName) {
  ScriptParseResult r;
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    r.commands.clear();
    r.error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + what;
    return r;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    if (raw.find('\0') != std::string::npos) return fail("a NUL byte in the line");
    if (size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    if (!ToInt(w[0], c.frame))
      return fail("expected a frame number (digits only, at most " + std::to_string(kMaxFrame) + "), got '" + w[0] +
                  "'");
    if (w.size() < 2) return fail("expected a verb after the frame number");
    const std::string& verb = w[1];
    auto args = w.size() - 2;
    auto needXY = [&](ScriptVerb v) -> bool {
      c.verb = v;
      return args == 2 && ToFloat(w[2], c.positionPixels.x) && ToFloat(w[3], c.positionPixels.y);
    };
    if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
      ScriptVerb v = verb == "down"   ? ScriptVerb::Down
                     : verb == "move" ? ScriptVerb::Move
                     : verb == "up"   ? ScriptVerb::Up
                                      : ScriptVerb::Tap;
      if (!needXY(v)) return fail("'" + verb + "' needs two numbers: X Y in pixels");
    } else if (verb == "swipe") {
      c.verb = ScriptVerb::Swipe;
      if (args != 1 || !ToInt(w[2], c.direction) || c.direction < 1 || c.direction > 4)
        return fail("'swipe' needs a direction code 1 to 4");
    } else if (verb == "back" || verb == "quit") {
      c.verb = verb == "back" ? ScriptVerb::Back : ScriptVerb::Quit;
      if (args != 0) return fail("'" + verb + "' takes no arguments");
    } else if (verb == "focus") {
      if (args != 1 || (w[2] != "lost" && w[2] != "gained")) return fail("'focus' needs 'lost' or 'gained'");
      c.verb = w[2] == "lost" ? ScriptVerb::FocusLost : ScriptVerb::FocusGained;
    } else if (verb == "press") {
      c.verb = ScriptVerb::Press;
      if (args != 1) return fail("'press' needs one object name or path (no spaces)");
      c.name = w[2];
    } else {
      return fail("unknown verb '" + verb + "' (down, move, up, tap, swipe, back, press, focus, quit)");
    }
    r.commands.push_back(std::move(c));
  }
  std::stable_sort(r.commands.begin(), r.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
  return r;
}

std::array<Vec2, 3> SwipeStrokePoints(Vec2i screenPixels, int direction) {
  Vec2 centre{static_cast<float>(screenPixels.x) * 0.5f, static_cast<float>(screenPixels.y) * 0.5f};
  Vec2 diag;
  switch (direction) {
    case 1: diag = {1, 1}; break;
    case 2: diag = {1, -1}; break;
    case 3: diag = {-1, -1}; break;
    default: diag = {-1, 1}; break;
  }
  Vec2 step = diag.Normalized() * 100.0f;
  return {centre, centre + step, centre + step * 2.0f};
}

}  // namespace iaido::app
