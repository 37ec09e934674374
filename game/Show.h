#pragma once
// Shows or hides one of a screen's objects; an object the screen was built without is left alone.

#include "engine/scene/SceneObject.h"

namespace iaido {

inline void Show(SceneObject* object, bool shown = true) {
  if (object) object->SetActive(shown);
}

}  // namespace iaido
