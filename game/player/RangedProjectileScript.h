#pragma once
// A beam or projectile drawn between two world points. PlayFX lays the effect on a plane just in
// front of the camera, so it reads as a stroke across the screen from one point to the other and
// is never hidden by the field. Its clip (on the same object) plays it and calls DestroyFX.
//
// The connector is the stretched middle: its local +x runs toward the start point, 20 local units
// long at scale 1 (the scale's x is the length times 0.05).

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace iaido {

class References;

class Camera;

class RangedProjectileScript : public Component, public AnimationEventReceiver {
 public:
  void DeclareReferences(References& refs) const override;
  RangedProjectileScript();

  SceneObject* startPoint = nullptr;
  SceneObject* endPoint = nullptr;
  SceneObject* connector = nullptr;
  Camera* cam = nullptr;  // the battle camera; whoever creates the copy sets it

  void PlayFX(Vec3 startPos, Vec3 endPos);
  void DestroyFX();
};

}  // namespace iaido
