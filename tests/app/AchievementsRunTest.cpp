// The achievement screen through the harness: a stored profile's counters on the cards, a claim
// by its button name, the dump's achievements and the profile file that a restart reads.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/files/FileStore.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/SceneRegistry.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

using D = DataManagerScript;

// Each RunScript call uses the same data directory, so a second call acts as a restart on the
// profile the first one left.
class AchievementsRun : public HarnessFolderTest {
 protected:
  std::vector<nlohmann::json> RunScript(const std::string& script, int frames) {
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // Run starts.
    std::ofstream(dir / "script.txt") << script;
    std::string err;
    const std::string dump = (dir / "dump.jsonl").string();
    // ASSERT would not compile in a function that returns a value, so a failed run is reported
    // with err and parsing still goes on.
    EXPECT_EQ(Run({"--headless", "--frames", std::to_string(frames), "--data-dir", (dir / "data").string(), "--script",
                   (dir / "script.txt").string(), "--dump", dump, "--dump-every", "10", "--trace"},
                  &err),
              0)
        << err;
    std::vector<nlohmann::json> dumps;
    std::ifstream in(dump);
    for (std::string line; std::getline(in, line);) dumps.push_back(nlohmann::json::parse(line));
    return dumps;
  }
  static const nlohmann::json& Card(const nlohmann::json& dump, int id) {
    // The id is used as an array position; the test checks that cardID equals the position before
    // it relies on this.
    return dump.at("StoreManager").at("achievements").at(static_cast<size_t>(id));
  }
};

TEST_F(AchievementsRun, AClaimByItsButtonPaysAndIsStored) {
  // A profile of a few runs: 150 kills in all, 5 runs finished, 12 crystals.
  std::filesystem::create_directories(dir / "data");
  {
    FileStore store((dir / "data").string());
    SaveSystem::SetFileStore(&store);
    ResetGameStatics();
    D::playerLevel = 1;
    D::totalKills = 150;
    D::runCount = 5;
    D::totalCrystal = 12;
    D::perEnemyTotalKills.assign(18, 0);
    D::activePowerCount.assign(4, 0);
    D::passivePowerCount.assign(3, 0);
    D::tutorialCompletion.assign(15, false);
    ASSERT_TRUE(SaveSystem::SavePlayer(DataManagerScript{}));
    // The store is local to this block, so the pointer is cleared before it goes. The statics are
    // reset after saving so that the run's counters have to come from the file.
    SaveSystem::SetFileStore(nullptr);
    ResetGameStatics();
  }
  // Card 4 is "Defeat ? enemies" (100 for 20, then 250), card 3 "Finish ? runs" (5 for 15).
  const std::vector<nlohmann::json> first = RunScript(
      "60 press ShowAchievmentScreen\n"
      "70 press CollectReward:4\n"
      "80 press CollectReward:3\n",
      100);
  ASSERT_FALSE(first.empty());
  const nlohmann::json& before = first.front();
  const size_t cards = before.at("StoreManager").at("achievements").size();
  // A lower bound leaves room for more cards and makes sure that cards 3 and 4 exist.
  ASSERT_GE(cards, 12u);
  EXPECT_EQ(before.at("DataManagerScript").at("achievementArray").size(), cards);
  for (size_t i = 0; i < cards; ++i) EXPECT_EQ(Card(before, static_cast<int>(i)).at("cardID"), i);
  EXPECT_EQ(Card(before, 4).at("nextMilestone"), 100);
  EXPECT_EQ(Card(before, 4).at("rewardAvailable"), true);
  // 150 kills against a milestone of 100 give 1.5, so progress is not capped at 1.
  EXPECT_FLOAT_EQ(Card(before, 4).at("progress").get<float>(), 1.5f);

  const nlohmann::json& after = first.back();
  // Both rewards join the stored 12, giving 47. Card 3 pays with exactly 5 of 5 runs, so reaching
  // a milestone is enough.
  EXPECT_EQ(after.at("DataManagerScript").at("totalCrystal"), 12 + 20 + 15);
  EXPECT_EQ(Card(after, 4).at("card_level"), 1);
  EXPECT_EQ(Card(after, 4).at("nextMilestone"), 250);
  EXPECT_EQ(Card(after, 4).at("nextReward"), 30);
  EXPECT_EQ(Card(after, 4).at("rewardAvailable"), false);
  int saves = 0;
  // Saves before frame 70, when the first claim is pressed, are left out of the count.
  for (const auto& e : after.at("events"))
    if (e.at("event") == "save" && e.at("frame").get<int>() >= 70) ++saves;
  EXPECT_EQ(saves, 2) << "each claim writes the profile";

  // The next start reads the levels and the balance back from the file.
  const std::vector<nlohmann::json> second = RunScript("", 20);
  ASSERT_FALSE(second.empty());
  const nlohmann::json& again = second.back();
  EXPECT_EQ(again.at("DataManagerScript").at("totalCrystal"), 47);
  EXPECT_EQ(Card(again, 4).at("card_level"), 1);
  EXPECT_EQ(Card(again, 3).at("card_level"), 1);
  EXPECT_EQ(Card(again, 3).at("nextMilestone"), 10);
}

}  // namespace
}  // namespace iaido::app
