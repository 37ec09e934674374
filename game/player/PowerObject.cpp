/*
 * Shows a spawned power from its appearance to its end. Activate stores the type, tints the
 * sprites and plays the spawn clip, and Consume plays the consume clip. Animation events call
 * DeActivate, which clears the spawn state shared through GameManager, and Disable, which hides
 * the object without destroying it.
 */
#include "game/player/PowerObject.h"

#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/GameManager.h"

namespace iaido {

PowerObject::PowerObject() {
  RegisterEvent("DeActivate", [this](const AnimationEventArg&) { DeActivate(); });
  RegisterEvent("Disable", [this](const AnimationEventArg&) { Disable(); });
}

void PowerObject::Activate(int32_t type) {
  powerType = type;
  UpdateVisuals();
  PlaySpawnAnimation();
}

void PowerObject::UpdateVisuals() {
  // Type 1 uses entry 0. A type without a colour leaves the tint as it was, and Activate still
  // plays the spawn clip.
  if (powerType < 1 || static_cast<size_t>(powerType) > colorArray.size()) return;
  const Color tint = colorArray[static_cast<size_t>(powerType - 1)];
  auto tintOf = [&](SceneObject* o) {
    if (!o) return;
    // Each sprite keeps its own alpha; only red, green and blue are replaced.
    if (auto* sprite = o->GetComponent<SpriteRenderer>())
      sprite->color = Color{tint.r, tint.g, tint.b, sprite->color.a};
  };
  tintOf(&Object());
  for (int i = 0; i < 2 && i < Object().ChildCount(); ++i) tintOf(Object().Child(i));
}

void PowerObject::PlaySpawnAnimation() {
  if (auto* anim = Object().GetComponent<Animator>()) {
    anim->SetEnabled(true);
    anim->Play("Base Layer.PowerObjSpawnAnim", 0, 0);
  }
}

void PowerObject::Consume() {
  if (auto* anim = Object().GetComponent<Animator>()) anim->Play("Base Layer.PowerObjConsumeAnim", 0, 0);
}

void PowerObject::DeActivate() {
  GameManager::powerSpawned = false;
  GameManager::spawnedPowerType = 0;
}

void PowerObject::Disable() { Object().SetActive(false); }

}  // namespace iaido
