#pragma once
// A one-shot ring or flash that grows and fades on real time: the shockwave at the samurai when
// a thrown power is readied or a shield breaks. It stays in the scene between plays; a copy made
// for one showing (the shield's bubble) ends itself from its clip with DestroyObject.

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace iaido {

class OneTimeFX : public Component, public AnimationEventReceiver {
 public:
  OneTimeFX();
  Vec3 originalScale{1, 1, 1};

  // From its own scale and full alpha: grows to 2 over 0.4 s and fades out over 0.35 s.
  void PlayFX();
  void DestroyObject();

 protected:
  void OnCreate() override;
};

}  // namespace iaido
