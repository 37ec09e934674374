// A save killed at any moment leaves the profile as it was before or after that save.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveLayout.h"
#include "game/progress/SaveSystem.h"
#include "tests/game/progress/ProgressTestKit.h"

namespace iaido {
namespace {

using D = DataManagerScript;

// A profile whose every counter is v, so a file mixing two saves shows.
void FillProfile(int32_t v) {
  D::runCount = v;
  D::totalLP = v;
  D::bestLP = v;
  D::totalCrystal = v;
  D::shieldUseCounter = v;
  D::perEnemyTotalKills.assign(18, v);
  D::achievementArray.assign(static_cast<size_t>(8 + v % 5), v);
  D::shopDataID.assign(static_cast<size_t>(v % 40), v);
  D::shopDataStatus.assign(static_cast<size_t>(v % 40), v);
}

bool Consistent(const PlayerData& d) {
  const int32_t v = d.runCount;
  bool ok = d.totalLP == v && d.bestLP == v && d.totalCrystal == v && d.shieldUseCounter == v;
  ok = ok && d.perEnemyTotalKills == std::vector<int32_t>(18, v);
  ok = ok && d.achievementArray == std::vector<int32_t>(static_cast<size_t>(8 + v % 5), v);
  ok = ok && d.shopDataID == std::vector<int32_t>(static_cast<size_t>(v % 40), v);
  return ok && d.shopDataStatus == d.shopDataID;
}

class KillDuringSave : public test::ProgressTest {};

TEST_F(KillDuringSave, ProfileAlwaysLoadsAsTheOldOrTheNewOne) {
  constexpr int kKills = 300;
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> pauseMicros(0, 4000);

  FillProfile(1);
  manager_.SaveData();
  int32_t onDisk = 1;
  int interrupted = 0;
  int advanced = 0;
  for (int k = 0; k < kKills; ++k) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int32_t v = onDisk + 1;; ++v) {
        FillProfile(v);
        SaveSystem::SavePlayer(manager_);
      }
    }
    // Mostly a few milliseconds, the length of a save or two; every tenth kill waits long enough
    // for saves to complete even on a loaded machine.
    const int pause = k % 10 == 9 ? 40000 : pauseMicros(rng);
    std::this_thread::sleep_for(std::chrono::microseconds(pause));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto loaded = SaveLayout::DecodePlayer(ReadFile("profile.ozk"));
    ASSERT_EQ(loaded.status, SaveLayout::Status::Ok) << "kill " << k << ": " << loaded.reason;
    ASSERT_TRUE(Consistent(*loaded.record)) << "kill " << k;
    ASSERT_GE(loaded.record->runCount, onDisk) << "kill " << k << " brought back an older save";
    ++(loaded.record->runCount == onDisk ? interrupted : advanced);
    onDisk = loaded.record->runCount;
  }
  // Some kills must have come after completed saves and some before any save completed.
  EXPECT_GT(advanced, 0);
  EXPECT_GT(interrupted, 0);
  EXPECT_FALSE(Exists("profile.ozk.damaged-1"));
}

}  // namespace
}  // namespace iaido
