#pragma once
// Replays of the game: what a session's recording holds for this game (the launch, the saves it
// started from, the check values), the last and best runs kept beside the saves, and the run of
// one replay through the real loop.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/input/Replay.h"

namespace iaido {
class Application;
class FileStore;
class GameManager;
class Scene;
struct GameLaunch;
}  // namespace iaido

namespace iaido::ui {
class Button;
}

namespace iaido::app {

// A replay from another version is refused: the same input would not play the same game.
inline constexpr std::string_view kGameVersion = "1.0.0";
inline constexpr std::string_view kLastReplayFile = "replay-last.rpl";
inline constexpr std::string_view kBestReplayFile = "replay-best.rpl";

// The launch switches a replay restores.
enum ReplayLaunchFlag : uint32_t { kReplayStartBattle = 1, kReplaySkipTutorials = 2 };

// The check values, in order, and their names in messages.
enum ReplayValue { kReplayLp, kReplayKills, kReplayAlive, kReplayLevel };
// The result values: the LP and kills at the end and the frame of the last death (-1: none).
enum ReplayResultValue { kResultLp, kResultKills, kResultDeathFrame };
const char* ReplayValueName(int index, bool result);

// FNV-1a over every file of the content folder (names and bytes, in name order).
uint64_t ContentHash(const std::string& contentDir);

// The header of a session about to start: the launch, the seed and the data folder's saves.
ReplayHeader SessionHeader(const FileStore& files, const GameLaunch& launch, uint64_t seed, Vec2i framebufferPixels,
                           uint64_t contentHash);

// Watches the game after each frame for the check values and the result.
class ReplayProbe {
 public:
  ReplayCheck Check(Application& app, int frame);
  ReplayCheck Result() const;
  // The player died in the frame of the last Check.
  bool DiedThisFrame() const { return diedThisFrame_; }

 private:
  GameManager* Find(Application& app);
  int switchCount_ = -1;
  GameManager* gameManager_ = nullptr;
  bool wasAlive_ = false;
  bool diedThisFrame_ = false;
  int64_t deathFrame_ = -1;
  ReplayCheck last_{};
};

// The button on an object of that name or path in the active or the persistent scene, or null.
ui::Button* FindButton(Application& app, const std::string& name);

// "replay diverged at frame F: LP recorded X, replayed Y"
std::string DescribeDivergence(const ReplayDivergence& d);

// Reads and checks a replay file (any path): refused when unreadable, damaged, of another
// version or of other content.
Result<Replay> LoadReplayFile(const std::string& path, uint64_t contentHash);

// Keeps `replay` as the last run, and as the best when its LP beats the kept best (a best that
// cannot be read is set aside as "replay-best.rpl.damaged-N" and replaced). Failures are
// logged naming the file; they never stop the game.
void KeepRun(FileStore& files, const Replay& replay);

}  // namespace iaido::app
