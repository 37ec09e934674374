// The end of a run and the player's reset write the profile and the shrine file as one step: a
// game that dies anywhere between their writes finds, at its next start, both files as they were
// before the step or both as they are after it.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileStore.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveLayout.h"
#include "game/progress/SaveSystem.h"
#include "tests/game/progress/ProgressTestKit.h"

namespace iaido {
namespace {

using D = DataManagerScript;

class SavePairTest : public test::ProgressTest {
 protected:
  // The game dies as it begins its `n`th write (0 the first): that write and every later one
  // never reach the disk.
  void DieAtWrite(int n) {
    writes_ = 0;
    dead_ = false;
    store_->SetFaultHook([this, n](FileStore::WriteStep step, size_t) -> Status {
      if (step == FileStore::WriteStep::Open && writes_++ == n) dead_ = true;
      if (dead_) return Error{"", "the game was killed"};
      return {};
    });
  }
  // The next start of the game: a fresh process loading both files.
  void NextStart() {
    store_->SetFaultHook({});
    D::ResetStatics();
    manager_.LoadData();
    manager_.LoadShrineData();
  }
  // A profile of `runs` booked runs, each with its shrine.
  void Runs(int runs) {
    D::runCount = runs;
    D::totalCrystal = 100 * runs;
    D::shrineList.clear();
    for (int i = runs; i >= 1; --i) D::shrineList.emplace_back(i, 1000 * i, 2, 0, 0, 0, 0, 0, std::vector<int32_t>{i});
  }
  void ExpectRuns(int runs) {
    EXPECT_EQ(D::runCount, runs);
    EXPECT_EQ(D::totalCrystal, 100 * runs);
    ASSERT_EQ(D::shrineList.size(), static_cast<size_t>(runs));
    if (runs > 0) {
      EXPECT_EQ(D::shrineList.front().shrineID, runs) << "the newest run's shrine is there";
    }
  }
  int writes_ = 0;
  bool dead_ = false;
};

TEST_F(SavePairTest, AGameKilledBetweenTheEndOfARunsWritesFindsThePairWholeAtItsNextStart) {
  struct Case {
    const char* name;
    int dieAt;     // the write the game dies at: 0 the journal, 1 the shrine file, 2 the profile
    int runsNext;  // what the next start finds
  };
  const Case cases[] = {
      {"killed before the journal is written: the run is not booked", 0, 8},
      {"killed after the journal, before the shrine file", 1, 9},
      {"killed between the shrine file and the profile", 2, 9},
      {"not killed", 99, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Runs(8);
    ASSERT_TRUE(SaveSystem::SavePlayer(manager_));
    ASSERT_TRUE(SaveSystem::SaveShrineData(manager_));

    Runs(9);  // the run is booked and its shrine raised
    DieAtWrite(c.dieAt);
    manager_.SaveRunEnd();

    LogCapture log;
    NextStart();
    ExpectRuns(c.runsNext);
    EXPECT_FALSE(Exists("saves.journal"));
    EXPECT_FALSE(Exists("profile.ozk.damaged-1"));
    EXPECT_FALSE(Exists("shrines.ozk.damaged-1"));
    EXPECT_EQ(log.Contains("the end of a run was cut short"), c.dieAt == 1 || c.dieAt == 2);
  }
}

// The player's reset keeps the old files aside and writes fresh ones; killed after it began, the
// next start finishes it, also when only one of the old files had been moved aside.
TEST_F(SavePairTest, AResetCutShortIsFinishedByTheNextStartWithTheOldFilesKeptAside) {
  struct Case {
    const char* name;
    int dieAt;
    bool profileBackInPlace;  // killed between the two renames: the profile had not been moved yet
    int runsNext;
  };
  const Case cases[] = {
      {"killed before the journal: no reset", 0, false, 8},
      {"killed after both renames", 1, false, 0},
      {"killed between the two renames", 1, true, 0},
      {"killed between the fresh shrine file and the fresh profile", 2, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Runs(8);
    ASSERT_TRUE(SaveSystem::SavePlayer(manager_));
    ASSERT_TRUE(SaveSystem::SaveShrineData(manager_));
    const std::vector<uint8_t> oldProfile = ReadFile("profile.ozk");
    const std::vector<uint8_t> oldShrines = ReadFile("shrines.ozk");

    DieAtWrite(c.dieAt);
    manager_.ResetProgress();
    if (c.profileBackInPlace) std::filesystem::rename(PathOf("profile.ozk.damaged-1"), PathOf("profile.ozk"));

    NextStart();
    ExpectRuns(c.runsNext);
    EXPECT_FALSE(Exists("saves.journal"));
    if (c.runsNext == 0) {
      EXPECT_EQ(ReadFile("profile.ozk.damaged-1"), oldProfile) << "the old profile is kept aside";
      EXPECT_EQ(ReadFile("shrines.ozk.damaged-1"), oldShrines) << "the old collection is kept aside";
      EXPECT_FALSE(Exists("profile.ozk.damaged-2"));
    } else {
      EXPECT_EQ(ReadFile("profile.ozk"), oldProfile);
      EXPECT_FALSE(Exists("profile.ozk.damaged-1"));
    }
  }
}

// A journal that does not read (damaged on disk) is set aside; the two files, each written whole,
// load as they are.
TEST_F(SavePairTest, ADamagedJournalIsSetAsideAndTheFilesLoadAsTheyAre) {
  Runs(3);
  ASSERT_TRUE(SaveSystem::SavePlayer(manager_));
  ASSERT_TRUE(SaveSystem::SaveShrineData(manager_));
  Runs(4);
  DieAtWrite(1);
  manager_.SaveRunEnd();
  std::vector<uint8_t> journal = ReadFile("saves.journal");
  ASSERT_GT(journal.size(), 100u);
  journal[journal.size() / 2] ^= 0x40;
  WriteFile("saves.journal", journal);

  LogCapture log;
  NextStart();
  ExpectRuns(3);
  EXPECT_FALSE(Exists("saves.journal"));
  EXPECT_TRUE(Exists("saves.journal.damaged-1"));
  EXPECT_TRUE(log.Contains("checksum"));
}

}  // namespace
}  // namespace iaido
