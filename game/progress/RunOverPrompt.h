#pragma once
// Stands in for the results screen until it is built: once the run's end has settled, shows the
// run's LP and kills with a button that starts the next run (the scene reloads and plays at once).

#include "engine/scene/Component.h"

namespace iaido {

class DataManagerScript;
class GameManager;
namespace ui {
class TextLabel;
}

class RunOverPrompt : public Component {
 public:
  GameManager* gameManager = nullptr;
  // Saves the profile before the next run, as closing the results screen does.
  DataManagerScript* dataManager = nullptr;
  SceneObject* panel = nullptr;
  ui::TextLabel* summary = nullptr;
  // Seconds of real time between the run's end and the prompt.
  float delaySeconds = 1.6f;

  // The next game scene starts its run at once (set by Restart, read and cleared by the scene).
  static bool restartRequested;
  static void ResetStatics() { restartRequested = false; }

  void Restart();

 protected:
  void OnFrame() override;

 private:
  float overSinceSeconds_ = -1;
  bool shown_ = false;
};

}  // namespace iaido
