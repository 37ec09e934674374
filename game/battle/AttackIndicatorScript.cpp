/*
 * Hands the two phase times to the animator as speeds, and later the state to show.
 */
#include "game/battle/AttackIndicatorScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/Hash.h"
#include "engine/scene/SceneObject.h"

namespace iaido {

AttackIndicatorScript::AttackIndicatorScript()
    : ts_hash(HashName("ts")), tp_hash(HashName("tp")), state_hash(HashName("IndicatorState")) {}

void AttackIndicatorScript::OnCreate() {
  anim = Object().GetComponent<Animator>();
  if (!anim) return;
  // Read once here: 0.5 becomes speed 2, so a later change to ts has no effect.
  anim->SetFloat(ts_hash, 1.0f / ts);
  anim->SetFloat(tp_hash, 1.0f / tp);
}

void AttackIndicatorScript::SetIndicatorState(int32_t state) {
  if (anim) anim->SetInteger(state_hash, state);
}

}  // namespace iaido
