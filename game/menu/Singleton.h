#pragma once
// A component type with one instance that makes itself on first use: Instance() builds a hidden
// object named after the type, adds the component and keeps it until it is destroyed. A copy
// placed in a scene by hand is not registered.

#include <string>

#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"

namespace iaido {

template <class T>
class Singleton : public Component {
 public:
  // The one instance, created on first use in the persistent scene (so it outlives scene loads).
  static T& Instance(Scene& scene) {
    if (_instance == nullptr) {
      Scene& home = scene.Context().scenes->PersistentScene();
      SceneObject& holder = home.CreateObject(T::kTypeName);
      T& made = holder.AddComponent<T>();
      _instance = &made;
    }
    return *_instance;
  }
  static T* Existing() { return _instance; }
  static void ResetStatics() { _instance = nullptr; }

 protected:
  void OnDestroy() override {
    if (_instance == this) _instance = nullptr;
  }

 private:
  static inline T* _instance = nullptr;
};

}  // namespace iaido
