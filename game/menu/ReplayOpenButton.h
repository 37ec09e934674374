#pragma once
// The menu's way to a replay file the player has (the browser's upload): "Open replay" shows
// only where the platform lets the player choose a file, and asks it for one.

#include "engine/scene/Component.h"

namespace iaido {

class References;

class ReplayOpenButton : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  SceneObject* button = nullptr;  // "OpenReplay"

  void OpenReplay();

 protected:
  void OnEnable() override;
};

}  // namespace iaido
