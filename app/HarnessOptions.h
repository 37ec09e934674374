#pragma once
// The command line of `iaido`: the desktop game by default, the headless harness with --headless.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/services/Services.h"

namespace iaido::app {

enum class AutoplayMode { Off, Perfect, Swing, Human, Random };

struct ScreenshotRequest {
  int frame = 0;  // -1: after the last frame
  std::string path;
};

struct HarnessOptions {
  bool headless = false;
  bool testScene = false;
  uint64_t seed = 1;
  std::string dataDir;       // empty: the platform's data folder
  std::string contentDir;    // empty: the built-in content folder
  std::string settingsPath;  // empty: the data folder's settings file
  int frames = 600;
  std::string scriptPath;
  AutoplayMode autoplay = AutoplayMode::Off;
  std::string dumpPath;
  int dumpEvery = 0;  // 0: one dump at the end
  bool trace = false;
  std::string audioOutPath;  // --audio-out: the final stereo mix as a WAV
  std::vector<ScreenshotRequest> screenshots;
  Vec2i sizePixels{1080, 1920};
  bool sizeGiven = false;
  bool battle = false;
  bool skipTutorials = false;
  bool adsReady = true;    // --ads: false when no advertisement ever loads
  std::string recordPath;  // --record: write the run's replay here
  std::string replayPath;  // --replay: play this replay instead of a script or the bot
  std::string verifyPath;  // --verify: check this daily replay's score headless
  bool daily = false;      // --daily: the daily run of the --local-time date, at once
  bool keepData = false;   // keep the temporary data folder of a run without --data-dir
  // --local-time: the local clock's moment at the first frame; it moves on with the loop's time.
  // Without it a run starts at this fixed moment (a Monday at noon), never the machine's clock.
  LocalDateTime localTime{2026, 1, 5, 12, 0, 0};
  bool localTimeGiven = false;
  // --quit-when-interactive: stop after the first frame of the game scene (its first screen
  // drawn and taking touches), printing "interactive" on stdout then; for the start-up benchmark.
  bool quitWhenInteractive = false;
  bool help = false;
};

struct OptionsResult {
  HarnessOptions options;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

OptionsResult ParseHarnessOptions(const std::vector<std::string>& args);
// "YYYY-MM-DD HH:MM" (a real date, hours 00-23, minutes 00-59) into `out`; false otherwise.
bool ParseLocalTime(const std::string& text, LocalDateTime& out);
const char* HarnessUsage();
const char* AutoplayModeName(AutoplayMode mode);

}  // namespace iaido::app
