// The power meter, the equipped power and its button, the thrown powers and the pickups. For now
// the meter only counts its points, the throws and the aiming's time slow do nothing, and a
// pickup never shows, so none waits to be caught.

#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"

namespace iaido {

// The power meter: every kill and some rewards add points.
void GameManager::UpdatePowerUpLevel(int32_t points) { powerUpPoints += points; }

// The equipped power's button comes up for its power.
void GameManager::ShowPowerButton(int32_t) {
  if (powerButtonObject) powerButtonObject->SetActive(true);
}

// A death cancels the time slow of a power being aimed; no power aims yet.
void GameManager::CancelPowerTimeSlow() {}

// The thrown powers' aimed shots at the swiped lane.
void GameManager::KunaiThrow(int32_t) {}
void GameManager::ShurikenThrow(int32_t) {}
void GameManager::BombThrow(int32_t) {}

// Catching the pickup: the samurai plays its catch and the pickup is gone.
void GameManager::CatchPower() {
  if (player) player->CatchPower();
  spawnedPowerType = 0;
}

// The caught pickup's shot at the lane's enemy: the camera jolts.
void GameManager::PowerCatchEnemyKill(int32_t) { CameraShake(); }

// A pickup is due in powerSpawnDir's lane. No pickup shows, so nothing is marked as waiting to be
// caught, and the pickup timer starts again.
void GameManager::SpawnPower() { lastPowerTime = Now(); }

}  // namespace iaido
