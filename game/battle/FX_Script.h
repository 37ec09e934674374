#pragma once
// A one-shot animated effect (blood, sparks, swing trails, smoke, zaps). EnableAnim shows the
// effect and plays it with a random variant; the effect's own clip calls DisableAnim at its end,
// which hides it again or, for a copy made for one play, destroys it.
//
// The component sits on the object that carries the effect's animator; "the effect's object" is
// that object's parent when it has one (the effect's root), else the object itself.

#include <cstdint>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/scene/Component.h"

namespace iaido {

class Animator;

class FX_Script : public Component, public AnimationEventReceiver {
 public:
  FX_Script();

  Animator* anim = nullptr;  // set in the template; found on this object when left null
  uint32_t random_hash;
  float randomizer = 1;
  bool destroyAfterPlay = false;

  void EnableAnim();
  void DisableAnim();

  // The object shown and hidden (the effect's root).
  SceneObject& EffectObject() const;

 protected:
  void OnCreate() override;
};

}  // namespace iaido
