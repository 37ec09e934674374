// GameManager operations whose full behaviour belongs to later work. Each body here does the
// least the battle needs today; the comment says what completes it.

#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"

namespace iaido {

// Strike resolution: completed by the scoring work (LP booking, perfect streak, kill counts,
// power points, power aiming and catch, the wrong-way warning, the chaining timer). Today it
// turns the samurai and tells the lane's enemy that it was struck.
void GameManager::SetPlayerAction(int32_t dir) {
  lastUserActionTime = Now();
  lastUserActionDirection = dir;
  if (!player) return;
  if (player->lockDirection != PlayerObjectControl::kUnlocked) dir = player->lockDirection;
  if (!PlayerObjectControl::hasControl) {
    if (player->chainedActionAllowed) player->chainedActionDirection = dir;
    return;
  }
  if (gameOver || !playerAlive) return;
  if (dir < 1 || dir > 4) return;
  SceneObject* root = currentEnemy[static_cast<size_t>(dir - 1)];
  EnemyRoughScript* enemy = root ? root->GetComponentInChildren<EnemyRoughScript>() : nullptr;
  if (!enemy) {
    player->SetPlayerDirection(static_cast<float>(dir), 0, 0);
    player->SetPlayerState(4);
    return;
  }
  if (enemy->enemyDead) return;
  const float s = enemy->enemyState;
  switch (static_cast<int>(s)) {
    case 1:
      player->SetPlayerState(4);
      player->SetPlayerDirection(static_cast<float>(dir), enemy->enemyType, 0);
      break;
    case 2:
      player->SetPlayerState(s - 1);
      player->SetPlayerDirection(static_cast<float>(dir), enemy->enemyType, 0);
      enemy->PlayerSwingHit();
      break;
    case 3:
      player->SetPlayerState(s - 1);
      player->SetPlayerDirection(static_cast<float>(dir), enemy->enemyType, 0);
      enemy->PlayerPerfectHit();
      break;
    case 6:
      player->SetPlayerState(s - 1);
      player->SetPlayerDirection(static_cast<float>(dir), enemy->enemyType, 0);
      enemy->PlayerAggroHit();
      break;
    default:
      player->SetPlayerState(4);
      player->SetPlayerDirection(static_cast<float>(dir), enemy->enemyType, 0);
      break;
  }
}

// Levels, giant waves, boss fights and the endgame: completed by the difficulty work. Today it
// only refreshes the LP label.
void GameManager::UpdateGameDifficulty() { lpScoreText.SetText(std::to_string(lpScore)); }

// Tutorials: completed by the tutorial work.
void GameManager::FirstTutorialCheck() {}
void GameManager::TutorialCheck(int32_t) {}

// Power meter: completed by the power-meter work.
void GameManager::UpdatePowerUpLevel(int32_t points) { powerUpPoints += points; }

// Power button: completed by the active-powers work.
void GameManager::ShowPowerButton(int32_t) {
  if (powerButtonObject) powerButtonObject->SetActive(true);
}

// Cancels the power aiming's time-slow tween: completed by the active-powers work.
void GameManager::CancelPowerTimeSlow() {}

// Camera effects: completed by the battle-feedback work.
void GameManager::CameraShake() {}
void GameManager::BossCameraShake() {}
void GameManager::StartFlashRoutine() {}

// Shield break: completed by the shield-and-revive work. Today the shield absorbs the death and
// the samurai is alive again at once.
void GameManager::StartShieldBreak() {
  shieldBreakRoutine.Start(*this, ShieldBreakRoutine());
}

Routine GameManager::ShieldBreakRoutine() {
  playerAlive = true;
  aggroDeath = false;
  shieldCount -= 1;
  if (player) player->SetPlayerToIdle();
  co_return;
}

void GameManager::StartEndGameRoutine() { endGameRoutine.Start(*this, EndGameRoutine()); }

// End of the run: completed by the end-of-run work (revive offer, writing the run into the
// profile, the results screen). Today the field slows to a stop and the run stays over.
Routine GameManager::EndGameRoutine() {
  SetTimeScale(0.3f);
  co_await WaitRealSeconds{1.0f};
  SetTimeScale(0);
  Log::Info("run over: " + std::to_string(lpScore) + " LP, " + std::to_string(killCount) + " kills");
}

}  // namespace iaido
