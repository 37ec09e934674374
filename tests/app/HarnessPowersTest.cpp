// Powers seen from outside: a profile with powers equipped is written to a data folder, the
// harness plays a run on it, and the dump and the trace show what the powers did.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Harness.h"
#include "app/HarnessOptions.h"
#include "engine/files/FileStore.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveSystem.h"
#include "tests/app/DumpEvents.h"

namespace iaido::app {
namespace {

namespace fs = std::filesystem;

class HarnessPowers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("iaido-harness-powers-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // A profile that owns and equips the given powers, with every card already seen.
  void WriteProfile(int active, int activeOwned, int passive, int passiveOwned) {
    FileStore store((dir / "data").string());
    SaveSystem::SetFileStore(&store);
    DataManagerScript::ResetStatics();
    DataManagerScript manager;
    manager.ResetData();
    DataManagerScript::equippedPowerActive = active;
    if (active > 0) DataManagerScript::activePowerCount[static_cast<size_t>(active - 1)] = activeOwned;
    DataManagerScript::equippedPowerPassive = passive;
    if (passive > 0) DataManagerScript::passivePowerCount[static_cast<size_t>(passive - 1)] = passiveOwned;
    DataManagerScript::tutorialCompletion.assign(DataManagerScript::tutorialCompletion.size(), true);
    EXPECT_TRUE(SaveSystem::SavePlayer(manager));
    SaveSystem::SetFileStore(nullptr);
    DataManagerScript::ResetStatics();
  }

  nlohmann::json Play(std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless",
                                     "--battle",
                                     "--trace",
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--dump",
                                     (dir / "run.json").string()};
    args.insert(args.end(), more.begin(), more.end());
    auto parsed = ParseHarnessOptions(args);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream err;
    EXPECT_EQ(RunHarness(parsed.options, err), 0) << err.str();
    std::ifstream in(dir / "run.json");
    return nlohmann::json::parse(in);
  }

  fs::path dir;
};

TEST_F(HarnessPowers, PassivePowerThreeStartsTheRunWithAShieldAndSpendsOneOwned) {
  WriteProfile(0, 0, 3, 2);
  const nlohmann::json run = Play({"--frames", "30"});
  const auto& gm = run.at("GameManager");
  EXPECT_EQ(gm.at("shieldCount"), 1);
  EXPECT_EQ(gm.at("powerUpLevel"), 2.0);
  EXPECT_EQ(gm.at("powerUPNextGoal"), 400.0);
  EXPECT_EQ(gm.at("powerUpPoints"), 0.0);
  EXPECT_EQ(run.at("DataManagerScript").at("passivePowerCount"), (std::vector<int>{0, 0, 1}));
  const auto gained = EventsOf(run, "shieldGained");
  ASSERT_EQ(gained.size(), 1u);
  EXPECT_EQ(gained[0].at("shieldCount"), 1);
}

// The perfect bot fires its equipped power once three enemies are up and aims the throws at
// once; each use spends one owned, and what the powers kill shows as power kills.
TEST_F(HarnessPowers, ThePerfectBotSpendsEachActivePowerOnAFullField) {
  for (int power : {1, 2, 3, 4}) {
    SCOPED_TRACE("power " + std::to_string(power));
    WriteProfile(power, 5, 0, 0);
    // Up to the first boss: its reward may hand over another power.
    const nlohmann::json run = Play({"--frames", "6800", "--autoplay", "perfect", "--seed", "2"});
    const auto used = EventsOf(run, "powerUsed");
    ASSERT_FALSE(used.empty());
    for (const auto& u : used) EXPECT_EQ(u.at("power"), power);
    const auto& gm = run.at("GameManager");
    EXPECT_EQ(gm.at("equippedPower"), power);
    EXPECT_EQ(gm.at("equippedPowerUsesLeft").get<int>(), 3 - static_cast<int>(used.size()));
    EXPECT_EQ(run.at("DataManagerScript").at("activePowerCount").at(power - 1).get<int>(),
              5 - static_cast<int>(used.size()));
    EXPECT_EQ(gm.at("powerupDirInputEnabled"), false);
    EXPECT_FALSE(EventsOf(run, "powerKill").empty());
  }
}

}  // namespace
}  // namespace iaido::app
