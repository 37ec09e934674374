// The powers in battle: the meter and its shields, the pickups, the power kill, the thrown
// powers and the lightning, the power button's presses and the shield break.

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"
#include "game/player/PowerButton.h"
#include "game/player/PowerObject.h"
#include "game/progress/DataManagerScript.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/battle/EnemyTestKit.h"
#include "tests/game/battle/SessionTest.h"

namespace iaido {
namespace {

using testing::BattleTestWorld;
using testing::TestEnemyList;

// Which lanes (0-3) hold an enemy and how it stands.
enum class Stand { Empty, Killable, NotSnipable, Dead, Waiting };

// Sets up one battle in a bare scene and drives the power rules directly, without waiting for the
// game to spawn or strike. SetUp builds and wires the objects, a test adds its own extras, and
// Begin closes the build. After that Place or Field puts enemies in the lanes, a call on gm
// triggers the power, and Dead reads the outcome back. Placement counts lanes from 0, while swipes
// and the sets from Dead count directions from 1, so Place(3, ...) shows up as 4.
class PowersTest : public testing::SessionTest {
 protected:
  std::vector<SceneObject*> icons;
  ui::Image* meter = nullptr;
  SceneObject* aim = nullptr;
  SceneObject* glow = nullptr;

  // Stops short of EndBuild on purpose: a test may still add objects, swap the enemy list or set
  // starting values before it calls Begin.
  void SetUp() override {
    Scene& scene = *world.scene;
    AddSamuraiAndController();
    list.InstallInto(*gm);
    testing::AddDeathMessages(scene, *gm);
    testing::AddBlockades(scene, *gm);
    gm->pasueUI = testing::AddHidden(scene, "Pause");
    for (int i = 0; i < 2; ++i) icons.push_back(testing::AddHidden(scene, "Shield " + std::to_string(i)));
    gm->shieldObj = icons;
    meter = &scene.CreateObject("Meter").AddComponent<ui::Image>();
    gm->powerupMeter = meter;
    aim = testing::AddHidden(scene, "Aim");
    glow = testing::AddHidden(scene, "Glow");
    gm->powerFX = aim;
    gm->dirBtnGlowObj = glow;
    SceneObject& slots = scene.CreateObject("Pickups");
    // The order of the slots matters, because a pickup for direction n is looked up as Child(n -
    // 1). Each slot starts hidden, so finding one active later proves that a spawn showed it.
    for (int i = 0; i < 4; ++i) {
      SceneObject& slot = scene.CreateObject("Slot" + std::to_string(i), &slots);
      slot.AddComponent<SpriteRenderer>();
      scene.CreateObject("Gem", &slot).AddComponent<SpriteRenderer>();
      scene.CreateObject("Core", &slot).AddComponent<SpriteRenderer>();
      slot.AddComponent<PowerObject>().colorArray = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
      slot.SetActive(false);
    }
    gm->powerObj = &slots;
    // These counts are static and outlive a test, so they are zeroed here to keep one test's uses
    // out of the next.
    DataManagerScript::activePowerCount = {0, 0, 0, 0};
    DataManagerScript::passivePowerCount = {0, 0, 0};
  }

  void Begin() {
    world.scene->EndBuild();
    world.Frame();
    gm->maxEnemyCount = 0;  // the tests place the field themselves
  }

  // Puts an enemy of template number diff (its enemyDiff) in lane 0-3, as it stands.
  EnemyRoughScript* Place(int lane, Stand stand, int diff = 1) {
    // An empty lane yields null and leaves the lane untouched, so an enemy already there stays.
    // Tests that loop over several fields call ClearField first.
    if (stand == Stand::Empty) return nullptr;
    // The enemy comes from the game's own spawn call, steered by presetting the lane, template and
    // time it would otherwise have chosen. The flags below are then overwritten to give the stand
    // the test wants.
    gm->nextSpawnDir = lane;
    // Template numbers start at 1 and list positions at 0: diff 3 takes position 2.
    gm->nextEnemyArrayPos = diff - 1;
    // A waiting enemy starts five seconds from now; the others get a start already one second
    // past.
    gm->nextSpawnTime = gm->Now() + (stand == Stand::Waiting ? 5.0f : -1.0f);
    gm->InstantiateNextEnemy();
    EnemyRoughScript* e = gm->EnemyInLane(lane);
    e->enemyState = stand == Stand::Waiting ? 0.0f : 2.0f;
    // A dead enemy stays snipable, so its dead flag alone tells it apart from a killable one. That
    // lets the tests show that a corpse is not killed and counted twice.
    e->enemySnipable = stand == Stand::Killable || stand == Stand::Dead;
    e->enemyDead = stand == Stand::Dead;
    return e;
  }
  // Takes every enemy off the field (their removal lands with the next frame).
  void ClearField() {
    for (int lane = 0; lane < 4; ++lane) {
      // Besides the scene object, a lane is recorded in the currentEnemy entry and in a static
      // status flag. All of them are reset together so that no occupant of one table case carries
      // over to the next.
      if (SceneObject* o = gm->currentEnemy[static_cast<size_t>(lane)]) world.scene->Destroy(*o);
      gm->currentEnemy[static_cast<size_t>(lane)] = nullptr;
      GameManager::currentEnemyStatus[static_cast<size_t>(lane)] = false;
    }
    world.Frame();
  }
  void Field(Stand a, Stand b, Stand c, Stand d) {
    const Stand stands[4] = {a, b, c, d};
    for (int lane = 0; lane < 4; ++lane) Place(lane, stands[lane]);
  }
  // Counts enemies placed as dead as well as those killed since, so a test that needs only the new
  // kills must subtract the earlier ones.
  std::set<int> Dead() const {
    std::set<int> lanes;
    for (int lane = 0; lane < 4; ++lane) {
      const EnemyRoughScript* e = gm->EnemyInLane(lane);
      if (e && e->enemyDead) lanes.insert(lane + 1);
    }
    return lanes;
  }
  // Equips an active power with uses left, as the run start would.
  void Equip(int power, int uses) {
    // Power must be 1 to 4, as it indexes the array less one. The uses are held both in the
    // session and in the profile's count, and both have to agree before a press spends from them.
    gm->equippedPower = power;
    gm->equippedPowerUsesLeft = uses;
    DataManagerScript::activePowerCount[static_cast<size_t>(power - 1)] = uses;
  }
};

// ---- The meter ----

TEST_F(PowersTest, TheMeterGivesOneShieldPerGoalReachedAndDropsWhatLiesBeyond) {
  struct Case {
    float points, level, add;
    float pointsAfter, goalAfter, levelAfter;
    int shields;
  } cases[] = {
      {0, 1, 1000, 0, 400, 2, 1},  // however many points: one shield
      {199, 1, 1, 0, 400, 2, 1},   // exactly at the goal
      {199, 1, 0.5f, 199.5f, 200, 1, 0}, {0, 2, 399, 399, 400, 2, 0},
      {390, 2, 10, 0, 600, 3, 1},  // goals 200, 400, 600
  };
  Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " + " + std::to_string(c.add) + " at level " + std::to_string(c.level));
    gm->powerUpPoints = c.points;
    gm->powerUpLevel = c.level;
    // The goal is level times 200 and is set by hand to match the case's level. For 390 + 10 at
    // level 2 the goal is 400, which is just reached: points fall to 0, the level becomes 3 and
    // the goal 600.
    gm->powerUPNextGoal = c.level * 200;
    gm->shieldCount = 0;
    // Puts out an icon lit by the case before. Without it the third case, which earns no shield,
    // would still find the first icon showing.
    gm->ShowShieldIcons();
    gm->UpdatePowerUpLevel(c.add);
    EXPECT_FLOAT_EQ(gm->powerUpPoints, c.pointsAfter);
    EXPECT_FLOAT_EQ(gm->powerUPNextGoal, c.goalAfter);
    EXPECT_FLOAT_EQ(gm->powerUpLevel, c.levelAfter);
    EXPECT_EQ(gm->shieldCount, c.shields);
    EXPECT_EQ(icons[0]->ActiveSelf(), c.shields > 0);
  }
}

TEST_F(PowersTest, AFullMeterEmptiesFromBelowZeroAndTakesItsRestingColour) {
  Begin();
  gm->powerUpPoints = 100;
  gm->UpdatePowerUpLevel(50);
  world.Frame();
  // The fill moves over time: 100 of 200 is one half, so a single frame after the gain it is
  // already above that, and it settles at 150 of 200, or 0.75.
  EXPECT_GT(meter->fillAmount, 0.5f);
  world.RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(meter->fillAmount, 150.0f / 200.0f);
  EXPECT_EQ(meter->color, (Color{1, 0.55f, 0.59f, 1}));

  gm->UpdatePowerUpLevel(100);  // 250 of 200: a level-up, the tween runs from -100/400 to 0
  EXPECT_EQ(meter->color, Color::White());
  world.Frame();
  // The tween starts at -0.25, so one frame later the fill is still below zero; half a second is
  // enough for it to arrive at exactly 0.
  EXPECT_LT(meter->fillAmount, 0.0f);
  world.RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(meter->fillAmount, 0.0f);
}

TEST_F(PowersTest, ShieldsBeyondTheIconsAreCountedBesideTheLastOne) {
  Begin();
  struct Step {
    int shields;
    bool first, second;
    const char* label;
  } steps[] = {{1, true, false, ""}, {2, true, true, ""}, {3, true, true, "+1"}, {4, true, true, "+2"}};
  for (const Step& s : steps) {
    // Adding the whole current goal reaches it whatever it has grown to, so each step earns
    // exactly one shield. With two icons the label shows the count less two: 4 shields read "+2".
    gm->UpdatePowerUpLevel(gm->powerUPNextGoal);
    ASSERT_EQ(gm->shieldCount, s.shields);
    EXPECT_EQ(icons[0]->ActiveSelf(), s.first);
    EXPECT_EQ(icons[1]->ActiveSelf(), s.second);
    EXPECT_EQ(gm->shieldCountText->text, s.label);
  }
}

// ---- Pickups ----

TEST_F(PowersTest, PickupTypesStayWithinTheCap) {
  for (int cap : {1, 2}) {
    std::set<int> seen;
    // Each seed gets a fresh world of its own, apart from the fixture's. Comparing the whole set
    // of types seen catches both a type above the cap and one within it that is never drawn.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      BattleTestWorld w(seed);
      SceneObject& slots = w.scene->CreateObject("Pickups");
      for (int i = 0; i < 4; ++i) w.scene->CreateObject("Slot", &slots).AddComponent<PowerObject>();
      GameManager& g = w.scene->CreateObject("GameManager").AddComponent<GameManager>();
      g.powerObj = &slots;
      w.scene->EndBuild();
      g.spawnPowerCap = cap;
      g.powerSpawnDir = 3;
      g.SpawnPower();
      seen.insert(GameManager::spawnedPowerType);
      EXPECT_TRUE(GameManager::powerSpawned);
      EXPECT_TRUE(slots.Child(2)->ActiveSelf());
      EXPECT_EQ(slots.Child(2)->GetComponent<PowerObject>()->powerType, GameManager::spawnedPowerType);
    }
    const std::set<int> expected = cap == 1 ? std::set<int>{1} : std::set<int>{1, 2};
    EXPECT_EQ(seen, expected) << "cap " << cap;
  }
}

TEST_F(PowersTest, AKillEarnsAPickupInItsLaneOnlyOnceTheThresholdHasPassedAgain) {
  gm->powerTimerThreshold = 5;
  Begin();
  // Ten seconds back is more than the threshold of 5, so the next frame marks a pickup as ready.
  gm->lastPowerTime = gm->Now() - 10;
  world.Frame();
  ASSERT_TRUE(gm->powerReady);
  // Control and the direction lock are reset before each swing, since an earlier swing may have
  // left them closed and the new one would then be refused. The enemy's killable value is set too,
  // because Place only prepares the flag that the powers go by.
  auto swingKill = [&](int lane) {
    EnemyRoughScript* e = Place(lane, Stand::Killable);
    e->killable = 1;
    PlayerObjectControl::hasControl = true;
    player->lockDirection = PlayerObjectControl::kUnlocked;
    gm->SetPlayerAction(lane + 1);
  };
  // The kill uses up the readiness and notes the direction at once, but the pickup itself appears
  // about a second later, hence the runs of 1.1 seconds.
  swingKill(2);
  EXPECT_FALSE(gm->powerReady);
  EXPECT_EQ(gm->powerSpawnDir, 3);
  EXPECT_FALSE(GameManager::powerSpawned) << "it shows a second later";
  world.RunSeconds(1.1f);
  ASSERT_TRUE(GameManager::powerSpawned);
  EXPECT_TRUE(gm->powerObj->Child(2)->ActiveSelf());
  const int firstType = GameManager::spawnedPowerType;
  EXPECT_GE(firstType, 1);

  swingKill(0);  // the pickup restarted the threshold when it showed
  world.RunSeconds(1.1f);
  EXPECT_EQ(gm->powerSpawnDir, 3);
  EXPECT_FALSE(gm->powerObj->Child(0)->ActiveSelf());

  // Over six seconds have now passed since the first pickup showed, more than the threshold of 5,
  // so the next kill earns one again.
  world.RunSeconds(5.0f);
  ASSERT_TRUE(gm->powerReady);
  swingKill(3);
  EXPECT_EQ(gm->powerSpawnDir, 4);
  world.RunSeconds(1.1f);
  EXPECT_TRUE(gm->powerObj->Child(3)->ActiveSelf());
  EXPECT_EQ(gm->powerObj->Child(3)->GetComponent<PowerObject>()->powerType, GameManager::spawnedPowerType);
}

TEST_F(PowersTest, CatchingAPickupKillsItsLanesEnemyOnlyIfAPowerCanAndAlwaysShakes) {
  struct Case {
    Stand own;
    Stand other;  // lane 1 (direction 2), for the projectile pickup
    int type;
    std::set<int> dead;
  } cases[] = {
      {Stand::Killable, Stand::Empty, 2, {4}},
      {Stand::NotSnipable, Stand::Empty, 2, {}},
      {Stand::Dead, Stand::Empty, 2, {4}},  // already dead: no second kill
      {Stand::Empty, Stand::Empty, 2, {}},
      {Stand::Killable, Stand::Empty, 1, {4}},  // the projectile finds nobody in another lane
      {Stand::NotSnipable, Stand::Killable, 1, {2}},
      {Stand::Killable, Stand::Killable, 1, {2, 4}},
  };
  Begin();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    ClearField();
    Place(3, c.own);
    Place(1, c.other);
    const int kills = GameManager::killCount;
    // A shake still running from the previous case would satisfy the check below, so it is stopped
    // first. The pickup is then faked through the statics instead of being earned by a kill.
    gm->cameraShakeRoutine.Stop();
    gm->powerSpawnDir = 4;
    GameManager::powerSpawned = true;
    GameManager::spawnedPowerType = c.type;
    PlayerObjectControl::hasControl = true;
    gm->SetPlayerAction(4);
    EXPECT_EQ(Dead(), c.dead);
    // An enemy dead from the start is in the expected set but must not be counted: the third case
    // expects {4}, and 1 - 1 gives no new kill.
    const int freshKills = static_cast<int>(c.dead.size()) - (c.own == Stand::Dead ? 1 : 0);
    EXPECT_EQ(GameManager::killCount - kills, freshKills);
    EXPECT_TRUE(gm->cameraShakeRoutine.Running());
    EXPECT_FALSE(GameManager::powerSpawned);
    EXPECT_EQ(GameManager::spawnedPowerType, 0);
  }
}

TEST_F(PowersTest, TheBlockadePickupHoldsBackAWaitingEnemyInTheLaneItCloses) {
  Begin();
  Field(Stand::Waiting, Stand::Waiting, Stand::Waiting, Stand::Waiting);
  const float start = gm->EnemyInLane(0)->enemyStartTime;
  gm->ExecutePower(2);
  // The test does not assume which lane gets closed; it looks for the blocked one and checks that
  // the other three keep their start.
  int closed = -1;
  for (int lane = 0; lane < 4; ++lane)
    if (GameManager::blockedDir[static_cast<size_t>(lane)]) closed = lane;
  ASSERT_GE(closed, 0);
  EXPECT_TRUE(gm->blockadeObj[static_cast<size_t>(closed)]->Object().ActiveSelf());
  // No frame runs between placing and this check, so Now is unchanged. The start moves from Now +
  // 5 to Now + 6; adding six seconds to the old start would give Now + 11 and fail.
  EXPECT_FLOAT_EQ(gm->EnemyInLane(closed)->enemyStartTime, gm->Now() + 6);
  for (int lane = 0; lane < 4; ++lane)
    if (lane != closed) {
      EXPECT_FLOAT_EQ(gm->EnemyInLane(lane)->enemyStartTime, start);
    }
}

// ---- The power kill ----

TEST_F(PowersTest, APowerKillBooksTheLevelChargeInDoubleAndTheScoreInSingle) {
  struct Case {
    int diff;
    int score, charge;
  } cases[] = {{3, 130, 131}, {11, 209, 211}, {1, 110, 111}};
  Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.diff));
    Place(0, Stand::Killable, c.diff);
    // Score, charge and kills add up across the cases, so each is compared with its value just
    // before the kill. Score and charge are checked apart because they differ: template 11 scores
    // 209 but takes 211 off LPLeft.
    const int lp = GameManager::lpScore, left = gm->LPLeft, kills = GameManager::killCount;
    const int inArray = gm->killArray[static_cast<size_t>(c.diff - 1)];
    const float points = gm->powerUpPoints;
    int counter = 4;
    gm->PowerKill(0, &counter);
    EXPECT_EQ(GameManager::lpScore - lp, c.score);
    EXPECT_EQ(left - gm->LPLeft, c.charge);
    EXPECT_EQ(GameManager::killCount - kills, 1);
    EXPECT_EQ(gm->killArray[static_cast<size_t>(c.diff - 1)] - inArray, 1);
    EXPECT_FLOAT_EQ(gm->powerUpPoints - points, 2);
    EXPECT_EQ(counter, 5) << "the counter counts the kill";
    EXPECT_TRUE(gm->EnemyInLane(0)->enemyDead);
  }
}

// ---- Thrown powers and the lightning ----

TEST_F(PowersTest, ThrowsKillTheAimedLaneThenRicochetInDirectionOrder) {
  using S = Stand;
  // The power number is also the most lanes one throw can hit: the aimed one, then up to power - 1
  // others, taken from direction 1 upwards. Power 3 thrown at 2 hits 2, 1 and 3. A miss or a
  // glance on the aimed lane does not stop the ricochet.
  struct Case {
    int power, dir;
    Stand lanes[4];
    std::set<int> dead;
  } cases[] = {
      {3, 2, {S::Killable, S::Killable, S::Killable, S::Killable}, {2, 1, 3}},  // lane 4 survives
      {2, 2, {S::Killable, S::Killable, S::Killable, S::Killable}, {2, 1}},
      {1, 2, {S::Killable, S::Killable, S::Killable, S::Killable}, {2}},
      {1, 3, {S::Killable, S::Killable, S::Empty, S::Killable}, {}},   // an empty lane: nothing
      {2, 3, {S::NotSnipable, S::Empty, S::Empty, S::Killable}, {4}},  // the ricochet still flies
      {3, 1, {S::NotSnipable, S::Empty, S::Killable, S::Dead}, {3, 4}},
      {1, 1, {S::NotSnipable, S::Empty, S::Empty, S::Empty}, {}},  // glances off
  };
  int* const counters[4] = {&DataManagerScript::kunaiUseCounter, &DataManagerScript::shurikenUseCounter,
                            &DataManagerScript::bombUseCounter, &DataManagerScript::lightningUseCounter};
  Begin();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    ClearField();
    Field(c.lanes[0], c.lanes[1], c.lanes[2], c.lanes[3]);
    // Taken before the throw so that only new kills are held against the use counter. In the sixth
    // case {3, 4} are dead afterwards, 4 was dead before, and the counter rises by 1.
    std::set<int> before = Dead();
    Equip(c.power, 3);
    const int counted = *counters[c.power - 1];
    // The first call only opens the aim; the swipe that follows is then taken as the throw's
    // direction instead of a sword swing.
    gm->ExecuteActivePower();
    ASSERT_TRUE(gm->powerupDirInputEnabled);
    EXPECT_TRUE(aim->ActiveSelf());
    EXPECT_TRUE(glow->ActiveSelf());
    gm->cameraShakeRoutine.Stop();
    gm->SetPlayerAction(c.dir);
    EXPECT_EQ(Dead(), c.dead);
    std::set<int> fresh;
    for (int d : c.dead)
      if (!before.count(d)) fresh.insert(d);
    EXPECT_EQ(*counters[c.power - 1] - counted, static_cast<int>(fresh.size()));
    EXPECT_FALSE(gm->powerupDirInputEnabled);
    EXPECT_FALSE(aim->ActiveSelf());
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_TRUE(gm->cameraShakeRoutine.Running());
    world.Frames(20);  // past the hit's slow motion the aim's near-stop is gone
    EXPECT_FLOAT_EQ(world.clock.TimeScale(), gm->gamespeed);
  }
}

TEST_F(PowersTest, LightningKillsEveryKillableEnemyAtOnceAndNothingElse) {
  using S = Stand;
  struct Case {
    Stand lanes[4];
    std::set<int> dead;
  } cases[] = {
      {{S::NotSnipable, S::Empty, S::Waiting, S::NotSnipable}, {}},
      {{S::Killable, S::NotSnipable, S::Killable, S::Empty}, {1, 3}},
  };
  Begin();
  for (const Case& c : cases) {
    ClearField();
    Field(c.lanes[0], c.lanes[1], c.lanes[2], c.lanes[3]);
    Equip(4, 2);
    const int counted = DataManagerScript::lightningUseCounter;
    gm->cameraShakeRoutine.Stop();
    gm->ExecuteActivePower();
    EXPECT_EQ(Dead(), c.dead);
    EXPECT_EQ(DataManagerScript::lightningUseCounter - counted, static_cast<int>(c.dead.size()));
    EXPECT_TRUE(gm->cameraShakeRoutine.Running());
    EXPECT_FALSE(gm->powerupDirInputEnabled) << "lightning never aims";
    EXPECT_FALSE(aim->ActiveSelf());
    // The use is spent even when nobody could be killed, as in the first case.
    EXPECT_EQ(gm->equippedPowerUsesLeft, 1);
  }
}

TEST_F(PowersTest, APressWhileAimingSpendsNothingAndTheLastUseDisablesTheButton) {
  SceneObject& buttonObject = world.scene->CreateObject("ExecuteActivePower");
  buttonObject.AddComponent<ui::Image>();
  world.scene->CreateObject("Icon", &buttonObject).AddComponent<ui::Image>();
  auto& button = buttonObject.AddComponent<PowerButton>();
  gm->powerButton = &button;
  Begin();
  Equip(1, 2);
  gm->ExecuteActivePower();
  // The use is taken when the aim opens, not when the throw lands.
  EXPECT_EQ(gm->equippedPowerUsesLeft, 1);
  EXPECT_EQ(DataManagerScript::activePowerCount[0], 1);
  gm->ExecuteActivePower();  // a second tap before the swipe
  EXPECT_EQ(gm->equippedPowerUsesLeft, 1);
  EXPECT_EQ(DataManagerScript::activePowerCount[0], 1);
  // The swipe closes the aim although the lanes are empty, so the next press counts as a new use.
  gm->SetPlayerAction(1);
  gm->ExecuteActivePower();
  EXPECT_EQ(gm->equippedPowerUsesLeft, 0);
  EXPECT_EQ(DataManagerScript::activePowerCount[0], 0);
  EXPECT_FLOAT_EQ(button.originialAlpha, PowerButton::kDisabledAlpha);
  EXPECT_FLOAT_EQ(buttonObject.Child(0)->GetComponent<ui::Image>()->color.a, PowerButton::kDisabledAlpha);
  // Closes the second aim first. Otherwise the last press would be ignored for aiming, and would
  // not show what happens with no uses left.
  gm->SetPlayerAction(1);
  gm->ExecuteActivePower();
  EXPECT_EQ(gm->equippedPowerUsesLeft, 0);
  EXPECT_FALSE(gm->powerupDirInputEnabled);
}

// ---- The shield break ----

TEST_F(PowersTest, AShieldBreakFreezesThenSlowsThenGivesControlBack) {
  Begin();
  // The goals are 200 and then 400, so these two calls earn one shield each.
  gm->UpdatePowerUpLevel(200);
  gm->UpdatePowerUpLevel(400);
  ASSERT_EQ(gm->shieldCount, 2);
  const int used = DataManagerScript::shieldUseCounter;
  // Stands in for a fatal strike; the next tick answers it with a shield instead of ending the
  // run.
  GameManager::playerAlive = false;
  gm->FrameTick();
  EXPECT_TRUE(GameManager::playerAlive);
  EXPECT_FALSE(gm->gameOver);
  EXPECT_FALSE(PlayerObjectControl::hasControl);
  EXPECT_EQ(DataManagerScript::shieldUseCounter, used + 1);
  EXPECT_FLOAT_EQ(world.clock.TimeScale(), 0);
  EXPECT_TRUE(aim->ActiveSelf());
  EXPECT_EQ(gm->shieldCount, 2) << "spent when the shock wave goes out";
  // Waits are counted in frames of real time, since game time stands still. The freeze holds after
  // 47 frames and is over after 49, which puts its end at about 0.8 seconds.
  world.Frames(47);  // 0.78 real seconds
  EXPECT_FLOAT_EQ(world.clock.TimeScale(), 0);
  world.Frames(2);
  EXPECT_FLOAT_EQ(world.clock.TimeScale(), 0.5f);
  EXPECT_EQ(gm->shieldCount, 1);
  EXPECT_TRUE(icons[0]->ActiveSelf());
  EXPECT_FALSE(icons[1]->ActiveSelf());
  // Slow motion still holds 119 frames after the break and is gone by 123, so normal speed and
  // control return about two real seconds after the strike.
  world.Frames(70);
  EXPECT_FLOAT_EQ(world.clock.TimeScale(), 0.5f);
  world.Frames(4);
  EXPECT_FLOAT_EQ(world.clock.TimeScale(), gm->gamespeed);
  EXPECT_TRUE(PlayerObjectControl::hasControl);
  EXPECT_FALSE(aim->ActiveSelf());
}

TEST_F(PowersTest, TheShockWaveKillsTheKillableHoldsBackTheWaitingAndResetsTheRest) {
  Begin();
  EnemyRoughScript* killable = Place(0, Stand::Killable);
  EnemyRoughScript* waiting = Place(1, Stand::Waiting);
  EnemyRoughScript* started = Place(2, Stand::NotSnipable);
  started->enemyState = 3;
  const float waitingStart = waiting->enemyStartTime;
  gm->ShieldExecute();
  EXPECT_TRUE(killable->enemyDead);
  EXPECT_FALSE(waiting->enemyDead);
  // The delay is added to the enemy's own start, not counted from now: a start of Now + 5 becomes
  // Now + 7.
  EXPECT_FLOAT_EQ(waiting->enemyStartTime, waitingStart + 2);
  // This is the lane of the held-back enemy, not its template position, which would be 0 here.
  EXPECT_EQ(gm->lastEnemyArrayPos, 1);
  EXPECT_FLOAT_EQ(gm->lastSpawnTime, waitingStart + 2);
  EXPECT_FALSE(started->enemyDead);
  EXPECT_FLOAT_EQ(started->enemyState, 1) << "back to its approach";
}

TEST_F(PowersTest, TheShockWaveThroughAFullFieldPaysEightPointsEnoughForAShield) {
  Begin();
  // Each kill pays 2 points: three bring 193 to 199, and the fourth reaches 201, past the goal of
  // 200. The point left over is dropped, so the meter ends at 0 with one shield.
  gm->powerUpPoints = 193;
  Field(Stand::Killable, Stand::Killable, Stand::Killable, Stand::Killable);
  gm->ShieldExecute();
  EXPECT_EQ(Dead(), (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(gm->shieldCount, 1);
  EXPECT_FLOAT_EQ(gm->powerUpPoints, 0);
}

// A held-back enemy names its lane where spawning reads a template number: with a list shorter
// than the lane number, the next spawn time is still worked out from known templates.
TEST_F(PowersTest, AHeldBackLaneNumberNeverTakesSpawningOutsideTheTemplateList) {
  // Replaces the fixture's list with one whose valid positions are only 0 and 1, before Begin
  // closes the build.
  TestEnemyList two(2);
  two.InstallInto(*gm);
  Begin();
  Place(3, Stand::Waiting, 1);
  gm->ShieldExecute();
  ASSERT_EQ(gm->lastEnemyArrayPos, 3);
  // The next position is kept inside the list, so the held-back lane number 3 is the one value out
  // of range when the spawn time is worked out.
  gm->nextEnemyArrayPos = 1;
  const float t = gm->FindNextSpawnTime();
  EXPECT_TRUE(std::isfinite(t));
}

}  // namespace
}  // namespace iaido
