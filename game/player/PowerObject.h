#pragma once
// One pickup slot at a lane's end. The battle activates it with a pickup type when a pickup shows
// there; its clips play it in, idle it and, on a catch or when it expires, play it out. The out
// clips call DeActivate (the battle no longer sees a pickup) and Disable (the slot hides).

#include <cstdint>
#include <vector>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace iaido {

class PowerObject : public Component, public AnimationEventReceiver {
 public:
  PowerObject();

  int32_t powerType = 0;
  std::vector<Color> colorArray;  // tint per pickup type: entry powerType - 1

  // Takes the type, tints the slot and plays the spawn clip.
  void Activate(int32_t type);
  // The slot's sprite and those of its children 0 and 1 take the type's tint.
  void UpdateVisuals();
  void PlaySpawnAnimation();
  // The catch: plays the consume clip from its start.
  void Consume();
  // Clip events.
  void DeActivate();
  void Disable();
};

}  // namespace iaido
