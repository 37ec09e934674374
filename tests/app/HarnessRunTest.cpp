#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "app/HarnessOptions.h"

namespace iaido::app {
namespace {

namespace fs = std::filesystem;

class HarnessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("iaido-harness-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Run(std::vector<std::string> args, std::string* errText = nullptr) {
    auto parsed = ParseHarnessOptions(args);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream err;
    int code = RunHarness(parsed.options, err);
    if (errText) *errText = err.str();
    return code;
  }
  nlohmann::json ReadJson(const fs::path& p) { return nlohmann::json::parse(Read(p)); }
  fs::path dir;
};

std::vector<nlohmann::json> EventsOf(const nlohmann::json& dump, const std::string& kind) {
  std::vector<nlohmann::json> out;
  for (const auto& e : dump.at("events"))
    if (e.at("event") == kind) out.push_back(e);
  return out;
}

// The bot's strikes, written out as a script, play the same level again: the script's swipes
// land on the frames the bot's did and the dump holds the whole level's LP and kills.
TEST_F(HarnessRun, AScriptedLevelOneEarnsItsFullBudget) {
  const std::vector<std::string> common = {"--headless", "--battle", "--skip-tutorials", "--seed", "3", "--frames",
                                           "1500", "--trace"};
  auto args = [&](std::vector<std::string> more) {
    std::vector<std::string> a = common;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  ASSERT_EQ(Run(args({"--autoplay", "perfect", "--data-dir", (dir / "bot").string(), "--dump", (dir / "bot.json").string()})), 0);
  const nlohmann::json bot = ReadJson(dir / "bot.json");

  // Only level one's strikes: the first ten kills.
  std::ofstream script(dir / "level1.script");
  script << "# level one, struck in the perfect window\n";
  int strikes = 0;
  for (const auto& e : EventsOf(bot, "SetPlayerAction")) {
    if (strikes == 10) break;
    // A scripted swipe ends two frames after it starts; the bot's ends one frame after.
    script << (e.at("frame").get<int>() - 2) << " swipe " << e.at("dir").get<int>() << "\n";
    ++strikes;
  }
  script.close();
  ASSERT_EQ(strikes, 10);

  ASSERT_EQ(Run(args({"--script", (dir / "level1.script").string(), "--data-dir", (dir / "script").string(), "--dump",
                      (dir / "script.json").string()})),
            0);
  const nlohmann::json played = ReadJson(dir / "script.json");
  const auto& gm = played.at("GameManager");
  EXPECT_EQ(gm.at("lpScore"), 1100);
  EXPECT_EQ(gm.at("killCount"), 10);
  EXPECT_EQ(gm.at("killArray").at(0), 10);
  EXPECT_EQ(gm.at("perfectCount"), 10);
  EXPECT_EQ(gm.at("difficulty_Level"), 2);
  EXPECT_EQ(gm.at("gameOver"), false);
  EXPECT_TRUE(EventsOf(played, "death").empty());
  const auto levels = EventsOf(played, "level");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].at("level"), 2);
}

// A whole run of perfect strikes: three bosses, their rewards and every card on the way, then the
// endgame, without a death.
TEST_F(HarnessRun, ThePerfectBotPassesThreeBossesIntoTheEndgame) {
  ASSERT_EQ(Run({"--headless", "--battle", "--seed", "1", "--frames", "21000", "--autoplay", "perfect", "--trace",
                 "--data-dir", (dir / "data").string(), "--dump", (dir / "run.json").string()}),
            0);
  const nlohmann::json run = ReadJson(dir / "run.json");
  EXPECT_TRUE(EventsOf(run, "death").empty());
  std::vector<int> levels;
  for (const auto& e : EventsOf(run, "level")) levels.push_back(e.at("level").get<int>());
  ASSERT_GE(levels.size(), 18u);
  for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i], static_cast<int>(i) + 2);
  EXPECT_GE(run.at("GameManager").at("difficulty_Level").get<int>(), 19);
  EXPECT_EQ(run.at("GameManager").at("gameOver"), false);
  EXPECT_EQ(run.at("GameManager").at("bossFight"), false);
  EXPECT_EQ(EventsOf(run, "rewardClaimed").size(), 3u);

  // Each card of a battle without powers shows once and is dismissed.
  std::map<int, int> shown, dismissed;
  for (const auto& e : EventsOf(run, "tutorialShown")) ++shown[e.at("card").get<int>()];
  for (const auto& e : EventsOf(run, "tutorialDismissed")) ++dismissed[e.at("card").get<int>()];
  EXPECT_EQ(shown, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(dismissed, shown);
}

// Runs that follow each other: each ends, the profile is saved, the scene reloads and plays
// again; a card dismissed in the first run is not shown again.
TEST_F(HarnessRun, ARestartSavesTheProfileAndKeepsTheDismissedCards) {
  ASSERT_EQ(Run({"--headless", "--battle", "--seed", "2", "--frames", "1200", "--autoplay", "random", "--trace",
                 "--data-dir", (dir / "data").string(), "--dump", (dir / "runs.json").string()}),
            0);
  const nlohmann::json runs = ReadJson(dir / "runs.json");
  const auto& events = runs.at("events");
  int runEnd = -1, restarts = 0;
  bool savedSinceEnd = false;
  for (const auto& e : events) {
    const std::string kind = e.at("event");
    if (kind == "runEnd") {
      runEnd = e.at("frame");
      savedSinceEnd = false;
    } else if (kind == "save" && runEnd >= 0 && e.at("file") == "/profile.ozk") {
      savedSinceEnd = true;
    } else if (kind == "sceneLoad" && runEnd >= 0) {
      EXPECT_TRUE(savedSinceEnd) << "the run that ended at frame " << runEnd << " reloaded without a save";
      ++restarts;
      runEnd = -1;
    }
  }
  ASSERT_GE(restarts, 1) << "the random bot lived through the whole run; pick a seed that dies";
  int cardOne = 0;
  for (const auto& e : EventsOf(runs, "tutorialShown")) cardOne += e.at("card") == 1 ? 1 : 0;
  EXPECT_EQ(cardOne, 1);
  EXPECT_EQ(runs.at("DataManagerScript").at("tutorialCompletion").at(0), true);
}

TEST_F(HarnessRun, OneSeedGivesIdenticalDumps) {
  for (int run = 0; run < 2; ++run) {
    fs::path data = dir / ("data" + std::to_string(run));
    fs::create_directories(data);
    ASSERT_EQ(Run({"--headless", "--battle", "--skip-tutorials", "--seed", "7", "--frames", "900", "--autoplay",
                   "human", "--data-dir", data.string(), "--dump", (dir / ("d" + std::to_string(run))).string()}),
              0);
  }
  std::string a = Read(dir / "d0"), b = Read(dir / "d1");
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST_F(HarnessRun, ABadScriptLineFailsWithItsLineNumber) {
  fs::path script = dir / "bad.txt";
  std::ofstream(script) << "# strike twice\n10 swipe 1\n20 swipe 9\n";
  std::string err;
  EXPECT_EQ(Run({"--headless", "--battle", "--script", script.string()}, &err), 2);
  EXPECT_NE(err.find("bad.txt:3: 'swipe' needs a direction code 1 to 4"), std::string::npos) << err;
}

TEST_F(HarnessRun, PressingAMissingButtonNamesIt) {
  fs::path script = dir / "press.txt";
  std::ofstream(script) << "5 press NoSuchButton\n";
  std::string err;
  EXPECT_EQ(Run({"--headless", "--battle", "--frames", "30", "--script", script.string()}, &err), 4);
  EXPECT_NE(err.find("press.txt:1: no button named 'NoSuchButton'"), std::string::npos) << err;
}

TEST_F(HarnessRun, ABadContentFileNamesTheFile) {
  fs::path content = dir / "content";
  fs::copy(IAIDO_SOURCE_DIR "/content", content, fs::copy_options::recursive);
  std::ofstream(content / "enemies.json") << "{ \"templates\": [ { \"name\": 3 } ] }";
  std::string err;
  EXPECT_NE(Run({"--headless", "--battle", "--frames", "5", "--content-dir", content.string()}, &err), 0);
  EXPECT_NE(err.find("enemies.json"), std::string::npos) << err;
}

// The scenes ask the layout and palette files for what they place and colour; a file that lacks
// one stops the start, naming the file and the place, before any scene is shown.
TEST_F(HarnessRun, AMissingLayoutRectangleOrColourStopsTheStartNamingIt) {
  struct Case {
    const char* file;
    std::function<void(nlohmann::json&)> edit;
    const char* message;
  };
  const Case cases[] = {
      {"layout.json", [](nlohmann::json& j) { j["battleUi"].erase("lp"); }, "content/layout.json: /battleUi/lp"},
      {"layout.json", [](nlohmann::json& j) { j["rewardUi"]["take"].erase("size"); }, "content/layout.json: /rewardUi/take"},
      {"palette.json", [](nlohmann::json& j) { j.erase("gold"); }, "content/palette.json: /gold"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A folder of its own each time: content is read once per folder.
    fs::path content = dir / ("content" + std::to_string(++n));
    fs::copy(IAIDO_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    nlohmann::json j;
    std::ifstream(content / c.file) >> j;
    c.edit(j);
    std::ofstream(content / c.file) << j.dump();
    std::string err;
    EXPECT_NE(Run({"--headless", "--frames", "5", "--content-dir", content.string()}, &err), 0) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace iaido::app
