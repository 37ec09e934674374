#pragma once
// Stands in for the main menu until it is built: a title and a play button over the battlefield.
// Play starts the run the way the menu's play button will. After the results screen's restart
// (the profile's restartButtonPressed) it presses play by itself when that run scored LP.

#include <functional>

#include "engine/scene/Component.h"

namespace iaido {

class PlayPrompt : public Component {
 public:
  // Shown while no run has started; hidden by play.
  SceneObject* panel = nullptr;
  // Starts the run (the scene wiring binds it).
  std::function<void()> startRun;

  void Play();

 protected:
  void OnStart() override;
};

}  // namespace iaido
