#pragma once
// The daily run on the platform's side: what its replay claims (the header's note), keeping the
// replay of the day's best run beside the saves, and checking a daily replay's score by playing it
// again headless (`iaido --verify FILE`).
//
// A daily replay is a session recorded from the daily run's own start (its launch flag
// kReplayDaily, its seed DailyRun::Seed of the date). Its note names the date and, once the run
// has ended, the score the run claims:
//   "daily 2027-01-05 lp 4210 kills 37 perfectStreak 12 frames 5400"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/input/Replay.h"
#include "game/progress/DailyRun.h"

namespace iaido {
class FileStore;
struct GameLaunch;
}  // namespace iaido

namespace iaido::app {

inline constexpr std::string_view kDailyReplayFile = "replay-daily.rpl";

struct DailyClaim {
  std::string date;
  std::optional<DailyResult> result;  // none: the run had not ended when the replay was kept
};

std::string FormatClaim(const DailyClaim& claim);
// The claim of a note, or none when the note is not a daily run's.
std::optional<DailyClaim> ParseClaim(std::string_view note);

// The launch a replay restores: its switches and, for a daily replay, the date of its note.
void ApplyReplayLaunch(const ReplayHeader& header, GameLaunch& launch);

// The replay of a finished daily run, its note the claim of `result`; kept as replay-daily.rpl
// when `best` (a failure is logged naming the file; it never stops the game).
void KeepDailyRun(FileStore& files, Replay replay, const std::string& date, const DailyResult& result, bool best);

// What a daily replay's frames produce, played again headless from a scratch folder.
struct DailyVerdict {
  int exitCode = 0;     // 0 verified, 2 unusable, 5 its claim is not what its frames make
  std::string message;  // the verified line ("2027-01-05: 4210 LP, 37 kills, perfect streak 12") or what is wrong
  std::optional<DailyClaim> claim;  // the verified claim (exit 0)
};
DailyVerdict VerifyDailyReplay(const Replay& replay, const std::string& where, const std::string& contentDir);
// The line shown over a daily replay's playback: "Verified: 4,210 LP on 2027-01-05" (worded by
// content/captions.json), "Not verified: ..." when its claim fails, empty for an ordinary replay.
std::string VerifiedCaption(const Replay& replay, const std::string& where, const std::string& contentDir);
// `iaido --verify FILE`: the verified line on `out`, exit 0; else the reason on `err`, exit 2 or 5.
int RunVerify(const std::string& path, const std::string& contentDir, std::ostream& out, std::ostream& err);

}  // namespace iaido::app
