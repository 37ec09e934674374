/*
 * Turns the argument list into one HarnessOptions value, or into an error message at the first
 * argument that does not fit. One pass from left to right fills the options, with small parsers
 * for numbers and dates that write their result on success alone. Rules about options that exclude
 * each other come after the pass, so the order on the command line does not matter to them. Paths
 * are tested for being non-empty and not opened here. After an error the options may be half
 * filled, so callers look at ok() first.
 */
#include "app/HarnessOptions.h"

#include <cerrno>
#include <cstdlib>

namespace iaido::app {

namespace {

// Plain decimal digits only, as the scripts' frame numbers: no sign, no spaces, no hex.
bool ParseInt(const std::string& text, long long minValue, long long maxValue, long long& out) {
  // The largest long long has 19 digits, so longer text is refused at once, leading zeros
  // included.
  if (text.empty() || text.size() > 19) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // strtoll sets errno on overflow but does not clear it, so an old error would otherwise refuse a
  // good number. The check matters for 19-digit text such as 9999999999999999999, which passes the
  // length test and still does not fit.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0' || v < minValue || v > maxValue) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseLocalTime(const std::string& text, LocalDateTime& out) {
  // Exactly "YYYY-MM-DD HH:MM".
  static constexpr char kShape[] = "dddd-dd-dd dd:dd";
  // sizeof counts the closing NUL, so the text must have exactly 16 characters.
  if (text.size() != sizeof kShape - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A 'd' in the shape asks for a digit; any other shape character must stand in the text
    // itself.
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
  }
  // stoi throws on text that is no number, so this may run only after the shape check. It reads
  // base 10, so "08" gives 8.
  auto number = [&text](size_t at, size_t length) { return std::stoi(text.substr(at, length)); };
  LocalDateTime t;
  t.year = number(0, 4);
  t.month = number(5, 2);
  t.day = number(8, 2);
  t.hour = number(11, 2);
  t.minute = number(14, 2);
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59) return false;
  // A day past the month's end (February 30th) comes back as another date.
  if (!(LocalDateTime::FromWallSeconds(t.WallSeconds()) == t)) return false;
  // Written only here: a refused text leaves the caller's value, such as the default start moment,
  // as it was.
  out = t;
  return true;
}

// Adjacent literals join into one string. A new option needs its place here as well as its branch
// in ParseHarnessOptions.
const char* HarnessUsage() {
  return "usage: iaido [--data-dir DIR] [--content-dir DIR] [--settings FILE] [--seed N] [--battle] [--skip-tutorials]\n"
         "             [--local-time \"YYYY-MM-DD HH:MM\"] [--quit-when-interactive]\n"
         "       iaido --headless [--seed N] [--data-dir DIR] [--frames N] [--script FILE] [--autoplay MODE]\n"
         "             [--dump FILE] [--dump-every N] [--trace] [--screenshot FRAME:FILE.png]... [--size WxH]\n"
         "             [--battle] [--skip-tutorials] [--ads ready|none] [--keep-data] [--record FILE] [--settings FILE]\n"
         "             [--local-time \"YYYY-MM-DD HH:MM\"] [--quit-when-interactive] [--audio-out FILE.wav]\n"
         "       iaido --headless --replay FILE [--dump FILE] [--dump-every N] [--trace] [--screenshot ...] [--local-time T]\n"
         "             [--audio-out FILE.wav]\n"
         "       iaido --replay FILE\n"
         "       iaido --headless --daily [--local-time \"YYYY-MM-DD HH:MM\"] [the run's options above but --seed, --battle]\n"
         "       iaido --daily [--local-time \"YYYY-MM-DD HH:MM\"]\n"
         "       iaido --verify FILE [--content-dir DIR]\n"
         "       iaido --test-scene [--headless --screenshot FRAME:FILE.png]\n"
         "MODE: off, perfect, swing, human, random\n";
}

// The names match the words --autoplay accepts, so a new mode has to be added here, in the parser
// and in its messages.
const char* AutoplayModeName(AutoplayMode mode) {
  switch (mode) {
    case AutoplayMode::Off: return "off";
    case AutoplayMode::Perfect: return "perfect";
    case AutoplayMode::Swing: return "swing";
    case AutoplayMode::Human: return "human";
    case AutoplayMode::Random: return "random";
  }
  // Reached only by a value outside the enumerators.
  return "off";
}

// A repeated option overwrites its earlier value, except --screenshot, which adds a request each
// time. --help does not end the pass, so a bad argument after it is still an error.
OptionsResult ParseHarnessOptions(const std::vector<std::string>& args) {
  OptionsResult r;
  HarnessOptions& o = r.options;
  // Returns a copy of the result with the message set, so that a branch can report and leave in
  // one statement.
  auto fail = [&r](std::string message) {
    r.error = std::move(message);
    return r;
  };
  // The default seed is 1, so the value alone cannot tell an explicit "--seed 1" from none;
  // --daily needs to know.
  bool seedGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the following argument as it stands, even if it begins with dashes, and moves i past
    // it so the loop does not read it as an option. False when the option came last.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--test-scene") {
      o.testScene = true;
    } else if (a == "--battle") {
      o.battle = true;
    } else if (a == "--daily") {
      o.daily = true;
    } else if (a == "--skip-tutorials") {
      o.skipTutorials = true;
    } else if (a == "--quit-when-interactive") {
      o.quitWhenInteractive = true;
    } else if (a == "--keep-data") {
      o.keepData = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seed") {
      // The upper bound is the signed maximum, so the cast to uint64_t keeps the value.
      if (!value(v) || !ParseInt(v, 0, INT64_MAX, n)) return fail("--seed needs a non-negative integer");
      o.seed = static_cast<uint64_t>(n);
      seedGiven = true;
    } else if (a == "--frames") {
      // The bound of 100000000 fits an int, which makes the narrowing cast lossless. Zero frames
      // are accepted.
      if (!value(v) || !ParseInt(v, 0, 100000000, n)) return fail("--frames needs a non-negative integer");
      o.frames = static_cast<int>(n);
    } else if (a == "--dump-every") {
      // Zero is refused here because dumpEvery uses it for a single dump at the end.
      if (!value(v) || !ParseInt(v, 1, 100000000, n)) return fail("--dump-every needs a positive integer");
      o.dumpEvery = static_cast<int>(n);
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
    } else if (a == "--content-dir") {
      if (!value(o.contentDir) || o.contentDir.empty()) return fail("--content-dir needs a folder");
    } else if (a == "--settings") {
      if (!value(o.settingsPath) || o.settingsPath.empty()) return fail("--settings needs a file");
    } else if (a == "--script") {
      if (!value(o.scriptPath) || o.scriptPath.empty()) return fail("--script needs a file");
    } else if (a == "--record") {
      if (!value(o.recordPath) || o.recordPath.empty()) return fail("--record needs a file");
    } else if (a == "--replay") {
      if (!value(o.replayPath) || o.replayPath.empty()) return fail("--replay needs a file");
    } else if (a == "--verify") {
      if (!value(o.verifyPath) || o.verifyPath.empty()) return fail("--verify needs a file");
    } else if (a == "--audio-out") {
      if (!value(o.audioOutPath) || o.audioOutPath.empty()) return fail("--audio-out needs a file");
    } else if (a == "--dump") {
      if (!value(o.dumpPath) || o.dumpPath.empty()) return fail("--dump needs a file");
    } else if (a == "--autoplay") {
      if (!value(v)) return fail("--autoplay needs a mode: off, perfect, swing, human, random");
      if (v == "off")
        o.autoplay = AutoplayMode::Off;
      else if (v == "perfect")
        o.autoplay = AutoplayMode::Perfect;
      else if (v == "swing")
        o.autoplay = AutoplayMode::Swing;
      else if (v == "human")
        o.autoplay = AutoplayMode::Human;
      else if (v == "random")
        o.autoplay = AutoplayMode::Random;
      else
        return fail("--autoplay: unknown mode '" + v + "' (off, perfect, swing, human, random)");
    } else if (a == "--local-time") {
      if (!value(v) || !ParseLocalTime(v, o.localTime))
        return fail("--local-time needs \"YYYY-MM-DD HH:MM\", got '" + v + "'");
      o.localTimeGiven = true;
    } else if (a == "--ads") {
      if (!value(v) || (v != "ready" && v != "none")) return fail("--ads needs ready or none");
      o.adsReady = v == "ready";
    } else if (a == "--screenshot") {
      if (!value(v)) return fail("--screenshot needs FRAME:FILE.png");
      // Splits at the first colon: "30:out.png" is frame 30 and path "out.png", and later colons
      // stay in the path. Text without a colon is all path. A bare path that holds a colon is
      // refused unless digits stand before it.
      size_t colon = v.find(':');
      ScreenshotRequest s;
      if (colon == std::string::npos) {
        s.frame = -1;  // the last frame
        s.path = v;
      } else {
        // The second test refuses "30:", which has a frame but no path.
        if (!ParseInt(v.substr(0, colon), 0, 100000000, n) || colon + 1 >= v.size())
          return fail("--screenshot needs FRAME:FILE.png, got '" + v + "'");
        s.frame = static_cast<int>(n);
        s.path = v.substr(colon + 1);
      }
      o.screenshots.push_back(s);
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs WxH");
      size_t x = v.find('x');
      long long w = 0, h = 0;
      // "1080x1920" splits at the first 'x' into 1080 and 1920. In "10x20x30" the second part is
      // "20x30", which ParseInt refuses for its letter.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), 16, 8192, w) || !ParseInt(v.substr(x + 1), 16, 8192, h))
        return fail("--size needs WxH with each side 16 to 8192, got '" + v + "'");
      o.sizePixels = {static_cast<int>(w), static_cast<int>(h)};
      o.sizeGiven = true;
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  // Counting arguments is enough: --verify and --content-dir take two each, so with both paths set
  // a count of four leaves room for nothing else.
  if (!o.verifyPath.empty() && args.size() != 2 && !(args.size() == 4 && !o.contentDir.empty()))
    return fail("--verify FILE takes no other option but --content-dir");
  if (o.daily) {
    // The date decides the battle: the seed is the date's, and the run starts at once.
    if (seedGiven || o.battle || !o.replayPath.empty())
      return fail("--daily plays the date's run (--local-time): it takes no --seed, --battle or --replay");
  }
  // These tests compare with the defaults, so an explicit "--autoplay off" passes. The size has a
  // default of its own, hence the separate sizeGiven flag.
  if (!o.replayPath.empty()) {
    // A replay brings its own seed, launch, screen and saves, and its own input.
    if (!o.scriptPath.empty() || o.autoplay != AutoplayMode::Off || !o.recordPath.empty() || o.battle ||
        o.skipTutorials || o.dataDir.empty() == false || o.sizeGiven)
      return fail(
          "--replay plays the recorded session as it was: it takes no --script, --autoplay, --record, "
          "--battle, --skip-tutorials, --data-dir or --size");
  }
  return r;
}

}  // namespace iaido::app
