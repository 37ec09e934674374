#pragma once
// The marker that shows an enemy's attack timing: its animator runs its swing and perfect phases
// at 1 / ts and 1 / tp speed, and "IndicatorState" picks the phase the enemy's clip asks for.

#include <cstdint>

#include "engine/scene/Component.h"

namespace iaido {

class Animator;

class AttackIndicatorScript : public Component {
 public:
  AttackIndicatorScript();

  Animator* anim = nullptr;  // found on this object on creation
  uint32_t ts_hash, tp_hash, state_hash;
  float tp = 0.3f;
  float ts = 0.5f;

  void SetIndicatorState(int32_t state);

 protected:
  void OnCreate() override;
};

}  // namespace iaido
