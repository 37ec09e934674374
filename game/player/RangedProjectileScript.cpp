/*
 * Stretches a three-part effect between two world points by projecting both to the screen and back
 * onto one plane near the camera. The creator sets cam before calling PlayFX; the clip's DestroyFX
 * event later removes the whole object.
 */
#include "game/player/RangedProjectileScript.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/References.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace iaido {

RangedProjectileScript::RangedProjectileScript() {
  RegisterEvent("DestroyFX", [this](const AnimationEventArg&) { DestroyFX(); });
}

void RangedProjectileScript::PlayFX(Vec3 startPos, Vec3 endPos) {
  if (!cam || !startPoint || !endPoint || !connector) return;
  const Vec3 s = cam->WorldToScreenPoint(startPos);
  const Vec3 e = cam->WorldToScreenPoint(endPos);
  // One shared depth for both ends keeps the stroke flat to the camera, however far apart the
  // world points are in depth.
  const float depth = cam->nearClipPlane + 5;
  const Vec3 S = cam->ScreenToWorldPoint({s.x, s.y, depth});
  const Vec3 E = cam->ScreenToWorldPoint({e.x, e.y, depth});
  startPoint->SetPosition(S);
  endPoint->SetPosition(E);
  connector->SetPosition((S + E) * 0.5f);
  const float dx = e.x - s.x;
  const float dy = e.y - s.y;
  float angle = 0;
  if (dx != 0) {
    // The angle points from the end back to the start: a stroke right and up by 100 each gives 45
    // - 180 = -135.
    angle = std::atan(dy / dx) * 57.29578f;
    if (dx > 0) angle -= 180;
  } else {
    // A stroke straight up or down: the middle's +x still points back at the start.
    angle = dy > 0 ? -90.0f : 90.0f;
  }
  startPoint->SetEulerAngles({30, 45, angle});
  endPoint->SetEulerAngles({30, 45, angle + 180});
  connector->SetEulerAngles({30, 45, angle});
  connector->SetLocalScale({(S - E).Length() * 0.05f, 0.5f, 1});
}

void RangedProjectileScript::DestroyFX() { OwnerScene().Destroy(Object()); }

void RangedProjectileScript::DeclareReferences(References& r) const {
  r.Required("startPoint", startPoint);
  r.Required("endPoint", endPoint);
  r.Required("connector", connector);
  r.Optional("cam", cam, "whoever creates the copy sets it, after the template is built");
}

}  // namespace iaido
