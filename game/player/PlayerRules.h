#pragma once
// The samurai's fixed tables: facing per direction code, the trigger a state code fires and the
// randomizer's alternation. Pure functions; PlayerObjectControl applies them.

#include <cstdint>

#include "engine/core/Math.h"

namespace iaido::player_rules {

struct Facing {
  float animDir;    // written to "Player_dir"
  bool keepsDir;    // playerDir takes the argument itself (the catch-all row) ...
  float playerDir;  // ... or this value
  Vec3 bodyEuler;   // world rotation of the body
};

// Rows for 4, 3 and 2; every other value (1 in practice) takes the up-right row but keeps its own
// value in playerDir.
inline Facing FacingFor(float dir) {
  if (dir == 4.0f) return {4, false, 4, {0, 0, 0}};
  if (dir == 3.0f) return {3, false, 3, {0, -90, 0}};
  if (dir == 2.0f) return {2, false, 2, {0, 180, 0}};
  return {1, true, 0, {0, -270, 0}};
}

enum class StateTrigger { None, Swing, Perfect, Taunt, AggroDeath, Death };

// The trigger SetPlayerState fires for a state code, by its integer part (truncated).
inline StateTrigger TriggerForState(float state) {
  switch (static_cast<int64_t>(state)) {
    case 1: return StateTrigger::Swing;
    case 2: return StateTrigger::Perfect;
    case 4: return StateTrigger::Taunt;
    case 5: return StateTrigger::AggroDeath;
    case 100: return StateTrigger::Death;
    default: return StateTrigger::None;
  }
}

// Next "Randomizer" value: 2 on request, otherwise 1 - trunc(current). From 0 that alternates
// 1, 0, 1, ...; after a 2 it runs -1, 2, -1, ...
inline float NextRandomizer(float current, int randomizerVal) {
  if (randomizerVal == 2) return 2.0f;
  return 1.0f - static_cast<float>(static_cast<int>(current));
}

// Ground shadow scale for the body's root height: shrinks as the body rises above 1.123.
inline Vec3 ShadowScaleFor(float baseBoneY) {
  const float c = 1.0f + (baseBoneY - 1.123f) * -0.15f;
  return {0.9f * c, 1.35f * c, c};
}

}  // namespace iaido::player_rules
