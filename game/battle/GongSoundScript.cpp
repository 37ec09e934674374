/*
 * Starts the wait as the object enters the scene; the object destroys itself once it ends.
 */
#include "game/battle/GongSoundScript.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace iaido {

void GongSoundScript::OnStart() { gongRoutine.Start(*this, GongRoutine()); }

Routine GongSoundScript::GongRoutine() {
  co_await WaitSeconds{3.0f};
  OwnerScene().Destroy(Object());
  gongRoutine.Stop();
}

}  // namespace iaido
