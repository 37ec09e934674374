#include "game/menu/PlayPrompt.h"

#include "engine/scene/SceneObject.h"

namespace iaido {

void PlayPrompt::Play() {
  if (panel) panel->SetActive(false);
  if (startRun) startRun();
}

}  // namespace iaido
