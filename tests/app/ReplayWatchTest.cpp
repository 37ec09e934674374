// Watching a replay as a player does: from the results screen of a recorded session, at 1x and
// 2x, skipping to the end, with the watcher's touches kept for the controls.

#include "app/ReplayWatch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/GameSession.h"
#include "app/HarnessDump.h"
#include "app/Replays.h"
#include "engine/app/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/GameManager.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/EndGameManagerScript.h"
#include "game/scenes/SceneRegistry.h"
#include "game/ui/ReplayControlsScript.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ReplayWatchTest : public HarnessFolderTest {
 protected:
  static std::map<std::string, std::string> Folder(const fs::path& p) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(p)) files[e.path().filename().string()] = Read(e.path());
    return files;
  }
  // A session of the human bot's strikes and misses.
  Replay Recorded() {
    std::string err;
    EXPECT_EQ(Run({"--headless", "--battle", "--skip-tutorials", "--autoplay", "human", "--seed", "3", "--frames",
                   "1200", "--record", (dir / "run.rpl").string()},
                  &err),
              0)
        << err;
    const std::string bytes = Read(dir / "run.rpl");
    return DecodeReplay(std::vector<uint8_t>(bytes.begin(), bytes.end()), "run.rpl").Value();
  }
  GameLaunch Launch() const {
    GameLaunch launch;
    launch.soundThreads = 4;
    return launch;
  }
  // The state after a playback, without the clocks of the frames shown after its end and the
  // reminders, which follow the machine's wall clock.
  static json EndState(ReplayWatch& watch) {
    json d = DumpState(watch.App());
    d.erase("frame");
    d.erase("notifications");
    return d;
  }
  std::string Scratch(const char* name) const { return (dir / name).string(); }
};

// 2x plays two recorded frames per shown frame (one at the very end of an odd count) and comes
// to the same end as 1x: the same LP, kills and death frame, the same state.
TEST_F(ReplayWatchTest, TwiceTheSpeedPlaysTwoFramesPerShownFrameToTheSameEnd) {
  const Replay replay = Recorded();
  ASSERT_GT(replay.result[kResultKills], 0);
  json ends[2];
  for (int fast = 0; fast < 2; ++fast) {
    SCOPED_TRACE(fast ? "2x" : "1x");
    ReplayWatch watch(replay, "run.rpl");
    ASSERT_TRUE(watch.Start(nullptr, Scratch(fast ? "fast" : "slow"), Launch()));
    watch.SetFast(fast == 1);
    int shown = 0;
    while (!watch.Ended()) {
      const int before = watch.FramesPlayed();
      ASSERT_TRUE(watch.ShowFrame());
      ++shown;
      EXPECT_EQ(watch.FramesPlayed() - before, std::min(fast ? 2 : 1, replay.frameCount - before));
    }
    EXPECT_EQ(shown, fast ? (replay.frameCount + 1) / 2 : replay.frameCount);
    EXPECT_FALSE(watch.Divergence().has_value());
    EXPECT_EQ(watch.Result(), replay.result);
    ends[fast] = EndState(watch);
  }
  EXPECT_EQ(ends[1], ends[0]);
}

// Skipping runs the rest in one shown frame (given the time) and stands on the recorded end:
// shown frames after it move nothing, and the controls stay up for the way out.
TEST_F(ReplayWatchTest, SkipToEndReachesTheRecordedEndAndStandsThere) {
  const Replay replay = Recorded();
  ReplayWatch slow(replay, "run.rpl");
  ASSERT_TRUE(slow.Start(nullptr, Scratch("slow"), Launch()));
  while (!slow.Ended()) slow.ShowFrame();
  const json recordedEnd = EndState(slow);

  ReplayWatch watch(replay, "run.rpl");
  ASSERT_TRUE(watch.Start(nullptr, Scratch("skip"), Launch()));
  for (int i = 0; i < 30; ++i) watch.ShowFrame();
  watch.SkipToEnd();
  EXPECT_TRUE(watch.ShowFrame(60.0));
  EXPECT_TRUE(watch.Ended());
  EXPECT_EQ(watch.FramesPlayed(), replay.frameCount);
  EXPECT_FALSE(watch.Divergence().has_value());
  EXPECT_EQ(watch.Result(), replay.result);
  EXPECT_EQ(EndState(watch), recordedEnd);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(watch.ShowFrame());
  EXPECT_EQ(EndState(watch), recordedEnd) << "the game stands on the last frame";
  auto* controls = watch.App().Scenes().ActiveScene()->FindComponent<ReplayControlsScript>();
  ASSERT_NE(controls, nullptr);
  EXPECT_TRUE(controls->ControlsShown());
}

// The watcher's touches never reach the game: the first shows the controls, the next press them
// (2x, then leave), and the replay still plays as recorded.
TEST_F(ReplayWatchTest, TheWatchersTouchesGoToTheControlsNotTheGame) {
  const Replay replay = Recorded();
  ReplayWatch watch(replay, "run.rpl");
  ASSERT_TRUE(watch.Start(nullptr, Scratch("touch"), Launch()));
  Application& app = watch.App();
  for (int i = 0; i < 400; ++i) watch.ShowFrame();
  auto* controls = app.Scenes().ActiveScene()->FindComponent<ReplayControlsScript>();
  ASSERT_NE(controls, nullptr);
  EXPECT_TRUE(controls->mark->ActiveInHierarchy()) << "the REPLAY mark";
  EXPECT_FALSE(controls->ControlsShown());
  auto centre = [](const ui::RectTransform* r) {
    const Rect s = r->ScreenRect();
    return Vec2{s.x + s.width * 0.5f, s.y + s.height * 0.5f};
  };
  auto touch = [&](Vec2 at) {
    app.GetInput().Push(InputEvent::Down(7, at));
    app.GetInput().Push(InputEvent::Up(7, at));
    watch.ShowFrame();
    EXPECT_EQ(app.GetInput().TouchCount(), 0) << "a watcher's touch reached the game";
  };
  touch({540, 960});
  EXPECT_TRUE(controls->ControlsShown()) << "any touch offers the controls";
  EXPECT_FALSE(watch.Fast());
  watch.ShowFrame();  // drawn before it is pressed
  touch(centre(controls->fastButton));
  EXPECT_TRUE(watch.Fast());
  for (int i = 0; i < 200; ++i) watch.ShowFrame();
  EXPECT_FALSE(controls->ControlsShown()) << "the controls go after a while";
  touch({540, 960});
  watch.ShowFrame();
  touch(centre(controls->leaveButton));
  EXPECT_TRUE(watch.HasLeft());
  EXPECT_FALSE(watch.ShowFrame());
  EXPECT_FALSE(watch.Divergence().has_value());
}

// The desktop's way: a session plays to its results screen, Watch asks for the kept replay of
// this very run, the replay plays in a scratch folder to the run's end, and the player's data
// folder keeps every byte; the next session starts from the saves with the run in them.
TEST_F(ReplayWatchTest, WatchOnTheResultsScreenPlaysThisRunAndLeavesTheSavesUntouched) {
  const fs::path data = dir / "data";
  ApplicationOptions options;
  options.dataFolder = data.string();
  options.seed = 5;
  GameLaunch launch = Launch();
  launch.startBattle = true;
  launch.skipTutorials = true;
  std::optional<Replay> replay;
  std::string where;
  int64_t runLp = 0, runKills = 0;
  {
    GameSession session;
    ASSERT_TRUE(session.Start(options, nullptr, launch));
    Application& app = session.App();
    ui::Button* watch = nullptr;
    for (int frame = 0; frame < 3000 && !watch; ++frame) {
      app.RunFrame(Application::kDefaultFrameSeconds);
      if (ui::Button* b = FindButton(app, "WatchReplay"); b && b->IsActiveAndEnabled()) watch = b;
    }
    ASSERT_NE(watch, nullptr) << "the results screen offers Watch";
    runLp = GameManager::lpScore;
    runKills = GameManager::killCount;
    EXPECT_TRUE(fs::exists(data / kLastReplayFile));
    watch->Click();
    ASSERT_TRUE(session.WatchRequested());
    auto taken = session.TakeWatch(where);
    ASSERT_TRUE(taken) << taken.GetError().Message();
    replay = std::move(taken).Value();
  }
  const auto saves = Folder(data);
  {
    ReplayWatch watch(*replay, where);
    ASSERT_TRUE(watch.Start(nullptr, Scratch("scratch"), Launch()));
    watch.SkipToEnd();
    while (!watch.Ended()) ASSERT_TRUE(watch.ShowFrame(60.0));
    EXPECT_FALSE(watch.Divergence().has_value());
    EXPECT_EQ(watch.Result()[kResultLp], runLp);
    EXPECT_EQ(watch.Result()[kResultKills], runKills);
    EXPECT_EQ(watch.Result(), replay->result);
    EXPECT_FALSE(watch.App().Files().Folder() == data.string());
  }
  EXPECT_EQ(Folder(data), saves);
  GameSession back;
  ASSERT_TRUE(back.Start(options, nullptr, Launch()));
  back.App().RunFrames(60);
  EXPECT_EQ(DataManagerScript::runCount, 1) << "the game comes back with the run";
}

// In the harness the results screen offers Watch for a sound kept replay of this run only; a
// press is noted in the dump and the trace. A missing, damaged, foreign or other-content file
// hides it, and the game goes on.
TEST_F(ReplayWatchTest, TheResultsScreenHidesWatchForAMissingOrDamagedKeptReplay) {
  std::vector<std::string> args = {"--headless", "--battle", "--skip-tutorials", "--seed", "3", "--frames", "700"};
  std::string err;
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = args;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  ASSERT_EQ(Run(with({"--record", (dir / "run.rpl").string()}), &err), 0) << err;
  const std::string good = Read(dir / "run.rpl");
  const Replay replay = DecodeReplay(std::vector<uint8_t>(good.begin(), good.end()), "run.rpl").Value();
  auto reencoded = [&](auto change) {
    Replay r = replay;
    change(r);
    auto bytes = EncodeReplay(r);
    return std::string(bytes.begin(), bytes.end());
  };
  std::string flipped = good;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 1);
  {
    std::ofstream script(dir / "watch.txt");
    script << "690 press WatchReplay\n";
  }
  struct Case {
    const char* what;
    std::optional<std::string> file;
    bool shown;
  } cases[] = {
      {"none kept", std::nullopt, false},
      {"this run's", good, true},
      {"damaged", flipped, false},
      {"of another version", reencoded([](Replay& r) { r.header.gameVersion = "0.9.0"; }), false},
      {"of other content", reencoded([](Replay& r) { r.header.contentHash ^= 1; }), false},
      {"of another run", reencoded([](Replay& r) { r.result[kResultLp] += 100; }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = dir / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    if (c.file) std::ofstream(data / kLastReplayFile, std::ios::binary) << *c.file;
    ASSERT_EQ(Run(with({"--data-dir", data.string(), "--script", (dir / "watch.txt").string(), "--trace", "--dump",
                        (dir / "d.json").string()}),
                  &err),
              0)
        << err;
    const json d = json::parse(Read(dir / "d.json"));
    EXPECT_EQ(d["screen"], "results");
    EXPECT_EQ(d["EndGameManagerScript"]["watchShown"], c.shown);
    EXPECT_EQ(d["EndGameManagerScript"]["saveReplayShown"], false) << "no file is handed out here";
    EXPECT_EQ(d["watchRequested"], c.shown ? json("last") : json(nullptr));
    const auto& events = d["events"];
    const bool traced = std::any_of(events.begin(), events.end(),
                                    [](const json& e) { return e["event"] == "watchReplay" && e["replay"] == "last"; });
    EXPECT_EQ(traced, c.shown);
  }
}

}  // namespace
}  // namespace iaido::app
