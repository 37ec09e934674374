// Who owns the battle's clock, on the real content frame by frame: from a death the end-of-run
// sequence holds its freeze and then its slow pace whatever the death pose's shake does, and a
// readied throw holds time almost still until it is thrown, whatever shake ends meanwhile. A
// throw readied and lost to a death gives its use back.

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/Replays.h"
#include "engine/app/Application.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "game/battle/GameManager.h"
#include "game/player/PowerButton.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/SceneRegistry.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

using D = DataManagerScript;
constexpr double kFrame = Application::kDefaultFrameSeconds;

class TimeOwnersRun : public HarnessFolderTest {
 protected:
  // A run under way at once, with `kunai` kunai bought and equipped; nobody strikes.
  void StartRun(int32_t kunai) {
    std::filesystem::create_directories(dir / "data");
    WriteSaves(dir / "data", [kunai] {
      D::activePowerCount = {kunai, 0, 0, 0};
      D::equippedPowerActive = kunai > 0 ? 1 : 0;
    });
    ApplicationOptions options;
    options.dataFolder = (dir / "data").string();
    GameLaunch launch;
    launch.startBattle = true;
    launch.skipTutorials = true;
    const Status started = session_->Start(options, nullptr, launch);
    ASSERT_TRUE(started) << started.GetError().Message();
    gm_ = App().Scenes().ActiveScene()->FindComponent<GameManager>();
    ASSERT_NE(gm_, nullptr);
  }
  Application& App() { return session_->App(); }
  float Scale() { return App().GetClock().TimeScale(); }
  float Real() { return App().GetClock().UnscaledTime(); }
  void Frame() { App().RunFrames(1, kFrame); }
  // Gone before the folder is: nothing of the game is still writing into it.
  void TearDown() override {
    session_.reset();
    HarnessFolderTest::TearDown();
  }
  std::unique_ptr<GameSession> session_ = std::make_unique<GameSession>();
  GameManager* gm_ = nullptr;
};

TEST_F(TimeOwnersRun, FromTheDeathTheFreezeAndThenTheSlowPaceHoldToTheResults) {
  StartRun(0);
  for (int i = 0; i < 3000 && !gm_->gameOver; ++i) Frame();
  ASSERT_TRUE(gm_->gameOver) << "nobody strikes: the first enemy kills the samurai";
  const float death = Real();
  // Frame by frame until the results take over: 0.01 for one real second, then 0.8.
  int frames = 0;
  for (; frames < 600 && gm_->endGameRoutine.Running(); ++frames) {
    const float since = Real() - death;
    if (since < 0.98f) {
      ASSERT_FLOAT_EQ(Scale(), 0.01f) << "frozen, " << since << " real seconds after the death";
    } else if (since > 1.02f) {
      ASSERT_FLOAT_EQ(Scale(), 0.8f) << "the slow pace, " << since << " real seconds after the death";
    }
    Frame();
  }
  EXPECT_GE(frames, 100) << "1.8 real seconds from the death to the results";
  EXPECT_FALSE(gm_->endGameRoutine.Running());
  EXPECT_FLOAT_EQ(Scale(), 0.8f) << "the results start at the pace the sequence left";
}

TEST_F(TimeOwnersRun, AThrowReadiedJustAfterAShakeHoldsTimeUntilItIsThrown) {
  StartRun(3);
  App().RunFrames(120, kFrame);
  ASSERT_FALSE(gm_->gameOver);
  // A shake (its time slow ends 0.25 real seconds later), then the throw readied 3 frames in.
  gm_->CameraShake();
  App().RunFrames(3, kFrame);
  FindButton(App(), "ExecuteActivePower")->Click();
  ASSERT_TRUE(gm_->powerupDirInputEnabled);
  const float readied = Real();
  for (int i = 0; i < 60 && gm_->powerupDirInputEnabled; ++i) {
    Frame();
    if (Real() - readied > 0.12f) {
      ASSERT_LE(Scale(), 0.0051f) << "the aim holds, " << Real() - readied << " real seconds after it was readied";
    }
  }
  EXPECT_TRUE(gm_->powerupDirInputEnabled) << "no swipe came: still aiming";
}

TEST_F(TimeOwnersRun, AThrowLostToADeathGivesItsUseBack) {
  StartRun(2);
  App().RunFrames(60, kFrame);
  ASSERT_EQ(gm_->equippedPowerUsesLeft, 2);
  PowerButton* button = gm_->powerButton;
  // Ready both uses one after the other (the first thrown into an empty lane), then die aiming.
  FindButton(App(), "ExecuteActivePower")->Click();
  gm_->KunaiThrow(1);
  FindButton(App(), "ExecuteActivePower")->Click();
  ASSERT_EQ(gm_->equippedPowerUsesLeft, 0);
  ASSERT_EQ(D::activePowerCount[0], 0);
  // An enemy's blow lands while the throw is aimed (what its attack clip's KillPlayer does).
  GameManager::playerAlive = false;
  GameManager::killerEnemyDir = 1;
  Frame();
  ASSERT_TRUE(gm_->gameOver);
  EXPECT_FALSE(gm_->powerupDirInputEnabled);
  EXPECT_EQ(gm_->equippedPowerUsesLeft, 1) << "the throw that was never thrown";
  EXPECT_EQ(D::activePowerCount[0], 1) << "its kunai is still the player's";
  EXPECT_TRUE(button->Object().GetComponent<ui::Button>()->interactable) << "and the button can fire it again";
}

}  // namespace
}  // namespace iaido::app
