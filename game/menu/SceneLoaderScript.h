#pragma once
// The loading screen: loads the game scene in the background and shows the progress in a fill.

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace iaido::ui {
class Image;
}

namespace iaido {

class References;

class SceneLoaderScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  ui::Image* fill = nullptr;
  // The scene to bring up (the game scene).
  int sceneIndex = 1;

  Routine LoadScreenRoutine();

 protected:
  void OnEnable() override;

 private:
  RoutineHandle loadRoutine_;
  bool started_ = false;
};

}  // namespace iaido
