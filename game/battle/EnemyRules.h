#pragma once
// The enemy's fixed tables: which state marker a state shows, how a lane turns the body and the
// marker, and what marks a boss. Pure functions; EnemyRoughScript applies them.

#include "engine/core/Math.h"

namespace iaido::enemy_rules {

// The marker child shown for a state code: approach/waiting/reload 0, swing window 1, perfect
// window 2, aggro 3; -1 leaves the marker as it is (state 5 and the unnamed codes).
inline int MarkerChildForState(float state) {
  switch (static_cast<int>(state)) {
    case 0:
    case 1:
    case 4: return 0;
    case 2: return 1;
    case 3: return 2;
    case 6: return 3;
    default: return -1;
  }
}

// Integer part of a state code, the part strike resolution acts on.
inline int StateKind(float state) { return static_cast<int>(state); }

inline bool IsBoss(int enemyDiff) { return enemyDiff != 0 && enemyDiff % 6 == 0; }

// Euler angles (degrees) of the body and of the state marker for an enemy standing in a lane, so
// that it faces the samurai at the centre and the marker faces the camera.
struct LaneFacing {
  Vec3 body;
  Vec3 marker;
};
inline LaneFacing FacingForLane(int lane) {
  switch (lane) {
    case 0: return {{0, -270, 0}, {45, 45, 0}};
    case 1: return {{0, 180, 0}, {-45, 225, 0}};
    case 2: return {{0, -90, 0}, {-45, -135, 0}};
    default: return {{0, 0, 0}, {45, 45, 0}};
  }
}
// The hit confirmation always faces the camera.
inline constexpr Vec3 kHitConfirmationEuler{45, 45, 0};

// Upper lanes (0 and 3) use the top attack marker, lower lanes (1 and 2) the bottom one.
inline bool UsesTopIndicator(int lane) { return lane == 0 || lane == 3; }

}  // namespace iaido::enemy_rules
