/*
 * Drives a button's idle breathing, its faster pulse and its press effect, keeping the ids of the
 * scale and rotation tweens for CancelBoth. Breathing starts on the first enabling only; after a
 * pulse, NormalState brings it back.
 */
#include "game/ui/UIButtonScript.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/RectTransform.h"

namespace iaido {

namespace {
// A code outside 0 to kEaseCount - 1, such as -1, falls back to Linear instead of being cast to an
// Ease that does not exist.
Ease CurveOf(int32_t code) { return code >= 0 && code < kEaseCount ? static_cast<Ease>(code) : Ease::Linear; }
}  // namespace

void UIButtonScript::OnEnable() {
  if (breathing_) return;
  breathing_ = true;
  Breathe();
}

void UIButtonScript::Breathe() {
  tweenIdscale = Engine().tweens->Scale(Object(), {0.9f, 0.9f, 0.9f}, 0.4f).Ease(Ease::Spring).PingPong(-1).Id();
}

void UIButtonScript::CancelBoth() {
  Engine().tweens->Cancel(tweenIdrotate);
  Engine().tweens->Cancel(tweenIdscale);
}

void UIButtonScript::ResetTransform() {
  Object().SetLocalScale({1, 1, 1});
  // One degree about each axis, as the resting pose has always been.
  Object().SetLocalEulerAngles({1, 1, 1});
}

void UIButtonScript::NormalState() {
  // Cancel first: a loop still running would overwrite the pose set next.
  CancelBoth();
  ResetTransform();
  Breathe();
}

void UIButtonScript::Pulse() {
  CancelBoth();
  Object().SetLocalScale({1, 1, 1});
  // Start of the rocking: from 1.5 to -1.5 degrees on each axis and back, 0.2 seconds each way.
  Object().SetLocalEulerAngles({1.5f, 1.5f, 1.5f});
  const Ease curve = CurveOf(easeType);
  tweenIdscale = Engine().tweens->Scale(Object(), {1.01f, 1.01f, 1.01f}, 0.2f).Ease(curve).PingPong(-1).Id();
  tweenIdrotate = Engine().tweens->Rotate(Object(), {-1.5f, -1.5f, -1.5f}, 0.2f).Ease(curve).PingPong(-1).Id();
}

void UIButtonScript::Press() {
  tweenIdscale = Engine().tweens->Scale(Object(), {1.5f, 1.5f, 1.5f}, 0.5f).Ease(Ease::OutCubic).Id();
  Engine().tweens->Alpha(Object(), 0, 0.5f).Ease(Ease::OutCubic);
}

}  // namespace iaido
