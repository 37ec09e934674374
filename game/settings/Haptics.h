#pragma once
// The battle's buzzes, when the player has haptics on and the device has a motor.

#include "engine/core/EngineContext.h"

namespace iaido {

void HapticBuzz(const EngineContext& engine, int milliseconds);

}  // namespace iaido
