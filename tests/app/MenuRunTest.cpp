// The main menu through the harness: the dump's screens and the menu's fields, autoplay pressing
// play on the menu, a run counted into the totals by the next menu, and the exit dialog ending the
// run (the dump still written).

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/DumpEvents.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

namespace fs = std::filesystem;

class MenuRun : public HarnessFolderTest {
 protected:
  nlohmann::json DumpOf(const fs::path& p) { return nlohmann::json::parse(Read(p)); }
  std::vector<nlohmann::json> Lines(const fs::path& p) {
    std::vector<nlohmann::json> out;
    std::istringstream in(Read(p));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

TEST_F(MenuRun, TheScreensOfTheMenuShowInTheDump) {
  WriteSaves(dir / "data", [] { AddShrines(5, 900); });
  std::ofstream(dir / "s.txt") << "30 press ShowAchievmentScreen\n"
                                  "50 back\n"
                                  "70 press TransitionMainToShrine\n"
                                  "90 press ZenGardenModeON\n"
                                  "110 back\n"
                                  "200 press TransitionMaintoShop\n"
                                  "220 back\n"
                                  "300 back\n";
  ASSERT_EQ(Run({"--headless", "--frames", "320", "--data-dir", (dir / "data").string(), "--script",
                 (dir / "s.txt").string(), "--dump", (dir / "d.jsonl").string(), "--dump-every", "10"}),
            0);
  const auto dumps = Lines(dir / "d.jsonl");
  auto at = [&](int frame) -> const nlohmann::json& { return dumps.at(static_cast<size_t>(frame / 10 - 1)); };
  struct Case {
    int frame;
    const char* screen;
  } cases[] = {{20, "menu"},  {40, "achievements"}, {60, "menu"},  {80, "shrineView"}, {100, "zenGarden"},
               {120, "menu"}, {210, "shop"},        {230, "menu"}, {310, "exitDialog"}};
  for (const Case& c : cases) EXPECT_EQ(at(c.frame).at("screen"), c.screen) << "frame " << c.frame;
  const auto& m = at(310).at("MainMenuManager");
  EXPECT_EQ(m.at("exitMenu"), true);
  EXPECT_EQ(m.at("onMainMenu"), true);
  EXPECT_EQ(m.at("storeMode"), false);
  EXPECT_EQ(m.at("playerLvl"), 1);
  EXPECT_EQ(m.at("runCountText"), "#1");
  EXPECT_EQ(m.at("shrineButton"), true) << "five shrines show the shrine button";
}

// Autoplay presses play on the menu; the run ends, the bot restarts, and the next scene's menu
// counts the run into the totals on the way into the next run.
TEST_F(MenuRun, AutoplayPlaysFromTheMenuAndTheNextMenuCountsTheRunIn) {
  ASSERT_EQ(Run({"--headless", "--frames", "7200", "--autoplay", "human", "--seed", "4", "--skip-tutorials", "--trace",
                 "--dump", (dir / "d.json").string()}),
            0);
  const nlohmann::json d = DumpOf(dir / "d.json");
  const auto handOvers = EventsOf(d, "handOver");
  ASSERT_FALSE(handOvers.empty()) << "the bot never died";
  ASSERT_GE(EventsOf(d, "sceneLoad").size(), 2u);
  const int lp = handOvers[0].at("lp");
  ASSERT_GT(lp, 0);
  const auto& m = d.at("MainMenuManager");
  const auto& profile = d.at("DataManagerScript");
  EXPECT_EQ(m.at("onMainMenu"), false) << "the bot went on into the next run";
  if (handOvers.size() == 1) {
    EXPECT_EQ(m.at("initLP"), 0);
    EXPECT_EQ(m.at("finalLP"), lp);
    EXPECT_EQ(profile.at("totalLP"), lp);
    EXPECT_EQ(profile.at("sessionLP"), 0);
    EXPECT_EQ(profile.at("playerLevel"), m.at("playerLvl"));
  }
}

TEST_F(MenuRun, ExitInTheDialogEndsTheRunAndTheDumpIsWritten) {
  std::ofstream(dir / "s.txt") << "40 back\n60 press ExitGame\n";
  ASSERT_EQ(
      Run({"--headless", "--frames", "600", "--script", (dir / "s.txt").string(), "--dump", (dir / "d.json").string()}),
      0);
  const nlohmann::json d = DumpOf(dir / "d.json");
  EXPECT_EQ(d.at("frame"), 61) << "the game closed after the frame of the press";
  EXPECT_EQ(d.at("screen"), "exitDialog");
}

}  // namespace
}  // namespace iaido::app
