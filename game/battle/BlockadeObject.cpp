/*
 * Starts its growth, its pulse and its timed end together on its own object, and cancels that
 * object's tweens before each new start.
 */
#include "game/battle/BlockadeObject.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "game/battle/GameManager.h"

namespace iaido {

void BlockadeObject::OnCreate() { origScale = Object().LocalScale(); }

void BlockadeObject::Activate() {
  TweenEngine* tweens = Engine().tweens;
  SceneObject& self = Object();
  tweens->CancelAll(self);
  tweens->Scale(self, origScale, 0.5f).From(Vec3{0.1f, 0, 0});
  tweens->Alpha(self, 1, 0.5f).From(0.0f);
  tweens->Alpha(self, 0.3f, 1.0f).From(0.6f).Delay(0.5f).PingPong(-1);
  tweens->DelayedCall(self, kBlockSeconds, [this] { DeActivate(); });
}

void BlockadeObject::DeActivate() {
  Engine().tweens->CancelAll(Object());
  // Codes 1 to 4 map to lane indices 0 to 3, so dir 3 clears blockedDir[2].
  if (dir >= 1 && dir <= 4) GameManager::blockedDir[static_cast<size_t>(dir - 1)] = false;
  Object().SetActive(false);
}

}  // namespace iaido
