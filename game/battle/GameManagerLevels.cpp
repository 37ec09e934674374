// The run's climb through levels: each level's LP budget, the level advance once it is earned
// and the field is clear, giant waves before each boss, boss levels with their music and title,
// and the endless endgame past the last template.

#include <algorithm>
#include <string>

#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/battle/BossBattleOverlayScript.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/SpawnRules.h"

namespace iaido {

namespace {

constexpr int32_t kGiantWaveKillCount = 10;
constexpr float kSpawnRestSeconds = 2.0f;

bool IsGiantWaveLevel(int32_t level) { return level % 6 == 5; }
bool IsBossLevel(int32_t level) { return level % 6 == 0; }

void SetShown(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Does a lane still hold a living enemy that has not been cleared?
bool LivingEnemyOnField(const GameManager& gm) {
  for (int lane = 0; lane < 4; ++lane) {
    if (!GameManager::currentEnemyStatus[static_cast<size_t>(lane)]) continue;
    const EnemyRoughScript* enemy = gm.EnemyInLane(lane);
    if (enemy && !enemy->enemyDead) return true;
  }
  return false;
}

// A giant wave's or a boss fight's title fades in over the screen, naming the wave's boss.
void ShowTitleOverlay(BossBattleOverlayScript* overlay, int32_t bossIndex) {
  if (!overlay) return;
  overlay->Object().SetActive(true);
  overlay->BossFightStart(bossIndex);
}

}  // namespace

int32_t GameManager::LevelBudget(int32_t level, int32_t kills, int32_t u) {
  return spawn::LevelBudget(level, kills, u);
}

int32_t GameManager::BossLevelBudget(int32_t level, int32_t kills, int32_t u) {
  const float factor = 1.0f + static_cast<float>(level) * 0.1f;
  const float whole = factor * static_cast<float>(kills * u);
  return static_cast<int32_t>(whole * 0.25f);
}

int32_t GameManager::BossSpawnBudget(int32_t level, int32_t u) {
  const float factor = 1.0f + static_cast<float>(level) * 0.1f;
  return static_cast<int32_t>(factor * static_cast<float>(u));
}

void GameManager::UpdateGameDifficulty() {
  // While the boss lives nothing advances; an emptied budget is refilled so the boss level keeps
  // its single enemy.
  if (bossFight && bossAlive) {
    if (LPLeft <= 0) {
      LPLeft = BossLevelBudget(difficulty_Level, levelKillCount, lpscoreUnit);
      tempLPLeft = BossSpawnBudget(difficulty_Level, lpscoreUnit);
    }
    return;
  }

  if (bossFight) {
    // The boss is down: on to the next wave, never past the last wave of templates.
    bossFight = false;
    const int32_t lastWave = std::max(static_cast<int32_t>(enemyArray.size() / 6), 1);
    waveNumber = std::min(waveNumber + 1, lastWave);
    lastSpawnTime = Now() + kSpawnRestSeconds;
    SetShown(bossMusicObj, false);
    SetShown(gameMusicObj, true);
  }

  lpScoreText->text = std::to_string(lpScore);

  if (LPLeft <= 0) {
    // The level waits for the field to clear: a little budget keeps it open until the next kill.
    if (endgameModifier == 0 && LivingEnemyOnField(*this)) LPLeft = 10;
  }

  if (LPLeft <= 0) {
    difficulty_Level += 1;
    const int32_t level = difficulty_Level;
    GameTrace::Report("level", {{"level", level}});

    if (IsGiantWaveLevel(level)) {
      levelKillCount = kGiantWaveKillCount;
      giantwave = true;
      const float wave = static_cast<float>(waveNumber);
      paceManager = std::min(-0.3f / wave - 0.1f, -0.18f);
      ShowTitleOverlay(waveIncomingOverlay, waveNumber - 1);
      GameTrace::Report("giantWave", {{"level", level}});
    } else {
      paceManager = 1;
      levelKillCount = baseLevelKillCount;
    }

    if (level == 4) TutorialCheck(1);
    if (level == 6) TutorialCheck(2);
    if (level == 12) TutorialCheck(3);

    if (IsBossLevel(level) && endgameModifier == 0) {
      lastSpawnTime = Now() + kSpawnRestSeconds;
      bossFight = true;
      SetShown(bossMusicObj, true);
      SetShown(gameMusicObj, false);
      ShowTitleOverlay(bossfightoverlay, waveNumber - 1);
      GameTrace::Report("bossEntrance", {{"level", level}});
    }

    maxEnemyCount = 1;
    fixedEnemyType = std::min(level - 1, enemyTypeCount - 1);

    if (bossFight) {
      LPLeft = BossLevelBudget(level, levelKillCount, lpscoreUnit);
      tempLPLeft = BossSpawnBudget(level, lpscoreUnit);
    } else {
      LPLeft = tempLPLeft = LevelBudget(level, levelKillCount, lpscoreUnit);
    }

    // Each endgame level hurries the spawns a little more.
    if (endgameModifier != 0) endgameModifier += 1;
  }

  UpdateCheckpointBar();
}

}  // namespace iaido
