/*
 * Plays a replayable burst: OnCreate() keeps the starting scale, and PlayFX() returns to it and to
 * full alpha before starting new tweens.
 */
#include "game/player/OneTimeFX.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"

namespace iaido {

OneTimeFX::OneTimeFX() {
  RegisterEvent("DestroyObject", [this](const AnimationEventArg&) { DestroyObject(); });
}

void OneTimeFX::OnCreate() { originalScale = Object().LocalScale(); }

void OneTimeFX::PlayFX() {
  Object().SetLocalScale(originalScale);
  auto* sprite = Object().GetComponent<SpriteRenderer>();
  if (sprite) sprite->color.a = 1;
  TweenEngine* tweens = Engine().tweens;
  // A tween left from an earlier play would keep writing over the scale just reset.
  tweens->CancelAll(Object());
  tweens->Scale(Object(), {2, 2, 2}, 0.4f).Ease(Ease::OutQuad).IgnoreTimeScale();
  if (sprite) tweens->Alpha(*sprite, 0, 0.35f).Ease(Ease::OutQuad).IgnoreTimeScale();
}

void OneTimeFX::DestroyObject() { OwnerScene().Destroy(Object()); }

}  // namespace iaido
