/*
 * Runs two endless back-and-forth tweens, scale up to 1.1 times its start and alpha between 0.8
 * and 0.4 of alphaMult, until StopSmudge swaps them for a fade that ends by deactivating the
 * object.
 */
#include "game/ui/BG_Smudge_Animation.h"

#include "engine/scene/SceneObject.h"

namespace iaido {

void BG_Smudge_Animation::OnEnable() {
  if (started_) return;
  started_ = true;
  TweenEngine& tweens = *Engine().tweens;
  const Vec3 s = Object().LocalScale();
  scaleTween =
      tweens.Scale(Object(), s * 1.1f, time).From(s).Ease(Ease::InOutSine).PingPong(-1).IgnoreTimeScale().Delay(delay);
  alphaTween = tweens.Alpha(Object(), 0.4f * alphaMult, time)
                   .From(0.8f * alphaMult)
                   .Ease(Ease::InOutSine)
                   .PingPong(-1)
                   .IgnoreTimeScale()
                   .Delay(delay);
}

void BG_Smudge_Animation::StopSmudge() {
  // The loops never end by themselves, so they go first; otherwise they would fight the fade.
  Engine().tweens->CancelAll(Object());
  Engine().tweens->Alpha(Object(), 0, 1).Ease(Ease::InOutSine).OnComplete([this] { Deactivate(); });
}

void BG_Smudge_Animation::Deactivate() { Object().SetActive(false); }

}  // namespace iaido
