/*
 * Flies a weapon through two chained tweens: a short rise to a random offset, then a drop of 3
 * units whose completion destroys the object. The spin repeats endlessly alongside and ends only
 * with the object.
 */
#include "game/player/DeflectedWeaponScript.h"

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"

namespace iaido {

void DeflectedWeaponScript::OnStart() {
  TweenEngine* tweens = Engine().tweens;
  Random* random = Engine().random;
  const Vec3 spin{static_cast<float>(random->Range(0, 360)), static_cast<float>(random->Range(0, 360)),
                  static_cast<float>(random->Range(0, 360))};
  tweens->Rotate(Object(), spin, 0.1f).Repeat(-1);
  const Vec3 p = Object().Position();
  const float g = static_cast<float>(random->Range(-1, 1));
  // The rise is a fractional 1 to 1.5 units, while the sideways offsets are whole units.
  const float r = random->Range(1.0f, 1.5f);
  const float h = static_cast<float>(random->Range(-1, 1));
  tweens->Move(Object(), {p.x + g, p.y + r, p.z + h}, 0.3f).OnComplete([this] { GoDown(); });
}

void DeflectedWeaponScript::GoDown() {
  Engine().tweens->Move(Object(), Object().Position() - Vec3::Up() * 3.0f, 0.3f).OnComplete([this] {
    DestroyObject();
  });
}

void DeflectedWeaponScript::DestroyObject() { OwnerScene().Destroy(Object()); }

}  // namespace iaido
