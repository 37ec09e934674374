// What holds the battle's time still, and who may let it run again: the pause menu, the tutorial
// cards, the boss kill's close-up, against the slow-motion effects that restore the speed when
// they end. Also which power button the close-up brings back.

#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "engine/render/Camera.h"
#include "game/battle/PostwaveRewardScreenScript.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/progress/DataManagerScript.h"
#include "tests/game/battle/FeedbackTestWorld.h"

namespace iaido {
namespace {

class TimeHoldsTest : public testing::FeedbackTest {
 protected:
  TutorialManagerScript* tut = nullptr;
  SceneObject* pauseMenu = nullptr;
  SceneObject* card = nullptr;
  SceneObject* buttons = nullptr;
  SceneObject* powerObj = nullptr;

  void SetUp() override {
    Build();
    pauseMenu = Hidden("Pause");
    gm->pasueUI = pauseMenu;
    tut = &world.scene->CreateObject("Tutorials").AddComponent<TutorialManagerScript>();
    card = Hidden("Card2");
    tut->tutorial2 = card;
    tut->gameMgr = gm;
    gm->tutMgr = tut;
    DataManagerScript::tutorialCompletion.assign(6, false);
    const BossCloseUp rig = AddBossCloseUp(false);
    buttons = rig.buttons;
    powerObj = rig.powerObj;
    gm->shakeDuration = 0.2f;
    Begin();
  }

  // Runs `seconds` of real time, failing on any frame whose time scale is above `most`.
  void ExpectHeld(float seconds, float most, const std::string& what) {
    const float end = world.clock.UnscaledTime() + seconds;
    while (world.clock.UnscaledTime() < end) {
      world.Frame();
      ASSERT_LE(TimeScale(), most) << what << " at real second " << world.clock.UnscaledTime();
    }
  }
};

// Each case starts something that writes the time scale, pauses while it runs, lets it end
// behind the pause menu and resumes: the menu holds 0 throughout and the resume gives back the
// speed the battle would run at by then.
TEST_F(TimeHoldsTest, ThePauseMenuHoldsAgainstEveryOtherWriter) {
  struct Case {
    const char* name;
    std::function<void(GameManager&, TutorialManagerScript&)> before;  // before the pause
    std::function<void(GameManager&, TutorialManagerScript&)> during;  // behind the pause menu
    float afterResume;  // in units of gamespeed when positive; 0 stays frozen
  };
  const Case cases[] = {
      {"a strike's time slow", [](GameManager& g, TutorialManagerScript&) { g.CameraShake(); }, nullptr, 1},
      {"a wrong-way taunt's slow", [](GameManager& g, TutorialManagerScript&) { g.StartTauntTimeSlow(); }, nullptr, 1},
      {"a card dismissed behind the menu", [](GameManager& g, TutorialManagerScript&) { g.TutorialCheck(1); },
       [](GameManager&, TutorialManagerScript& t) { t.Turorial_2_End(); }, 1},
      {"a card still up at the resume", [](GameManager& g, TutorialManagerScript&) { g.TutorialCheck(1); }, nullptr, 0},
      {"a second back press", nullptr, [](GameManager& g, TutorialManagerScript&) { g.PauseButtonPress(); }, 1},
      {"the run's start writing its speed", nullptr, [](GameManager& g, TutorialManagerScript&) { g.ResumeTime(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TutorialManagerScript::tutorialOn = false;
    DataManagerScript::tutorialCompletion.assign(6, false);
    gm->ResumeTime();
    if (c.before) c.before(*gm, *tut);
    world.Frame();
    gm->PauseButtonPress();
    EXPECT_TRUE(pauseMenu->ActiveSelf());
    ExpectHeld(0.1f, 0, "paused");
    if (c.during) c.during(*gm, *tut);
    ExpectHeld(1.5f, 0, "paused, the effect over");
    gm->ResumeButtonPress();
    EXPECT_FALSE(pauseMenu->ActiveSelf());
    EXPECT_FLOAT_EQ(TimeScale(), c.afterResume * gm->gamespeed);
    if (c.afterResume == 0) {
      tut->Turorial_2_End();
      EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed) << "the card's dismissal lets the battle run";
    }
  }
}

// A pause that ends while a slow is still under way gives the slow back; the slow then restores
// the speed itself.
TEST_F(TimeHoldsTest, AShortPauseGivesBackASlowStillUnderWay) {
  gm->CameraShake();
  world.Frame();
  ASSERT_FLOAT_EQ(TimeScale(), 0.05f);
  gm->PauseButtonPress();
  world.Frame();
  gm->ResumeButtonPress();
  EXPECT_FLOAT_EQ(TimeScale(), 0.05f);
  RunRealSeconds(0.3f);
  EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
}

// The boss-kill clip fires a camera shake a frame before the close-up; the shake's own slow ends
// inside the close-up and must not let the field run.
TEST_F(TimeHoldsTest, TheCloseUpHoldsItsNearStopForItsWholeLength) {
  for (bool shakeFirst : {true, false}) {
    SCOPED_TRACE(shakeFirst ? "shake first" : "close-up first");
    gm->ResumeTime();
    if (shakeFirst) {
      gm->CameraShake();
      world.Frame();
    }
    gm->BossCameraShake();
    if (!shakeFirst) gm->CameraShake();
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    ExpectHeld(2.35f, 0.003f, "the close-up");
    RunRealSeconds(0.1f);
    EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed) << "the close-up's end";
    RunRealSeconds(1.0f);
    // The reward screen follows; claiming puts the battle back.
    gm->PostWaveRewardClaim(1);
    EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
  }
}

TEST_F(TimeHoldsTest, TheCloseUpPausedAndResumedKeepsItsSlow) {
  gm->BossCameraShake();
  RunRealSeconds(0.7f);
  ASSERT_FLOAT_EQ(TimeScale(), 0.003f);
  gm->PauseButtonPress();
  ExpectHeld(0.3f, 0, "paused");
  gm->ResumeButtonPress();
  EXPECT_FLOAT_EQ(TimeScale(), 0.003f);
}

// The close-up hides the power button; its end brings it back only for a power equipped in this
// run with uses left.
TEST_F(TimeHoldsTest, TheCloseUpBringsThePowerButtonBackOnlyWithAPowerToUse) {
  struct Case {
    int equipped, usesLeft;
    bool shown;
  } cases[] = {{0, 0, false}, {0, 2, false}, {2, 0, false}, {2, 1, true}, {1, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("power " + std::to_string(c.equipped) + ", uses " + std::to_string(c.usesLeft));
    // What the profile holds does not decide it: the run's power may be a reward.
    DataManagerScript::equippedPowerActive = 2;
    DataManagerScript::activePowerCount = {5, 5, 5, 5};
    gm->equippedPower = c.equipped;
    gm->equippedPowerUsesLeft = c.usesLeft;
    powerObj->SetActive(c.shown);
    gm->BossCameraShake();
    world.Frame();
    EXPECT_FALSE(powerObj->ActiveSelf()) << "hidden during the close-up";
    for (int i = 0; i < 600 && (gm->bossCameraShakeRoutine.Running() || gm->bossTimeSlowRoutine.Running()); ++i) {
      world.Frame();
      if (!c.shown) {
        ASSERT_FALSE(powerObj->ActiveSelf()) << "frame " << i;
      }
    }
    ASSERT_FALSE(gm->bossCameraShakeRoutine.Running());
    EXPECT_EQ(powerObj->ActiveSelf(), c.shown);
    EXPECT_TRUE(buttons->ActiveSelf());
    gm->PostWaveRewardClaim(1);
  }
}

}  // namespace
}  // namespace iaido
