// The shield and the end of the run. A shield charge absorbs a death: the samurai stands again at
// once. Without one the field slows to a stop and the run stays over.

#include <string>

#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "game/GameTrace.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"

namespace iaido {

void GameManager::StartEndGameRoutine() { endGameRoutine.Start(*this, EndGameRoutine()); }

Routine GameManager::EndGameRoutine() {
  WriteTimeScale(0.3f, TimeScaleWriter::Battle);
  co_await WaitRealSeconds{1.0f};
  WriteTimeScale(0, TimeScaleWriter::Battle);
  GameTrace::Report("runEnd", {{"lp", lpScore}, {"kills", killCount}});
  Log::Info("run over: " + std::to_string(lpScore) + " LP, " + std::to_string(killCount) + " kills");
}

}  // namespace iaido
