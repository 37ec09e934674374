#include "app/HarnessScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace iaido::app {

namespace {

bool ToInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < 0 || v > 100000000) return false;
  out = static_cast<int>(v);
  return true;
}

bool ToFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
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
    if (size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    if (!ToInt(w[0], c.frame)) return fail("expected a frame number, got '" + w[0] + "'");
    if (w.size() < 2) return fail("expected a verb after the frame number");
    const std::string& verb = w[1];
    auto args = w.size() - 2;
    auto needXY = [&](ScriptVerb v) -> bool {
      c.verb = v;
      return args == 2 && ToFloat(w[2], c.positionPixels.x) && ToFloat(w[3], c.positionPixels.y);
    };
    if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
      ScriptVerb v = verb == "down" ? ScriptVerb::Down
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

std::vector<Vec2> SwipeStrokePoints(Vec2i screenPixels, int direction) {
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
