/*
 * Watches for the run's end each frame, waits out the delay, then fills in and shows the panel
 * once; Restart saves and reloads the scene.
 */
#include "game/progress/RunOverPrompt.h"

#include <string>

#include "engine/app/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/GameManager.h"
#include "game/progress/DataManagerScript.h"

namespace iaido {

bool RunOverPrompt::restartRequested = false;

void RunOverPrompt::OnFrame() {
  if (shown_ || !gameManager || !gameManager->gameOver) return;
  const float now = Engine().clock ? Engine().clock->UnscaledTime() : 0.0f;
  // A negative value means the end has not been seen yet, so the wait counts from the first frame
  // that sees it.
  if (overSinceSeconds_ < 0) overSinceSeconds_ = now;
  if (now - overSinceSeconds_ < delaySeconds) return;
  shown_ = true;
  if (summary)
    summary->text = std::to_string(GameManager::lpScore) + " LP\n" + std::to_string(GameManager::killCount) +
                    (GameManager::killCount == 1 ? " kill" : " kills");
  if (panel) panel->SetActive(true);
}

void RunOverPrompt::Restart() {
  // What the run taught (tutorial cards dismissed) outlives the reload only through the file.
  if (dataManager) dataManager->SaveData();
  // Static, so it survives the scene reload that follows.
  restartRequested = true;
  if (Engine().scenes) Engine().scenes->LoadScene(OwnerScene().BuildIndex());
}

}  // namespace iaido
