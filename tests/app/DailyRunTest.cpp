// The daily run through the harness: the date decides the battle, the profile decides nothing but
// the looks and is never written, the records keep each date's best with its replay, and --verify
// checks a daily replay's claimed score by playing it again.

#include "game/progress/DailyRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Daily.h"
#include "app/Replays.h"
#include "engine/input/Replay.h"
#include "game/progress/DataManagerScript.h"
#include "tests/app/DumpEvents.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays whole daily runs in process and judges them by what they leave behind: the JSON dump with
// its trace events, the profile, the records and the replay files. Daily() plays one run and
// returns its dump, and Verify() hands a replay file to RunVerify. Records and the day's best
// replay live in the data folder passed to a run, so tests reuse a folder where one run must build
// on another and take a new one where runs must not affect each other. The last test opens the
// menu instead and presses its daily button through a script.
constexpr const char* kDay = "2027-01-05 09:00";

class DailyRunTest : public HarnessFolderTest {
 protected:
  // A daily run of `autoplay` on `localTime`, in `data` (created), played until the bot has died
  // and the results have shown; the dump at the end.
  json Daily(const fs::path& data, const char* localTime = kDay, const char* autoplay = "human",
             const std::string& record = "") {
    fs::create_directories(data);
    std::vector<std::string> args = {"--headless",
                                     "--daily",
                                     "--local-time",
                                     localTime,
                                     "--autoplay",
                                     autoplay,
                                     "--frames",
                                     "6500",
                                     "--trace",
                                     "--data-dir",
                                     data.string(),
                                     "--dump",
                                     (dir / "dump.json").string()};
    // The data folder's replay-daily.rpl holds the day's best run; --record gives the caller the
    // replay of exactly this one.
    if (!record.empty()) args.insert(args.end(), {"--record", record});
    std::string err;
    // EXPECT, since gtest's ASSERT macros do not compile in a function that returns a value.
    EXPECT_EQ(Run(args, &err), 0) << err;
    // Each call overwrites the same dump.json, so the dump is parsed into memory before another
    // run can replace it.
    return json::parse(Read(dir / "dump.json"));
  }
  static std::vector<uint8_t> Bytes(const fs::path& p) {
    const std::string s = Read(p);
    return {s.begin(), s.end()};
  }
  static void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
    // Truncation matters because edited.rpl is rewritten for each case: no tail of a longer
    // earlier file may remain.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  int Verify(const fs::path& file, std::string* text) {
    std::ostringstream out, err;
    // Both streams are joined, so one string holds the score line of an accepted replay or the
    // message of a refused one; the exit code tells which.
    const int code = RunVerify(file.string(), "", out, err);
    *text = out.str() + err.str();
    return code;
  }
};

TEST_F(DailyRunTest, TheDateDecidesTheBattle) {
  const json first = Daily(dir / "a", kDay, "human", (dir / "a.rpl").string());
  // A folder of its own, so that the first run's records cannot reach the second run's dump.
  const json second = Daily(dir / "b", kDay, "human", (dir / "b.rpl").string());
  ASSERT_EQ(first.at("screen"), "dailyResults") << "the run has ended on its own results";
  // The whole dumps are compared, so nothing in a dump may depend on the data folder or the
  // machine's real clock.
  EXPECT_EQ(first, second);
  EXPECT_EQ(Read(dir / "a.rpl"), Read(dir / "b.rpl"));
  // The seed comes from the date alone; the 09:00 in kDay has no part in it.
  EXPECT_EQ(first.at("daily").at("seed"), DailyRun::Seed("2027-01-05"));
  const std::vector<json> start = EventsOf(first, "dailyStart");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0].at("date"), "2027-01-05");
  const std::vector<json> end = EventsOf(first, "dailyEnd");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].at("lp"), first.at("GameManager").at("lpScore"));
  EXPECT_EQ(end[0].at("kills"), first.at("GameManager").at("killCount"));

  const json other = Daily(dir / "c", "2027-01-06 09:00");
  EXPECT_EQ(other.at("daily").at("date"), "2027-01-06");
  EXPECT_NE(other.at("events"), first.at("events")) << "another date, the same bot: another battle";
}

// A profile rich in everything the ordinary run carries in: the daily run is the same battle as
// from a fresh profile, with the player's looks worn, and the files are left byte for byte.
TEST_F(DailyRunTest, TheProfileDecidesNothingButTheLooksAndIsNeverWritten) {
  const fs::path rich = dir / "rich";
  fs::create_directories(rich);
  // The values are set on the static fields, saved and then reset, so they can reach the run only
  // through the files.
  WriteSaves(rich, [] {
    using D = DataManagerScript;
    D::totalCrystal = 50000;
    D::globalDiff = 0.9f;
    D::sessionDifficultyLevelModifier = 1.4f;
    D::equippedPowerActive = 1;
    D::activePowerCount = {3, 0, 0, 0};
    D::equippedPowerPassive = 2;
    D::passivePowerCount = {0, 4, 0};
    // The shop's records: the second skin and the third weapon owned and equipped.
    D::shopDataID = {101, 102, 201, 203};
    // Entries pair with shopDataID by position: 102 and 203 get 3. The indices below count from
    // zero, so skin 1 is the second and weapon 2 the third.
    D::shopDataStatus = {2, 3, 2, 3};
    D::playerSkin = 1;
    D::playerWeapon = 2;
    D::runCount = 7;
    D::totalLP = 90000;
    D::bestLP = 20000;
    // WriteSaves marks every tutorial done before it calls this edit, so they are undone here to
    // give the daily run cards it must not show.
    D::tutorialCompletion.assign(D::tutorialCompletion.size(), false);
    // LP falls by 10 per shrine, 20000 down to 19950, so the first agrees with bestLP.
    AddShrines(6, 20000);
  });
  const std::string profile = Read(rich / "profile.ozk"), shrines = Read(rich / "shrines.ozk");
  const json daily = Daily(rich);
  const json fresh = Daily(dir / "fresh");

  EXPECT_EQ(Read(rich / "profile.ozk"), profile);
  EXPECT_EQ(Read(rich / "shrines.ozk"), shrines);
  EXPECT_TRUE(fs::exists(rich / "daily.json"));
  EXPECT_TRUE(fs::exists(rich / "replay-daily.rpl"));
  EXPECT_FALSE(fs::exists(rich / "replay-last.rpl"));

  // Events and GameManager are compared rather than whole dumps, because the worn skin and weapon
  // differ on purpose.
  EXPECT_EQ(daily.at("events"), fresh.at("events"));
  EXPECT_EQ(daily.at("GameManager"), fresh.at("GameManager"));
  EXPECT_EQ(daily.at("GameManager").at("equippedPower"), 0);
  EXPECT_EQ(daily.at("PlayerObjectControl").at("wornSkin"), 1);
  EXPECT_EQ(daily.at("PlayerObjectControl").at("wornWeapon"), 2);
  EXPECT_EQ(fresh.at("PlayerObjectControl").at("wornSkin"), 0);
  // No revive, though the run passed the revive's LP and the profile could pay for it.
  EXPECT_GE(daily.at("GameManager").at("lpScore").get<int>(), 991);
  // An empty list proves something only because the score above was high enough for an offer to be
  // due.
  EXPECT_TRUE(EventsOf(daily, "reviveOffered").empty());
  EXPECT_TRUE(EventsOf(daily, "tutorialShown").empty());
  EXPECT_TRUE(EventsOf(daily, "save").empty());
}

TEST_F(DailyRunTest, RecordsKeepEachDatesBestWithItsReplay) {
  const fs::path data = dir / "data";
  const json weak = Daily(data, kDay, "random");
  const int weakLP = weak.at("GameManager").at("lpScore");
  EXPECT_EQ(weak.at("daily").at("best").at("lp"), weakLP);
  EXPECT_EQ(weak.at("daily").at("streak"), 1);

  const json strong = Daily(data, kDay, "human");
  const int strongLP = strong.at("GameManager").at("lpScore");
  // The rest of the test needs the human bot to beat the random one; without that, a record that
  // never changed would pass unnoticed.
  ASSERT_GT(strongLP, weakLP);
  const json best = strong.at("daily").at("best");
  EXPECT_EQ(best.at("lp"), strongLP);
  EXPECT_EQ(best.at("kills"), strong.at("GameManager").at("killCount"));
  EXPECT_EQ(best.at("perfectStreak"), strong.at("GameManager").at("maxPerfectCount"));
  const std::string kept = Read(data / "replay-daily.rpl");

  // A weaker run later the same day changes neither the record nor the kept replay.
  EXPECT_EQ(Daily(data, kDay, "random").at("daily").at("best"), best);
  EXPECT_EQ(Read(data / "replay-daily.rpl"), kept);
  std::string line;
  // Playing the kept file again must give the strong run's score, which ties the replay to the
  // record beside it.
  EXPECT_EQ(Verify(data / "replay-daily.rpl", &line), 0) << line;
  EXPECT_NE(line.find(std::to_string(strongLP) + " LP"), std::string::npos) << line;

  // The next day: a new best of its own, two days in a row.
  const json next = Daily(data, "2027-01-06 20:00", "random");
  // Days are counted, not runs: three runs on 2027-01-05 and one on 2027-01-06 make 2.
  EXPECT_EQ(next.at("daily").at("streak"), 2);
  EXPECT_NE(next.at("daily").at("best"), best);
}

TEST_F(DailyRunTest, VerifyAcceptsARealDailyReplayAndRefusesAnEditedOne) {
  const fs::path real = dir / "real.rpl";
  const json dump = Daily(dir / "data", kDay, "human", real.string());
  std::string text;
  ASSERT_EQ(Verify(real, &text), 0) << text;
  std::ostringstream expected;
  expected << "2027-01-05: " << dump.at("GameManager").at("lpScore").get<int>() << " LP, "
           << dump.at("GameManager").at("killCount").get<int>() << " kills, perfect streak "
           << dump.at("GameManager").at("maxPerfectCount").get<int>() << "\n";
  // An exact match, so an accepted replay prints this one line and nothing on the error stream.
  EXPECT_EQ(text, expected.str());

  auto decoded = DecodeReplay(Bytes(real), "real");
  ASSERT_TRUE(decoded) << decoded.GetError().Message();
  const Replay original = decoded.Value();
  const DailyClaim claim = *ParseClaim(original.header.note);
  // The edits below write through c.result, so a claim without a result has to stop the test here.
  ASSERT_TRUE(claim.result);

  // Exit code 5 is for a daily replay whose claim does not hold. Code 2 is for a file that cannot
  // be judged at all: no finished claim, not a daily run, another version or content, or damaged
  // bytes.
  struct Case {
    const char* what;
    std::function<void(Replay&)> edit;
    int exitCode;
  };
  const Case cases[] = {
      {"claimed LP raised",
       [&](Replay& r) {
         // A copy, so that the shared claim stays as recorded for the cases after this one.
         DailyClaim c = claim;
         c.result->lp += 1000;
         r.header.note = FormatClaim(c);
       },
       5},
      {"claimed LP raised with the recorded result",
       [&](Replay& r) {
         DailyClaim c = claim;
         c.result->lp += 100;
         r.header.note = FormatClaim(c);
         // Claim and recorded result now agree with each other, so comparing the two is not enough
         // to refuse the file.
         r.result[kResultLp] += 100;
       },
       5},
      {"claimed streak raised",
       [&](Replay& r) {
         DailyClaim c = claim;
         c.result->perfectStreak += 1;
         r.header.note = FormatClaim(c);
       },
       5},
      {"claimed for another date",
       [&](Replay& r) {
         // The header keeps the seed of 2027-01-05, so date and seed disagree.
         DailyClaim c = claim;
         c.date = "2027-01-06";
         r.header.note = FormatClaim(c);
       },
       5},
      {"another date with its seed",
       [&](Replay& r) {
         DailyClaim c = claim;
         c.date = "2027-01-06";
         r.header.note = FormatClaim(c);
         // Date and seed agree this time, but the inputs were recorded against the battle of
         // 2027-01-05.
         r.header.seed = DailyRun::Seed("2027-01-06");
       },
       5},
      {"no claim", [](Replay& r) { r.header.note.clear(); }, 2},
      {"an ordinary session", [](Replay& r) { r.header.launchFlags &= ~static_cast<uint32_t>(kReplayDaily); }, 2},
      {"a run that never ended",
       [&](Replay& r) {
         // A claim with a date but no result, as for a run that started and has no score to check.
         r.header.note = FormatClaim({claim.date, std::nullopt});
       },
       2},
      {"another version", [](Replay& r) { r.header.gameVersion = "0.9"; }, 2},
      {"other content", [](Replay& r) { r.header.contentHash ^= 1; }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case edits a new copy, so the changes do not add up.
    Replay edited = original;
    c.edit(edited);
    const fs::path file = dir / "edited.rpl";
    // Encoding again gives a well-formed file, so a refusal is due to the edited field and not to
    // broken bytes.
    Write(file, EncodeReplay(edited));
    EXPECT_EQ(Verify(file, &text), c.exitCode) << text;
    EXPECT_NE(text.find(file.string()), std::string::npos) << "the message names the file: " << text;
  }

  std::vector<uint8_t> damaged = Bytes(real);
  // One flipped bit in the raw file, its length unchanged; it must be refused as unreadable (2),
  // not as a false claim (5).
  damaged[damaged.size() / 2] ^= 0x40;
  Write(dir / "damaged.rpl", damaged);
  EXPECT_EQ(Verify(dir / "damaged.rpl", &text), 2) << text;

  // The replay also plays as any other, with its score shown over it.
  std::string err;
  EXPECT_EQ(Run({"--headless", "--replay", real.string()}, &err), 0) << err;
}

TEST_F(DailyRunTest, TheMenuShowsTheDayAndTheHarnessNotesTheRequest) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  {
    // The braces close the stream, so the text is on disk before the harness opens the file.
    std::ofstream records(data / "daily.json");
    // Two consecutive days ending on kDay's date: the streak is 2, and the best is that day's 4210
    // rather than the 700 of the day before.
    records << R"({"days": [{"date": "2027-01-04", "lp": 700, "kills": 7, "perfectStreak": 2, "frames": 900},
                           {"date": "2027-01-05", "lp": 4210, "kills": 37, "perfectStreak": 12, "frames": 5400}]})";
  }
  {
    std::ofstream script(dir / "press.txt");
    // The press comes at 200 of the 220 frames, which leaves 20 for the request to show in the
    // dump.
    script << "200 press StartDaily\n";
  }
  std::string err;
  ASSERT_EQ(Run({"--headless", "--local-time", kDay, "--data-dir", data.string(), "--frames", "220", "--trace",
                 "--script", (dir / "press.txt").string(), "--dump", (dir / "menu.json").string()},
                &err),
            0)
      << err;
  const json menu = json::parse(Read(dir / "menu.json"));
  const json& daily = menu.at("daily");
  EXPECT_EQ(daily.at("date"), "2027-01-05");
  EXPECT_EQ(daily.at("best").at("lp"), 4210);
  EXPECT_EQ(daily.at("streak"), 2);
  // The press is only noted as a request; no daily run is active when the dump is written.
  EXPECT_EQ(daily.at("active"), false);
  EXPECT_EQ(daily.at("requested"), true);
  const std::vector<json> asked = EventsOf(menu, "dailyRequested");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].at("date"), "2027-01-05");

  // A records file that does not read is kept aside and never stops the game.
  {
    std::ofstream records(data / "daily.json", std::ios::trunc);
    // JSON cut off inside its array, so parsing must fail.
    records << "{\"days\": [";
  }
  ASSERT_EQ(Run({"--headless", "--local-time", kDay, "--data-dir", data.string(), "--frames", "60", "--dump",
                 (dir / "menu.json").string()},
                &err),
            0)
      << err;
  EXPECT_TRUE(fs::exists(data / "daily.json.damaged-1"));
  // The game goes on with empty records: the day's best is JSON null, which compares equal to
  // nullptr.
  EXPECT_EQ(json::parse(Read(dir / "menu.json")).at("daily").at("best"), nullptr);
}

}  // namespace
}  // namespace iaido::app
