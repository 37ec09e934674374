/*
 * Writes a daily run's score as a one-line note in its replay's header, and checks such a note by
 * playing the replay again without a window. KeepDailyRun writes the note through FormatClaim;
 * ApplyReplayLaunch and VerifyDailyReplay read it through ParseClaim. VerifyDailyReplay reaches
 * the verdict that RunVerify prints and VerifiedCaption words for the screen. It plays a game on
 * the class-wide state and then resets it, so no other session may be alive meanwhile.
 */
#include "app/Daily.h"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/ReplayWatch.h"
#include "app/Replays.h"
#include "engine/core/Log.h"
#include "engine/files/FileStore.h"
#include "game/content/DailyContent.h"
#include "game/scenes/SceneRegistry.h"

namespace iaido::app {

namespace {

namespace fs = std::filesystem;

// Cuts at each single space, so a doubled or trailing space gives an empty word, and empty text
// gives one. ParseClaim relies on this to refuse a note with stray spaces. The views point into
// the text and must not outlive it.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Takes digits only, so a sign or a space fails; out is written on success alone.
bool Whole(std::string_view text, int64_t max, int64_t& out) {
  if (text.empty() || text.size() > 19) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  out = v;
  return true;
}

std::string Describe(const DailyResult& r) {
  std::ostringstream s;
  s << r.lp << " LP, " << r.kills << " kills, perfect streak " << r.perfectStreak;
  return s.str();
}

}  // namespace

std::string FormatClaim(const DailyClaim& claim) {
  std::ostringstream s;
  s << "daily " << claim.date;
  if (claim.result)
    s << " lp " << claim.result->lp << " kills " << claim.result->kills << " perfectStreak "
      << claim.result->perfectStreak << " frames " << claim.result->frames;
  return s.str();
}

std::optional<DailyClaim> ParseClaim(std::string_view note) {
  const std::vector<std::string_view> w = Words(note);
  // The count is tested first, which makes the indexes below valid. Two words are a date without a
  // score; ten add four pairs of name and number, in the order FormatClaim writes them. One bad
  // number refuses the whole note.
  if ((w.size() != 2 && w.size() != 10) || w[0] != "daily" || !DailyRun::IsDate(w[1])) return std::nullopt;
  DailyClaim claim;
  claim.date = std::string(w[1]);
  if (w.size() == 2) return claim;
  int64_t lp = 0, kills = 0, streak = 0, frames = 0;
  if (w[2] != "lp" || w[4] != "kills" || w[6] != "perfectStreak" || w[8] != "frames" || !Whole(w[3], INT32_MAX, lp) ||
      !Whole(w[5], INT32_MAX, kills) || !Whole(w[7], INT32_MAX, streak) || !Whole(w[9], INT32_MAX, frames))
    return std::nullopt;
  claim.result =
      DailyResult{static_cast<int32_t>(lp), static_cast<int32_t>(kills), static_cast<int32_t>(streak), frames};
  return claim;
}

void ApplyReplayLaunch(const ReplayHeader& header, GameLaunch& launch) {
  launch.startBattle = (header.launchFlags & kReplayStartBattle) != 0;
  launch.skipTutorials = (header.launchFlags & kReplaySkipTutorials) != 0;
  // Cleared first, so a date the caller left in the launch does not survive a replay that has no
  // daily flag or whose note does not parse.
  launch.dailyDate.clear();
  if ((header.launchFlags & kReplayDaily) != 0)
    if (auto claim = ParseClaim(header.note)) launch.dailyDate = claim->date;
}

void KeepDailyRun(FileStore& files, Replay replay, const std::string& date, const DailyResult& result, bool best) {
  replay.header.note = FormatClaim({date, result});
  if (!best) return;
  if (Status written = files.WriteAllAtomic(kDailyReplayFile, EncodeReplay(replay)); !written)
    Log::Error("Could not save " + files.PathOf(kDailyReplayFile) + ": " + written.GetError().Message());
}

DailyVerdict VerifyDailyReplay(const Replay& replay, const std::string& where, const std::string& contentDir) {
  DailyVerdict v;
  auto refuse = [&v, &where](int code, const std::string& why) {
    v.exitCode = code;
    v.message = where + ": " + why;
    return v;
  };
  const std::optional<DailyClaim> claim =
      (replay.header.launchFlags & kReplayDaily) != 0 ? ParseClaim(replay.header.note) : std::nullopt;
  if (!claim) return refuse(2, "not a daily run's replay");
  if (!claim->result) return refuse(2, "the daily run of " + claim->date + " does not end in this replay");
  // The seed follows from the date, so a claim whose date does not fit the battle is refused
  // before a frame is played.
  if (replay.header.seed != DailyRun::Seed(claim->date))
    return refuse(5, "it claims the daily run of " + claim->date + ", but its battle is not that day's");

  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::string scratch = (fs::temp_directory_path() / ("iaido-verify-" + std::to_string(stamp))).string();
  // Declared ahead of the playback and so destroyed after it: the folder is removed on every
  // return below, once nothing plays from it.
  struct Remove {
    std::string path;
    ~Remove() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } remove{scratch};
  std::optional<DailyResult> made;
  std::optional<ReplayDivergence> diverged;
  {
    ReplayWatch watch(replay, where);
    GameLaunch launch;
    launch.contentDir = contentDir;
    if (Status started = watch.Start(nullptr, scratch, launch); !started)
      return refuse(2, started.GetError().Message());
    watch.SkipToEnd();
    while (!watch.Ended()) watch.ShowFrame(1.0);
    watch.ShowFrame(0);
    diverged = watch.Divergence();
    // Copied out here because the class-wide fields are reset below, after the end of this block
    // has destroyed the playback.
    made = DailyRun::finished;
  }
  ResetGameStatics();
  if (diverged) return refuse(5, DescribeDivergence(*diverged));
  if (!made) return refuse(5, "it claims " + Describe(*claim->result) + ", but its frames do not end the run");
  if (!(*made == *claim->result))
    return refuse(5, "it claims " + Describe(*claim->result) + " in " + std::to_string(claim->result->frames) +
                         " frames, but its frames make " + Describe(*made) + " in " + std::to_string(made->frames));
  v.claim = claim;
  v.message = claim->date + ": " + Describe(*made);
  return v;
}

std::string VerifiedCaption(const Replay& replay, const std::string& where, const std::string& contentDir) {
  if ((replay.header.launchFlags & kReplayDaily) == 0) return {};
  const DailyVerdict verdict = VerifyDailyReplay(replay, where, contentDir);
  content::DailyContent captions;
  try {
    captions = content::LoadDailyContent(contentDir.empty() ? DefaultContentDir() : contentDir);
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return {};
  }
  if (verdict.exitCode != 0) {
    Log::Warning(verdict.message);
    // Takes off the path and ": " that refuse puts in front: for "a.rpl", 5 characters plus 2, the
    // reason starts at index 7. The min keeps the start inside the message, since substr throws
    // beyond its end.
    const std::string why = verdict.message.substr(std::min(verdict.message.size(), where.size() + 2));
    return content::Fill(captions.notVerified, {{"why", why}});
  }
  // Exit code 0 is reached only past the checks for a claim and its result, so both are set.
  const DailyClaim& c = *verdict.claim;
  return content::Fill(captions.verified, {{"lp", content::Grouped(c.result->lp)}, {"date", c.date}});
}

int RunVerify(const std::string& path, const std::string& contentDir, std::ostream& out, std::ostream& err) {
  Log::SetQuietInfo(true);
  auto loaded = LoadReplayFile(path, ContentHash(contentDir));
  if (!loaded) {
    err << loaded.GetError().Message() << "\n";
    return 2;
  }
  const DailyVerdict verdict = VerifyDailyReplay(loaded.Value(), path, contentDir);
  (verdict.exitCode == 0 ? out : err) << verdict.message << "\n";
  return verdict.exitCode;
}

}  // namespace iaido::app
