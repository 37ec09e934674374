#pragma once
// The barrier that closes one lane for a few seconds. The blockade power shows it and calls
// Activate; it reopens its lane by itself 6 scaled seconds later, or earlier when the battle tick
// releases a lone enemy held behind it.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace iaido {

class BlockadeObject : public Component {
 public:
  static constexpr float kBlockSeconds = 6.0f;

  int32_t dir = 1;  // direction code (1-4) of the lane it closes; set in the scene
  Vec3 origScale{1, 1, 1};

  // Grows in, fades to a slow pulse, and ends itself after kBlockSeconds (scaled clock).
  void Activate();
  // Cancels its tweens, reopens the lane and hides itself.
  void DeActivate();

 protected:
  void OnCreate() override;
};

}  // namespace iaido
