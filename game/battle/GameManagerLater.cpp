// GameManager operations whose full behaviour belongs to later work. Each body here does the
// least the battle needs today; the comment says what completes it.

#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/GameTrace.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"

namespace iaido {


// Power meter: completed by the power-meter work.
void GameManager::UpdatePowerUpLevel(int32_t points) { powerUpPoints += points; }

// Power button: completed by the active-powers work.
void GameManager::ShowPowerButton(int32_t) {
  if (powerButtonObject) powerButtonObject->SetActive(true);
}

// Cancels the power aiming's time-slow tween: completed by the active-powers work.
void GameManager::CancelPowerTimeSlow() {}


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
  WriteTimeScale(0.3f, TimeScaleWriter::Battle);
  co_await WaitRealSeconds{1.0f};
  WriteTimeScale(0, TimeScaleWriter::Battle);
  GameTrace::Report("runEnd", {{"lp", lpScore}, {"kills", killCount}});
  Log::Info("run over: " + std::to_string(lpScore) + " LP, " + std::to_string(killCount) + " kills");
}

}  // namespace iaido
