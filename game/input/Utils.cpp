/*
 * Converts screen points to world points, overriding the z the caller passed.
 */
#include "game/input/Utils.h"

#include "engine/render/Camera.h"

namespace iaido {

Vec3 Utils::ScreenToWorld(const Camera& camera, Vec3 position) {
  position.z = camera.nearClipPlane;
  return camera.ScreenToWorldPoint(position);
}

}  // namespace iaido
