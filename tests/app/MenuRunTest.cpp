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

// The back key from every screen the menu opens: each press leads one step back, to the menu, and
// from the menu into the exit dialog, whose EXIT ends the game. One run walks the table in order;
// each row's screens are read from the dump a few frames after its step.
TEST_F(MenuRun, TheBackKeyLeadsFromEveryScreenBackToTheMenuAndOut) {
  WriteSaves(dir / "data", [] { AddShrines(5, 900); });
  struct Step {
    const char* action;  // a button to press, or "back"
    const char* screen;  // where it leaves the player
  };
  struct Case {
    const char* from;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"shop", {{"TransitionMaintoShop", "shop"}, {"back", "menu"}, {"back", "exitDialog"}, {"back", "menu"}}},
      {"active powers over the menu",
       {{"ShowConsumablesActive", "powersStore"}, {"back", "menu"}, {"back", "exitDialog"}, {"back", "menu"}}},
      {"passive powers over the menu", {{"ShowConsumablesPassive", "powersStore"}, {"back", "menu"}}},
      {"achievements",
       {{"ShowAchievmentScreen", "achievements"}, {"back", "menu"}, {"back", "exitDialog"}, {"back", "menu"}}},
      {"shrine view (counts as the menu)",
       {{"TransitionMainToShrine", "shrineView"},
        {"back", "exitDialog"},
        {"back", "shrineView"},
        {"TransitionShrineToMain", "menu"}}},
      {"garden", {{"TransitionMainToShrine", "shrineView"}, {"ZenGardenModeON", "zenGarden"}, {"back", "menu"}}},
      {"exit dialog, then out", {{"back", "exitDialog"}, {"ExitGame", "exitDialog"}}},
  };
  // Steps 60 frames apart: every screen's way in and out (fades, curtains) is over by then.
  constexpr int kStepFrames = 60;
  std::ostringstream script;
  struct Check {
    const Case* c;
    const Step* step;
    int frame;
  };
  std::vector<Check> checks;
  int frame = 30;
  for (const Case& c : cases) {
    for (const Step& step : c.steps) {
      script << frame << (std::string(step.action) == "back" ? " back" : std::string(" press ") + step.action) << "\n";
      checks.push_back({&c, &step, frame + kStepFrames - 10});
      frame += kStepFrames;
    }
  }
  std::ofstream(dir / "s.txt") << script.str();
  ASSERT_EQ(Run({"--headless", "--frames", std::to_string(frame + 100), "--data-dir", (dir / "data").string(),
                 "--script", (dir / "s.txt").string(), "--dump", (dir / "d.jsonl").string(), "--dump-every", "10"}),
            0);
  const auto dumps = Lines(dir / "d.jsonl");
  const int last = dumps.back().at("frame");
  for (const Check& k : checks) {
    SCOPED_TRACE(std::string(k.c->from) + ": " + k.step->action);
    if (k.frame > last) {
      // The game closed: only EXIT in the dialog may end it.
      EXPECT_EQ(std::string(k.step->action), "ExitGame");
      continue;
    }
    EXPECT_EQ(dumps.at(static_cast<size_t>(k.frame / 10 - 1)).at("screen").get<std::string>(), k.step->screen)
        << "frame " << k.frame;
  }
  EXPECT_LT(last, frame) << "EXIT in the dialog ended the game";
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
