/*
 * Runs a battle's session controller in a small scene and checks what creation, single ticks and
 * direct calls do to it, from spawning and death messages to blockades, pausing and equipped
 * powers. SetUp wires the scene but leaves the build open, so a test can still change controller
 * fields or stored progress before Begin closes it and plays the first frame, which already puts
 * an enemy in lane 0. After that a test runs world frames where time matters, or calls FrameTick
 * to look at one tick by itself. Much of the state is static and outlives a world, so looping
 * tests set it again.
 */
#include "game/battle/GameManager.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Hash.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BlockadeObject.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/DataManagerScript.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/battle/EnemyTestKit.h"
#include "tests/game/battle/SessionTest.h"

namespace iaido {
namespace {

using testing::BattleTestWorld;
using testing::TestEnemyList;

// The world, the controller and the template list are inherited. The pointers added here refer to
// objects that live in the world's scene, so they are good only as long as that world is.
class GameManagerTest : public testing::SessionTest {
 protected:
  SceneObject* deathImage = nullptr;
  SceneObject* wrongWay = nullptr;
  SceneObject* late = nullptr;
  SceneObject* early = nullptr;
  SceneObject* pause = nullptr;
  std::array<BlockadeObject*, 4> blockades{};

  void SetUp() override {
    Scene& scene = *world.scene;
    AddSamuraiAndController();
    gm->spawnPosWidth = 1;
    // Ten kills at 110 points each give the first level its budget of 1100, which the creation
    // test relies on.
    gm->levelKillCount = 10;
    list.InstallInto(*gm);
    const testing::DeathMessages messages = testing::AddDeathMessages(scene, *gm);
    deathImage = messages.image;
    wrongWay = messages.wrongway;
    late = messages.late;
    early = messages.early;
    pause = testing::AddHidden(scene, "Pause");
    gm->pasueUI = pause;
    blockades = testing::AddBlockades(scene, *gm);
  }
  void Begin() {
    world.scene->EndBuild();
    world.Frame();  // creation and before-the-first-frame
  }
  // Looks on the first child because the lane array holds the root of an instance, while its
  // script sits one level down. An empty lane gives null; a lane whose instance is being destroyed
  // is not filtered out here.
  EnemyRoughScript* EnemyIn(int lane) const {
    SceneObject* root = gm->currentEnemy[static_cast<size_t>(lane)];
    return root ? root->Child(0)->GetComponent<EnemyRoughScript>() : nullptr;
  }
};

// The odd scale of 0.123 is there to be overwritten: only a copy of the stored 0.9 can satisfy the
// first check. The speed then comes to 1.06 - 0.06 / 0.9, about 0.993.
TEST_F(GameManagerTest, CreationAndFirstFrameSetUpTheRun) {
  GameManager::global_diff_scale = 0.123f;
  DataManagerScript::globalDiff = 0.9f;
  DataManagerScript::sessionDifficultyLevelModifier = 0;
  Begin();
  EXPECT_FLOAT_EQ(GameManager::global_diff_scale, 0.9f);
  EXPECT_FLOAT_EQ(gm->sessionDifficultyLevelModifier, 1.0f);
  EXPECT_NEAR(gm->gamespeed, 1.06f - 0.06f / 0.9f, 1e-5f);
  EXPECT_NEAR(world.clock.TimeScale(), gm->gamespeed, 1e-6f);
  EXPECT_EQ(gm->LPLeft, 1100);
  EXPECT_EQ(gm->tempLPLeft, 1100 - 110) << "the first enemy is charged in the first tick";
  EXPECT_EQ(gm->enemyTypeCount, 18);
  EXPECT_EQ(gm->killArray.size(), 18u);
  EXPECT_EQ(gm->endGameEnemyArray.size(), 15u);
  EXPECT_EQ(gm->enemySpawnPositions[0], (Vec3{1, 0, 0}));
  EXPECT_EQ(gm->enemySpawnPositions[3], (Vec3{-1, 0, 0}));
  EXPECT_TRUE(GameManager::playerAlive);
  EXPECT_EQ(world.clock.TargetFrameRate(), 60);
}

// The formula of the test above would give 1.06 - 0.06 / 0.4 = 0.91 here, so this pins the case
// where it is not applied and the base speed stays.
TEST_F(GameManagerTest, LowStoredDifficultyKeepsTheSpeed) {
  DataManagerScript::globalDiff = 0.4f;
  Begin();
  EXPECT_FLOAT_EQ(gm->gamespeed, 1.06f);
}

// A dozen seeds show that the lane is not left to the random draw. The static ready count has to
// read 1 for every seed, so nothing of the previous run may carry over into the next.
TEST_F(GameManagerTest, FirstEnemyAlwaysComesFromLaneZero) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    BattleTestWorld w(seed);
    auto& g = testing::AddSessionController(*w.scene);
    list.InstallInto(g);
    w.scene->EndBuild();
    w.Frame();
    ASSERT_NE(g.currentEnemy[0], nullptr) << seed;
    EXPECT_TRUE(GameManager::currentEnemyStatus[0]);
    EXPECT_EQ(GameManager::enemyReadyCount, 1);
    EXPECT_FALSE(g.firstEnemy);
    EXPECT_EQ(g.currentEnemy[0]->Child(0)->GetComponent<EnemyRoughScript>()->enemyDiff, 1);
  }
}

TEST_F(GameManagerTest, SpawnerFillsTheNewEnemy) {
  Begin();
  EnemyRoughScript* e = EnemyIn(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->gameManager, gm);
  EXPECT_EQ(e->enemyDir, 0);
  // enemyPos is the lane's own spot, set by spawnPosWidth, while the root still waits at the
  // holding position (10, 10, 10) checked below.
  EXPECT_EQ(e->enemyPos, (Vec3{1, 0, 0}));
  EXPECT_FLOAT_EQ(e->enemyStartTime, gm->lastSpawnTime);
  EXPECT_EQ(gm->currentEnemy[0]->Position(), (Vec3{10, 10, 10}));
  // One second after the first frame, plus the pace draw.
  EXPECT_GE(e->enemyStartTime, 1.0f + 0.9f - 0.01f);
  // With the tolerances, a start time from 1.89 to 2.95 seconds passes.
  EXPECT_LE(e->enemyStartTime, 1.0f + 1.9f + 0.05f);
}

// Every case starts from a field with room in all respects and then closes just one way in, so a
// failure names the limit that was ignored. In the second case lane 2 is free but blocked, which
// must count as no lane at all.
TEST_F(GameManagerTest, NothingSpawnsBeyondTheLimitsOfTheField) {
  struct Case {
    const char* name;
    void (*setup)(GameManager&);
  } cases[] = {
      {"boss alive in a boss fight", [](GameManager&) { GameManager::bossFight = GameManager::bossAlive = true; }},
      {"all lanes taken or blocked",
       [](GameManager&) {
         GameManager::currentEnemyStatus = {true, true, false, true};
         GameManager::blockedDir = {false, false, true, false};
       }},
      {"spawn budget spent", [](GameManager& g) { g.tempLPLeft = 0; }},
      {"run over", [](GameManager& g) { g.gameOver = true; }},
      {"field full for the level", [](GameManager& g) { g.maxEnemyCount = 0; }},
  };
  Begin();
  for (const Case& c : cases) {
    GameManager::enemyReadyCount = 0;
    GameManager::currentEnemyStatus = {};
    GameManager::blockedDir = {};
    GameManager::bossFight = GameManager::bossAlive = false;
    // Dropping the lane references makes any non-null root after the tick a new spawn. The enemies
    // they pointed to are not destroyed by this.
    gm->currentEnemy = {};
    gm->tempLPLeft = 1000;
    gm->gameOver = false;
    gm->maxEnemyCount = 4;
    c.setup(*gm);
    gm->FrameTick();
    int created = 0;
    for (SceneObject* o : gm->currentEnemy) created += o ? 1 : 0;
    EXPECT_EQ(created, 0) << c.name;
  }
  // With room, one enemy a tick.
  gm->tempLPLeft = 1000;
  // Blocked lanes, boss flags and gameOver still hold the last iteration's reset, so only the
  // remaining limits are put back. Two ticks must then give exactly two enemies.
  gm->maxEnemyCount = 4;
  GameManager::enemyReadyCount = 0;
  GameManager::currentEnemyStatus = {};
  gm->currentEnemy = {};
  gm->FrameTick();
  gm->FrameTick();
  EXPECT_EQ(GameManager::enemyReadyCount, 2);
}

// The killer stands in direction 2. A swipe to 4 counts as the wrong way at 0.3 seconds before the
// death but no longer at 0.7, where the late message takes over; a swipe to 2 is late even when
// recent. An aggro death shows the late and early messages together.
TEST_F(GameManagerTest, DeathMessageFollowsTheLastSwipe) {
  struct Case {
    const char* name;
    int swipeDir;
    float secondsAgo;
    bool aggro;
    bool wrongway, lateShown, earlyShown;
  } cases[] = {
      {"swiped elsewhere just before", 4, 0.3f, false, true, false, false},
      {"swiped elsewhere long before", 4, 0.7f, false, false, true, false},
      {"swiped at the killer", 2, 0.3f, false, false, true, false},
      {"aggro answer", 2, 0.3f, true, false, true, true},
  };
  Begin();
  for (const Case& c : cases) {
    // Messages and gameOver are put back first, since whatever the previous case left on would
    // pass for this one's result.
    for (SceneObject* o : {deathImage, wrongWay, late, early}) o->SetActive(false);
    gm->gameOver = false;
    GameManager::playerAlive = false;
    GameManager::aggroDeath = c.aggro;
    GameManager::killerEnemyDir = 2;
    GameManager::killerEnemyType = 3;
    GameManager::killerEnemyState = 3.4f;
    gm->lastUserActionDirection = c.swipeDir;
    gm->lastUserActionTime = gm->Now() - c.secondsAgo;
    gm->FrameTick();
    EXPECT_TRUE(gm->gameOver) << c.name;
    EXPECT_TRUE(deathImage->ActiveSelf()) << c.name;
    EXPECT_EQ(wrongWay->ActiveSelf(), c.wrongway) << c.name;
    EXPECT_EQ(late->ActiveSelf(), c.lateShown) << c.name;
    EXPECT_EQ(early->ActiveSelf(), c.earlyShown) << c.name;
    EXPECT_TRUE(gm->endGameRoutine.Running()) << c.name;
    // Outside an aggro death the player is turned to the killer's direction, and the killer's
    // state of 3.4 becomes a player state of 100.4.
    if (!c.aggro) {
      EXPECT_FLOAT_EQ(PlayerObjectControl::playerDir, 2.0f);
      EXPECT_NEAR(PlayerObjectControl::playerState, 100.4f, 1e-4f);
    }
  }
}

// The shield revives the player and the tick stops there. The shake request shows it: an ordinary
// tick clears it, as the next test checks, but here it must survive.
TEST_F(GameManagerTest, ShieldAbsorbsTheDeathAndEndsTheTick) {
  Begin();
  const int enemies = GameManager::enemyReadyCount;
  gm->shieldCount = 1;
  GameManager::playerAlive = false;
  GameManager::shakeOn = true;
  // Set to 0 so that a spawn later in the same tick would show as a higher count.
  GameManager::enemyReadyCount = 0;
  DataManagerScript::shieldUseCounter = 4;
  gm->FrameTick();
  EXPECT_FALSE(gm->gameOver);
  EXPECT_TRUE(GameManager::playerAlive);
  EXPECT_EQ(DataManagerScript::shieldUseCounter, 5);
  EXPECT_FALSE(deathImage->ActiveSelf());
  EXPECT_TRUE(GameManager::shakeOn) << "the rest of the tick waits for the next frame";
  EXPECT_EQ(GameManager::enemyReadyCount, 0);
  (void)enemies;
}

TEST_F(GameManagerTest, RequestFlagsAreConsumedOnce) {
  Begin();
  GameManager::shakeOn = GameManager::bossShakeOn = GameManager::flashON = true;
  gm->FrameTick();
  EXPECT_FALSE(GameManager::shakeOn);
  EXPECT_FALSE(GameManager::bossShakeOn);
  EXPECT_FALSE(GameManager::flashON);
}

TEST_F(GameManagerTest, PowerTimerMarksAPowerReady) {
  gm->powerTimerThreshold = 0.5f;
  Begin();
  EXPECT_FALSE(gm->powerReady);
  world.RunSeconds(0.6f);
  EXPECT_TRUE(gm->powerReady);
}

// Without the release the run would wait on an enemy that cannot come in. Opening the lane moves
// the last spawn time two seconds on and gives the waiting enemy that same start time.
TEST_F(GameManagerTest, LoneEnemyBehindABlockadeIsReleased) {
  Begin();
  ASSERT_EQ(GameManager::enemyReadyCount, 1);
  GameManager::blockedDir[0] = true;
  blockades[0]->Activate();
  gm->tempLPLeft = 0;  // no spawning this tick
  const float before = gm->lastSpawnTime;
  gm->FrameTick();
  EXPECT_FALSE(GameManager::blockedDir[0]);
  EXPECT_FLOAT_EQ(gm->lastSpawnTime, before + 2);
  EXPECT_FLOAT_EQ(EnemyIn(0)->enemyStartTime, before + 2);
  EXPECT_FALSE(blockades[0]->Object().ActiveSelf());
}

TEST_F(GameManagerTest, BlockadeReopensItsLaneAfterSixScaledSeconds) {
  Begin();
  GameManager::blockedDir[2] = true;
  blockades[2]->Activate();
  gm->SetTimeScale(0);
  for (int i = 0; i < 600; ++i) world.Frame();
  EXPECT_TRUE(GameManager::blockedDir[2]) << "a paused game holds it closed";
  gm->SetTimeScale(1);
  world.RunSeconds(5.8f);
  EXPECT_TRUE(GameManager::blockedDir[2]);
  world.RunSeconds(0.3f);
  EXPECT_FALSE(GameManager::blockedDir[2]);
  EXPECT_FALSE(blockades[2]->Object().ActiveSelf());
}

// Resuming has to bring back the run's own gamespeed, not a plain 1. Once gameOver is set the key
// no longer opens the panel.
TEST_F(GameManagerTest, BackKeyPausesUntilTheRunIsOver) {
  Begin();
  world.input.Push(InputEvent::Back());
  world.Frame();
  EXPECT_TRUE(pause->ActiveSelf());
  EXPECT_EQ(world.clock.TimeScale(), 0.0f);
  gm->ResumeButtonPress();
  EXPECT_FALSE(pause->ActiveSelf());
  EXPECT_FLOAT_EQ(world.clock.TimeScale(), gm->gamespeed);
  gm->gameOver = true;
  world.input.Push(InputEvent::Back());
  world.Frame();
  EXPECT_FALSE(pause->ActiveSelf());
}

// Level 19 lies one past the 18 templates, so asking for the next spawn time switches the endgame
// on with a modifier of 1. From then on a position is looked up in the endgame list, not taken as
// a template index.
TEST_F(GameManagerTest, SpawnTimeUsesTheEndgameListPastTheLastTemplate) {
  Begin();
  gm->difficulty_Level = 19;
  gm->waveNumber = 3;
  gm->lastEnemyArrayPos = 0;
  gm->nextEnemyArrayPos = 2;
  gm->FindNextSpawnTime();
  EXPECT_EQ(gm->endgameModifier, 1);
  gm->nextSpawnDir = 1;
  gm->nextEnemyArrayPos = 8;  // endgame position 8 is template 9
  gm->InstantiateNextEnemy();
  EXPECT_EQ(EnemyIn(1)->enemyDiff, 9);
  EXPECT_EQ(EnemyIn(1)->enemyType, list.defs[9].enemyType);
}

// A lane can be given a new instance while the old one lives; the old one then stays in the scene
// but the lane no longer refers to it. Only an enemy whose destroyObject flag is up is removed
// when its lane is reused.
TEST_F(GameManagerTest, ReusingALaneRemovesTheFallenEnemyThere) {
  Begin();
  SceneObject* first = gm->currentEnemy[0];
  ASSERT_NE(first, nullptr);
  // Still fighting in the lane: a new instance for the lane (a boss's jump, say) leaves it be.
  gm->nextSpawnDir = 0;
  gm->nextEnemyArrayPos = 1;
  gm->InstantiateNextEnemy();
  world.Frame();
  EXPECT_FALSE(first->IsDestroyed());
  SceneObject* second = gm->currentEnemy[0];
  EnemyRoughScript* e = EnemyIn(0);
  e->KillEnemy(7);
  world.RunSeconds(0.3f);
  // Asserted because the removal below hangs on this flag, which the kill raises within 0.3
  // seconds.
  ASSERT_TRUE(e->destroyObject);
  gm->InstantiateNextEnemy();
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_NE(gm->currentEnemy[0], second);
  world.Frame();
}

// The authored position is where the slide ends: the panel starts 50 lower, at y 150 with alpha
// 0.1, and is back at 200 and fully visible within 0.3 seconds. The x value stays as it was.
TEST_F(GameManagerTest, GameStartSlidesThePanelIn) {
  SceneObject& ui = world.scene->CreateObject("Battle UI");
  ui.SetActive(false);
  SceneObject& panel = world.scene->CreateObject("Panel", &ui);
  auto& rect = panel.AddComponent<ui::RectTransform>();
  rect.anchoredPosition = {10, 200};
  auto& group = panel.AddComponent<ui::GroupAlpha>();
  gm->gameUIObject = &ui;
  Begin();
  gm->GameStart();
  EXPECT_TRUE(ui.ActiveSelf());
  EXPECT_EQ(rect.anchoredPosition, (Vec2{10, 150}));
  EXPECT_FLOAT_EQ(group.alpha, 0.1f);
  world.RunSeconds(0.3f);
  EXPECT_NEAR(rect.anchoredPosition.y, 200, 1e-3f);
  EXPECT_NEAR(group.alpha, 1, 1e-3f);
}

// Powers are numbered from 1, with 0 for none, so the count arrays are indexed by number minus
// one. Owning 5 of an active power gives 3 uses and owning 1 gives 1. A passive power is paid for
// at the start: with 3 of number 2 owned, 2 remain and the meter starts at 150.
TEST_F(GameManagerTest, EquippedPowersComeFromTheProfile) {
  struct Case {
    int active, activeCount, passive, passiveCount;
    int usesLeft, passiveCountAfter, points;
    int shields = 0;
  } cases[] = {
      {2, 5, 0, 0, 3, 0, 0},  // at most three uses a run
      {2, 1, 0, 0, 1, 0, 0},    {1, 7, 0, 0, 3, 0, 0},
      {1, 2, 0, 0, 2, 0, 0},    {3, 0, 0, 0, 0, 0, 0},  // none owned: not equipped
      {0, 4, 2, 3, 0, 2, 150},  {0, 0, 1, 1, 0, 0, 100},
      {0, 0, 3, 1, 0, 0, 0, 1},  // a full first goal: the run starts with a shield, the meter empty
      {0, 0, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    BattleTestWorld w;
    auto& g = testing::AddSessionController(*w.scene);
    SceneObject& button = w.scene->CreateObject("Power Button");
    g.powerButtonObject = &button;
    list.InstallInto(g);
    // The profile must be filled in before EndBuild and the first frame, because the run takes its
    // powers during them.
    DataManagerScript::equippedPowerActive = c.active;
    DataManagerScript::activePowerCount = {0, 0, 0, 0};
    if (c.active) DataManagerScript::activePowerCount[static_cast<size_t>(c.active - 1)] = c.activeCount;
    DataManagerScript::equippedPowerPassive = c.passive;
    DataManagerScript::passivePowerCount = {0, 0, 0};
    if (c.passive) DataManagerScript::passivePowerCount[static_cast<size_t>(c.passive - 1)] = c.passiveCount;
    w.scene->EndBuild();
    w.Frame();
    EXPECT_EQ(g.equippedPowerUsesLeft, c.usesLeft);
    EXPECT_EQ(button.ActiveSelf(), c.usesLeft > 0);
    if (c.passive) {
      EXPECT_EQ(DataManagerScript::passivePowerCount[static_cast<size_t>(c.passive - 1)], c.passiveCountAfter);
    }
    EXPECT_EQ(g.powerUpPoints, static_cast<float>(c.points));
    EXPECT_EQ(g.shieldCount, c.shields);
  }
}

}  // namespace
}  // namespace iaido
