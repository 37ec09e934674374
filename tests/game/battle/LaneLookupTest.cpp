// The lane lookup every part of the battle shares: a lane whose enemy instance something else has
// already taken off the field reads as empty everywhere (a strike there is a taunt, the level
// advance does not wait for it, a blockade release does not touch it), never as a stale enemy.

#include <gtest/gtest.h>

#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/battle/EnemyTestKit.h"

namespace iaido {
namespace {

class LaneLookupTest : public ::testing::Test {
 protected:
  testing::BattleTestWorld world;
  testing::TestEnemyList list;
  GameManager* gm = nullptr;

  void SetUp() override {
    Scene& scene = *world.scene;
    PlayerObjectControl* player = testing::AddSamurai(scene).player;
    gm = &testing::AddSessionController(scene, player);
    list.InstallInto(*gm);
    scene.EndBuild();
    world.Frame();  // creation, the first frame and the run's first enemy in lane 0
    ASSERT_NE(gm->EnemyInLane(0), nullptr);
  }
};

TEST_F(LaneLookupTest, ALaneWhoseInstanceIsGoneReadsAsEmpty) {
  for (bool flushed : {false, true}) {
    SCOPED_TRACE(flushed ? "removed" : "being removed");
    if (!gm->currentEnemy[0]) {
      gm->nextSpawnDir = 0;
      gm->nextEnemyArrayPos = 0;
      gm->InstantiateNextEnemy();
    }
    SceneObject* root = gm->currentEnemy[0];
    ASSERT_NE(gm->EnemyInLane(0), nullptr);
    gm->EnemyInLane(0)->enemyState = 3;  // in its perfect window
    world.scene->Destroy(*root);
    if (flushed) world.scene->FlushDestroys();

    EXPECT_EQ(gm->EnemyInLane(0), nullptr);
    for (int lane : {-1, 4}) EXPECT_EQ(gm->EnemyInLane(lane), nullptr) << lane;

    // A strike there is a taunt into an empty lane, not a kill of what was there.
    PlayerObjectControl::hasControl = true;
    GameManager::playerAlive = true;
    const int kills = GameManager::killCount;
    gm->SetPlayerAction(1);
    EXPECT_EQ(GameManager::killCount, kills);
    EXPECT_FLOAT_EQ(PlayerObjectControl::playerState, 4.0f);

    // A blockade held on it releases without reaching into the gone instance.
    GameManager::currentEnemyStatus = {true, false, false, false};
    GameManager::blockedDir = {true, false, false, false};
    GameManager::enemyReadyCount = 1;
    gm->maxEnemyCount = 1;
    const float before = gm->lastSpawnTime;
    world.Frame();
    EXPECT_FALSE(GameManager::blockedDir[0]);
    EXPECT_FLOAT_EQ(gm->lastSpawnTime, before + 2);

    gm->currentEnemy[0] = nullptr;
    GameManager::currentEnemyStatus = {};
    GameManager::enemyReadyCount = 0;
    world.Frame();
  }
}

}  // namespace
}  // namespace iaido
