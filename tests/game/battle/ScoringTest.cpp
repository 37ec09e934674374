// Strike resolution and scoring: what one swipe does to the samurai, the lane's enemy, the LP
// budgets, the perfect streak, the chaining timer and the LP checkpoint bar.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/battle/EnemyTestKit.h"
#include "tests/game/battle/SessionTest.h"

namespace iaido {
namespace {

using testing::BattleTestWorld;
using testing::TestEnemyList;

// Three clearly different colours, so that comparing a label's colour shows which entry of
// colorArray was picked.
const Color kTens0{0.1f, 0.2f, 0.3f, 1};
const Color kTens1{0.4f, 0.5f, 0.6f, 1};
const Color kTens2{0.7f, 0.8f, 0.9f, 1};

// One battle with the samurai, a session controller whose spawner is held off, and enemy
// stand-ins placed in lanes by hand (they never enter the field on their own).
class ScoringTest : public testing::SessionTest {
 protected:
  SceneObject* deathImage = nullptr;
  SceneObject* wrongWay = nullptr;
  SceneObject* speedlines = nullptr;
  SceneObject* bar = nullptr;
  SceneObject* prevMark = nullptr;
  SceneObject* nextMark = nullptr;
  ui::Image* fill = nullptr;
  // The battle labels the controller writes (the test reads them back).
  ui::TextLabel *lpLabel = nullptr, *perfectLabel = nullptr, *countLabel = nullptr, *prevLabel = nullptr,
                *nextLabel = nullptr;

  void SetUp() override {
    Scene& scene = *world.scene;
    // This has to come first: gm, player and samuraiAnim are null until it returns, and the rest
    // of SetUp writes through gm.
    AddSamuraiAndController();
    gm->levelKillCount = 10;
    list.InstallInto(*gm);
    gm->colorArray = {kTens0, kTens1, kTens2};
    lpLabel = gm->lpScoreText;
    perfectLabel = gm->perfectText;
    countLabel = gm->perfectCountText;
    prevLabel = gm->prevLPCheckPointText;
    nextLabel = gm->lpCheckPointText;
    const testing::DeathMessages messages = testing::AddDeathMessages(scene, *gm);
    deathImage = messages.image;
    wrongWay = messages.wrongway;
    speedlines = testing::AddHidden(scene, "Speedlines");
    gm->speedlines = speedlines;
    // The bar: the next checkpoint's mark stands 5 units right of the last one's.
    bar = &scene.CreateObject("LP Bar");
    prevMark = &scene.CreateObject("Prev Mark", bar);
    // The marks stand at -2 and 3, so a slide of the bar by -5 carries the next mark to where the
    // last one stood. The first-level bar test relies on that distance when it looks at the bar in
    // mid-slide.
    prevMark->SetLocalPosition({-2, 0, 0});
    nextMark = &scene.CreateObject("Next Mark", bar);
    nextMark->SetLocalPosition({3, 0, 0});
    SceneObject& marker = scene.CreateObject("LP Fill");
    fill = &marker.AddComponent<ui::Image>();
    fill->fillAmount = 0;
    gm->lpMarker = &marker;
    gm->prevLPCheckPointObj = prevMark;
    gm->lpCheckPointObj = nextMark;

    // The build ends only after the labels, messages and bar parts are wired into the controller,
    // so its first frame already finds them.
    scene.EndBuild();
    world.Frame();  // creation and the run's first frame
    // Clear the field the first tick filled and keep the spawner from refilling it.
    for (SceneObject* e : gm->currentEnemy)
      if (e) scene.Destroy(*e);
    // The lanes hold plain pointers, so they are emptied together with the objects destroyed
    // above, and the status flags with them. The frame that follows then runs on an empty field
    // with the spawner already held off.
    gm->currentEnemy = {};
    GameManager::currentEnemyStatus = {};
    GameManager::enemyReadyCount = 100;
    world.Frame();
    gm->SetTimeScale(1);
    gm->gamespeed = 1;
  }

  // An enemy of template number d standing in a lane in state `state`.
  EnemyRoughScript& Place(int lane, int d, float state, int killable = 1) {
    // Template numbers count from 1 and defs from 0, so template 6 is defs[5]. The builder below
    // captures def by reference, which is sound because list lives as long as the fixture.
    const auto& def = list.defs[static_cast<size_t>(d - 1)];
    SceneObject& root =
        world.scene->Instantiate(Template{def.name, [&def](SceneObject& r) { testing::BuildTestEnemy(r, def); }},
                                 Vec3{10, 10, 10}, Quat::Identity());
    EnemyRoughScript& e = *root.Child(0)->GetComponent<EnemyRoughScript>();
    e.enemyStartTime = 1e6f;  // never enters on its own
    world.Frame();            // its first frame resets it; the test's values come after
    e.gameManager = gm;
    e.enemyDiff = d;
    e.enemyDir = lane;
    e.enemyState = state;
    e.killable = killable;
    // Lanes count from 0 here while swipes count from 1: an enemy placed in lane 2 is struck by
    // SetPlayerAction(3). The lane takes the root object, although the script sits on its first
    // child, and the status flag is set along with the pointer so that the two agree.
    gm->currentEnemy[static_cast<size_t>(lane)] = &root;
    GameManager::currentEnemyStatus[static_cast<size_t>(lane)] = true;
    return e;
  }
  // Level 6's boss fight with `lpLeft` of its budget still to pay and the boss (template 6)
  // alive in lane 1 in state `state`.
  void PlaceBoss(int lpLeft, float state) {
    // The level, the fight flag and the budget are in place before Place runs its frame; bossAlive
    // is raised only once the boss stands in its lane.
    gm->difficulty_Level = 6;
    GameManager::bossFight = true;
    gm->LPLeft = lpLeft;
    gm->tempLPLeft = 0;
    Place(1, 6, state);
    GameManager::bossAlive = true;
  }
  // Ready for the next swipe, as the samurai's clips would leave it.
  void Ready() { PlayerObjectControl::hasControl = true; }
  static bool Triggered(EnemyRoughScript& e, const char* trigger) {
    // Triggers are read back as bools. The tests ask right after the swipe, before another frame
    // runs the animator.
    return e.Object().GetComponent<Animator>()->GetBool(trigger);
  }
};

// A template is worth about 100 + 10 * d. A swing splits that into 60 % scored and 40 % refunded:
// for d = 5, 150 parts into 90 and 60. The split leaves no remainder in the rows listed here.
TEST(LPArithmeticTest, EnemyValuesInSingleAndDoublePrecision) {
  struct Row {
    int d, full, gain, refund;
  } rows[] = {{1, 110, 66, 44}, {2, 120, 72, 48}, {5, 150, 90, 60}, {6, 160, 96, 64}, {12, 220, 132, 88}};
  for (const Row& r : rows) {
    EXPECT_EQ(GameManager::LPFullValue(r.d, 100), r.full) << r.d;
    EXPECT_EQ(GameManager::LPSwingGain(r.d, 100), r.gain) << r.d;
    EXPECT_EQ(GameManager::LPSwingRefund(r.d, 100), r.refund) << r.d;
  }
  // The perfect kill's double-precision charge parts from the single-precision value at 11 and 13.
  for (int d = 1; d <= 18; ++d) {
    const int single = GameManager::LPFullValue(d, 100);
    // Rounding makes one of the two precisions fall a point short: template 11 is worth 209 in
    // single precision but charged 210, while template 13 is worth 230 and charged 229. Score and
    // charge must therefore keep their own formulas; merging them would change one of the two
    // totals.
    const int expected = d == 11 ? 210 : d == 13 ? 229 : single;
    EXPECT_EQ(GameManager::LPPerfectCharge(d, 100), expected) << d;
  }
  // Pins the two odd values as literals, since the loop above compares the charge with whatever
  // LPFullValue returns for the other templates.
  EXPECT_EQ(GameManager::LPFullValue(11, 100), 209);
  EXPECT_EQ(GameManager::LPFullValue(13, 100), 230);
}

// A kill charges the level's budget one point more than its value. The swing on template 1 scores
// 66, takes 67 (1100 to 1033) and puts 44 in tempLPLeft; the perfect kill scores 110 and takes 111
// (1100 to 989). For template 11 the charge is 210 + 1 against a score of 209.
TEST_F(ScoringTest, KillsBookTheirLP) {
  struct Case {
    const char* name;
    int d;
    float state;
    int lpLeftBefore, tempBefore;
    // maxEnemiesAfter starts from 1 and becomes 2 only where tempLPLeft ends above zero: through
    // the 44 refunded by the swing, or the 50 already there in the last row.
    int lpLeftAfter, tempAfter, scoreGain, maxEnemiesAfter;
    // The samurai takes the enemy's state less one, fraction included: 2.0 gives 1.0 and 3.3 gives
    // 2.3.
    float samuraiState;
  } cases[] = {
      // 40 % of a swing returns to the spawn budget, which lets one more enemy onto the field.
      {"swing kill", 1, 2.0f, 1100, 0, 1033, 44, 66, 2, 1.0f},
      {"perfect kill", 1, 3.0f, 1100, 0, 989, 0, 110, 1, 2.0f},
      {"perfect kill, template 11", 11, 3.0f, 5000, 0, 5000 - 211, 0, 209, 1, 2.0f},
      {"perfect kill, template 13", 13, 3.0f, 5000, 0, 5000 - 230, 0, 230, 1, 2.0f},
      {"perfect kill with room to spawn", 2, 3.3f, 5000, 50, 5000 - 121, 50, 120, 2, 2.3f},
  };
  int lane = 0;
  for (const Case& c : cases) {
    // Drops the previous case's dead enemy from its lane; score and counters carry on between
    // cases, which is why they are compared as differences from the values saved below.
    gm->currentEnemy = {};
    EnemyRoughScript& enemy = Place(lane, c.d, c.state);
    Ready();
    gm->LPLeft = c.lpLeftBefore;
    gm->tempLPLeft = c.tempBefore;
    gm->maxEnemyCount = 1;
    const int score = GameManager::lpScore;
    const int kills = GameManager::killCount;
    const int ofKind = gm->killArray[static_cast<size_t>(c.d - 1)];
    const int points = gm->powerUpPoints;
    gm->SetPlayerAction(lane + 1);
    EXPECT_EQ(gm->LPLeft, c.lpLeftAfter) << c.name;
    EXPECT_EQ(gm->tempLPLeft, c.tempAfter) << c.name;
    EXPECT_EQ(GameManager::lpScore - score, c.scoreGain) << c.name;
    EXPECT_EQ(gm->maxEnemyCount, c.maxEnemiesAfter) << c.name;
    EXPECT_EQ(GameManager::killCount, kills + 1) << c.name;
    EXPECT_EQ(gm->killArray[static_cast<size_t>(c.d - 1)], ofKind + 1) << c.name;
    EXPECT_EQ(gm->powerUpPoints - points, c.state < 3 ? 2 : 10) << c.name;
    EXPECT_TRUE(enemy.enemyDead) << c.name;
    EXPECT_NEAR(PlayerObjectControl::playerState, c.samuraiState, 1e-5f) << c.name;
    EXPECT_FLOAT_EQ(PlayerObjectControl::playerDir, static_cast<float>(lane + 1)) << c.name;
    EXPECT_EQ(lpLabel->text, std::to_string(GameManager::lpScore)) << c.name << ": the kill refreshes the label";
    EXPECT_EQ(gm->difficulty_Level, 1) << c.name;
    // Moves to the next lane so that the cases together cover all four directions; the fifth comes
    // back to lane 0.
    lane = (lane + 1) % 4;
  }
}

// The boss pays what is left of the budget and not its template value: 1000 + 400 = 1400, where
// template 6 would otherwise bring 160.
TEST_F(ScoringTest, PerfectKillOfTheBossPaysTheWholeBudgetAndEndsItsLevel) {
  PlaceBoss(400, 3.0f);
  GameManager::lpScore = 1000;
  Ready();
  gm->SetPlayerAction(2);
  EXPECT_EQ(GameManager::lpScore, 1400);
  EXPECT_FALSE(GameManager::bossAlive);
  EXPECT_FALSE(GameManager::bossFight);
  EXPECT_EQ(gm->waveNumber, 2);
  EXPECT_EQ(gm->difficulty_Level, 7);
  EXPECT_EQ(gm->fixedEnemyType, 6);
  // This is the new level's full budget, set afresh by the advance; nothing of the old 400 is
  // carried into it.
  EXPECT_EQ(gm->LPLeft, 1700);
  EXPECT_EQ(lpLabel->text, "1400");
}

TEST_F(ScoringTest, SwingThatKillsABossLeavesTheBudgetToTheLevel) {
  // A boss parries swings, but should one kill it, it scores as any swing and the level still ends
  // once the budget is spent.
  PlaceBoss(50, 2.0f);
  Ready();
  gm->SetPlayerAction(2);
  // Template 6 is worth 160, of which a swing scores 60 %, so 96. That is more than the 50 left,
  // so the budget is used up and the level advances even though the swing also refunds 64.
  EXPECT_EQ(GameManager::lpScore, 96);
  EXPECT_FALSE(GameManager::bossFight);
  EXPECT_EQ(gm->difficulty_Level, 7);
}

TEST_F(ScoringTest, FieldGrowsToFourEnemiesAtMost) {
  // The field is already at its limit and tempLPLeft is well above zero, so without the cap this
  // kill would raise the count to 5.
  gm->maxEnemyCount = 4;
  gm->tempLPLeft = 500;
  gm->LPLeft = 5000;
  Place(0, 1, 2.0f);
  Ready();
  gm->SetPlayerAction(1);
  EXPECT_EQ(gm->maxEnemyCount, 4);
}

TEST_F(ScoringTest, HitsOutsideTheKillWindow) {
  gm->LPLeft = 5000;
  gm->perfectCount = 4;
  gm->SetPerfectCount();
  ASSERT_EQ(countLabel->text, "x4");

  // A perfect blow that does not kill still counts toward the streak, but shows nothing yet.
  EnemyRoughScript& tough = Place(0, 1, 3.0f, 0);
  Ready();
  gm->SetPlayerAction(1);
  // The count and its label part here: the blow raises perfectCount to 5 without refreshing the
  // text. The next perfect kill makes it 6 and shows that, so "x5" never appears.
  EXPECT_EQ(gm->perfectCount, 5);
  EXPECT_EQ(countLabel->text, "x4");
  EXPECT_EQ(gm->LPLeft, 5000);
  EXPECT_EQ(GameManager::killCount, 0);
  EXPECT_FALSE(tough.enemyDead);
  EXPECT_TRUE(Triggered(tough, "PerfectHit_Trigger"));
  // The wait that opens chaining belongs to kills; a blow the enemy survives must not start it.
  EXPECT_FALSE(gm->playerEnableChainedActionRoutine.Running());

  // The next perfect kill shows the raised count.
  Place(1, 1, 3.0f);
  Ready();
  gm->SetPlayerAction(2);
  EXPECT_EQ(countLabel->text, "x6");

  // A swing ends the streak even when it does not kill.
  EnemyRoughScript& other = Place(2, 1, 2.0f, 0);
  Ready();
  gm->SetPlayerAction(3);
  EXPECT_EQ(gm->perfectCount, 0);
  EXPECT_EQ(countLabel->color.a, 0.0f);
  EXPECT_EQ(perfectLabel->color, (Color{1, 1, 1, 0}));
  EXPECT_EQ(countLabel->text, "x6") << "the counter keeps its text while hidden";
  // The best streak includes the blow that did not kill, and ending the streak leaves it alone.
  EXPECT_EQ(gm->maxPerfectCount, 6);
  EXPECT_TRUE(Triggered(other, "SwingHit_Trigger"));
  EXPECT_FALSE(other.enemyDead);
}

TEST_F(ScoringTest, SwipesThatStrikeNoKill) {
  struct Case {
    const char* name;
    bool enemy;
    float state;
    bool dead;
    float samuraiState;  // -1: the samurai is not touched
    const char* enemyTrigger;
  } cases[] = {
      {"empty lane: a taunt", false, 0, false, 4, nullptr},
      {"approaching enemy: a taunt", true, 1.0f, false, 4, nullptr},
      {"waiting enemy: a miss", true, 0.0f, false, 4, nullptr},
      {"reloading enemy: a miss", true, 4.0f, false, 4, nullptr},
      {"unmarked enemy: a miss", true, 5.2f, false, 4, nullptr},
      {"dying enemy: a miss", true, 7.0f, false, 4, nullptr},
      {"aggro enemy: the answer is provoked", true, 6.2f, false, 5.2f, "AggroHit_Trigger"},
      {"dead enemy: nothing", true, 2.0f, true, -1, nullptr},
  };
  for (const Case& c : cases) {
    gm->currentEnemy = {};
    GameManager::currentEnemyStatus = {};
    EnemyRoughScript* e = c.enemy ? &Place(2, 4, c.state) : nullptr;
    if (e) e->enemyDead = c.dead;
    Ready();
    // -7 and 0 are values no swipe in this table produces, so finding them unchanged proves that
    // the samurai was not touched, as opposed to being set to the same state again.
    PlayerObjectControl::playerState = -7;
    PlayerObjectControl::playerDir = 0;
    gm->LPLeft = 5000;
    gm->perfectCount = 3;
    gm->SetPlayerAction(3);
    EXPECT_EQ(gm->lastUserActionDirection, 3) << c.name;
    if (c.samuraiState < 0) {
      EXPECT_EQ(PlayerObjectControl::playerState, -7.0f) << c.name;
      EXPECT_EQ(PlayerObjectControl::playerDir, 0.0f) << c.name;
    } else {
      EXPECT_NEAR(PlayerObjectControl::playerState, c.samuraiState, 1e-5f) << c.name;
      EXPECT_FLOAT_EQ(PlayerObjectControl::playerDir, 3.0f) << c.name;
      // The samurai's animator is told the type of the enemy it faces, and 0 for an empty lane, so
      // a taunt does not keep the type of an earlier opponent.
      EXPECT_EQ(samuraiAnim->GetFloat("Enemy_Type"), static_cast<float>(e ? e->enemyType : 0)) << c.name;
    }
    EXPECT_EQ(gm->LPLeft, 5000) << c.name;
    EXPECT_EQ(GameManager::lpScore, 0) << c.name;
    EXPECT_EQ(gm->perfectCount, 3) << c.name << ": only a swing ends the streak";
    EXPECT_FALSE(deathImage->ActiveSelf()) << c.name << ": no enemy in its perfect window elsewhere";
    if (e) {
      EXPECT_EQ(Triggered(*e, "AggroHit_Trigger"), c.enemyTrigger != nullptr) << c.name;
      EXPECT_FALSE(Triggered(*e, "SwingHit_Trigger")) << c.name;
    }
  }
}

TEST_F(ScoringTest, StrikingAwayFromAPerfectWindowWarnsTheWrongWay) {
  struct Case {
    const char* name;
    bool enemyInLane;
    float otherState;
    bool otherDead;
    bool warned;
  } cases[] = {
      {"empty lane, other in perfect window", false, 3.1f, false, true},
      {"miss, other in perfect window", true, 3.0f, false, true},
      {"empty lane, other in swing window", false, 2.0f, false, false},
      {"empty lane, other dead in perfect window", false, 3.0f, true, false},
  };
  for (const Case& c : cases) {
    for (SceneObject* o : {deathImage, wrongWay, speedlines}) o->SetActive(false);
    // A warning leaves the slow-down routine running and time almost stopped. Both are undone
    // here, as are the images and the Randomizer, or the next case would seem warned before its
    // swipe.
    gm->taunttimeSlowRoutine.Stop();
    gm->SetTimeScale(1);
    samuraiAnim->SetFloat("Randomizer", 0);
    gm->currentEnemy = {};
    GameManager::currentEnemyStatus = {};
    EnemyRoughScript& other = Place(3, 2, c.otherState);
    other.enemyDead = c.otherDead;
    if (c.enemyInLane) Place(0, 1, 4.0f);
    Ready();
    gm->SetPlayerAction(1);
    EXPECT_EQ(deathImage->ActiveSelf(), c.warned) << c.name;
    EXPECT_EQ(wrongWay->ActiveSelf(), c.warned) << c.name;
    EXPECT_EQ(speedlines->ActiveSelf(), c.warned) << c.name;
    EXPECT_EQ(samuraiAnim->GetFloat("Randomizer") == 2.0f, c.warned) << c.name;
    EXPECT_EQ(world.clock.TimeScale() < 0.1f, c.warned) << c.name << ": time nearly stops";
    EXPECT_NEAR(PlayerObjectControl::playerState, 4.0f, 1e-6f) << c.name;
    EXPECT_TRUE(GameManager::playerAlive) << c.name << ": the warning alone does not kill";
    // Fails only if the swipe killed an enemy that was alive before it; the row that starts with a
    // dead one is let through.
    EXPECT_FALSE(other.enemyDead && !c.otherDead) << c.name;
  }
}

// The lock replaces the swipe's direction when the lane is chosen: the swipe goes to 1, the lock
// says 3, and the enemy in lane index 2 dies while the one in index 0 lives.
TEST_F(ScoringTest, LockedDirectionTakesEverySwipe) {
  EnemyRoughScript& locked = Place(2, 1, 3.0f);
  EnemyRoughScript& swiped = Place(0, 1, 3.0f);
  player->lockDirection = 3;
  Ready();
  gm->SetPlayerAction(1);
  EXPECT_TRUE(locked.enemyDead);
  EXPECT_FALSE(swiped.enemyDead);
  EXPECT_EQ(gm->lastUserActionDirection, 1) << "the real swipe is what the death message reads";
  EXPECT_FLOAT_EQ(PlayerObjectControl::playerDir, 3.0f);
}

TEST_F(ScoringTest, LockWithoutAFacingStrikesNothing) {
  // A lock taken before the samurai ever turned holds direction 0, which names no lane.
  player->lockDirection = 0;
  Ready();
  // Nobody stands in any lane, so an unlocked swipe would be a taunt and set the state to 4.
  // Keeping -7 shows that the swipe was dropped and did not fall back to direction 2.
  PlayerObjectControl::playerState = -7;
  gm->SetPlayerAction(2);
  EXPECT_EQ(PlayerObjectControl::playerState, -7.0f);
  EXPECT_EQ(gm->lastUserActionDirection, 2);
}

// The wait runs on unscaled time: the second round stops the game clock entirely and chaining must
// still open. The checks at 0.18 and 0.22 s leave room for whole frames on either side of 0.2.
TEST_F(ScoringTest, ChainingOpensAfterAFifthOfARealSecond) {
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    gm->currentEnemy = {};
    Place(0, 1, 3.0f);
    Place(1, 1, 3.0f);
    Ready();
    gm->LPLeft = 5000;
    gm->SetPlayerAction(1);
    // A strike takes control away, which is why the tests call Ready before each swipe that is
    // meant to land.
    ASSERT_FALSE(PlayerObjectControl::hasControl);
    gm->SetTimeScale(timeScale);

    // Busy and not yet chaining: the swipe is dropped.
    gm->SetPlayerAction(2);
    EXPECT_EQ(player->chainedActionDirection, 0);
    // Measured in unscaled time, because with a time scale of 0 the scaled clock would stand still
    // and the loops below would never end.
    const float start = world.clock.UnscaledTime();
    while (world.clock.UnscaledTime() - start < 0.18f) world.Frame();
    EXPECT_FALSE(player->chainedActionAllowed);
    while (world.clock.UnscaledTime() - start < 0.22f) world.Frame();
    EXPECT_TRUE(player->chainedActionAllowed);

    // Now it is kept, and a newer swipe replaces it; nothing is struck yet.
    gm->SetPlayerAction(4);
    gm->SetPlayerAction(2);
    EXPECT_EQ(player->chainedActionDirection, 2);
    EXPECT_FALSE(gm->currentEnemy[1]->Child(0)->GetComponent<EnemyRoughScript>()->enemyDead);
    // Clears the queued swipe and the permission, so the next round starts with chaining closed
    // again.
    player->chainedActionDirection = 0;
    player->chainedActionAllowed = false;
    gm->SetTimeScale(1);
  }
}

TEST_F(ScoringTest, ChainingTimerRestartsWithEachKill) {
  Place(0, 1, 3.0f);
  Place(1, 1, 3.0f);
  gm->LPLeft = 5000;
  Ready();
  gm->SetPlayerAction(1);
  const float start = world.clock.UnscaledTime();
  while (world.clock.UnscaledTime() - start < 0.12f) world.Frame();
  Ready();
  gm->SetPlayerAction(2);
  while (world.clock.UnscaledTime() - start < 0.25f) world.Frame();
  // The second kill falls at about 0.12 s. Had the first wait gone on, chaining would have opened
  // at 0.2; restarted, it opens at about 0.32, between this check at 0.25 and the one at 0.36.
  EXPECT_FALSE(player->chainedActionAllowed) << "the second kill's wait is still running";
  while (world.clock.UnscaledTime() - start < 0.36f) world.Frame();
  EXPECT_TRUE(player->chainedActionAllowed);
}

// A swipe that strikes nothing is still recorded: its direction and time are stored whatever stops
// it. The time is set to -1 beforehand so that an old stamp cannot pass.
TEST_F(ScoringTest, SwipesThatNeverReachTheLane) {
  struct Case {
    const char* name;
    void (*setup)(GameManager&, PlayerObjectControl&);
  } cases[] = {
      {"a thrown power is being aimed",
       [](GameManager& g, PlayerObjectControl&) {
         g.powerupDirInputEnabled = true;
         g.equippedPower = 1;
       }},
      {"aiming with an unknown power",
       [](GameManager& g, PlayerObjectControl&) {
         g.powerupDirInputEnabled = true;
         g.equippedPower = 4;
       }},
      {"the run is over", [](GameManager& g, PlayerObjectControl&) { g.gameOver = true; }},
      {"the samurai is dead", [](GameManager&, PlayerObjectControl&) { GameManager::playerAlive = false; }},
      {"the samurai is busy", [](GameManager&, PlayerObjectControl&) { PlayerObjectControl::hasControl = false; }},
  };
  for (const Case& c : cases) {
    gm->currentEnemy = {};
    EnemyRoughScript& e = Place(1, 1, 3.0f);
    Ready();
    gm->powerupDirInputEnabled = false;
    gm->gameOver = false;
    GameManager::playerAlive = true;
    gm->lastUserActionTime = -1;
    // Runs after the resets, because Ready gives control back and the last case has to take it
    // away again.
    c.setup(*gm, *player);
    gm->SetPlayerAction(2);
    EXPECT_FALSE(e.enemyDead) << c.name;
    EXPECT_FALSE(Triggered(e, "PerfectHit_Trigger")) << c.name;
    EXPECT_EQ(gm->lastUserActionDirection, 2) << c.name;
    EXPECT_FLOAT_EQ(gm->lastUserActionTime, gm->Now()) << c.name;
  }
}

// powerSpawnDir counts from 1 like a swipe. A match uses up the swipe, turns the samurai and
// clears the pickup, so even an enemy in its perfect window in that lane is spared.
TEST_F(ScoringTest, SwipeTowardAWaitingPickupCatchesIt) {
  EnemyRoughScript& e = Place(1, 1, 3.0f);
  GameManager::powerSpawned = true;
  GameManager::spawnedPowerType = 2;
  gm->powerSpawnDir = 2;
  Ready();
  gm->SetPlayerAction(2);
  EXPECT_FALSE(GameManager::powerSpawned);
  EXPECT_EQ(GameManager::spawnedPowerType, 0);
  EXPECT_FALSE(e.enemyDead) << "the catch strikes nothing else";
  EXPECT_FLOAT_EQ(PlayerObjectControl::playerDir, 2.0f);

  // A pickup in another lane leaves the swipe to the enemy.
  GameManager::powerSpawned = true;
  gm->powerSpawnDir = 4;
  Ready();
  gm->SetPlayerAction(2);
  EXPECT_TRUE(e.enemyDead);
  EXPECT_TRUE(GameManager::powerSpawned);
}

TEST_F(ScoringTest, KillEarnsAPickupInItsLaneWhenOneIsReady) {
  Place(3, 1, 2.0f);
  gm->LPLeft = 5000;
  gm->powerReady = true;
  // Lets the clock move on, so the stamp checked below must come from the kill and not from the
  // moment the enemy was placed.
  world.RunSeconds(0.5f);
  Ready();
  gm->SetPlayerAction(4);
  EXPECT_FALSE(gm->powerReady);
  EXPECT_EQ(gm->powerSpawnDir, 4);
  EXPECT_FLOAT_EQ(gm->lastPowerTime, gm->Now());
}

// The colour index is the count divided by ten, held to the last entry: 19 gives 1, while 95 would
// give 9 and is held to 2. Without that limit a long streak would read past the three colours.
TEST_F(ScoringTest, StreakColourFollowsItsTens) {
  struct Case {
    int count;
    Color colour;
  } cases[] = {{1, kTens0},  {9, kTens0},  {10, kTens1}, {19, kTens1},
               {20, kTens2}, {29, kTens2}, {30, kTens2}, {95, kTens2}};
  for (const Case& c : cases) {
    gm->perfectCount = c.count;
    gm->SetPerfectCount();
    EXPECT_EQ(countLabel->color, c.colour) << c.count;
    EXPECT_EQ(countLabel->text, "x" + std::to_string(c.count));
    EXPECT_EQ(perfectLabel->color, (Color{1, 1, 1, 1}));
  }
  EXPECT_EQ(gm->maxPerfectCount, 95);
  gm->perfectCount = 3;
  gm->SetPerfectCount();
  EXPECT_EQ(gm->maxPerfectCount, 95) << "the best streak only grows";
}

TEST_F(ScoringTest, TenthPerfectKillInARowTurnsTheCounter) {
  // Ten perfect kills of template 1 charge 10 * 111 = 1110, more than a first-level budget, so a
  // large one keeps the level from advancing during the streak.
  gm->LPLeft = 100000;
  EnemyRoughScript& e = Place(0, 1, 3.0f);
  for (int i = 1; i <= 10; ++i) {
    // The same enemy is revived for each round: the dead flag, killable and the state are all put
    // back, since a dead enemy is not struck at all.
    e.enemyDead = false;
    e.killable = 1;
    e.enemyState = 3;
    Ready();
    gm->SetPlayerAction(1);
    ASSERT_TRUE(e.enemyDead) << i;
    EXPECT_EQ(countLabel->color, i < 10 ? kTens0 : kTens1) << i;
  }
  EXPECT_EQ(countLabel->text, "x10");
  EXPECT_EQ(gm->maxPerfectCount, 10);
}

// In level 1 a checkpoint passes 50 points after the number on its mark, and the fill is measured
// against that later point: 525 / 1050 is half, and at 1049 the bar is nearly full but still not
// passed.
TEST_F(ScoringTest, CheckpointBarOfTheFirstLevel) {
  // Fills toward P / 1050 while the marks read 0 and 1000.
  GameManager::lpScore = 525;
  gm->UpdateCheckpointBar();
  world.RunSeconds(0.4f);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 1e-5f);
  GameManager::lpScore = 1049;
  gm->UpdateCheckpointBar();
  world.RunSeconds(0.4f);
  EXPECT_NEAR(fill->fillAmount, 1049.0f / 1050.0f, 1e-5f);
  EXPECT_FLOAT_EQ(gm->lpCheckPoint, 1000);
  EXPECT_EQ(nextLabel->text, "1000");

  // At 1050 the checkpoint passes: the bar slides the next mark onto the last one's place...
  GameManager::lpScore = 1050;
  gm->UpdateCheckpointBar();
  EXPECT_FLOAT_EQ(gm->prevLPCheckpoint, 1000);
  EXPECT_FLOAT_EQ(gm->lpCheckPoint, 1500);
  world.RunSeconds(0.2f);
  EXPECT_LT(bar->LocalPosition().x, -1.0f);
  EXPECT_GT(bar->LocalPosition().x, -5.0f);
  // ...then relabels the marks and stands back in its place, filled from the new checkpoint.
  world.RunSeconds(0.3f);
  EXPECT_EQ(prevLabel->text, "1000");
  EXPECT_EQ(nextLabel->text, "1500");
  EXPECT_EQ(bar->LocalPosition(), (Vec3{0, 0, 0}));
  // The fill now counts from the checkpoint just passed to the next one's passing point: (1050 -
  // 1000) / (1550 - 1000) = 50 / 550.
  EXPECT_NEAR(fill->fillAmount, 50.0f / 550.0f, 1e-5f);
}

// In level 2 the margin is 100 and the next mark stands 1000 further on, where level 1 uses 50 and
// 500. After the pass at 1100 the fill is (1100 - 1000) / (2100 - 1000).
TEST_F(ScoringTest, CheckpointsWidenWithTheLevel) {
  gm->difficulty_Level = 2;
  GameManager::lpScore = 1099;
  gm->UpdateCheckpointBar();
  EXPECT_FLOAT_EQ(gm->lpCheckPoint, 1000) << "level 2 passes at 1000 + 100";
  GameManager::lpScore = 1100;
  gm->UpdateCheckpointBar();
  EXPECT_FLOAT_EQ(gm->prevLPCheckpoint, 1000);
  EXPECT_FLOAT_EQ(gm->lpCheckPoint, 2000);
  world.RunSeconds(0.5f);
  EXPECT_EQ(nextLabel->text, "2000");
  EXPECT_NEAR(fill->fillAmount, 100.0f / 1100.0f, 1e-5f);
}

TEST_F(ScoringTest, QuickSuccessivePassesKeepTheBarInPlace) {
  GameManager::lpScore = 1050;
  gm->UpdateCheckpointBar();
  world.RunSeconds(0.1f);
  GameManager::lpScore = 1600;  // passes 1500 + 50 while the first slide runs
  gm->UpdateCheckpointBar();
  EXPECT_FLOAT_EQ(gm->prevLPCheckpoint, 1500);
  EXPECT_FLOAT_EQ(gm->lpCheckPoint, 2000);
  world.RunSeconds(0.5f);
  // The second pass comes 0.1 s into the first slide, when the bar is already away from its place.
  // It must still come to rest at exactly zero; taking the mid-slide position as home would shift
  // the bar a little with every quick pass.
  EXPECT_EQ(bar->LocalPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(prevLabel->text, "1500");
  EXPECT_EQ(nextLabel->text, "2000");
}

TEST_F(ScoringTest, EverySwipeIsTraced) {
  std::vector<int> dirs;
  // The first field of the trace carries the swipe's direction; other kinds of event are ignored.
  GameTrace::SetSink([&](std::string_view kind, const std::vector<TraceField>& fields) {
    if (kind == "SetPlayerAction" && !fields.empty()) dirs.push_back(static_cast<int>(fields[0].number));
  });
  Ready();
  gm->SetPlayerAction(3);
  gm->SetPlayerAction(1);
  // The sink captures dirs by reference, so it has to be removed before dirs goes out of scope.
  GameTrace::SetSink({});
  EXPECT_EQ(dirs, (std::vector<int>{3, 1}));
}

}  // namespace
}  // namespace iaido
