/*
 * Drives single enemies through entry, strikes, deaths and lane jumps, and checks what each leaves
 * on the enemy, its animator and the session controller's shared fields. The fixture builds a
 * scene with a controller that is switched off, then makes enemies through that controller's own
 * spawning call. Tests either step the world's clock, where waiting matters, or call the enemy's
 * methods directly and read the result at once. Much of the battle's state is static, so it
 * carries over between spawns within a test and is reset only with the world.
 */
#include "game/battle/EnemyRoughScript.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Hash.h"
#include "game/battle/EnemyRules.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/battle/EnemyTestKit.h"

namespace iaido {
namespace {

using testing::BattleTestWorld;
using testing::TestEnemyList;

// There is no samurai in this world: the controller is built without a player, so strikes are made
// by calling the enemy's hit methods.
class EnemyTest : public ::testing::Test {
 protected:
  BattleTestWorld world;
  TestEnemyList list;
  GameManager* gm = nullptr;

  void SetUp() override {
    gm = &testing::AddSessionController(*world.scene);
    gm->SetEnabled(false);  // the tests drive spawning by hand
    list.InstallInto(*gm);
    world.scene->EndBuild();
    // No battle is started here, so the flag is raised by hand; the tests that kill the player
    // need to see it fall.
    GameManager::playerAlive = true;
  }

  // An instance of template `index` in `lane`, entering at `startTime`, as the spawner makes it.
  EnemyRoughScript& Spawn(int index, int lane, float startTime = 0) {
    // The controller's next-spawn fields are filled first because InstantiateNextEnemy takes no
    // arguments. The lane is zero-based here, while killerEnemyDir counts from 1.
    gm->nextEnemyArrayPos = index;
    gm->nextSpawnDir = lane;
    gm->nextSpawnTime = startTime;
    gm->enemySpawnPositions = {Vec3{1, 0, 0}, Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{-1, 0, 0}};
    gm->InstantiateNextEnemy();
    // The lane holds the instance's root; the script sits on its first child.
    return *gm->currentEnemy[static_cast<size_t>(lane)]->Child(0)->GetComponent<EnemyRoughScript>();
  }
  // Triggers read back as bools. The strike tests check them before any frame runs, so the
  // animator has had no chance to consume them.
  static bool Trigger(EnemyRoughScript& e, const char* name) { return e.anim->GetBool(HashName(name)); }
  // Gives the index of the one marker showing, -1 for none, or 99 when several show, so that a
  // leftover marker can't pass for the right one.
  static int ShownMarker(EnemyRoughScript& e) {
    int shown = -1;
    for (int i = 0; i < 4; ++i)
      if (e.stateIndicator->Child(i)->ActiveSelf()) shown = shown == -1 ? i : 99;
    return shown;
  }
};

TEST_F(EnemyTest, WaitsForItsEntryTimeThenStepsOntoItsLane) {
  EnemyRoughScript& e = Spawn(0, 1, 0.5f);
  world.Frames(3);
  EXPECT_EQ(e.enemyState, 0.0f);
  e.enemyStartTime = 1.0f;  // moved later while waiting: the entry waits too
  // The clock passes the old entry time of 0.5 s but stops at about 0.75 s, short of the new one,
  // so an enemy that had kept the old time would show up here.
  world.RunSeconds(0.7f);
  EXPECT_EQ(e.enemyState, 0.0f);
  world.RunSeconds(0.4f);
  EXPECT_EQ(e.enemyState, 1.0f);
  EXPECT_EQ(e.anim->GetFloat(HashName("EnemyState")), 1.0f);
  EXPECT_EQ(e.anim->GetFloat(HashName("EnemyDir")), 1.0f);
  EXPECT_FLOAT_EQ(e.anim->GetFloat(HashName("Speed_Approach")), 1.0f / 1.0f);
  EXPECT_FLOAT_EQ(e.anim->GetFloat(HashName("Speed_Swing")), 0.5f / 0.5f);
  EXPECT_EQ(e.enemyObject->Position(), (Vec3{1, 0, 0}));
}

TEST_F(EnemyTest, LaneTurnsBodyAndMarker) {
  struct Case {
    int lane;
    Vec3 body, marker;
  } cases[] = {{0, {0, -270, 0}, {45, 45, 0}},
               {1, {0, 180, 0}, {-45, 225, 0}},
               {2, {0, -90, 0}, {-45, -135, 0}},
               {3, {0, 0, 0}, {45, 45, 0}}};
  for (const Case& c : cases) {
    EnemyRoughScript& e = Spawn(0, c.lane);
    e.SpawnEnemy();
    const Quat body = e.enemyObject->Rotation();
    const Quat marker = e.stateIndicator->Rotation();
    // Compared as rotations, not Euler angles, since different angles can mean the same turn: -270
    // about y is 90.
    EXPECT_LT(Quat::Angle(body, Quat::Euler(c.body)), 0.1f) << c.lane;
    EXPECT_LT(Quat::Angle(marker, Quat::Euler(c.marker)), 0.1f) << c.lane;
  }
}

TEST_F(EnemyTest, SessionModifierShortensThePerfectWindowDownToAFloor) {
  // Below a modifier of 1 the window is tp times the modifier, but at least 0.2: 0.3 * 0.5 = 0.15
  // gives 0.2, and 1.0 * 0.5 stays 0.5. At a modifier of 1 the window is left as it is, even at
  // 0.1.
  struct Case {
    float modifier, tp, expected;
  } cases[] = {{0.5f, 0.3f, 0.2f}, {0.5f, 1.0f, 0.5f}, {1.0f, 0.3f, 0.3f}, {1.0f, 0.1f, 0.1f}, {0.8f, 0.1f, 0.2f}};
  for (const Case& c : cases) {
    EnemyRoughScript& e = Spawn(0, 0);
    gm->sessionDifficultyLevelModifier = c.modifier;
    e.tp = c.tp;
    e.SpawnEnemy();
    EXPECT_FLOAT_EQ(e.tp, c.expected) << c.modifier << " " << c.tp;
    // The clip's speed is its length over the window, so it has to follow the adjusted tp, not the
    // template's.
    EXPECT_FLOAT_EQ(e.anim->GetFloat(HashName("Speed_Perfect")), e.t_an_p / c.expected);
  }
}

TEST_F(EnemyTest, StateSetsTheMarkerByItsWholePart) {
  EnemyRoughScript& e = Spawn(0, 0);
  struct Case {
    float state;
    // The fraction is ignored when choosing, so 3.2 shows marker 2. States 5 and 7 have no marker
    // of their own and keep the last one.
    int marker;  // -1: unchanged from the previous row
  } cases[] = {{1, 0}, {2.5f, 1}, {5, -1}, {3.2f, 2}, {4, 0}, {6.1f, 3}, {7, -1}, {0, 0}, {2, 1}};
  int expected = 0;
  for (const Case& c : cases) {
    e.SetEnemyState(c.state);
    if (c.marker >= 0) expected = c.marker;
    EXPECT_EQ(e.enemyState, c.state);
    EXPECT_EQ(e.anim->GetFloat(HashName("EnemyState")), c.state);
    EXPECT_EQ(ShownMarker(e), expected) << c.state;
  }
  e.SetKillable(1);
  e.PlayerSwingHit();
  e.SetEnemyState(3);
  // The last row left the state at 2, and the swing kill doesn't change it.
  EXPECT_EQ(e.enemyState, 2.0f) << "a dead enemy ignores its clips' states";
  EXPECT_FALSE(e.stateIndicator->ActiveSelf());
}

TEST_F(EnemyTest, StrikeOutsideTheKillWindowConfirmsButSpares) {
  EnemyRoughScript& e = Spawn(0, 0);
  e.SetEnemyState(2);
  e.SetKillable(0);
  e.PlayerSwingHit();
  EXPECT_TRUE(Trigger(e, "SwingHit_Trigger"));
  EXPECT_TRUE(e.hitConfirmationAnimation->Child(0)->GetComponent<Animator>()->CurrentStateInfo().IsName(
      "AttackConfirmAnimation"));
  EXPECT_FALSE(e.enemyDead);
  EXPECT_TRUE(e.stateIndicator->ActiveSelf());

  e.PlayerPerfectHit();
  EXPECT_TRUE(Trigger(e, "PerfectHit_Trigger"));
  EXPECT_FALSE(e.enemyDead);

  e.PlayerAggroHit();
  EXPECT_TRUE(Trigger(e, "AggroHit_Trigger"));
  EXPECT_FALSE(e.enemyDead);
}

TEST_F(EnemyTest, KillRoutineFreesTheLaneOnceAQuarterSecondLater) {
  EnemyRoughScript& e = Spawn(0, 2);
  // No frame has run yet: the enemy is counted and its lane taken when it is made, not when it
  // enters.
  EXPECT_EQ(GameManager::enemyReadyCount, 1);
  EXPECT_TRUE(GameManager::currentEnemyStatus[2]);
  e.SetKillable(1);
  e.PlayerSwingHit();
  world.RunSeconds(0.2f);
  EXPECT_TRUE(GameManager::currentEnemyStatus[2]);
  // A second death while the first clearing waits restarts the routine but never clears twice.
  e.ZapDeath();
  e.KillEnemy(8);
  world.RunSeconds(0.3f);
  EXPECT_FALSE(GameManager::currentEnemyStatus[2]);
  EXPECT_EQ(GameManager::enemyReadyCount, 0);
  EXPECT_TRUE(e.destroyObject);
  e.DestroyEnemyObject();
  world.Frame();
  // Removing the body must not count the enemy out again, which would take the count below zero.
  EXPECT_EQ(GameManager::enemyReadyCount, 0);
  EXPECT_EQ(e.enemyObject, nullptr);
  EXPECT_TRUE(e.anim->GetBool(HashName("Enemy_Dead")));
  EXPECT_EQ(e.enemyState, 8.0f);
}

TEST_F(EnemyTest, KillPlayerRecordsTheFirstKillerOnly) {
  EnemyRoughScript& first = Spawn(0, 1);
  EnemyRoughScript& second = Spawn(3, 3);
  first.SetEnemyState(3.2f);
  second.SetEnemyState(2);
  first.KillPlayer();
  EXPECT_FALSE(GameManager::playerAlive);
  // Lane 1 is recorded as direction 2.
  EXPECT_EQ(GameManager::killerEnemyDir, 2);
  EXPECT_EQ(GameManager::killerEnemyType, first.enemyType);
  EXPECT_FLOAT_EQ(GameManager::killerEnemyState, 3.2f);
  EXPECT_FALSE(first.stateIndicator->ActiveSelf());

  second.KillPlayer();
  EXPECT_EQ(GameManager::killerEnemyDir, 2);
  // The whole state is kept, fraction included; the second enemy's 2 must not replace it.
  EXPECT_FLOAT_EQ(GameManager::killerEnemyState, 3.2f);
  EXPECT_TRUE(second.stateIndicator->ActiveSelf()) << "only the confirmation plays";
  EXPECT_TRUE(second.hitConfirmationAnimation->Child(2)->GetComponent<Animator>()->CurrentStateInfo().IsName(
      "AttackConfirmAnimation"));
  EXPECT_FALSE(GameManager::aggroDeath);
}

TEST_F(EnemyTest, AggroKillMarksTheEarlyDeath) {
  EnemyRoughScript& e = Spawn(0, 0);
  e.SetEnemyState(6);
  e.AggroKillPlayer();
  EXPECT_FALSE(GameManager::playerAlive);
  EXPECT_TRUE(GameManager::aggroDeath);
  EXPECT_EQ(GameManager::killerEnemyDir, 1);
  // Cleared by hand so that a second marking would be visible.
  GameManager::aggroDeath = false;
  e.AggroKillPlayer();  // already dead: nothing more
  EXPECT_FALSE(GameManager::aggroDeath);
}

TEST_F(EnemyTest, EveryKindOfBossDeathEndsTheBossLevel) {
  struct Case {
    const char* how;
    // Captureless lambdas convert to this plain function pointer, so each row can carry its own
    // way of dying.
    void (*kill)(EnemyRoughScript&);
  } cases[] = {
      {"perfect kill",
       [](EnemyRoughScript& e) {
         e.SetKillable(1);
         e.PlayerPerfectHit();
       }},
      {"swing kill",
       [](EnemyRoughScript& e) {
         e.SetKillable(1);
         e.PlayerSwingHit();
       }},
      {"zap", [](EnemyRoughScript& e) { e.ZapDeath(); }},
      {"clip kill", [](EnemyRoughScript& e) { e.KillEnemy(9); }},
      {"removed alive", [](EnemyRoughScript& e) { e.OwnerScene().Destroy(*e.Object().Parent()); }},
  };
  for (int bossIndex : {5, 11, 17}) {
    for (const Case& c : cases) {
      EnemyRoughScript& boss = Spawn(bossIndex, 0);
      world.Frames(2);
      // The previous case left the flag down, so this also proves that each new boss raises it
      // again.
      ASSERT_TRUE(GameManager::bossAlive) << bossIndex;
      c.kill(boss);
      world.Frame();
      EXPECT_FALSE(GameManager::bossAlive) << c.how << " of template " << bossIndex;
    }
  }
  // A boss struck outside its kill window lives on, and a common enemy's death leaves the boss be.
  EnemyRoughScript& boss = Spawn(5, 0);
  world.Frames(2);
  boss.SetKillable(0);
  boss.PlayerPerfectHit();
  EXPECT_TRUE(GameManager::bossAlive);
  EnemyRoughScript& grunt = Spawn(4, 1);
  world.Frames(2);
  grunt.ZapDeath();
  world.Frame();
  EXPECT_TRUE(GameManager::bossAlive);
}

TEST_F(EnemyTest, SwitchDirectionJumpsToAnotherLaneAndMovesTheBookkeeping) {
  // Repeated because the target lane may differ from one jump to the next; each trial starts from
  // lane 2 again.
  for (int trial = 0; trial < 20; ++trial) {
    EnemyRoughScript& e = Spawn(5, 2);
    SceneObject* instance = gm->currentEnemy[2];
    e.SpawnEnemy();
    const Vec3 bodyBefore = e.enemyObject->Position();
    e.SwitchDirection();
    ASSERT_NE(e.enemyDir, 2);
    // The same instance moves between slots; it is not made anew.
    EXPECT_EQ(gm->currentEnemy[static_cast<size_t>(e.enemyDir)], instance);
    EXPECT_EQ(gm->currentEnemy[2], nullptr);
    EXPECT_TRUE(GameManager::currentEnemyStatus[static_cast<size_t>(e.enemyDir)]);
    EXPECT_FALSE(GameManager::currentEnemyStatus[2]);
    // The field receives the new lane here, not the template index, which is 5.
    EXPECT_EQ(gm->lastEnemyArrayPos, e.enemyDir);
    // The jump itself turns the body but leaves its position alone.
    EXPECT_EQ(e.enemyObject->Position(), bodyBefore);
    const Vec3 facing = enemy_rules::FacingForLane(e.enemyDir).body;
    EXPECT_LT(Quat::Angle(e.enemyObject->Rotation(), Quat::Euler(facing)), 0.1f);
    // Clear the lanes for the next trial.
    GameManager::currentEnemyStatus = {};
    // Both the status flags and the slots are emptied, or lanes taken in earlier trials would
    // still count as occupied.
    gm->currentEnemy = {};
  }
}

TEST_F(EnemyTest, ResetAndRespawn) {
  EnemyRoughScript& e = Spawn(0, 0, 0);
  world.Frames(2);
  e.SetEnemyState(3);
  e.stateIndicator->SetActive(false);
  // A reset goes straight back to state 1 and shows the marker again, whereas the respawn below
  // returns to 0 and waits for the entry time.
  e.ResetEnemy();
  EXPECT_EQ(e.enemyState, 1.0f);
  EXPECT_TRUE(e.stateIndicator->ActiveSelf());

  // Entry times are absolute clock times, so the wait is added to the current time.
  e.enemyStartTime = world.clock.Time() + 0.5f;
  e.RespawnEnemy();
  EXPECT_EQ(e.enemyState, 0.0f);
  world.RunSeconds(0.3f);
  EXPECT_EQ(e.enemyState, 0.0f);
  world.RunSeconds(0.3f);
  EXPECT_EQ(e.enemyState, 1.0f);

  e.KillEnemy(7);
  e.ResetEnemy();
  EXPECT_EQ(e.enemyState, 7.0f) << "a dead enemy stays dead";
}

TEST_F(EnemyTest, AttackTriggerRollFiresSixTimesInTen) {
  EnemyRoughScript& e = Spawn(0, 0);
  int fired = 0;
  for (int i = 0; i < 1000; ++i) {
    // No frame runs in this loop to consume the trigger, so without the reset one success would
    // count for every later roll.
    e.anim->ResetTrigger(HashName("AttackTrigger"));
    e.AttackTriggerRoll();
    fired += Trigger(e, "AttackTrigger") ? 1 : 0;
  }
  // About 600 are expected with a standard deviation near 15.5, so the bounds lie almost four
  // deviations out on either side.
  EXPECT_GT(fired, 540);
  EXPECT_LT(fired, 660);
}

TEST_F(EnemyTest, TimerRoutineRunsApproachThenSwingWindow) {
  EnemyRoughScript& e = Spawn(0, 0);
  e.ta = 0.5f;
  e.enemyTimerRoutine.Start(e, e.EnemyTimerRoutine());
  // The routine runs up to its first wait as soon as it starts, so the state is set before any
  // frame.
  EXPECT_EQ(e.enemyState, 1.0f);
  world.RunSeconds(0.55f);
  EXPECT_EQ(e.enemyState, 2.0f);
}

}  // namespace
}  // namespace iaido
