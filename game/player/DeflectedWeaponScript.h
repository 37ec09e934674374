#pragma once
// A weapon the samurai knocks away: it spins, flies up a little and falls out of sight, then
// removes itself.

#include "engine/scene/Component.h"

namespace iaido {

class DeflectedWeaponScript : public Component {
 public:
  void GoDown();
  void DestroyObject();

 protected:
  void OnStart() override;
};

}  // namespace iaido
