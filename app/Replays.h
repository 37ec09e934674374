#pragma once
// Replays of the game: what a session's recording holds for this game (the launch, the saves it
// started from, the check values), the last and best runs kept beside the saves, and the run of
// one replay through the real loop.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/Replay.h"
#include "engine/services/Services.h"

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
inline constexpr std::string_view kGameVersion = "1.0.1";
inline constexpr std::string_view kLastReplayFile = "replay-last.rpl";
inline constexpr std::string_view kBestReplayFile = "replay-best.rpl";

// The launch switches a replay restores.
// kReplayDaily: the session is a daily run (its note names the date: app/Daily.h).
enum ReplayLaunchFlag : uint32_t { kReplayStartBattle = 1, kReplaySkipTutorials = 2, kReplayDaily = 4 };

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

// The modal card (game/ui/ModalCard.h) a finger pressing the button's centre would land on
// instead of the button ("the advertisement card"), or empty when nothing covers it. A button
// outside the screen or scrolled out of its list's view is covered by nothing.
std::string CardOver(Application& app, const ui::Button& button);

// "replay diverged at frame F: LP recorded X, replayed Y"
std::string DescribeDivergence(const ReplayDivergence& d);

// Reads and checks a replay file (any path): refused when unreadable, damaged, of another
// version or of other content.
Result<Replay> LoadReplayFile(const std::string& path, uint64_t contentHash);

// Keeps `replay` as the last run, and as the best when its LP beats the kept best (a best that
// cannot be read is set aside as "replay-best.rpl.damaged-N" and replaced). Failures are
// logged naming the file; they never stop the game.
void KeepRun(FileStore& files, const Replay& replay);

// The kept replays of a data folder as the game's ReplayService: a file that is missing, damaged,
// of another version or of other content is not watchable. A watch request is kept for the loop
// that serves it (TakeRequest); Export hands the file's bytes to `exporter` when one is set.
class KeptReplays : public ReplayService {
 public:
  // contentHash is asked for once, when first needed.
  KeptReplays(FileStore& files, std::function<uint64_t()> contentHash);

  KeptReplayInfo Kept(KeptReplay which) override;
  void Watch(KeptReplay which) override { requested_ = which; }
  bool CanExport() const override { return static_cast<bool>(exporter); }
  void Export(KeptReplay which) override;
  bool CanOpen() const override { return static_cast<bool>(opener); }
  void Open() override {
    if (opener) opener();
  }
  void StartDaily() override { dailyRequested_ = true; }
  bool DailyRequested() const override { return dailyRequested_; }
  // Where a sharer is set and the day's best daily run is kept (replay-daily.rpl).
  bool CanShareDaily() const override;
  void ShareDaily() override;

  // The replay file of that kind, read and checked.
  Result<Replay> Load(KeptReplay which);
  // The request of the last Watch, if any, and forgets it.
  std::optional<KeptReplay> TakeRequest();
  const std::optional<KeptReplay>& Requested() const { return requested_; }

  std::function<void(std::string_view fileName, const std::vector<uint8_t>& bytes)> exporter;
  std::function<void()> opener;
  // Hands the kept daily replay on (the browser's share sheet, or a download where files cannot
  // be shared).
  std::function<void(std::string_view fileName, const std::vector<uint8_t>& bytes)> sharer;

 private:
  uint64_t Hash();
  FileStore& files_;
  std::function<uint64_t()> contentHash_;
  std::optional<uint64_t> hash_;
  std::optional<KeptReplay> requested_;
  bool dailyRequested_ = false;
};

std::string_view KeptReplayFile(KeptReplay which);
// "last" or "best", as the harness writes it.
const char* KeptReplayName(KeptReplay which);

}  // namespace iaido::app
