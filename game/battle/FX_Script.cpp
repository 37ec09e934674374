/*
 * Plays an effect by showing it and restarting its animator, and ends it when its clip raises
 * DisableAnim.
 */
#include "game/battle/FX_Script.h"

#include "engine/animation/Animator.h"
#include "engine/core/Hash.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace iaido {

FX_Script::FX_Script() : random_hash(HashName("Randomizer")) {
  RegisterEvent("DisableAnim", [this](const AnimationEventArg&) { DisableAnim(); });
  RegisterEvent("EnableAnim", [this](const AnimationEventArg&) { EnableAnim(); });
}

void FX_Script::OnCreate() {
  if (!anim) anim = Object().GetComponent<Animator>();
}

SceneObject& FX_Script::EffectObject() const {
  SceneObject* parent = Object().Parent();
  return parent ? *parent : Object();
}

void FX_Script::EnableAnim() {
  // The root is activated as well as the animator's own object, since an object under an inactive
  // root stays hidden. Without a parent both calls reach the same object.
  EffectObject().SetActive(true);
  Object().SetActive(true);
  randomizer = static_cast<float>(Engine().random->Range(1, 3));
  if (anim) {
    anim->SetFloat(random_hash, randomizer);
    // Re-enabling restarts the effect's clip from its start.
    anim->SetEnabled(false);
    anim->SetEnabled(true);
  }
}

void FX_Script::DisableAnim() {
  SceneObject& effect = EffectObject();
  if (destroyAfterPlay) OwnerScene().Destroy(effect);
  effect.SetActive(false);
  // Leaves the animator off between plays; EnableAnim switches it on again.
  if (anim) anim->SetEnabled(false);
}

}  // namespace iaido
