// A save killed at any moment leaves the profile as it was before or after that save.

#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "fuzz/SaveKillTrial.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveLayout.h"
#include "game/progress/SaveSystem.h"
#include "tests/game/progress/ProgressTestKit.h"

namespace iaido {
namespace {

using fuzz::FillWholeSaveProfile;
using fuzz::IsWholeSave;

class KillDuringSave : public test::ProgressTest {};

TEST_F(KillDuringSave, ProfileAlwaysLoadsAsTheOldOrTheNewOne) {
  constexpr int kKills = 300;
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> pauseMicros(0, 4000);

  FillWholeSaveProfile(1);
  manager_.SaveData();
  int32_t onDisk = 1;
  int interrupted = 0;
  int advanced = 0;
  for (int k = 0; k < kKills; ++k) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int32_t v = onDisk + 1;; ++v) {
        FillWholeSaveProfile(v);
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
    ASSERT_TRUE(IsWholeSave(*loaded.record)) << "kill " << k;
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
