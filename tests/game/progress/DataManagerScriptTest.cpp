// Loading, resetting and saving the live profile through the two save files.

#include "game/progress/DataManagerScript.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/SaveLayout.h"
#include "game/progress/SaveSystem.h"
#include "nrbf/Writer.h"
#include "tests/game/progress/ProgressTestKit.h"

namespace iaido {
namespace {

using D = DataManagerScript;

// The live profile is held in static members of DataManagerScript, so a test that wants to prove a
// value came from disk calls ResetStatics between saving and loading. The helpers build records
// and files that SaveSystem itself would not write, and pick the error lines out of the log.
class DataManagerScriptTest : public test::ProgressTest {
 protected:
  // Writes a profile file straight from a record (as an older build might have).
  void StoreProfile(const PlayerData& data) {
    WriteFile("profile.ozk", SaveLayout::EncodePlayer(data, SaveSystem::kLibraryName));
  }
  // The profile a first start is expected to write, with each array present at the size the
  // default test scene asks for: 4 active and 3 passive powers, 8 achievement cards, 15 tutorial
  // flags, 18 enemy kinds. Tests take this record and spoil one member, so that a difference after
  // loading comes from that member.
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
    // An empty list, not an absent one. The two are stored differently, and the upgrade test
    // resets these members to get the absent form.
    d.shopDataID.emplace();
    d.shopDataStatus.emplace();
    return d;
  }
  // A profile record of one member, written as another build (or a damaged disk) might have.
  static std::vector<uint8_t> OneMemberProfile(const char* name, nrbf::PrimitiveType type) {
    nrbf::Writer w;
    nrbf::Writer::ClassLayout layout{
        "PlayerData", std::string(SaveSystem::kLibraryName), {name}, {{nrbf::BinaryType::Primitive, type, "", 0}}};
    // The item is handed over as the Int32 1 whatever type the layout declares; the cases that use
    // this need the declared type or the kind of member to be wrong, not the value.
    return w.Write(w.AddClass(layout, {nrbf::Writer::Item::Of(nrbf::Value::Int32(1))}));
  }
  // What the game does when its scene is created.
  void StartUp() {
    // The profile comes first, and the order matters: when it cannot be read, LoadData resets and
    // saves, which may touch the shrine file before LoadShrineData reads it.
    manager_.LoadData();
    manager_.LoadShrineData();
  }
  // Keeps the order in which the lines were logged, since tests check them by index.
  std::vector<std::string> ErrorLines(const LogCapture& log) const {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
      if (line.level == LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
  }
  // The same n gives equal shrines again, so a test can compare a loaded list with a fresh call
  // instead of keeping a copy. Neighbours differ: the second value runs 50000, 49000, 48000 and
  // the closing list {0, 1}, {1, 2}, {2, 3}, so a mixed-up order or shifted lists would show.
  static std::vector<Shrine> SomeShrines(int n) {
    std::vector<Shrine> list;
    for (int i = 0; i < n; ++i) {
      list.emplace_back(i + 1, 50000 - i * 1000, 5, i % 2, 1, 2, 3, 4, std::vector<int32_t>{i, i + 1});
    }
    return list;
  }
};

TEST(LevelCurve, LevelsSpanTheirThresholds) {
  // Level n starts at threshold * n * (n - 1) / 2, so level 3 starts at 3000 * 3 = 9000 and level
  // 10 at 3000 * 45 = 135000. The pairs sit on both sides of these borders. Negative LP still
  // counts as level 1.
  const std::pair<int32_t, int32_t> cases[] = {{0, 1},      {2999, 1},  {3000, 2},       {8999, 2},  {9000, 3},
                                               {17999, 3},  {18000, 4}, {29999, 4},      {30000, 5}, {135000, 10},
                                               {134999, 9}, {-5, 1},    {INT32_MAX, 846}};
  for (const auto& [lp, level] : cases) EXPECT_EQ(D::LevelForLP(lp, 3000), level) << lp;
  EXPECT_EQ(D::LevelStartLP(1, 3000), 0);
  EXPECT_EQ(D::LevelEndLP(1, 3000), 3000);
  EXPECT_EQ(D::LevelStartLP(10, 3000), 135000);
  // The product is formed before it is halved: 3000 * 845 * 846 is 2144610000 and just fits in 32
  // bits, while 3000 * 846 * 847 is 2149686000, above 2147483647, and turns negative.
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
                                             "SetupStoreDisplay", "HideShrineButton", "HideAchievementsButton"}));
  // The statics checked above could be right while the file is wrong, so the stored record is
  // decoded and compared as a whole.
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
  // A snapshot of the statics as a record, taken before they are cleared, so that one comparison
  // after the load covers the record's members.
  const PlayerData saved(manager_);

  D::ResetStatics();
  manager_.LoadData();
  EXPECT_EQ(PlayerData(manager_), saved);
  // These look at the statics directly, because a member that the PlayerData constructor forgot
  // would be missing from both snapshots and the comparison above would still hold.
  EXPECT_EQ(D::sessionLP, 1234);
  EXPECT_EQ(D::playerWeapon, 12);
  EXPECT_EQ(D::shrinBaseMaterial, 13);
  // The last run's LP and crystals are what the menu gets on load.
  EXPECT_TRUE(Called("SetStats(1234,24)"));
}

TEST_F(DataManagerScriptTest, ARunOfNoLPFeedsTheMenuZeros) {
  PlayerData d = Complete();
  d.previousSessionLP = 0;
  // The crystals are not zero on purpose: the menu must be given 0 for both numbers because the LP
  // is 0, while the static still takes the stored 30.
  d.previousSessionCrystal = 30;
  StoreProfile(d);
  manager_.LoadData();
  EXPECT_TRUE(Called("SetStats(0,0)"));
  EXPECT_EQ(D::sessionCrystal, 30);
}

TEST_F(DataManagerScriptTest, OlderProfilesAreUpgradedOnLoad) {
  // Each case spoils a complete record with shape and looks at the statics with check. Both are
  // plain function pointers, so the lambdas cannot capture anything; check can read the result
  // because the profile is static.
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
      {"no tutorial array at all gives 15 unset flags", [](PlayerData& d) { d.tutorialCompletion.reset(); },
       [] { EXPECT_EQ(D::tutorialCompletion, std::vector<bool>(15, false)); }},
      {"5 achievement entries and 8 cards give 8, the last 3 zero",
       [](PlayerData& d) {
         d.achievementArray = std::vector<int32_t>{1, 2, 3, 4, 5};
       },
       [] {
         // The array grows to the number of cards in the scene, and the entries already earned
         // keep their index.
         EXPECT_EQ(D::achievementArray, (std::vector<int32_t>{1, 2, 3, 4, 5, 0, 0, 0}));
       }},
      {"no achievement array gives one zero per card", [](PlayerData& d) { d.achievementArray.reset(); },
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
      {"short power counts are padded to one count per power",
       [](PlayerData& d) {
         d.activePowerCount = std::vector<int32_t>{6};
         d.passivePowerCount = std::vector<int32_t>{};
       },
       [] {
         // The single stored count stays with the first power and the other three start at 0; an
         // empty array is padded in the same way.
         EXPECT_EQ(D::activePowerCount, (std::vector<int32_t>{6, 0, 0, 0}));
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
         // Ids and statuses are matched by index, so the status list is filled up with zeros to
         // the three ids. Left at one entry, it would have nothing at index 1 and 2.
         EXPECT_EQ(D::shopDataID, (std::vector<int32_t>{1, 2, 3}));
         EXPECT_EQ(D::shopDataStatus, (std::vector<int32_t>{3, 0, 0}));
       }},
      {"per-enemy totals are taken as stored",
       [](PlayerData& d) {
         d.perEnemyTotalKills = std::vector<int32_t>{4, 5};
       },
       [] {
         // Unlike the power counts, this array is not padded: two stored entries stay two,
         // although the scene has 18 enemy kinds.
         EXPECT_EQ(D::perEnemyTotalKills, (std::vector<int32_t>{4, 5}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a value left by the case before could pass for a loaded one.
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
  // The achievements button hides below 2 shrines and the collection button below 5, so 1 and 2,
  // and 4 and 5, stand on either side of a limit.
  const Case cases[] = {{0, true, true},  {1, true, true},   {2, true, false},
                        {4, true, false}, {5, false, false}, {50, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shrines);
    D::shrineList = SomeShrines(c.shrines);
    manager_.SaveShrineData();
    // Emptying the list shows that the load filled it, and emptying the calls keeps a hide
    // recorded in an earlier round from counting in this one.
    D::shrineList.clear();
    calls.clear();
    manager_.LoadShrineData();
    EXPECT_EQ(D::shrineList, SomeShrines(c.shrines));
    EXPECT_EQ(Called("HideShrineButton"), c.hideCollection);
    EXPECT_EQ(Called("HideAchievementsButton"), c.hideAchievements);
  }
}

TEST_F(DataManagerScriptTest, MissingShrineFileKeepsTheCurrentListAndHidesNothing) {
  // A missing shrine file is no reason for a reset, unlike a missing profile: the list in memory
  // stays and the menu buttons are not touched.
  D::shrineList = SomeShrines(3);
  LogCapture log;
  manager_.LoadShrineData();
  EXPECT_EQ(D::shrineList, SomeShrines(3));
  EXPECT_TRUE(calls.empty());
  // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
  // logged.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
  EXPECT_EQ(log.Lines().back().text, "Save file not found");
}

TEST_F(DataManagerScriptTest, SwappedFilesResetTheProfile) {
  D::shrineList = SomeShrines(2);
  manager_.SaveShrineData();
  const std::vector<uint8_t> shrineBytes = ReadFile("shrines.ozk");
  // After the rename no shrine file is left and the real profile is nowhere to be found, so there
  // is nothing to put back and the load must reset. When both files exist under each other's name
  // they are exchanged instead, which a later test covers.
  std::filesystem::rename(PathOf("shrines.ozk"), PathOf("profile.ozk"));
  D::ResetStatics();
  // A value that the reset has to clear; the check for 0 would otherwise prove nothing.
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
  // Cutting the end off leaves a file that starts out valid, so the damage is met during decoding.
  damaged.resize(damaged.size() - 40);
  // The second round finds damaged-1 already taken and must use damaged-2, so the first damaged
  // file is not lost.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    WriteFile("profile.ozk", damaged);
    LogCapture log;
    manager_.LoadData();
    const std::string aside = "profile.ozk.damaged-" + std::to_string(round);
    ASSERT_TRUE(Exists(aside));
    EXPECT_EQ(ReadFile(aside), damaged);
    // One and the same error line has to give the full path, the offset and the new name, so that
    // a player's log is enough to find the kept file.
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
  // Loading moves the bad file away but writes no new one; the list in memory reaches the disk
  // with the next save.
  EXPECT_FALSE(Exists("shrines.ozk"));
}

TEST_F(DataManagerScriptTest, OversizedProfileIsRefusedUnreadAndKeptAside) {
  std::vector<uint8_t> big = SaveLayout::EncodePlayer(Complete(), SaveSystem::kLibraryName);
  // One byte over the limit, with a valid profile at the front. The message checked below shows
  // that the size was the ground for refusing it.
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
  // Sizes other than the usual 18 and 8, so that a reset with fixed array lengths would fail the
  // checks below.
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
  // The list is present but empty. Following the pointer also relies on the member not being
  // absent.
  EXPECT_TRUE(shrines.record->shrineLP->empty());
  // The profile keeps the unseen last run for the menu.
  const auto profile = SaveLayout::DecodePlayer(ReadFile("profile.ozk"));
  ASSERT_EQ(profile.status, SaveLayout::Status::Ok);
  // The session LP is stored under the name previousSessionLP, from which the next load feeds
  // SetStats.
  EXPECT_EQ(profile.record->previousSessionLP, 700);
}

TEST_F(DataManagerScriptTest, FailedSaveLeavesTheOldFileAndSaysSo) {
  D::runCount = 1;
  manager_.SaveData();
  const std::vector<uint8_t> before = ReadFile("profile.ozk");
  // A save writes a temporary file and then renames it over the real one. Failing at the rename is
  // the latest point at which the old profile can still be whole, and the bytes compared at the
  // end show that it is.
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

// However the profile is damaged, the reset it causes leaves a shrine file that reads as it is.
TEST_F(DataManagerScriptTest, ADamagedProfileNeverCostsTheShrineCollection) {
  std::vector<uint8_t> full = SaveLayout::EncodePlayer(Complete(), SaveSystem::kLibraryName);
  // If the record were shorter than 800 bytes, resize would add zeros instead of cutting, and the
  // first case would test something else.
  ASSERT_GT(full.size(), 800u);
  std::vector<uint8_t> cut = full;
  cut.resize(800);
  struct Case {
    const char* name;
    std::vector<uint8_t> profile;
    bool folder;  // a folder in place of the profile
  };
  // The cases fail in different ways: bytes that end too early, a well-formed record whose member
  // is a number where an array belongs, a number of another width, and a path that is no file at
  // all.
  const Case cases[] = {
      {"profile cut to 800 bytes", cut, false},
      {"an array member holding a number", OneMemberProfile("tutorialCompletion", nrbf::PrimitiveType::Int32), false},
      {"a member of another type", OneMemberProfile("runCount", nrbf::PrimitiveType::Int64), false},
      {"a folder where the profile should be", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty folder makes the kept file damaged-1 in each round.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    D::ResetStatics();
    D::shrineList = SomeShrines(6);
    manager_.SaveShrineData();
    const std::vector<uint8_t> shrines = ReadFile("shrines.ozk");
    // The list in memory is emptied, so the six shrines expected after the start can come from the
    // file alone.
    D::ResetStatics();
    if (c.folder) {
      // The inner folder makes the outer one non-empty, so it has to be moved as it stands and
      // cannot simply be replaced.
      std::filesystem::create_directories(PathOf("profile.ozk") / "inside");
    } else {
      WriteFile("profile.ozk", c.profile);
    }

    LogCapture log;
    StartUp();
    EXPECT_EQ(D::shrineList, SomeShrines(6));
    // Calling ResetData directly writes an empty shrine file. A reset brought on by a bad profile
    // must leave a readable one unchanged, to the byte.
    EXPECT_EQ(ReadFile("shrines.ozk"), shrines);
    EXPECT_EQ(D::playerLevel, 1) << "the profile itself was reset";
    ASSERT_TRUE(Exists("profile.ozk.damaged-1"));
    EXPECT_EQ(std::filesystem::is_directory(PathOf("profile.ozk.damaged-1")), c.folder);
    if (!c.folder) {
      EXPECT_EQ(ReadFile("profile.ozk.damaged-1"), c.profile);
    }
    EXPECT_EQ(SaveLayout::DecodePlayer(ReadFile("profile.ozk")).status, SaveLayout::Status::Ok);
    // Damage must not be reported as a missing file, which is the message of a first start.
    EXPECT_FALSE(log.Contains("Save file not found"));
  }
}

// A shrine file that does not read is set aside before the reset writes its empty one.
TEST_F(DataManagerScriptTest, AResetSetsAnUnreadableShrineFileAsideBeforeWriting) {
  WriteFile("profile.ozk", {1, 2, 3});
  // Both files are bad here. The reset happens while the profile loads, before LoadShrineData has
  // had a look at this file, so the reset itself has to move it aside before it writes.
  WriteFile("shrines.ozk", {9, 9, 9, 9});
  StartUp();
  ASSERT_TRUE(Exists("shrines.ozk.damaged-1"));
  EXPECT_EQ(ReadFile("shrines.ozk.damaged-1"), (std::vector<uint8_t>{9, 9, 9, 9}));
  const auto fresh = SaveLayout::DecodeShrines(ReadFile("shrines.ozk"));
  ASSERT_EQ(fresh.status, SaveLayout::Status::Ok);
  EXPECT_TRUE(fresh.record->shrineLP->empty());
}

TEST_F(DataManagerScriptTest, ExchangedFilesAreRecognisedLoadedAndPutBack) {
  D::runCount = 7;
  D::totalLP = 40000;
  D::playerLevel = 4;
  D::activePowerCount = {0, 0, 0, 0};
  D::passivePowerCount = {0, 0, 0};
  D::tutorialCompletion = std::vector<bool>(15, true);
  D::shrineList = SomeShrines(6);
  manager_.SaveData();
  manager_.SaveShrineData();
  // The third name is needed because a rename onto an existing file replaces it, and one of the
  // two would be gone.
  std::filesystem::rename(PathOf("profile.ozk"), PathOf("swap"));
  std::filesystem::rename(PathOf("shrines.ozk"), PathOf("profile.ozk"));
  std::filesystem::rename(PathOf("swap"), PathOf("shrines.ozk"));
  D::ResetStatics();

  LogCapture log;
  StartUp();
  EXPECT_EQ(D::totalLP, 40000);
  EXPECT_EQ(D::runCount, 7);
  EXPECT_EQ(D::shrineList, SomeShrines(6));
  // This message goes with a reset, so its absence shows that the profile was loaded and not made
  // anew.
  EXPECT_FALSE(log.Contains("No Data Found"));
  EXPECT_EQ(SaveLayout::DecodePlayer(ReadFile("profile.ozk")).status, SaveLayout::Status::Ok);
  EXPECT_EQ(SaveLayout::DecodeShrines(ReadFile("shrines.ozk")).status, SaveLayout::Status::Ok);
  // The folder must hold the two files and nothing else: no damaged copy and no leftover of the
  // exchange. Sorting is needed because a directory iterator gives no fixed order.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder_)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"profile.ozk", "shrines.ozk"}));

  // The next start finds both where they belong.
  D::ResetStatics();
  StartUp();
  EXPECT_EQ(D::totalLP, 40000);
  EXPECT_EQ(D::shrineList, SomeShrines(6));
}

TEST_F(DataManagerScriptTest, AFolderInPlaceOfTheShrineFileIsKeptAndNamed) {
  std::filesystem::create_directories(PathOf("shrines.ozk"));
  D::shrineList = SomeShrines(2);
  LogCapture log;
  manager_.LoadShrineData();
  EXPECT_EQ(D::shrineList, SomeShrines(2));
  EXPECT_FALSE(log.Contains("Save file not found"));
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("shrines.ozk.damaged-1")));
  const std::vector<std::string> errors = ErrorLines(log);
  // Moving the folder aside and reporting it make one line together, not two.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(PathOf("shrines.ozk").string() + " is damaged (it is a folder, not a file)"),
            std::string::npos)
      << errors[0];
  EXPECT_TRUE(SaveSystem::SaveShrineData(manager_)) << "the name is free for the next save";
}

// The data folder sits under a regular file: nothing can be read or written there.
TEST_F(DataManagerScriptTest, ADataFolderUnderAFileIsReportedOnceAndSavesFail) {
  // A regular file as part of the path makes the folder impossible to create, and unlike removed
  // permissions this also holds for a test run as root.
  WriteFile("afile", {1});
  FileStore blocked((folder_ / "afile" / "sub").string());
  SaveSystem::SetFileStore(&blocked);
  // The count of failed saves is shared between tests, so it is cleared before and after.
  SaveSystem::ClearFailedSaves();
  LogCapture log;
  StartUp();
  manager_.SaveData();
  manager_.SaveData();
  EXPECT_FALSE(log.Contains("Save file not found"));
  EXPECT_EQ(SaveSystem::FailedSaves(), 4) << "the reset's two saves and two more";
  const std::string profile = (folder_ / "afile" / "sub" / "profile.ozk").string();
  const std::string shrines = (folder_ / "afile" / "sub" / "shrines.ozk").string();
  // The order follows the start: the profile cannot be read, the reset saves the shrines and then
  // the profile, and last the shrines cannot be read. The two later saves fail too, but add to the
  // count without a new line.
  const std::vector<std::string> errors = ErrorLines(log);
  ASSERT_EQ(errors.size(), 4u) << "one line for each file's load and one for its save";
  // Searching backwards from position 0 can match at the very start alone, so this is a test for
  // how the line begins.
  EXPECT_EQ(errors[0].rfind("Cannot read save file " + profile + ": its folder", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("a part of that path is a file"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[1].rfind("Could not save " + shrines + ": ", 0), 0u) << errors[1];
  EXPECT_EQ(errors[2].rfind("Could not save " + profile + ": ", 0), 0u) << errors[2];
  EXPECT_NE(errors[2].find("Not a directory"), std::string::npos) << errors[2];
  EXPECT_EQ(errors[3].rfind("Cannot read save file " + shrines, 0), 0u) << errors[3];
  SaveSystem::ClearFailedSaves();
}

// A disk that stays full: the line names the profile (not the temporary file the save goes
// through) and is written once, until a save works again.
TEST_F(DataManagerScriptTest, ASaveThatKeepsFailingIsReportedOnceNamingTheFile) {
  SaveSystem::ClearFailedSaves();
  // The hook holds this by reference, so the test can fill and empty the disk without setting a
  // new hook.
  bool full = true;
  store_->SetFaultHook([&full](FileStore::WriteStep step, size_t) -> Status {
    // The error carries no path, so the file name in the expected line has to be added by
    // SaveSystem.
    if (full && step == FileStore::WriteStep::Write) return Error{"", "cannot write: No space left on device"};
    return Status::Success();
  });
  LogCapture log;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(SaveSystem::SavePlayer(manager_));
  full = false;
  EXPECT_TRUE(SaveSystem::SavePlayer(manager_));
  full = true;
  EXPECT_FALSE(SaveSystem::SavePlayer(manager_));
  const std::string line =
      "Could not save " + PathOf("profile.ozk").string() + ": cannot write: No space left on device";
  // Three failures give one line, the save that works arms the report again, and the failure after
  // it gives the second.
  EXPECT_EQ(ErrorLines(log), (std::vector<std::string>{line, line}));
  // The count takes in the unreported failures as well, 3 + 1, and the save that worked in between
  // does not set it back.
  EXPECT_EQ(SaveSystem::FailedSaves(), 4);
  SaveSystem::ClearFailedSaves();
}

TEST_F(DataManagerScriptTest, AStoredFloatThatIsNotFiniteTakesItsDefaultAndTheRestLoads) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Field points at the static itself, so it is read after the load and shows what was loaded, not
  // what it held when the table was built.
  struct Case {
    const char* member;
    void (*shape)(PlayerData&, float);
    float stored;
    float* field;
    float expected;
  };
  const Case cases[] = {
      {"globalDiff", [](PlayerData& d, float v) { d.globalDiff = v; }, nan, &D::globalDiff, 0.5f},
      {"sessionDifficultyLevelModifier", [](PlayerData& d, float v) { d.sessionDifficultyLevelModifier = v; }, -inf,
       &D::sessionDifficultyLevelModifier, 1.0f},
      {"timeplayed", [](PlayerData& d, float v) { d.timeplayed = v; }, inf, &D::timeplayed, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    D::ResetStatics();
    PlayerData d = Complete();
    // The good values go in first and shape then spoils one float. The LP shows that a single bad
    // member does not throw away the profile.
    d.totalLP = 31000;
    d.globalDiff = 0.8f;
    d.sessionDifficultyLevelModifier = 1.2f;
    d.timeplayed = 90.0f;
    c.shape(d, c.stored);
    StoreProfile(d);
    LogCapture log;
    manager_.LoadData();
    // Exact comparison works here because 0.5, 1 and 0 have exact float values.
    EXPECT_EQ(*c.field, c.expected);
    EXPECT_EQ(D::totalLP, 31000);
    EXPECT_FALSE(log.Contains("No Data Found"));
    const std::vector<std::string> errors = ErrorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(PathOf("profile.ozk").string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(std::string(c.member) + " is not a finite number"), std::string::npos) << errors[0];
    // The other floats keep what was stored.
    for (const Case& other : cases) {
      if (other.field != c.field) {
        EXPECT_TRUE(std::isfinite(*other.field)) << other.member;
      }
    }
  }
  // These hold after the last case, in which timeplayed was the bad member, so they depend on that
  // row staying last in the table.
  EXPECT_FLOAT_EQ(D::globalDiff, 0.8f);
  EXPECT_FLOAT_EQ(D::sessionDifficultyLevelModifier, 1.2f);
}

}  // namespace
}  // namespace iaido
