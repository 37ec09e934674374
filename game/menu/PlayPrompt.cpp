#include "game/menu/PlayPrompt.h"

#include "engine/scene/SceneObject.h"
#include "game/progress/DataManagerScript.h"

namespace iaido {

void PlayPrompt::OnStart() {
  if (!DataManagerScript::restartButtonPressed) return;
  DataManagerScript::restartButtonPressed = false;
  // A run of 0 LP comes back to the menu.
  if (DataManagerScript::sessionLP > 0) Play();
}

void PlayPrompt::Play() {
  if (panel) panel->SetActive(false);
  if (startRun) startRun();
}

}  // namespace iaido
