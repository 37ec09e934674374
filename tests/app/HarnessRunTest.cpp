#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>

#include "app/Harness.h"
#include "app/HarnessOptions.h"
#include "engine/core/Log.h"
#include "tests/app/DumpEvents.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

namespace fs = std::filesystem;

class HarnessRun : public HarnessFolderTest {
 protected:
  nlohmann::json ReadJson(const fs::path& p) { return nlohmann::json::parse(Read(p)); }
};

// The bot's strikes, written out as a script, play the same level again: the script's swipes
// land on the frames the bot's did and the dump holds the whole level's LP and kills.
TEST_F(HarnessRun, AScriptedLevelOneEarnsItsFullBudget) {
  const std::vector<std::string> common = {"--headless", "--battle", "--skip-tutorials", "--seed", "3",
                                           "--frames",   "1500",     "--trace"};
  auto args = [&](std::vector<std::string> more) {
    std::vector<std::string> a = common;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  ASSERT_EQ(
      Run(args({"--autoplay", "perfect", "--data-dir", (dir / "bot").string(), "--dump", (dir / "bot.json").string()})),
      0);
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
  ASSERT_EQ(Run({"--headless", "--battle", "--seed", "1", "--frames", "23000", "--autoplay", "perfect", "--trace",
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

  // Each card shows at most once and is dismissed: the four of the levels and bosses, the
  // pickup's with the first pickup, and the power button's if a reward brought a power.
  std::map<int, int> shown, dismissed;
  for (const auto& e : EventsOf(run, "tutorialShown")) ++shown[e.at("card").get<int>()];
  for (const auto& e : EventsOf(run, "tutorialDismissed")) ++dismissed[e.at("card").get<int>()];
  EXPECT_EQ(dismissed, shown);
  for (const auto& [card, times] : shown) EXPECT_EQ(times, 1) << "card " << card;
  for (int card : {1, 2, 3, 4, 6}) EXPECT_EQ(shown.count(card), 1u) << "card " << card;
  EXPECT_FALSE(EventsOf(run, "pickupShown").empty());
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

// A save the game could not write fails the run, with the file named.
TEST_F(HarnessRun, ASaveThatCannotBeWrittenExitsTwo) {
  std::ofstream(dir / "afile") << "x";
  const std::string data = (dir / "afile" / "sub").string();
  std::string err;
  LogCapture log;
  EXPECT_EQ(Run({"--headless", "--frames", "5", "--data-dir", data}, &err), 2);
  // A first start writes both files, then the profile once for each shop list's free look.
  EXPECT_NE(err.find("6 saves could not be written"), std::string::npos) << err;
  EXPECT_TRUE(log.Contains("Could not save " + data + "/profile.ozk"));
  EXPECT_FALSE(log.Contains("Save file not found"));
}

// Runs without --data-dir clean up their temporary folder unless asked to keep it.
TEST_F(HarnessRun, TheTemporaryDataFolderGoesAwayUnlessKept) {
  const fs::path temp = dir / "tmp";
  fs::create_directories(temp);
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  ::setenv("TMPDIR", temp.c_str(), 1);
  auto entries = [&] {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(temp)) found.push_back(e.path());
    return found;
  };
  std::string err;
  EXPECT_EQ(Run({"--headless", "--frames", "5"}, &err), 0) << err;
  EXPECT_TRUE(entries().empty());

  EXPECT_EQ(Run({"--headless", "--frames", "5", "--keep-data"}, &err), 0) << err;
  const std::vector<fs::path> kept = entries();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(kept[0] / "profile.ozk"));
  EXPECT_NE(err.find("data kept in " + kept[0].string()), std::string::npos) << err;

  // A folder the run was given is the caller's: it stays.
  const fs::path own = dir / "own";
  EXPECT_EQ(Run({"--headless", "--frames", "5", "--data-dir", own.string()}), 0);
  EXPECT_TRUE(fs::is_regular_file(own / "profile.ozk"));
  if (before) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

// Damaged content stops the start with exit 2 and one message that names the file where it
// really is and the reason, never a crash or a run that starts on nonsense.
TEST_F(HarnessRun, DamagedContentExitsTwoNamingTheFileAndThePlace) {
  using Corrupt = std::function<void(const fs::path& file)>;
  auto text = [](std::string body) -> Corrupt { return [body](const fs::path& f) { std::ofstream(f) << body; }; };
  auto folder = [](const fs::path& f) {
    fs::remove(f);
    fs::create_directories(f / "inside");
  };
  auto set = [&](std::string pointer, nlohmann::json value) -> Corrupt {
    return [this, pointer, value](const fs::path& f) {
      nlohmann::json j = ReadJson(f);
      j[nlohmann::json::json_pointer(pointer)] = value;
      std::ofstream(f) << j.dump();
    };
  };
  auto longPattern = [this](const fs::path& f) {
    nlohmann::json j = ReadJson(f);
    nlohmann::json& pattern = j["tracks"]["battle"]["patterns"][0];
    pattern.erase("notes");
    pattern["hits"] = std::string(200000, 'x');
    std::ofstream(f) << j.dump();
  };
  const std::string brackets = std::string(100000, '[') + std::string(100000, ']');
  auto manyPatterns = [this](const fs::path& f) {
    nlohmann::json j = ReadJson(f);
    nlohmann::json& patterns = j["tracks"]["battle"]["patterns"];
    patterns = nlohmann::json::array_t(1000, patterns[0]);
    std::ofstream(f) << j.dump();
  };
  struct Case {
    const char* file;
    Corrupt corrupt;
    std::string expected;  // after "<folder>/<file>: "
  };
  const Case cases[] = {
      {"sounds.json", folder, "is a folder, not a file"},
      {"music.json", folder, "is a folder, not a file"},
      {"enemies.json", folder, "expected a readable file (is a folder, not a file)"},
      {"sounds.json", text(brackets), "expected arrays and objects nested at most 64 deep"},
      {"samurai-animation.json", text(brackets), "expected arrays and objects nested at most 64 deep"},
      {"battle.json", text(R"({"spawnPosWidth": 1e400})"), "expected valid JSON (number overflow parsing '1e400')"},
      {"battle.json", set("/camera/samuraiHeight", 3.5e38),
       "/camera/samuraiHeight: expected a number from 0.05 to 0.95"},
      {"battle.json", set("/spawnPosHeight", 1e308), "/spawnPosHeight: expected a number from -1000 to 1000"},
      {"battle.json", set("/setting/colors", {"#ffffff"}),
       "/setting/colors: expected six colours, one per material slot"},
      {"enemies.json", set("/templates/2/indicator", {{"ts", 1e308}, {"tp", 0.3}}),
       "/templates/2/indicator/ts: expected a number from 0.02 to 60"},
      {"enemies.json", set("/templates/0/ta", 1e308), "/templates/0/ta: expected a number from 0.02 to 60"},
      {"battle-figures.json", set("/rig/0/position", {0, 1e30, 0}),
       "/rig/0/position/1: expected a number from -1000 to 1000"},
      {"enemies-animation.json", set("/clips/0/length", 1e9),
       "/clips/0/length: expected a length of at most 60 seconds"},
      {"music.json", longPattern, "/tracks/battle/patterns/0: expected at most 12288 steps, got 200000"},
      {"music.json", manyPatterns, "/tracks/battle/patterns: expected at most 64 patterns, got 1000"},
      {"garden.json", set("/garden/topLimit/2", 10.0),
       "/garden/topLimit/2: expected a height no lower than the one before it"},
      {"garden.json", set("/garden/topLimit/0", 7.3),
       "/garden/topLimit/0: expected a height no lower than bottomLimit"},
      {"garden.json", set("/garden/regionNumber", 4), "/garden/regionNumber: expected a whole number from 1 to 3"},
      {"garden.json", set("/garden/scenery/0/model", "pagoda"),
       "/garden/scenery/0/model: expected the name of a model under /models"},
      {"garden.json", set("/gallery/stands", nlohmann::json::array({{0, 0, 0}})),
       "/gallery/stands: expected 10 positions"},
      {"notifications.json", set("/reminders/0/overrideDays/1", "Caturday"),
       "/reminders/0/overrideDays/1: expected one of Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday"},
      {"notifications.json", set("/reminders/3/hoursInEvening", 0),
       "/reminders/3/hoursInEvening: expected a whole number from 1 to 8784"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path content = dir / ("content" + std::to_string(n++));
    fs::copy(IAIDO_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    c.corrupt(content / c.file);
    std::string err;
    EXPECT_EQ(Run({"--headless", "--battle", "--frames", "5", "--content-dir", content.string()}, &err), 2)
        << c.file << ": " << c.expected;
    const std::string prefix = (content / c.file).string() + ": ";
    EXPECT_EQ(err.rfind(prefix + c.expected, 0), 0u) << err;
    EXPECT_EQ(err.find(prefix, 1), std::string::npos) << "named once: " << err;
  }
}

// The scenes ask the layout and palette files for what they place and colour; a file that lacks
// one stops the start, naming the file and the place, before any scene is shown.
TEST_F(HarnessRun, AMissingLayoutRectangleOrColourStopsTheStartNamingIt) {
  struct Case {
    const char* file;
    std::function<void(nlohmann::json&)> edit;
    const char* pointer;  // named after the file where it really is
  };
  const Case cases[] = {
      {"layout.json", [](nlohmann::json& j) { j["battleUi"].erase("lp"); }, "/battleUi/lp"},
      {"layout.json", [](nlohmann::json& j) { j["rewardUi"]["take"].erase("size"); }, "/rewardUi/take"},
      {"palette.json", [](nlohmann::json& j) { j.erase("gold"); }, "/gold"},
      {"layout.json", [](nlohmann::json& j) { j["shop"]["listScroll"] = "diagonal"; }, "/shop/listScroll"},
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
    EXPECT_NE(Run({"--headless", "--frames", "5", "--content-dir", content.string()}, &err), 0) << c.pointer;
    EXPECT_NE(err.find((content / c.file).string() + ": " + c.pointer), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace iaido::app

namespace iaido::app {
namespace {

// A run that dies with 1914 LP (seed 15, the human bot, still in the first wave): the revive offer, its
// countdown, the booking, the results screen and the next run, three ways.
class HarnessRunEnd : public HarnessRun {
 protected:
  nlohmann::json RunEnd(const std::string& name, std::vector<std::string> more, int frames = 4300) {
    std::vector<std::string> a = {"--headless",
                                  "--battle",
                                  "--skip-tutorials",
                                  "--autoplay",
                                  "human",
                                  "--seed",
                                  "15",
                                  "--frames",
                                  std::to_string(frames),
                                  "--trace",
                                  "--data-dir",
                                  (dir / name).string(),
                                  "--dump",
                                  (dir / (name + ".json")).string()};
    a.insert(a.end(), more.begin(), more.end());
    EXPECT_EQ(Run(a), 0);
    return ReadJson(dir / (name + ".json"));
  }
  std::string Script(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
};

TEST_F(HarnessRunEnd, CountdownRunsOutBooksTheRunAndRestartStartsTheNext) {
  const nlohmann::json d = RunEnd("countdown", {});
  const auto offers = EventsOf(d, "reviveOffered");
  const auto handOvers = EventsOf(d, "handOver");
  ASSERT_EQ(offers.size(), 1u);
  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(offers[0].at("ad"), 1);
  EXPECT_EQ(offers[0].at("crystal"), 0);
  // Five real seconds of countdown after the offer.
  EXPECT_EQ(handOvers[0].at("frame").get<int>() - offers[0].at("frame").get<int>(), 300);
  EXPECT_EQ(handOvers[0].at("lp"), 1914);
  EXPECT_EQ(handOvers[0].at("crystals"), 38);
  EXPECT_EQ(handOvers[0].at("runCount"), 1);
  // The bot reads the results and restarts: the scene reloads into a run at once, and the
  // profile it loads from the file holds the booked run.
  const auto loads = EventsOf(d, "sceneLoad");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_GT(loads[1].at("frame").get<int>(), handOvers[0].at("frame").get<int>() + 45);
  EXPECT_EQ(d.at("screen"), "battle");
  const auto& profile = d.at("DataManagerScript");
  EXPECT_EQ(profile.at("runCount"), 1);
  // The new menu counted the run into the totals (and saved) on its way into the next run.
  EXPECT_EQ(profile.at("sessionLP"), 0);
  EXPECT_EQ(profile.at("totalLP"), 1914);
  EXPECT_EQ(profile.at("totalCrystal"), 38);
  EXPECT_EQ(profile.at("bestLP"), 1914);
  EXPECT_EQ(profile.at("bestRunNumber"), 1);
  EXPECT_FLOAT_EQ(profile.at("globalDiff").get<float>(), 0.9f);
  EXPECT_EQ(profile.at("restartButtonPressed"), false);
  // The run's shrine went first into the list, and the next scene read it back from the file.
  const auto added = EventsOf(d, "shrineAdded");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].at("position"), 0);
  ASSERT_EQ(profile.at("shrineList").size(), 1u);
  const auto& shrine = profile.at("shrineList")[0];
  EXPECT_EQ(shrine.at("shrineID"), 1);
  EXPECT_EQ(shrine.at("shrineLP"), 1914);
  EXPECT_EQ(shrine.at("shrineEnemyKills")[0].get<int>() + shrine.at("shrineEnemyKills")[1].get<int>(), 28);
}

TEST_F(HarnessRunEnd, WithNoAdvertisementTheRequestWaitsOneMoreSecond) {
  const nlohmann::json d =
      RunEnd("noads", {"--ads", "none", "--script", Script("noads.script", "3900 press RequestReviveAd\n")}, 4200);
  const auto offers = EventsOf(d, "reviveOffered");
  const auto handOvers = EventsOf(d, "handOver");
  ASSERT_EQ(offers.size(), 1u);
  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_TRUE(EventsOf(d, "revive").empty());
  // One scaled second at 0.8 is 1.25 real seconds more.
  EXPECT_EQ(handOvers[0].at("frame").get<int>() - offers[0].at("frame").get<int>(), 300 + 75);
  EXPECT_EQ(d.at("AdManagerScript").at("loaded"), false);
  EXPECT_EQ(d.at("screen"), "results");
  EXPECT_EQ(d.at("GameManager").at("adRunning"), true);
}

TEST_F(HarnessRunEnd, WatchingTheAdvertisementRevives) {
  const nlohmann::json d = RunEnd("ad", {"--script", Script("ad.script", "3900 press RequestReviveAd\n")}, 4260);
  const auto revives = EventsOf(d, "revive");
  ASSERT_EQ(revives.size(), 1u);
  EXPECT_EQ(revives[0].at("how"), "ad");
  // The card counts five seconds while the game stands still.
  EXPECT_GE(revives[0].at("frame").get<int>(), 3900 + 300);
  EXPECT_TRUE(EventsOf(d, "handOver").empty());
  EXPECT_EQ(d.at("GameManager").at("adReviveChancesLeft"), 0);
  EXPECT_EQ(d.at("GameManager").at("gameOver"), false);
  EXPECT_EQ(d.at("timeScale"), 0) << "the battle waits behind the pause panel";
}

// The game going to the background in the middle of a battle: the pause menu comes up, and
// coming back never resumes by itself; only the Resume button does.
TEST_F(HarnessRun, LosingFocusPausesABattleUntilThePlayerResumes) {
  const fs::path script = dir / "focus.txt";
  auto dumpAt = [&](int frames, const std::string& name, const std::string& extra) {
    std::ofstream s(script, std::ios::trunc);
    s << "300 focus lost\n400 focus gained\n" << extra;
    s.close();
    const fs::path dump = dir / name;
    EXPECT_EQ(Run({"--headless", "--battle", "--skip-tutorials", "--seed", "5", "--frames", std::to_string(frames),
                   "--script", script.string(), "--dump", dump.string()}),
              0);
    return ReadJson(dump);
  };
  const nlohmann::json away = dumpAt(350, "away.json", "");
  EXPECT_EQ(away.at("timeScale"), 0);
  EXPECT_EQ(away.at("screen"), "battle");
  const nlohmann::json back = dumpAt(900, "back.json", "");
  EXPECT_EQ(back.at("timeScale"), 0) << "still paused 500 frames after the focus came back";
  EXPECT_EQ(back.at("time"), away.at("time")) << "no battle time passed behind the pause menu";
  const nlohmann::json resumed = dumpAt(900, "resumed.json", "500 press Resume\n");
  EXPECT_GT(resumed.at("time").get<double>(), away.at("time").get<double>());
}

TEST_F(HarnessRun, TheDumpShowsTheSettingsFileGiven) {
  const fs::path settings = dir / "mine.json";
  std::ofstream(settings) << R"({"musicVolume": 40, "reduceShaking": true, "leftHanded": true})";
  const fs::path dump = dir / "d.json";
  ASSERT_EQ(Run({"--headless", "--frames", "2", "--settings", settings.string(), "--dump", dump.string()}), 0);
  const nlohmann::json s = ReadJson(dump).at("settings");
  EXPECT_EQ(s, (nlohmann::json{{"musicVolume", 40},
                               {"effectsVolume", 100},
                               {"haptics", true},
                               {"reduceFlashes", false},
                               {"reduceShaking", true},
                               {"leftHanded", true}}));
  std::string err;
  std::ofstream(settings, std::ios::trunc) << "not json";
  EXPECT_EQ(Run({"--headless", "--frames", "2", "--settings", settings.string()}, &err), 2);
  EXPECT_NE(err.find(settings.string()), std::string::npos) << err;
  EXPECT_EQ(Run({"--headless", "--frames", "2", "--settings", (dir / "missing.json").string()}, &err), 2);
  EXPECT_NE(err.find("missing.json"), std::string::npos) << err;
}

// A settings file, a script or a replay that is no regular file (a device that never ends, a
// FIFO that waits for a writer) or that is too large is refused at once, naming it.
TEST_F(HarnessRun, FilesThatAreNoRegularFileOrTooLargeAreRefusedNamingThem) {
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = dir / "big.json";
  std::ofstream(big) << std::string(128 * 1024, ' ') << "{}";
  struct Case {
    const char* option;
    std::string path;
  };
  const Case cases[] = {{"--settings", "/dev/zero"}, {"--settings", fifo.string()}, {"--settings", big.string()},
                        {"--replay", "/dev/zero"},   {"--replay", fifo.string()},   {"--script", fifo.string()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.path);
    std::string err;
    EXPECT_EQ(Run({"--headless", "--frames", "2", c.option, c.path}, &err), 2);
    EXPECT_NE(err.find(c.path), std::string::npos) << err;
  }
}

// The start-up benchmark's stop: the run ends on the game scene's first frame, its first screen
// up, however many frames were asked for.
TEST_F(HarnessRun, QuitWhenInteractiveStopsOnTheGameScenesFirstFrame) {
  const fs::path dump = dir / "d.json";
  ASSERT_EQ(Run({"--headless", "--frames", "600", "--quit-when-interactive", "--dump", dump.string()}), 0);
  const nlohmann::json d = ReadJson(dump);
  EXPECT_EQ(d.at("screen"), "menu");
  EXPECT_LE(d.at("frame").get<int>(), 10);
}

}  // namespace
}  // namespace iaido::app
