#pragma once
#include "engine/core/Math.h"

namespace iaido {
class Camera;
}

namespace iaido {

struct Utils {
  // The world point under a screen point (pixels, origin bottom left), on the camera's near plane.
  static Vec3 ScreenToWorld(const Camera& camera, Vec3 position);
};

}  // namespace iaido
