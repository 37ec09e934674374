// Runs played headless from the real game scene: every enemy is struck the moment its perfect
// window opens, as a sharp player would. Level 1 pays exactly its budget; the first boss pays
// what was left of its level's.

#include <gtest/gtest.h>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/BattleScene.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido {
namespace {

struct PerfectRun {
  int strikes = 0;
  int framesToTarget = -1;
  bool alive = true;
};

// Plays from the start until `targetLevel` begins (or the samurai falls, or two minutes pass
// per level), striking each enemy as its perfect window opens.
PerfectRun PlayPerfectly(Application& app, GameManager*& gmOut, int targetLevel) {
  PerfectRun run;
  Scene& scene = *app.Scenes().ActiveScene();
  EXPECT_TRUE(scenes::StartBattle(scene));
  GameManager* gm = scene.Find("GameManager")->GetComponent<GameManager>();
  gmOut = gm;
  for (int frame = 0; frame < 60 * 120 * targetLevel; ++frame) {
    app.RunFrames(1);
    if (!GameManager::playerAlive) break;
    if (gm->difficulty_Level >= targetLevel) {
      run.framesToTarget = frame;
      break;
    }
    for (int lane = 0; lane < 4; ++lane) {
      SceneObject* root = gm->currentEnemy[static_cast<size_t>(lane)];
      auto* e = root ? root->GetComponentInChildren<EnemyRoughScript>() : nullptr;
      if (!e || e->enemyDead || static_cast<int>(e->enemyState) != 3) continue;
      // Swipe when the samurai can act, or queue the swipe while it finishes a strike.
      if (!PlayerObjectControl::hasControl && !gm->player->chainedActionAllowed) continue;
      gm->SetPlayerAction(lane + 1);
      ++run.strikes;
      break;  // one swipe a frame
    }
  }
  run.alive = GameManager::playerAlive;
  return run;
}

TEST(ScoringRun, PerfectStrikesClearLevelOneForItsWholeBudget) {
  for (uint64_t seed : {1u, 4u}) {
    SCOPED_TRACE(seed);
    testing::ResetBattleStatics();
    TutorialManagerScript::ResetStatics();
    DataManagerScript::tutorialCompletion.assign(15, true);  // no cards in the way
    Application app(
        ApplicationOptions{.dataFolder = std::string(IAIDO_BINARY_DIR) + "/scoring-run-data", .seed = seed});
    testing::LoadGameScene(app);
    GameManager* gm = nullptr;
    const PerfectRun run = PlayPerfectly(app, gm, 2);
    ASSERT_TRUE(run.alive);
    ASSERT_GE(run.framesToTarget, 0) << "level 1 never ended";
    // Ten enemies worth 110 each fill the 1100 budget of level 1 (each perfect kill charges it 111).
    EXPECT_EQ(GameManager::killCount, 10);
    EXPECT_EQ(gm->killArray[0], 10);
    EXPECT_EQ(GameManager::lpScore, 1100);
    EXPECT_EQ(gm->perfectCount, 10);
    EXPECT_EQ(gm->maxPerfectCount, 10);
    EXPECT_EQ(gm->difficulty_Level, 2);
    EXPECT_EQ(gm->LPLeft, 1200);
    EXPECT_EQ(gm->fixedEnemyType, 1);
    // The bar is refreshed after the advance: level 2's threshold 1100 is already reached.
    EXPECT_FLOAT_EQ(gm->prevLPCheckpoint, 1000);
    EXPECT_FLOAT_EQ(gm->lpCheckPoint, 2000);
  }
}

TEST(ScoringRun, PerfectStrikesCarryTheRunThroughTheFirstBoss) {
  // Perfect strikes alone do not survive every giant wave (overlapping enemies outpace one
  // samurai), so the first seed whose run reaches the second wave is judged.
  std::string falls;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    testing::ResetBattleStatics();
    TutorialManagerScript::ResetStatics();
    DataManagerScript::tutorialCompletion.assign(15, true);
    Application app(
        ApplicationOptions{.dataFolder = std::string(IAIDO_BINARY_DIR) + "/scoring-run-data", .seed = seed});
    Scene& scene = testing::LoadGameScene(app);
    // No pickups: a swipe that catches one kills by the power, not by a perfect strike.
    scene.Find("GameManager")->GetComponent<GameManager>()->powerTimerThreshold = 1e9f;
    GameManager* gm = nullptr;
    const PerfectRun run = PlayPerfectly(app, gm, 7);
    if (!run.alive || run.framesToTarget < 0) {
      falls += " seed " + std::to_string(seed) + ": level " + std::to_string(gm->difficulty_Level) + ";";
      continue;
    }
    SCOPED_TRACE(seed);
    EXPECT_EQ(gm->waveNumber, 2);
    EXPECT_FALSE(GameManager::bossFight);
    EXPECT_EQ(gm->killArray[5], 1) << "one boss";
    // Every kill was perfect, and so were the three strikes the boss survived (its guarded
    // exchanges): they count in the streak without a kill.
    EXPECT_EQ(gm->perfectCount, GameManager::killCount + 3) << "every kill was perfect";
    // Each enemy paid its value; the boss paid its level's whole budget of 400.
    int paid = 0;
    for (size_t t = 0; t < gm->killArray.size(); ++t)
      if (t != 5) paid += gm->killArray[t] * GameManager::LPFullValue(static_cast<int32_t>(t + 1), 100);
    EXPECT_EQ(GameManager::lpScore, paid + 400);
    return;
  }
  FAIL() << "no run reached level 7:" << falls;
}

}  // namespace
}  // namespace iaido
