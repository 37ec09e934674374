// The battle's pace around its set pieces, as the perfect bot plays them from the scene: how long
// the field stands empty (no enemy on its way) when a giant wave starts, before a boss and after
// it, and how a boss fight goes: several strikes before the one that kills, and the close-up only
// for that one. Each wave is started at its fourth level so that the run stays short.

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/scenes/BattleOverlays.h"
#include "game/scenes/BattleScene.h"
#include "tests/app/BattleSceneStatics.h"

namespace iaido {
namespace {

// One wave's set pieces: scaled seconds of empty field at each moment, and the boss fight.
struct WaveRecord {
  float giantWaveFirst = -1;   // from the last kill before the giant wave to its first enemy's entry
  float giantWaveSecond = -1;  // from the opener's kill to the next entry
  float beforeBoss = -1;       // from the giant wave's last kill to the boss's entry
  float afterBoss = -1;        // from the boss's death to the next entry
  int bossStrikes = 0;         // perfect strikes that landed on the boss, the killing one included
  bool bossKilled = false;
  bool closeUpWhileBossAlive = false;
  int closeUps = 0;
  bool survived = false;
};

class BattlePacingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    app.reset();
    testing::ClearBattleSceneStatics();
  }

  WaveRecord PlayWave(int wave, uint64_t seed) {
    app.reset();
    testing::ResetBattleSceneStatics(true);
    platform = std::make_unique<headless::HeadlessPlatform>(headless::HeadlessOptions{});
    app = std::make_unique<Application>(
        ApplicationOptions{.dataFolder = std::string(IAIDO_BINARY_DIR) + "/battle-pacing-data", .seed = seed});
    app->SetPlatform(platform.get());
    app->Scenes().Register(0, "Battle", &testing::BuildBattleWithOverlays);
    app->Scenes().LoadScene(0);
    app->RunFrames(1);
    Scene* scene = app->Scenes().ActiveScene();
    GameManager* gm = scene ? scene->FindComponent<GameManager>() : nullptr;
    WaveRecord out;
    if (!gm || !scenes::StartBattle(*scene)) {
      ADD_FAILURE() << "no battle";
      return out;
    }
    // The controller's own start, then the wave's fourth level with a budget of one enemy.
    scene->RunStartPass();
    const int level4 = 6 * wave - 2;
    gm->difficulty_Level = level4;
    gm->waveNumber = wave;
    gm->fixedEnemyType = level4 - 1;
    gm->LPLeft = gm->tempLPLeft = 1;
    gm->powerTimerThreshold = 1e6f;  // no pickups: a caught blockade would hold an enemy back
    app::Autoplay bot(app::AutoplayMode::Perfect, seed);

    float empty = 0;
    bool wasEmpty = false;
    int emptyLevel = 0, giantWaveSpans = 0, bossStrikesAtStart = 0;
    bool bossSeen = false, lastCloseUp = false;
    std::set<const EnemyRoughScript*> before, giantWave;
    for (int frame = 0; frame < 9000 && !gm->gameOver; ++frame) {
      std::vector<InputEvent> now;
      bot.BeforeFrame(*app, frame, now);
      for (const InputEvent& e : now) app->GetInput().Push(e);
      app->RunFrames(1);
      const int level = gm->difficulty_Level;
      // The giant wave: once its second enemy is made, it is the last.
      for (int lane = 0; lane < 4; ++lane) {
        const EnemyRoughScript* e = gm->EnemyInLane(lane);
        if (!e) continue;
        if (level == level4) before.insert(e);
        if (level == level4 + 1 && !before.count(e)) giantWave.insert(e);
      }
      if (level == level4 + 1 && giantWave.size() >= 2 && gm->tempLPLeft > 0) {
        gm->tempLPLeft = 0;
        gm->LPLeft = 1;
      }
      EnemyRoughScript* boss = nullptr;
      bool onField = false;
      for (int lane = 0; lane < 4; ++lane) {
        EnemyRoughScript* e = gm->EnemyInLane(lane);
        if (!e || !GameManager::currentEnemyStatus[static_cast<size_t>(lane)]) continue;
        if (e->IsBoss()) boss = e;
        onField = onField || (!e->enemyDead && e->enemyState >= 1);
      }
      if (boss && !bossSeen && boss->enemyState >= 1) {
        bossSeen = true;
        bossStrikesAtStart = gm->perfectCount;
      }
      if (boss && bossSeen && !out.bossKilled && boss->enemyDead) {
        out.bossKilled = true;
        out.bossStrikes = gm->perfectCount - bossStrikesAtStart;
      }
      const bool closeUp = gm->bossCamera && gm->bossCamera->Object().ActiveSelf();
      if (closeUp && GameManager::bossAlive) out.closeUpWhileBossAlive = true;
      if (closeUp && !lastCloseUp) ++out.closeUps;
      lastCloseUp = closeUp;

      if (!onField) {
        if (!wasEmpty) emptyLevel = level, empty = 0;
        empty += app->Context().clock->DeltaTime();
        wasEmpty = true;
        continue;
      }
      if (!wasEmpty) continue;
      wasEmpty = false;
      // An entry ends the span: which moment it was is told by the level it began in.
      if (emptyLevel == level4 + 1) {
        (giantWaveSpans++ == 0 ? out.giantWaveFirst : out.giantWaveSecond) = empty;
      } else if (emptyLevel == level4 + 2) {
        out.beforeBoss = empty;
      } else if (emptyLevel == level4 + 3) {
        out.afterBoss = empty;
        break;
      }
    }
    out.survived = !gm->gameOver;
    return out;
  }

  std::unique_ptr<headless::HeadlessPlatform> platform;  // outlives the application
  std::unique_ptr<Application> app;
};

TEST_F(BattlePacingTest, SetPiecesKeepTheFieldBusyAndBossesTakeSeveralStrikes) {
  for (int wave = 1; wave <= 3; ++wave) {
    SCOPED_TRACE("wave " + std::to_string(wave));
    const WaveRecord r = PlayWave(wave, 40 + static_cast<uint64_t>(wave));
    std::printf(
        "wave %d: empty before the giant wave %.2f s, before its second enemy %.2f s, before the boss %.2f s, "
        "after it %.2f s; the boss took %d strikes\n",
        wave, double{r.giantWaveFirst}, double{r.giantWaveSecond}, double{r.beforeBoss}, double{r.afterBoss},
        r.bossStrikes);
    ASSERT_TRUE(r.survived);
    ASSERT_TRUE(r.bossKilled);
    // The 3 s rest before a giant wave is spent half before its thrower enters and half after
    // its kill; before, the whole of it and the last enemy's timings came first (about 4.5 s).
    EXPECT_GT(r.giantWaveFirst, 0);
    EXPECT_LT(r.giantWaveFirst, 3.0f);
    EXPECT_GE(r.giantWaveSecond, 0);
    EXPECT_LT(r.giantWaveSecond, 3.0f);
    // The boss's long approach brings it in as soon as the lane is clear (was 4.5 to 6 s).
    EXPECT_GE(r.beforeBoss, 0);
    EXPECT_LT(r.beforeBoss, 1.0f);
    // After the boss: the fixed 2 s rest and a wave-one enemy's timings read from the boss's last
    // lane (as before), never the close-up's or the reward screen's time.
    EXPECT_GT(r.afterBoss, 2.0f);
    EXPECT_LT(r.afterBoss, 5.0f);
    EXPECT_GE(r.bossStrikes, 3) << "a boss falls only after an exchange of strikes";
    EXPECT_FALSE(r.closeUpWhileBossAlive) << "the close-up plays for the killing strike only";
    EXPECT_EQ(r.closeUps, 1);
  }
}

}  // namespace
}  // namespace iaido
