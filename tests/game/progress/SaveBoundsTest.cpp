// What the save code keeps within bounds: every save it writes reads back, the largest profile
// and collection the game can hold among them; what a file brings is kept to what the game
// itself produces; a later build's members are left unread.

#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/ProfileFields.h"
#include "game/progress/SaveLayout.h"
#include "game/progress/SaveSystem.h"
#include "nrbf/Writer.h"
#include "tests/game/progress/ProgressTestKit.h"

namespace iaido {
namespace {

using D = DataManagerScript;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class SaveBoundsTest : public test::ProgressTest {
 protected:
  void StartUp() {
    manager_.LoadData();
    manager_.LoadShrineData();
  }
  void StoreProfile(const PlayerData& data) {
    WriteFile("profile.ozk", SaveLayout::EncodePlayer(data, SaveSystem::kLibraryName));
  }
  void StoreShrines(const ShrineData& data) {
    WriteFile("shrines.ozk", SaveLayout::EncodeShrines(data, SaveSystem::kLibraryName));
  }
  static ShrineData ManyShrines(size_t n, size_t kills) {
    ShrineData s;
    for (auto* list : {&s.shrineLP, &s.shrineLevel, &s.shrineGender, &s.shrineSkin, &s.shrineWeapon,
                       &s.shrineBaseMaterial, &s.shrineStyle, &s.shrineID}) {
      list->emplace();
      for (size_t i = 0; i < n; ++i) (*list)->push_back(static_cast<int32_t>(i % 2));
    }
    if (kills > 0) s.shrineEnemyKills.emplace(n, std::vector<int32_t>(kills, 7));  // else an older build's file
    return s;
  }
  bool WarnedAbout(const LogCapture& log, const std::string& member) const {
    for (const auto& line : log.Lines())
      if (line.level == LogLevel::Warning && line.text.find(": " + member + " ") != std::string::npos) return true;
    return false;
  }
};

// The largest profile and collection the game keeps: every array at the entries a load keeps,
// the shop lists full and then grown by every catalogue item, fifty shrines with a kill count
// for each kind, every number at its limit. Both save, and read back as they were.
TEST_F(SaveBoundsTest, TheLargestProfileAndCollectionTheGameHoldsSaveAndReadBack) {
  enemyKinds = static_cast<int32_t>(D::kMaxArrayEntries);
  achievementCards = static_cast<int32_t>(D::kMaxArrayEntries);
  for (const ProfileFields::Field& f : ProfileFields::All()) {
    switch (f.kind) {
      case ProfileFields::Kind::Int32: *f.i32 = static_cast<int32_t>(f.highest); break;
      case ProfileFields::Kind::Single: *f.f32 = static_cast<float>(f.highest); break;
      case ProfileFields::Kind::Boolean: *f.b = true; break;
      case ProfileFields::Kind::IntArray: f.ints->assign(D::kMaxArrayEntries, static_cast<int32_t>(f.highest)); break;
      case ProfileFields::Kind::BoolArray: f.bools->assign(D::kMaxArrayEntries, true); break;
      case ProfileFields::Kind::IntList: break;
    }
  }
  // Every item a catalogue can sell (four lists of at most 64) and as many unknown ones as a load
  // keeps.
  manager_.sellsItem = [](int32_t id) { return id <= 256; };
  for (int32_t i = 1; i <= 256; ++i) {
    D::shopDataID.push_back(i);
    D::shopDataStatus.push_back(3);
  }
  for (int32_t i = 0; i < static_cast<int32_t>(D::kMaxUnknownShopRecords); ++i) {
    D::shopDataID.push_back(kMax - i);
    D::shopDataStatus.push_back(3);
  }
  for (int i = 0; i < D::kMaxShrines; ++i)
    D::shrineList.emplace_back(kMax, kMax, 846, 1, kMax, kMax, kMax, kMax,
                               std::vector<int32_t>(static_cast<size_t>(enemyKinds), kMax));
  const PlayerData profile(manager_);
  const std::vector<Shrine> shrines = D::shrineList;

  ASSERT_TRUE(SaveSystem::SavePlayer(manager_));
  ASSERT_TRUE(SaveSystem::SaveShrineData(manager_));
  EXPECT_LE(ReadFile("profile.ozk").size(), SaveSystem::kMaxFileBytes);
  EXPECT_LE(ReadFile("shrines.ozk").size(), SaveSystem::kMaxFileBytes);

  D::ResetStatics();
  LogCapture log;
  StartUp();
  EXPECT_EQ(PlayerData(manager_), profile);
  EXPECT_EQ(D::shrineList, shrines);
  EXPECT_FALSE(Exists("profile.ozk.damaged-1"));
  EXPECT_EQ(SaveSystem::FailedSaves(), 0);
}

// A save the reader would refuse is not written: the file on disk stays, and the failure is
// reported as any failed save is.
TEST_F(SaveBoundsTest, ASaveOverTheReadLimitIsNotWrittenAndTheOldFileStays) {
  D::runCount = 40;
  D::totalCrystal = 485;
  ASSERT_TRUE(SaveSystem::SavePlayer(manager_));
  const std::vector<uint8_t> before = ReadFile("profile.ozk");

  // More shop records than any load keeps, put there behind the load's back.
  D::shopDataID.resize(200000);
  std::iota(D::shopDataID.begin(), D::shopDataID.end(), 0);
  D::shopDataStatus.assign(D::shopDataID.size(), 2);
  LogCapture log;
  EXPECT_FALSE(SaveSystem::SavePlayer(manager_));
  EXPECT_EQ(ReadFile("profile.ozk"), before);
  EXPECT_EQ(SaveSystem::FailedSaves(), 1);
  EXPECT_TRUE(log.Contains("over the limit of 1048576"));

  // The same goes for a pair: neither file of the end of a run is touched.
  D::shrineList = {Shrine(41, 100, 1, 0, 0, 0, 0, 0, {})};
  ASSERT_TRUE(SaveSystem::SaveShrineData(manager_));
  const std::vector<uint8_t> shrinesBefore = ReadFile("shrines.ozk");
  D::shrineList.emplace_back(42, 90, 1, 0, 0, 0, 0, 0, std::vector<int32_t>{});
  EXPECT_FALSE(SaveSystem::SavePair(manager_, SaveSystem::Pair::RunEnd));
  EXPECT_EQ(ReadFile("shrines.ozk"), shrinesBefore);
  EXPECT_EQ(ReadFile("profile.ozk"), before);
  EXPECT_FALSE(Exists("saves.journal"));
}

// Files as large as another writer may make them, within the read limit: they load with their
// lists bounded, and the next save of them reads back (no reset at the following start).
TEST_F(SaveBoundsTest, HugeListsLoadBoundedAndTheirNextSaveReadsBack) {
  manager_.sellsItem = [](int32_t id) { return id == -5; };  // the one item the shop sells
  PlayerData p;
  p.runCount = 40;
  p.totalCrystal = 485;
  p.totalLP = 90000;
  p.shopDataID.emplace();
  p.shopDataStatus.emplace();
  for (int32_t i = 0; i < 65500; ++i) {
    p.shopDataID->push_back(i % 2 == 0 ? i : i / 2);  // unknown ids, some of them repeated
    p.shopDataStatus->push_back(i % 4);
  }
  StoreProfile(p);
  StoreShrines(ManyShrines(10000, 0));
  ASSERT_LE(ReadFile("shrines.ozk").size(), SaveSystem::kMaxFileBytes);
  {
    LogCapture log;
    StartUp();
    EXPECT_TRUE(WarnedAbout(log, "shopDataID"));
    EXPECT_TRUE(WarnedAbout(log, "shrineLP"));
  }
  EXPECT_EQ(D::runCount, 40);
  EXPECT_EQ(D::shopDataID.size(), D::kMaxUnknownShopRecords);
  EXPECT_EQ(D::shopDataStatus.size(), D::kMaxUnknownShopRecords);
  EXPECT_EQ(D::shrineList.size(), static_cast<size_t>(D::kMaxShrines));

  // A purchase adds an item, the run's end a shrine: both files are written and read back.
  D::shopDataID.push_back(-5);
  D::shopDataStatus.push_back(2);
  D::shrineList.front().shrineLP = 1;
  ASSERT_TRUE(SaveSystem::SavePair(manager_, SaveSystem::Pair::RunEnd));
  D::ResetStatics();
  StartUp();
  EXPECT_FALSE(Exists("profile.ozk.damaged-1"));
  EXPECT_FALSE(Exists("shrines.ozk.damaged-1"));
  EXPECT_EQ(D::totalCrystal, 485);
  EXPECT_EQ(D::totalLP, 90000);
  EXPECT_EQ(D::shopDataID.back(), -5);
  EXPECT_EQ(D::shrineList.size(), static_cast<size_t>(D::kMaxShrines));
}

// A shrine keeps one kill count per enemy kind: the crystals of a shrine are stacked per entry.
TEST_F(SaveBoundsTest, AShrineKeepsOneKillCountPerEnemyKind) {
  StoreShrines(ManyShrines(6, 1000));
  LogCapture log;
  manager_.LoadShrineData();
  ASSERT_EQ(D::shrineList.size(), 6u);
  for (const Shrine& s : D::shrineList) EXPECT_EQ(s.shrineEnemyKills, std::vector<int32_t>(18, 7));
  EXPECT_TRUE(WarnedAbout(log, "shrineEnemyKills"));
}

// What a damaged file holds is brought within what the game can produce, one line per field.
TEST_F(SaveBoundsTest, LoadedValuesAreKeptToWhatTheGameProducesOneLinePerField) {
  struct Case {
    const char* member;
    void (*store)(PlayerData&);
    bool (*loaded)();
  };
  const Case cases[] = {
      {"achievementArray",
       [](PlayerData& d) {
         d.achievementArray = std::vector<int32_t>{-3, 2, -1000};
       },
       [] { return D::achievementArray[0] == 0 && D::achievementArray[1] == 2 && D::achievementArray[2] == 0; }},
      {"totalCrystal", [](PlayerData& d) { d.totalCrystal = -29810; }, [] { return D::totalCrystal == 0; }},
      {"globalDiff", [](PlayerData& d) { d.globalDiff = 3.4e38f; }, [] { return D::globalDiff == 0.9f; }},
      {"sessionDifficultyLevelModifier", [](PlayerData& d) { d.sessionDifficultyLevelModifier = 3.4e38f; },
       [] { return D::sessionDifficultyLevelModifier == 2.0f; }},
      {"timeplayed", [](PlayerData& d) { d.timeplayed = -5.0f; }, [] { return D::timeplayed == 0.0f; }},
      {"equippedGender", [](PlayerData& d) { d.equippedGender = 7; }, [] { return D::playerGender == 1; }},
      {"equippedPowerActive", [](PlayerData& d) { d.equippedPowerActive = kMax; },
       [] { return D::equippedPowerActive == 4; }},
      {"playerLevel", [](PlayerData& d) { d.playerLevel = kMax; }, [] { return D::playerLevel == 846; }},
      {"activePowerCount",
       [](PlayerData& d) {
         d.activePowerCount = std::vector<int32_t>{-1, 5, 0, 0};
       },
       [] {
         return D::activePowerCount == std::vector<int32_t>{0, 5, 0, 0};
       }},
      {"tutorialCompletion", [](PlayerData& d) { d.tutorialCompletion = std::vector<bool>(100000, true); },
       [] { return D::tutorialCompletion == std::vector<bool>(D::kMaxArrayEntries, true); }},
      {"shopDataStatus",
       [](PlayerData& d) {
         d.shopDataID = std::vector<int32_t>{101, 102};
         d.shopDataStatus = std::vector<int32_t>{-1, 9};
       },
       [] {
         return D::shopDataStatus == std::vector<int32_t>{0, 3};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    D::ResetStatics();
    PlayerData d;
    d.playerLevel = 3;
    d.runCount = 12;
    c.store(d);
    StoreProfile(d);
    LogCapture log;
    manager_.LoadData();
    EXPECT_TRUE(c.loaded());
    EXPECT_EQ(D::runCount, 12) << "the rest of the profile loads";
    size_t lines = 0;
    for (const auto& line : log.Lines())
      lines +=
          line.level == LogLevel::Warning && line.text.find(": " + std::string(c.member) + " ") != std::string::npos
              ? 1
              : 0;
    EXPECT_EQ(lines, 1u) << "one line names the field";
  }
}

// A file from a later build loads: what it adds is named once and left unread; the rest of the
// profile is the player's. A known member of another type still makes the file unusable.
TEST_F(SaveBoundsTest, ALaterBuildsProfileLoadsAroundWhatItAdds) {
  nrbf::Writer w;
  using nrbf::Value;
  using Item = nrbf::Writer::Item;
  const nrbf::MemberType i32{nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32, "", 0};
  nrbf::Writer::ClassLayout layout{"PlayerData",
                                   std::string(SaveSystem::kLibraryName),
                                   {"runCount", "seasonLevel", "totalCrystal", "premium"},
                                   {i32, i32, i32, {nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Boolean, "", 0}}};
  WriteFile("profile.ozk", w.Write(w.AddClass(layout, {Item::Of(Value::Int32(40)), Item::Of(Value::Int32(3)),
                                                       Item::Of(Value::Int32(485)), Item::Of(Value::Boolean(true))})));
  LogCapture log;
  StartUp();
  EXPECT_EQ(D::runCount, 40);
  EXPECT_EQ(D::totalCrystal, 485);
  EXPECT_FALSE(Exists("profile.ozk.damaged-1"));
  size_t named = 0;
  for (const auto& line : log.Lines()) named += line.text.find("seasonLevel, premium") != std::string::npos ? 1 : 0;
  EXPECT_EQ(named, 1u);
}

}  // namespace
}  // namespace iaido
