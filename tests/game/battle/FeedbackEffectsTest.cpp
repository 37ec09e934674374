/*
 * Plays the battle's feedback in a small test world and checks both its course and the state it
 * leaves behind: camera shakes, slow motion, flashes and fades, the boss close-up, the reward
 * screen, the title overlay and the gong. Tests in the world call Build, usually wire extra
 * objects into gm, and then call Begin before stepping frames. Some effects are started through
 * their methods, others through static request flags that the next tick picks up. The reward draw
 * rules need no world: a bare PostwaveRewardScreenScript is fed scripted numbers or a seeded
 * Random.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/ColorTarget.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/battle/BossBattleOverlayScript.h"
#include "game/battle/GongSoundScript.h"
#include "game/battle/PostwaveRewardScreenScript.h"
#include "game/progress/DataManagerScript.h"
#include "tests/game/battle/FeedbackTestWorld.h"

namespace iaido {
namespace {

using testing::FeedbackTest;

// Tests the axes separately, so this is a box and not a sphere: with a half size of 0.5 an offset
// of (0.5, 0.5, 0) passes although it is about 0.71 long. The small margin absorbs float rounding.
bool WithinBox(Vec3 p, Vec3 centre, float half) {
  return std::fabs(p.x - centre.x) <= half + 1e-5f && std::fabs(p.y - centre.y) <= half + 1e-5f &&
         std::fabs(p.z - centre.z) <= half + 1e-5f;
}

class CameraShakeTest : public FeedbackTest {
 protected:
  void SetUp() override {
    Build();
    Begin();
    // Set after Begin, so nothing done there can replace them. The magnitude also serves as the
    // half size of the box the camera must stay in.
    gm->shakeMag = 0.5f;
    gm->shakeDuration = 0.1f;
  }
  // Frames until the shake puts the camera back, checking every shaken position on the way.
  int FramesToSettle() {
    // The frame in which the routine stops is counted, and its position is checked too. A shake
    // that has not ended after 199 frames gives -1, which fails the callers' lower bounds.
    for (int frames = 1; frames < 200; ++frames) {
      world.Frame();
      const Vec3 p = cam->Object().Position();
      EXPECT_TRUE(WithinBox(p, gm->cameraPos, gm->shakeMag)) << "frame " << frames;
      if (!gm->cameraShakeRoutine.Running()) return frames;
    }
    return -1;
  }
};

TEST_F(CameraShakeTest, ShakesAroundTheRememberedPositionAndSettlesThere) {
  EXPECT_EQ(gm->cameraPos, (Vec3{1, 2, -3}));
  EXPECT_FLOAT_EQ(gm->defaultCamSize, 6);
  gm->cameraShakeRoutine.Start(*gm, gm->CameraShakeRoutine());
  EXPECT_NE(cam->Object().Position(), gm->cameraPos) << "the first offset is placed at once";
  EXPECT_GT(FramesToSettle(), 4);
  EXPECT_EQ(cam->Object().Position(), gm->cameraPos);
}

// Measures an undisturbed shake first, then restarts a second one two frames before its end: if
// fresh is 7, the restart comes after 5 frames. Had the elapsed time carried over, the restarted
// shake would settle after about 2 frames instead of 7.
TEST_F(CameraShakeTest, ARestartBeginsAgainFromElapsedZeroAndFromCameraPos) {
  gm->cameraShakeRoutine.Start(*gm, gm->CameraShakeRoutine());
  const int fresh = FramesToSettle();
  // More than 3 frames are needed so that the interrupted shake below has run for at least two
  // frames before its restart.
  ASSERT_GT(fresh, 3);

  gm->cameraShakeRoutine.Start(*gm, gm->CameraShakeRoutine());
  for (int i = 0; i < fresh - 2; ++i) world.Frame();
  ASSERT_NE(cam->Object().Position(), gm->cameraPos);
  gm->cameraShakeRoutine.Start(*gm, gm->CameraShakeRoutine());
  EXPECT_EQ(FramesToSettle(), fresh) << "the restarted shake runs its whole length";
  EXPECT_EQ(cam->Object().Position(), gm->cameraPos) << "and returns to cameraPos, not where it was shaken to";
}

TEST_F(CameraShakeTest, CameraShakeAlsoSlowsTimeAndJoltsTheScoreLabel) {
  SceneObject* label = Hidden("LP", true);
  gm->lpScoreText = &label->AddComponent<ui::TextLabel>();
  gm->CameraShake();
  EXPECT_FLOAT_EQ(TimeScale(), 0.05f);
  EXPECT_TRUE(gm->timeSlowRoutine.Running());
  // The jolt is random, so its range is checked instead of a value. The scale must grow equally in
  // x and y and leave z alone.
  const Vec3 s = label->LocalScale();
  EXPECT_GE(s.x, 1.0f);
  EXPECT_LE(s.x, 1.3f);
  EXPECT_EQ(s.x, s.y);
  EXPECT_FLOAT_EQ(s.z, 1.0f);
  // Waits in real time because the scaled clock crawls: at 0.05, 0.3 scaled seconds would take 6
  // real ones.
  RunRealSeconds(0.3f);
  EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
  world.RunSeconds(0.3f);
  EXPECT_FALSE(gm->scoreTextShakeRoutine.Running());
  EXPECT_EQ(label->LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_NEAR(label->LocalEulerAngles().z, 0.0f, 1e-4f);
}

// How the slow-motion effects leave the time scale, with and without a card opening meanwhile.
TEST_F(FeedbackTest, SlowMotionLeavesAFrozenBattleFrozen) {
  enum class Effect { TimeSlow, TauntSlow };
  struct Case {
    const char* name;
    Effect effect;
    int cardAfterFrames;  // -1: no card; 0: the card is up before the effect starts
    bool dismiss;         // the card is dismissed after the effect has ended
    float expected;       // -1: gamespeed
  };
  // The taunt slow has a hold and then a ramp, and a card is opened in both. The ramp is the
  // harder case, since a routine that raises the time scale frame by frame could overwrite the
  // zero the card has set.
  const Case cases[] = {
      {"time slow alone", Effect::TimeSlow, -1, false, -1},
      {"card opens during the time slow", Effect::TimeSlow, 3, false, 0},
      {"time slow starts under a card", Effect::TimeSlow, 0, false, 0},
      {"card dismissed after the time slow", Effect::TimeSlow, 3, true, -1},
      {"taunt slow alone", Effect::TauntSlow, -1, false, -1},
      {"card opens during the taunt slow's hold", Effect::TauntSlow, 5, false, 0},
      {"card opens during the taunt slow's ramp", Effect::TauntSlow, 24, false, 0},
      {"taunt slow starts under a card", Effect::TauntSlow, 0, true, -1},
  };
  Build();
  TutorialManagerScript& tut = world.scene->CreateObject("Tutorials").AddComponent<TutorialManagerScript>();
  SceneObject* card = Hidden("Card");
  tut.tutorial2 = card;
  tut.gameMgr = gm;
  gm->tutMgr = &tut;
  Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one world, so what the previous row left is undone first: the open card flag,
    // the completed tutorials, which would otherwise count as already seen, and the time scale.
    TutorialManagerScript::tutorialOn = false;
    DataManagerScript::tutorialCompletion.assign(15, false);
    gm->SetTimeScale(gm->gamespeed);
    world.Frame();
    // Handled before the effect starts, since the loop below counts from frame 1 and matches
    // neither 0 nor -1.
    if (c.cardAfterFrames == 0) gm->TutorialCheck(1);
    if (c.effect == Effect::TimeSlow) {
      gm->timeSlowRoutine.Start(*gm, gm->TimeSlowRoutine());
    } else {
      gm->StartTauntTimeSlow();
    }
    RoutineHandle& handle = c.effect == Effect::TimeSlow ? gm->timeSlowRoutine : gm->taunttimeSlowRoutine;
    // The limit turns a routine that hangs into a failed assertion below instead of an endless
    // loop.
    for (int frame = 1; handle.Running() && frame < 400; ++frame) {
      if (frame == c.cardAfterFrames) {
        gm->TutorialCheck(1);
        EXPECT_FLOAT_EQ(TimeScale(), 0);
      }
      // Checked before each step while the card is up, so a single frame in which the effect sets
      // time moving again is caught, even if the final scale is right.
      if (TutorialManagerScript::tutorialOn) {
        EXPECT_FLOAT_EQ(TimeScale(), 0) << "frame " << frame;
      }
      world.Frame();
    }
    ASSERT_FALSE(handle.Running());
    // A few frames more, so that a late write to the time scale after the routine has ended would
    // show.
    world.Frames(3);
    if (c.dismiss) tut.Turorial_2_End();
    const float expected = c.expected < 0 ? gm->gamespeed : c.expected;
    EXPECT_FLOAT_EQ(TimeScale(), expected);
  }
}

TEST_F(FeedbackTest, TauntSlowRampsBackToGamespeedFrameByFrame) {
  Build();
  Begin();
  gm->StartTauntTimeSlow();
  EXPECT_FLOAT_EQ(TimeScale(), 0.04f);
  // Waits out the hold in real time, since at 0.04 the scaled clock hardly moves. The samples
  // taken afterwards are then those of the ramp.
  RunRealSeconds(0.3f);
  std::vector<float> ramp;
  // Samples before stepping, so the first entry is the scale as the hold left it. The cap of 100
  // ends the loop if the routine does not, and the upper bound on the size then fails.
  while (gm->taunttimeSlowRoutine.Running() && ramp.size() < 100) {
    ramp.push_back(TimeScale());
    world.Frame();
  }
  ASSERT_GE(ramp.size(), 20u);
  for (size_t i = 1; i < ramp.size(); ++i) {
    EXPECT_GE(ramp[i], ramp[i - 1]);
  }
  EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
  EXPECT_LE(ramp.size(), 23u) << "from 0.04 the ramp takes about 21 frames";
}

// Keeps the whole history of colours written to it. Reading gives back the latest one, or white
// before the first write, so a routine that steps from the current colour sees its own progress.
class TintProbe final : public Component, public ColorTarget {
 public:
  std::vector<Color> seen;
  Color GetColor() const override { return seen.empty() ? Color::White() : seen.back(); }
  void SetColor(Color c) override { seen.push_back(c); }
};

TEST_F(FeedbackTest, FlashTintsTheBackgroundAndReturnsToWhite) {
  Build();
  TintProbe& bg = world.scene->CreateObject("Background").AddComponent<TintProbe>();
  gm->BG_ImageSprite = &bg;
  Begin();
  // Requests the flash through the static flag instead of calling the routine, so the path through
  // the tick is covered as well.
  GameManager::flashON = true;
  world.Frames(30);
  EXPECT_FALSE(GameManager::flashON) << "the tick consumes the request";
  // At least three entries make the fixed index 1 below valid and leave a last entry distinct from
  // it.
  ASSERT_GE(bg.seen.size(), 3u);
  EXPECT_EQ(bg.seen.front(), (Color{1, 0.5f, 1, 1}));
  // One step adds 0.07 to green: 0.5 becomes 0.57.
  EXPECT_NEAR(bg.seen[1].g, 0.57f, 1e-5f);
  // Green has to rise strictly from step to step. The last entry is left out because it is the
  // final white, checked for itself below, and need not be higher than the step before it.
  for (size_t i = 2; i + 1 < bg.seen.size(); ++i) {
    EXPECT_GT(bg.seen[i].g, bg.seen[i - 1].g);
  }
  EXPECT_EQ(bg.seen.back(), Color::White());
  EXPECT_FALSE(gm->flashRoutine.Running());
}

TEST_F(FeedbackTest, FadeToWhiteEndsOnWhite) {
  Build();
  Begin();
  // Starts from the far end of the range, so ending on white cannot be the result of already being
  // there. The comparison is exact, so stopping just short of white fails.
  cam->backgroundColor = Color::Black();
  gm->StartCameraFadeToWhite();
  world.RunSeconds(0.7f);
  EXPECT_EQ(cam->backgroundColor, Color::White());
  EXPECT_FALSE(gm->cameraFadeToWhiteRoutine.Running());
}

TEST_F(FeedbackTest, SetCameraZoomSizesTheBattleCamera) {
  Build();
  Begin();
  gm->SetCameraZoom(3.5f);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 3.5f);
}

// ---- The boss kill's close-up and the reward screen ----

// The rig's objects are the test's own fields.
class BossCloseUpTest : public FeedbackTest, protected FeedbackTest::BossCloseUp {
 protected:
  void SetUp() override {
    Build();
    // Assigns only the base part of the fixture, which fills the inherited rig fields. The tests
    // can then use close1, border and the rest by name.
    static_cast<FeedbackTest::BossCloseUp&>(*this) = AddBossCloseUp(true);
    // The player and the two close-up cameras get clearly different places, so shaking around the
    // player and returning to the resting place cannot be mistaken for each other.
    playerAt->SetPosition({0.5f, 1, 0});
    close1->Object().SetPosition({9, 9, 9});
    close2->Object().SetPosition({8, 8, 8});
    gm->shakeDuration = 0.2f;
    gm->shakeMag = 0.4f;
    Begin();
  }
};

TEST_F(BossCloseUpTest, RunsItsStepsAndHandsOverToTheRewardScreen) {
  // The profile and gm agree here on power 2 with one use, and the reward screen must receive the
  // same two numbers at the end.
  DataManagerScript::equippedPowerActive = 2;
  DataManagerScript::activePowerCount = {0, 1, 0, 0};
  gm->equippedPower = 2;
  gm->equippedPowerUsesLeft = 1;
  GameManager::bossShakeOn = true;
  world.Frame();
  EXPECT_FALSE(GameManager::bossShakeOn);
  EXPECT_FALSE(buttons->ActiveSelf());
  EXPECT_FALSE(powerObj->ActiveSelf());
  EXPECT_TRUE(top->ActiveSelf());
  EXPECT_FLOAT_EQ(TimeScale(), 0);
  EXPECT_FALSE(close1->Object().ActiveSelf());
  // The time scale is 0 at this point, so the steps of the close-up have to be followed on the
  // real clock.
  RunRealSeconds(0.25f);
  EXPECT_TRUE(close1->Object().ActiveSelf());
  EXPECT_TRUE(border->ActiveSelf());
  EXPECT_FALSE(close2->Object().ActiveSelf());
  // The centre lies half a unit below the player, who stands at (0.5, 1, 0), and the half size of
  // 0.2 is half the shakeMag of 0.4.
  EXPECT_TRUE(WithinBox(close1->Object().Position(), Vec3{0.5f, 0.5f, 0}, 0.2f)) << "shakes around the player";
  RunRealSeconds(0.4f);
  EXPECT_TRUE(close2->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(TimeScale(), 0.003f);
  RunRealSeconds(1.9f);
  // The slow is over; the shake still has its scaled seconds to run.
  EXPECT_TRUE(buttons->ActiveSelf());
  EXPECT_TRUE(powerObj->ActiveSelf());
  EXPECT_FALSE(top->ActiveSelf());
  // Steps frame by frame so the checks below see the state right after the routine has ended. The
  // limit keeps a routine that does not end from hanging the run.
  for (int i = 0; i < 120 && gm->bossCameraShakeRoutine.Running(); ++i) world.Frame();
  EXPECT_FALSE(gm->bossCameraShakeRoutine.Running());
  EXPECT_EQ(close1->Object().Position(), (Vec3{9, 9, 9})) << "back where it rests";
  EXPECT_FALSE(close1->Object().ActiveSelf());
  EXPECT_FALSE(close2->Object().ActiveSelf());
  EXPECT_FALSE(border->ActiveSelf());
  EXPECT_TRUE(powerObj->ActiveSelf());
  // The reward screen holds the battle still.
  EXPECT_TRUE(screen->Object().ActiveSelf());
  EXPECT_TRUE(TutorialManagerScript::tutorialOn);
  EXPECT_FLOAT_EQ(TimeScale(), 0);
  EXPECT_EQ(screen->userEquipperPower, 2);
  EXPECT_EQ(screen->usesLeft, 1);
  EXPECT_NE(screen->rew1, screen->rew2);
}

// The close-up hides the power button and brings it back: a power won in this run (a reward)
// stays usable even when the profile owns none of it.
TEST_F(BossCloseUpTest, APowerWonInTheRunKeepsItsButtonAfterTheCloseUp) {
  // The profile owns no power while gm holds power 1 with one use, so a button restored from the
  // profile's counts would stay hidden.
  DataManagerScript::equippedPowerActive = 0;
  DataManagerScript::activePowerCount = {0, 0, 0, 0};
  gm->equippedPower = 1;
  gm->equippedPowerUsesLeft = 1;
  powerObj->SetActive(true);
  gm->BossCameraShake();
  world.Frame();
  EXPECT_FALSE(powerObj->ActiveSelf()) << "hidden while the close-up plays";
  for (int i = 0; i < 600 && gm->bossCameraShakeRoutine.Running(); ++i) world.Frame();
  EXPECT_TRUE(buttons->ActiveSelf());
  EXPECT_TRUE(powerObj->ActiveSelf());
}

TEST_F(BossCloseUpTest, ClaimingAppliesTheRewardAndLetsTheBattleGoOn) {
  struct Case {
    int32_t rew1, rew2, button;
    int32_t crystals, points, power, uses;
  };
  // Power meter rewards scale with the meter's level (3 here); the power rewards equip their
  // power with one more use.
  const Case cases[] = {
      {0, 3, 1, 40, 0, 3, 0},  {3, 1, 7, 60, 0, 3, 0}, {2, 4, 1, 0, 300, 3, 0},
      {1, 3, 2, 0, 450, 3, 0}, {4, 0, 1, 0, 0, 1, 1},  {0, 5, 2, 0, 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rewards " + std::to_string(c.rew1) + "/" + std::to_string(c.rew2) + " button " +
                 std::to_string(c.button));
    // Rows share one battle, so the totals start again from zero. Power 3 with no uses is the
    // starting point that rows without a power reward must leave untouched.
    gm->bonusCrystals = 0;
    gm->powerUpPoints = 0;
    gm->powerUpLevel = 3;
    // Far out of reach, so the points earned cannot complete a level and change the total being
    // compared.
    gm->powerUPNextGoal = 1000000;
    gm->equippedPower = 3;
    gm->equippedPowerUsesLeft = 0;
    gm->PostWaveRewardFire();
    // Opening the screen may have drawn its own rewards, so the row's pair is put in place
    // afterwards and before the claim.
    screen->rew1 = c.rew1;
    screen->rew2 = c.rew2;
    // Button 1 takes rew1 and other numbers take rew2: the row with button 7 is paid 60 crystals
    // for reward 1. At level 3, reward 2 gives 300 points, which is 100 a level, and reward 3
    // gives 450, which is 150 a level.
    gm->PostWaveRewardClaim(c.button);
    EXPECT_EQ(gm->bonusCrystals, c.crystals);
    EXPECT_EQ(gm->powerUpPoints, c.points);
    EXPECT_EQ(gm->equippedPower, c.power);
    EXPECT_EQ(gm->equippedPowerUsesLeft, c.uses);
    EXPECT_EQ(screen->rewardClaimed, c.button == 1 ? c.rew1 : c.rew2);
    EXPECT_FALSE(screen->Object().ActiveSelf());
    EXPECT_FALSE(TutorialManagerScript::tutorialOn);
    EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
  }
}

TEST_F(BossCloseUpTest, OneClaimPerScreenAndTheLatestCrystalsCount) {
  std::vector<std::string> events;
  // The sink writes into a local vector, so it has to be removed before this test returns.
  GameTrace::SetSink([&](std::string_view kind, const std::vector<TraceField>&) { events.emplace_back(kind); });
  gm->PostWaveRewardFire();
  screen->rew1 = 1;
  gm->PostWaveRewardClaim(1);
  // The screen is already claimed, so this call must do nothing. The crystals cannot show that by
  // themselves, because a repeated reward replaces the amount and would give 60 again; the count
  // of trace events at the end does.
  gm->PostWaveRewardClaim(1);
  EXPECT_EQ(gm->bonusCrystals, 60);
  gm->PostWaveRewardFire();
  screen->rew1 = 0;
  gm->PostWaveRewardClaim(1);
  EXPECT_EQ(gm->bonusCrystals, 40) << "a later crystal reward replaces the earlier one";
  GameTrace::SetSink({});
  // Three claims were made over two screens, and two may be recorded.
  EXPECT_EQ(std::count(events.begin(), events.end(), "rewardClaimed"), 2);
}

// The draw rules, with the draws scripted: each row gives the equipped power, its uses left and
// the numbers the draws answer in order.
TEST(RewardDraw, FollowsTheRules) {
  struct Case {
    const char* name;
    int32_t power, uses;
    std::vector<int32_t> draws;
    int32_t rew1, rew2;
  };
  // Rewards 0 to 2 are the small ones and 3 to 5 the big ones. The draws are read from left to
  // right: for the bomb with a use left, 4, 2, 3 offers 2 and 3, because the 4 is given up for the
  // small 2 and the 3 becomes the second offer.
  const Case cases[] = {
      {"two high draws stand", 0, 0, {3, 4}, 3, 4},
      {"no power: a 4 stays the kunai", 0, 0, {4, 3}, 4, 3},
      {"shuriken with a use left turns a 4 into 5", 2, 1, {4, 3}, 5, 3},
      {"kunai with uses keeps 4", 1, 2, {0, 4}, 0, 4},
      {"bomb with uses trades a 4 for a small reward", 3, 1, {4, 2, 3}, 2, 3},
      {"bomb without uses keeps the kunai", 3, 0, {4, 1}, 4, 1},
      {"two small draws: the second is raised", 0, 0, {1, 1, 3}, 1, 3},
      {"two small draws: raised to 4", 0, 0, {1, 1, 4}, 1, 4},
      {"a pair is drawn again until it differs", 1, 3, {3, 3, 3, 4}, 3, 4},
      {"a 2 redrawn beside a 3 becomes 0", 0, 0, {3, 3, 2}, 3, 0},
      {"a redrawn 4 becomes the power's own reward, uses or not", 2, 0, {3, 3, 4}, 3, 5},
      {"a redrawn 4 with no power is a small reward", 0, 0, {4, 4, 4, 1}, 4, 1},
      {"a redrawn 4 that is the shuriken again is drawn once more", 2, 1, {4, 4, 4, 0}, 5, 0},
      {"a 2 and a 3 drawn at once stand", 0, 0, {2, 3}, 2, 3},
      {"a 3 and a 2 drawn at once stand", 0, 0, {3, 2}, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The component belongs to no scene object here, so DrawRewards has to get by with its own
    // fields and the draw function.
    PostwaveRewardScreenScript screen;
    screen.userEquipperPower = c.power;
    screen.usesLeft = c.uses;
    size_t next = 0;
    screen.DrawRewards([&](int32_t lo, int32_t hi) {
      EXPECT_LT(next, c.draws.size()) << "more draws than scripted";
      // Once the script runs out, the upper bound is returned: the row has already failed, and
      // this avoids reading past the end of the vector.
      const int32_t v = next < c.draws.size() ? c.draws[next++] : hi;
      // The range checks tie the rows to the limits as well as the results: a scripted number
      // outside the range DrawRewards asks for fails the row.
      EXPECT_GE(v, lo);
      EXPECT_LE(v, hi);
      return v;
    });
    EXPECT_EQ(next, c.draws.size()) << "every scripted draw is used";
    EXPECT_EQ(screen.rew1, c.rew1);
    EXPECT_EQ(screen.rew2, c.rew2);
  }
}

TEST(RewardDraw, SeededDrawsAlwaysOfferTwoDifferentRewardsOneOfThemBig) {
  struct Case {
    int32_t power, uses;
    bool fiveAllowedFirst;
    bool fourAllowedFirst;
  };
  // A 5 may come first only for power 2 with a use left, and a 4 is barred there and for power 3
  // with uses left. The last row has power 3 without uses, where the 4 is allowed again.
  const Case cases[] = {
      {0, 0, false, true}, {1, 3, false, true}, {2, 1, true, false}, {3, 2, false, false}, {3, 0, false, true}};
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      // A new generator for each seed makes a failure repeatable from the power and seed in the
      // trace alone.
      Random rng(seed);
      PostwaveRewardScreenScript screen;
      screen.userEquipperPower = c.power;
      screen.usesLeft = c.uses;
      screen.DrawRewards(rng);
      SCOPED_TRACE("power " + std::to_string(c.power) + " seed " + std::to_string(seed));
      EXPECT_NE(screen.rew1, screen.rew2);
      EXPECT_TRUE(screen.rew1 >= 3 || screen.rew2 >= 3) << screen.rew1 << "/" << screen.rew2;
      EXPECT_GE(screen.rew1, 0);
      EXPECT_LE(screen.rew2, 5);
      // The flags only forbid. Where one is true, nothing demands that the number turns up among
      // the seeds.
      if (!c.fiveAllowedFirst) {
        EXPECT_NE(screen.rew1, 5);
      }
      if (!c.fourAllowedFirst) {
        EXPECT_NE(screen.rew1, 4);
      }
    }
  }
}

TEST_F(FeedbackTest, RewardScreenShowsTheOfferedImagesAndTexts) {
  Build();
  SceneObject& s = world.scene->CreateObject("Reward Screen");
  auto& screen = s.AddComponent<PostwaveRewardScreenScript>();
  auto& image1 = world.scene->CreateObject("R1").AddComponent<ui::Image>();
  auto& image2 = world.scene->CreateObject("R2").AddComponent<ui::Image>();
  auto& text1 = world.scene->CreateObject("T1").AddComponent<ui::TextLabel>();
  auto& text2 = world.scene->CreateObject("T2").AddComponent<ui::TextLabel>();
  screen.reward1 = &image1;
  screen.reward2 = &image2;
  screen.rewardText1 = &text1;
  screen.rewardText2 = &text2;
  // Names and texts carry their index, so what is shown reveals which entry was chosen: a rew1 of
  // 4 must show "text4" and "reward4".
  for (int i = 0; i < PostwaveRewardScreenScript::kRewardCount; ++i) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "reward" + std::to_string(i);
    screen.rewardImageArray.push_back(sprite);
    screen.rewardStringArray.push_back("text" + std::to_string(i));
  }
  Begin();
  screen.SetupRewards();
  EXPECT_EQ(text1.text, "text" + std::to_string(screen.rew1));
  EXPECT_EQ(text2.text, "text" + std::to_string(screen.rew2));
  ASSERT_TRUE(image1.sprite && image2.sprite);
  EXPECT_EQ(image1.sprite->name, "reward" + std::to_string(screen.rew1));
  EXPECT_EQ(image2.sprite->name, "reward" + std::to_string(screen.rew2));
}

// ---- Titles and the gong ----

TEST_F(FeedbackTest, TitleOverlayNamesTheThreeBossesAndKeepsItsTitleOtherwise) {
  Build();
  BossBattleOverlayScript& overlay = testing::AddTitleOverlay(*world.scene, "Overlay");
  const ui::TextLabel& title = *overlay.title;
  Begin();
  // The order of the rows matters, as they share one overlay. The indexes 3, 7 and -1 come after 2
  // and expect its title to be standing still.
  const std::pair<int32_t, const char*> cases[] = {{0, "The Golden Samurai"},   {1, "The Bloody Spear"},
                                                   {2, "The Crimson Assassin"}, {3, "The Crimson Assassin"},
                                                   {7, "The Crimson Assassin"}, {-1, "The Crimson Assassin"}};
  for (const auto& [index, expected] : cases) {
    overlay.BossFightStart(index);
    EXPECT_EQ(title.text, expected) << "index " << index;
    // Drops the fades this start has queued, so they do not pile up with those of the next row.
    world.tweens.CancelAll();
  }
}

TEST_F(FeedbackTest, TitleOverlayFadesInAfterASecondAndOutAfterThree) {
  Build();
  BossBattleOverlayScript& overlay = testing::AddTitleOverlay(*world.scene, "Overlay");
  SceneObject& o = overlay.Object();
  const ui::GroupAlpha& group = *o.GetComponent<ui::GroupAlpha>();
  Begin();
  gm->SetTimeScale(1);
  world.Frame();
  overlay.BossFightStart(1);
  // Counted from the start, the overlay is transparent at 0.9 seconds, opaque at 1.4 and still at
  // 2.8, and transparent again at 3.3. The checks stay clear of the fades themselves, so their
  // exact course is left open.
  world.RunSeconds(0.9f);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  world.RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  world.RunSeconds(1.4f);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  world.RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_TRUE(o.ActiveSelf()) << "the overlay stays shown, transparent";
}

TEST_F(FeedbackTest, GongLastsThreeScaledSeconds) {
  Build();
  int built = 0;
  // Counts the builds, so the check right after PlayGong shows that one gong was made at once,
  // before a frame has passed.
  gm->gongTemplate = Template{"Gong", [&](SceneObject& root) {
                                ++built;
                                root.AddComponent<GongSoundScript>();
                              }};
  Begin();
  gm->SetTimeScale(1);
  gm->PlayGong();
  ASSERT_EQ(built, 1);
  world.Frame();
  SceneObject* gong = world.scene->Find("Gong");
  ASSERT_NE(gong, nullptr);
  EXPECT_EQ(gong->Position(), (Vec3{0, 0, 0}));
  // Four real seconds are longer than the gong's life, so a gong timed on the real clock would be
  // gone by the check below.
  gm->SetTimeScale(0);
  RunRealSeconds(4);
  EXPECT_NE(world.scene->Find("Gong"), nullptr) << "the gong waits on the scaled clock";
  gm->SetTimeScale(1);
  // Stops short of the three seconds, and the next 0.3 go past them, at about 3.1. The frozen wait
  // before must not have counted towards either.
  world.RunSeconds(2.8f);
  EXPECT_NE(world.scene->Find("Gong"), nullptr);
  world.RunSeconds(0.3f);
  EXPECT_EQ(world.scene->Find("Gong"), nullptr);
}

}  // namespace
}  // namespace iaido
