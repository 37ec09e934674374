#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

#include "app/Harness.h"
#include "app/HarnessOptions.h"
#include "app/Replays.h"
#include "engine/files/FileStore.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveSystem.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

namespace fs = std::filesystem;

class ReplayRun : public HarnessFolderTest {
 protected:
  static std::vector<uint8_t> Bytes(const fs::path& p) {
    std::string s = Read(p);
    return {s.begin(), s.end()};
  }
  static void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Every file of a folder with its bytes.
  static std::map<std::string, std::string> Folder(const fs::path& p) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(p)) files[e.path().filename().string()] = Read(e.path());
    return files;
  }
};

// The bot's sessions, played again from their replays, end in the very same state with the same
// events on the same frames: strikes, deaths, restarts, level ups, tutorial cards and the menu.
TEST_F(ReplayRun, RecordedBotSessionsPlayBackExactly) {
  struct Case {
    const char* mode;
    const char* seed;
    bool battle;
    bool skipTutorials;
    const char* frames;
  } cases[] = {
      {"human", "3", true, true, "2000"},
      {"human", "8", true, true, "1500"},
      {"random", "4", true, true, "1500"},     // dies, and restarts through the run's end
      {"perfect", "2", false, false, "1800"},  // through the menu and the tutorial cards
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " seed " + c.seed);
    std::vector<std::string> args = {"--headless", "--autoplay",
                                     c.mode,       "--seed",
                                     c.seed,       "--frames",
                                     c.frames,     "--trace",
                                     "--dump",     (dir / "recorded.json").string(),
                                     "--record",   (dir / "run.rpl").string()};
    if (c.battle) args.push_back("--battle");
    if (c.skipTutorials) args.push_back("--skip-tutorials");
    std::string err;
    ASSERT_EQ(Run(args, &err), 0) << err;
    ASSERT_EQ(Run({"--headless", "--replay", (dir / "run.rpl").string(), "--trace", "--dump",
                   (dir / "replayed.json").string()},
                  &err),
              0)
        << err;
    const std::string recorded = Read(dir / "recorded.json");
    EXPECT_NE(recorded.find("\"SetPlayerAction\""), std::string::npos);
    EXPECT_EQ(Read(dir / "replayed.json"), recorded);
  }
}

// Turning the stroke of the first kill into a tap where it went down: the playback reports the frame the recorded
// run made that kill, the first frame where the two runs differ.
TEST_F(ReplayRun, AChangedStrokeIsReportedAtTheFrameTheStateFirstDiffered) {
  const fs::path file = dir / "run.rpl";
  std::string err;
  ASSERT_EQ(Run({"--headless", "--battle", "--skip-tutorials", "--autoplay", "human", "--seed", "3", "--frames", "1200",
                 "--record", file.string()},
                &err),
            0)
      << err;
  auto decoded = DecodeReplay(Bytes(file), file.string());
  ASSERT_TRUE(decoded) << decoded.GetError().Message();
  Replay replay = decoded.Value();

  struct Frame {
    double seconds;
    std::vector<InputEvent> events;
    std::vector<std::string> presses;
  };
  std::vector<Frame> frames;
  int firstKill = -1;
  {
    ReplayPlayer player(replay);
    Frame f;
    while (player.Next(f.seconds, f.events, f.presses)) {
      frames.push_back(f);
      player.AfterFrame({});
      if (firstKill < 0 && player.Recorded()[kReplayKills] > 0) firstKill = player.Frame() - 1;
    }
  }
  ASSERT_GT(firstKill, 0);
  // The stroke of the first kill is the last one to go down before it; it stays where it went down.
  int changed = -1;
  for (int i = 0; i < firstKill; ++i)
    for (const InputEvent& e : frames[static_cast<size_t>(i)].events)
      if (e.kind == InputEventKind::TouchDown) changed = i;
  ASSERT_GE(changed, 0);
  const Vec2 down = frames[static_cast<size_t>(changed)].events.front().positionPixels;
  for (size_t i = static_cast<size_t>(changed) + 1; i < frames.size() && i < static_cast<size_t>(changed) + 4; ++i)
    for (InputEvent& e : frames[i].events)
      if (e.kind == InputEventKind::TouchMove || e.kind == InputEventKind::TouchUp) e.positionPixels = down;
  ReplayRecorder rewrite(replay.header);
  for (const Frame& f : frames) {
    for (const std::string& p : f.presses) rewrite.Press(p);
    for (const InputEvent& e : f.events) rewrite.Event(e);
    rewrite.EndFrame(f.seconds, {});
  }
  replay.frames = rewrite.Snapshot({}).frames;
  Write(dir / "changed.rpl", EncodeReplay(replay));
  ASSERT_EQ(Run({"--headless", "--replay", (dir / "changed.rpl").string()}, &err), 5);
  EXPECT_NE(err.find("changed.rpl: replay diverged at frame " + std::to_string(firstKill) + ":"), std::string::npos)
      << err;
}

TEST_F(ReplayRun, DamagedAndForeignReplaysAreRefusedWithTheirName) {
  const fs::path file = dir / "run.rpl";
  std::string err;
  ASSERT_EQ(Run({"--headless", "--battle", "--skip-tutorials", "--autoplay", "human", "--frames", "300", "--record",
                 file.string()},
                &err),
            0)
      << err;
  const std::vector<uint8_t> good = Bytes(file);
  Replay replay = DecodeReplay(good, "x").Value();
  auto reencoded = [&](auto change) {
    Replay r = replay;
    change(r.header);
    return EncodeReplay(r);
  };
  auto flipped = good;
  flipped[flipped.size() / 2] ^= 1;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"cut.rpl", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), "damaged"},
      {"flipped.rpl", flipped, "damaged"},
      {"text.rpl", {'h', 'e', 'l', 'l', 'o'}, "not a replay"},
      {"old.rpl", reencoded([](ReplayHeader& h) { h.gameVersion = "0.9.0"; }), "version 0.9.0"},
      {"content.rpl", reencoded([](ReplayHeader& h) { h.contentHash ^= 1; }), "other game content"},
  };
  for (const Case& c : cases) {
    Write(dir / c.name, c.bytes);
    EXPECT_EQ(Run({"--headless", "--replay", (dir / c.name).string(), "--dump", (dir / "d.json").string()}, &err), 2)
        << c.name;
    EXPECT_NE(err.find((dir / c.name).string()), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "d.json")) << c.name;
  }
  EXPECT_EQ(Run({"--headless", "--replay", (dir / "missing.rpl").string()}, &err), 2);
  EXPECT_NE(err.find("missing.rpl"), std::string::npos);
}

// A session recorded on top of earlier saves starts from them when played back, and the playback
// leaves the data folder exactly as it was.
TEST_F(ReplayRun, PlaybackStartsFromTheRecordedSavesAndWritesNone) {
  const fs::path data = dir / "data";
  std::string err;
  ASSERT_EQ(Run({"--headless", "--battle", "--skip-tutorials", "--autoplay", "random", "--seed", "4", "--frames", "900",
                 "--data-dir", data.string()},
                &err),
            0)
      << err;
  ASSERT_TRUE(fs::exists(data / "profile.ozk"));
  ASSERT_EQ(Run({"--headless", "--autoplay", "random", "--seed", "5", "--frames", "1500", "--data-dir", data.string(),
                 "--record", (dir / "run.rpl").string(), "--dump", (dir / "recorded.json").string()},
                &err),
            0)
      << err;
  const auto before = Folder(data);
  ASSERT_EQ(
      Run({"--headless", "--replay", (dir / "run.rpl").string(), "--dump", (dir / "replayed.json").string()}, &err), 0)
      << err;
  EXPECT_EQ(Folder(data), before);
  EXPECT_EQ(Read(dir / "replayed.json"), Read(dir / "recorded.json"));
}

// A run on a profile that equips a power the perfect bot fires and a passive one: the replay
// carries the profile and the power button's clicks, and plays the same run.
TEST_F(ReplayRun, ARunWithPowersPlaysBackExactly) {
  const fs::path data = dir / "data";
  {
    FileStore store(data.string());
    SaveSystem::SetFileStore(&store);
    DataManagerScript::ResetStatics();
    DataManagerScript manager;
    manager.ResetData();
    DataManagerScript::equippedPowerActive = 3;
    DataManagerScript::activePowerCount[2] = 5;
    DataManagerScript::equippedPowerPassive = 3;
    DataManagerScript::passivePowerCount[2] = 2;
    DataManagerScript::tutorialCompletion.assign(DataManagerScript::tutorialCompletion.size(), true);
    EXPECT_TRUE(SaveSystem::SavePlayer(manager));
    SaveSystem::SetFileStore(nullptr);
    DataManagerScript::ResetStatics();
  }
  std::string err;
  ASSERT_EQ(Run({"--headless", "--battle", "--autoplay", "perfect", "--seed", "2", "--frames", "6600", "--trace",
                 "--data-dir", data.string(), "--record", (dir / "run.rpl").string(), "--dump",
                 (dir / "recorded.json").string()},
                &err),
            0)
      << err;
  const std::string recorded = Read(dir / "recorded.json");
  ASSERT_NE(recorded.find("\"powerUsed\""), std::string::npos);
  ASSERT_EQ(
      Run({"--headless", "--replay", (dir / "run.rpl").string(), "--trace", "--dump", (dir / "replayed.json").string()},
          &err),
      0)
      << err;
  EXPECT_EQ(Read(dir / "replayed.json"), recorded);
}

// A run revived by an advertisement: the offer, the advertisement's countdown on real time, the
// revive and the run going on from there all come back on the same frames.
TEST_F(ReplayRun, ARunRevivedByAnAdvertisementPlaysBackExactly) {
  {
    std::ofstream script(dir / "revive.txt");
    // The human bot on seed 15 dies at frame 3793 with enough LP for the offer.
    script << "3800 press RequestReviveAd\n";
  }
  std::string err;
  ASSERT_EQ(Run({"--headless", "--battle", "--skip-tutorials", "--autoplay", "human", "--seed", "15", "--frames",
                 "5200", "--script", (dir / "revive.txt").string(), "--trace", "--record", (dir / "run.rpl").string(),
                 "--dump", (dir / "recorded.json").string()},
                &err),
            0)
      << err;
  const std::string recorded = Read(dir / "recorded.json");
  ASSERT_NE(recorded.find("\"how\": \"ad\""), std::string::npos) << "the run was not revived";
  ASSERT_EQ(
      Run({"--headless", "--replay", (dir / "run.rpl").string(), "--trace", "--dump", (dir / "replayed.json").string()},
          &err),
      0)
      << err;
  EXPECT_EQ(Read(dir / "replayed.json"), recorded);
}

Replay WithLp(int64_t lp) {
  Replay r;
  r.header.gameVersion = std::string(kGameVersion);
  r.result[kResultLp] = lp;
  return r;
}

int64_t KeptLp(FileStore& files, std::string_view name) {
  auto bytes = files.ReadAll(name);
  if (!bytes) return -1;
  auto r = DecodeReplay(bytes.Value(), name);
  return r ? r.Value().result[kResultLp] : -2;
}

TEST_F(ReplayRun, TheLastRunIsAlwaysKeptAndTheBestByLp) {
  FileStore files(dir.string());
  struct Step {
    int64_t lp;
    int64_t last, best;
  } steps[] = {{100, 100, 100}, {50, 50, 100}, {100, 100, 100}, {150, 150, 150}, {0, 0, 150}};
  for (const Step& s : steps) {
    KeepRun(files, WithLp(s.lp));
    EXPECT_EQ(KeptLp(files, kLastReplayFile), s.last) << s.lp;
    EXPECT_EQ(KeptLp(files, kBestReplayFile), s.best) << s.lp;
  }
  // A best that cannot be read is kept aside, byte for byte, and the new run takes its place.
  ASSERT_TRUE(files.WriteAllAtomic(kBestReplayFile, std::string_view("not a replay")));
  KeepRun(files, WithLp(7));
  EXPECT_EQ(KeptLp(files, kBestReplayFile), 7);
  EXPECT_EQ(Read(dir / "replay-best.rpl.damaged-1"), "not a replay");
}

}  // namespace
}  // namespace iaido::app
