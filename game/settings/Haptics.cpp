/*
 * Passes a buzz length to the haptics service unless the player's haptics setting is off.
 */
#include "game/settings/Haptics.h"

#include "engine/services/Services.h"
#include "game/settings/GameSettings.h"

namespace iaido {

void HapticBuzz(const EngineContext& engine, int milliseconds) {
  if (!GameSettings::current.haptics) return;
  engine.services->haptics->Vibrate(milliseconds);
}

}  // namespace iaido
