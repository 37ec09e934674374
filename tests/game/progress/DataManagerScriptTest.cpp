// Loading, resetting and saving the live profile through the two save files.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveLayout.h"
#include "game/progress/SaveSystem.h"
#include "tests/game/progress/ProgressTestKit.h"

namespace iaido {
namespace {

using D = DataManagerScript;

class DataManagerScriptTest : public test::ProgressTest {
 protected:
  // Writes a profile file straight from a record (as an older build might have).
  void StoreProfile(const PlayerData& data) {
    WriteFile("profile.ozk", SaveLayout::EncodePlayer(data, SaveSystem::kLibraryName));
  }
  static PlayerData Complete() {
    PlayerData d;
    d.playerLevel = 1;
    d.globalDiff = 0.5f;
    d.sessionDifficultyLevelModifier = 1.0f;
    d.activePowerCount = std::vector<int32_t>(4, 0);
    d.passivePowerCount = std::vector<int32_t>(3, 0);
    d.achievementArray = std::vector<int32_t>(8, 0);
    d.tutorialCompletion = std::vector<bool>(15, false);
    d.perEnemyTotalKills = std::vector<int32_t>(18, 0);
    d.shopDataID.emplace();
    d.shopDataStatus.emplace();
    return d;
  }
  static std::vector<Shrine> SomeShrines(int n) {
    std::vector<Shrine> list;
    for (int i = 0; i < n; ++i) {
      list.emplace_back(i + 1, 50000 - i * 1000, 5, i % 2, 1, 2, 3, 4, std::vector<int32_t>{i, i + 1});
    }
    return list;
  }
};

TEST(LevelCurve, LevelsSpanTheirThresholds) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 1},      {2999, 1},   {3000, 2},   {8999, 2},          {9000, 3},
      {17999, 3},  {18000, 4},  {29999, 4},  {30000, 5},         {135000, 10},
      {134999, 9}, {-5, 1},     {INT32_MAX, 846}};
  for (const auto& [lp, level] : cases) EXPECT_EQ(D::LevelForLP(lp, 3000), level) << lp;
  EXPECT_EQ(D::LevelStartLP(1, 3000), 0);
  EXPECT_EQ(D::LevelEndLP(1, 3000), 3000);
  EXPECT_EQ(D::LevelStartLP(10, 3000), 135000);
  EXPECT_EQ(D::LevelEndLP(845, 3000), 1072305000);
  // Past the last representable level the 32-bit products wrap, as the game computes them.
  EXPECT_LT(D::LevelEndLP(846, 3000), 0);
  EXPECT_EQ(D::lvlLPThreshold, 3000);
}

TEST_F(DataManagerScriptTest, FirstStartWritesBothFilesWithDefaultsAndDoesNotFeedTheMenu) {
  LogCapture log;
  manager_.LoadData();
  manager_.LoadShrineData();
  EXPECT_TRUE(Exists("profile.ozk"));
  EXPECT_TRUE(Exists("shrines.ozk"));
  EXPECT_TRUE(log.Contains("Save file not found"));
  EXPECT_TRUE(log.Contains("No Data Found"));
  EXPECT_EQ(D::playerLevel, 1);
  EXPECT_FLOAT_EQ(D::globalDiff, 0.5f);
  EXPECT_FLOAT_EQ(D::sessionDifficultyLevelModifier, 1.0f);
  EXPECT_EQ(D::perEnemyTotalKills, std::vector<int32_t>(18, 0));
  EXPECT_EQ(D::activePowerCount, std::vector<int32_t>(4, 0));
  EXPECT_EQ(D::passivePowerCount, std::vector<int32_t>(3, 0));
  EXPECT_EQ(D::achievementArray, std::vector<int32_t>(8, 0));
  EXPECT_EQ(D::tutorialCompletion, std::vector<bool>(15, false));
  EXPECT_TRUE(D::shrineList.empty());
  // No SetStats; the cards and the store are set up in order; a fresh shrine file hides both
  // collection buttons.
  EXPECT_EQ(calls, (std::vector<std::string>{"SetupAchievements", "SortAchievements", "SetupStoreLists",
                                              "SetupStoreDisplay", "HideShrineButton",
                                              "HideAchievementsButton"}));
  const auto stored = SaveLayout::DecodePlayer(ReadFile("profile.ozk"));
  ASSERT_EQ(stored.status, SaveLayout::Status::Ok);
  EXPECT_EQ(*stored.record, Complete());
}

TEST_F(DataManagerScriptTest, SavedProfileLoadsBackIntoEveryField) {
  D::runCount = 7;
  D::totalLP = 40000;
  D::sessionLP = 1234;
  D::playerLevel = 5;
  D::bestLP = 9000;
  D::totalCrystal = 800;
  D::sessionCrystal = 24;
  D::equippedPowerActive = 2;
  D::equippedPowerPassive = 3;
  D::playerGender = 1;
  D::playerSkin = 11;
  D::playerWeapon = 12;
  D::shrinBaseMaterial = 13;
  D::shrineStyle = 14;
  D::totalKills = 321;
  D::bestRunNumber = 6;
  D::reviewRequestNumber = 2;
  D::perEnemyTotalKills = std::vector<int32_t>(18, 9);
  D::activePowerCount = {1, 2, 3, 4};
  D::passivePowerCount = {5, 6, 7};
  D::achievementArray = {1, 1, 2, 0, 0, 3, 0, 1};
  D::tutorialCompletion = std::vector<bool>(15, true);
  D::globalDiff = 0.7f;
  D::sessionDifficultyLevelModifier = 1.1f;
  D::timeplayed = 512.25f;
  D::restartButtonPressed = true;
  D::shopDataID = {10, 20, 30};
  D::shopDataStatus = {2, 3, 1};
  D::bestPerfectCount = 15;
  D::bestKillCount = 44;
  D::kunaiUseCounter = 1;
  D::shurikenUseCounter = 2;
  D::bombUseCounter = 3;
  D::lightningUseCounter = 4;
  D::shieldUseCounter = 5;
  manager_.SaveData();
  const PlayerData saved(manager_);

  D::ResetStatics();
  manager_.LoadData();
  EXPECT_EQ(PlayerData(manager_), saved);
  EXPECT_EQ(D::sessionLP, 1234);
  EXPECT_EQ(D::playerWeapon, 12);
  EXPECT_EQ(D::shrinBaseMaterial, 13);
  EXPECT_TRUE(Called("SetStats(1234,24)"));
}

TEST_F(DataManagerScriptTest, ARunOfNoLPFeedsTheMenuZeros) {
  PlayerData d = Complete();
  d.previousSessionLP = 0;
  d.previousSessionCrystal = 30;
  StoreProfile(d);
  manager_.LoadData();
  EXPECT_TRUE(Called("SetStats(0,0)"));
  EXPECT_EQ(D::sessionCrystal, 30);
}

TEST_F(DataManagerScriptTest, OlderProfilesAreUpgradedOnLoad) {
  struct Case {
    const char* name;
    void (*shape)(PlayerData&);
    void (*check)();
  };
  const Case cases[] = {
      {"10 tutorial flags become 15, the first 10 kept",
       [](PlayerData& d) { d.tutorialCompletion = std::vector<bool>(10, true); },
       [] {
         std::vector<bool> expected(15, false);
         std::fill(expected.begin(), expected.begin() + 10, true);
         EXPECT_EQ(D::tutorialCompletion, expected);
       }},
      {"a longer tutorial array is used whole",
       [](PlayerData& d) { d.tutorialCompletion = std::vector<bool>(20, true); },
       [] { EXPECT_EQ(D::tutorialCompletion, std::vector<bool>(20, true)); }},
      {"no tutorial array at all gives 15 unset flags",
       [](PlayerData& d) { d.tutorialCompletion.reset(); },
       [] { EXPECT_EQ(D::tutorialCompletion, std::vector<bool>(15, false)); }},
      {"5 achievement entries and 8 cards give 8, the last 3 zero",
       [](PlayerData& d) { d.achievementArray = std::vector<int32_t>{1, 2, 3, 4, 5}; },
       [] { EXPECT_EQ(D::achievementArray, (std::vector<int32_t>{1, 2, 3, 4, 5, 0, 0, 0})); }},
      {"no achievement array gives one zero per card",
       [](PlayerData& d) { d.achievementArray.reset(); },
       [] { EXPECT_EQ(D::achievementArray, std::vector<int32_t>(8, 0)); }},
      {"missing power counts are created",
       [](PlayerData& d) {
         d.activePowerCount.reset();
         d.passivePowerCount.reset();
       },
       [] {
         EXPECT_EQ(D::activePowerCount, std::vector<int32_t>(4, 0));
         EXPECT_EQ(D::passivePowerCount, std::vector<int32_t>(3, 0));
       }},
      {"null shop lists load as empty lists",
       [](PlayerData& d) {
         d.shopDataID.reset();
         d.shopDataStatus.reset();
       },
       [] {
         EXPECT_TRUE(D::shopDataID.empty());
         EXPECT_TRUE(D::shopDataStatus.empty());
       }},
      {"a status list shorter than the id list keeps the pairs aligned",
       [](PlayerData& d) {
         d.shopDataID = std::vector<int32_t>{1, 2, 3};
         d.shopDataStatus = std::vector<int32_t>{3};
       },
       [] {
         EXPECT_EQ(D::shopDataID, (std::vector<int32_t>{1, 2, 3}));
         EXPECT_EQ(D::shopDataStatus, (std::vector<int32_t>{3, 0, 0}));
       }},
      {"per-enemy totals are taken as stored",
       [](PlayerData& d) { d.perEnemyTotalKills = std::vector<int32_t>{4, 5}; },
       [] { EXPECT_EQ(D::perEnemyTotalKills, (std::vector<int32_t>{4, 5})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    D::ResetStatics();
    PlayerData d = Complete();
    c.shape(d);
    StoreProfile(d);
    manager_.LoadData();
    c.check();
  }
}

TEST_F(DataManagerScriptTest, ShrineCountDecidesWhichMenuButtonsHide) {
  struct Case {
    int shrines;
    bool hideCollection;
    bool hideAchievements;
  };
  const Case cases[] = {{0, true, true}, {1, true, true}, {2, true, false},
                        {4, true, false}, {5, false, false}, {50, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shrines);
    D::shrineList = SomeShrines(c.shrines);
    manager_.SaveShrineData();
    D::shrineList.clear();
    calls.clear();
    manager_.LoadShrineData();
    EXPECT_EQ(D::shrineList, SomeShrines(c.shrines));
    EXPECT_EQ(Called("HideShrineButton"), c.hideCollection);
    EXPECT_EQ(Called("HideAchievementsButton"), c.hideAchievements);
  }
}

TEST_F(DataManagerScriptTest, MissingShrineFileKeepsTheCurrentListAndHidesNothing) {
  D::shrineList = SomeShrines(3);
  LogCapture log;
  manager_.LoadShrineData();
  EXPECT_EQ(D::shrineList, SomeShrines(3));
  EXPECT_TRUE(calls.empty());
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
  EXPECT_EQ(log.Lines().back().text, "Save file not found");
}

TEST_F(DataManagerScriptTest, SwappedFilesResetTheProfile) {
  D::shrineList = SomeShrines(2);
  manager_.SaveShrineData();
  const std::vector<uint8_t> shrineBytes = ReadFile("shrines.ozk");
  std::filesystem::rename(PathOf("shrines.ozk"), PathOf("profile.ozk"));
  D::ResetStatics();
  D::totalLP = 555;
  LogCapture log;
  manager_.LoadData();
  EXPECT_EQ(D::totalLP, 0);
  EXPECT_EQ(D::playerLevel, 1);
  EXPECT_TRUE(log.Contains("No Data Found"));
  const auto stored = SaveLayout::DecodePlayer(ReadFile("profile.ozk"));
  EXPECT_EQ(stored.status, SaveLayout::Status::Ok);
  // The swapped file is kept, not written over by the reset.
  ASSERT_TRUE(Exists("profile.ozk.damaged-1"));
  EXPECT_EQ(ReadFile("profile.ozk.damaged-1"), shrineBytes);
  EXPECT_TRUE(log.Contains("its root is a ShrineData, not a PlayerData"));
}

TEST_F(DataManagerScriptTest, DamagedProfileIsKeptAsideAndNamedThenTheResetWritesAFreshOne) {
  std::vector<uint8_t> damaged = SaveLayout::EncodePlayer(Complete(), SaveSystem::kLibraryName);
  damaged.resize(damaged.size() - 40);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    WriteFile("profile.ozk", damaged);
    LogCapture log;
    manager_.LoadData();
    const std::string aside = "profile.ozk.damaged-" + std::to_string(round);
    ASSERT_TRUE(Exists(aside));
    EXPECT_EQ(ReadFile(aside), damaged);
    bool named = false;
    for (const auto& line : log.Lines()) {
      if (line.level == LogLevel::Error && line.text.find(PathOf("profile.ozk").string()) != std::string::npos &&
          line.text.find("offset") != std::string::npos && line.text.find(aside) != std::string::npos) {
        named = true;
      }
    }
    EXPECT_TRUE(named);
    EXPECT_EQ(SaveLayout::DecodePlayer(ReadFile("profile.ozk")).status, SaveLayout::Status::Ok);
  }
}

TEST_F(DataManagerScriptTest, DamagedShrineFileIsKeptAsideAndTheListKept) {
  WriteFile("shrines.ozk", {0, 1, 2, 3});
  D::shrineList = SomeShrines(2);
  LogCapture log;
  manager_.LoadShrineData();
  EXPECT_EQ(D::shrineList, SomeShrines(2));
  EXPECT_TRUE(Exists("shrines.ozk.damaged-1"));
  EXPECT_FALSE(Exists("shrines.ozk"));
}

TEST_F(DataManagerScriptTest, OversizedProfileIsRefusedUnreadAndKeptAside) {
  std::vector<uint8_t> big = SaveLayout::EncodePlayer(Complete(), SaveSystem::kLibraryName);
  big.resize(SaveSystem::kMaxFileBytes + 1, 0);
  WriteFile("profile.ozk", big);
  LogCapture log;
  manager_.LoadData();
  EXPECT_TRUE(Exists("profile.ozk.damaged-1"));
  EXPECT_TRUE(log.Contains("over the limit"));
  EXPECT_EQ(D::playerLevel, 1);
}

TEST_F(DataManagerScriptTest, ResetLeavesTheLastRunAloneAndSizesArraysFromTheScene) {
  D::sessionLP = 700;
  D::sessionCrystal = 14;
  D::sessionKills = {1, 2, 3};
  D::lvlLPThreshold = 3000;
  D::shrineList = SomeShrines(3);
  D::shopDataID = {1};
  D::shopDataStatus = {2};
  enemyKinds = 24;
  achievementCards = 12;
  manager_.ResetData();
  EXPECT_EQ(D::sessionLP, 700);
  EXPECT_EQ(D::sessionCrystal, 14);
  EXPECT_EQ(D::sessionKills, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(D::perEnemyTotalKills, std::vector<int32_t>(24, 0));
  EXPECT_EQ(D::achievementArray, std::vector<int32_t>(12, 0));
  EXPECT_TRUE(D::shrineList.empty());
  EXPECT_TRUE(D::shopDataID.empty());
  const auto shrines = SaveLayout::DecodeShrines(ReadFile("shrines.ozk"));
  ASSERT_EQ(shrines.status, SaveLayout::Status::Ok);
  EXPECT_TRUE(shrines.record->shrineLP->empty());
  // The profile keeps the unseen last run for the menu.
  const auto profile = SaveLayout::DecodePlayer(ReadFile("profile.ozk"));
  ASSERT_EQ(profile.status, SaveLayout::Status::Ok);
  EXPECT_EQ(profile.record->previousSessionLP, 700);
}

TEST_F(DataManagerScriptTest, FailedSaveLeavesTheOldFileAndSaysSo) {
  D::runCount = 1;
  manager_.SaveData();
  const std::vector<uint8_t> before = ReadFile("profile.ozk");
  store_->SetFaultHook([](FileStore::WriteStep step, size_t) -> Status {
    if (step == FileStore::WriteStep::Rename) return Error{"profile.ozk", "disk full"};
    return Status::Success();
  });
  D::runCount = 2;
  LogCapture log;
  EXPECT_FALSE(SaveSystem::SavePlayer(manager_));
  EXPECT_TRUE(log.Contains("Could not save"));
  EXPECT_EQ(ReadFile("profile.ozk"), before);
}

}  // namespace
}  // namespace iaido
