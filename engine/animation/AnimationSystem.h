#pragma once
// Advances every live Animator once per frame. The app loop calls Advance after the timed routines
// and before the tweens, so clip events run between the two. Animators find the system through
// EngineContext::animation and join it while enabled; one enabled during the pass (by another
// clip's event) starts playing with the next frame.

#include <cstddef>
#include <vector>

namespace iaido {

class Animator;

class AnimationSystem {
 public:
  // Room for this many animators before one joining allocates (a full battle has a few hundred
  // figures' parts and effects, most of them animated).
  static constexpr size_t kReservedAnimators = 512;
  AnimationSystem() {
    animators_.reserve(kReservedAnimators);
    joining_.reserve(kReservedAnimators / 4);
  }
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;
  ~AnimationSystem();

  // Each animator plays the delta of the clock its update mode follows.
  void Advance(float scaledDeltaSeconds, float unscaledDeltaSeconds);

  size_t AnimatorCount() const;

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);

  std::vector<Animator*> animators_;  // null where one left during a pass
  std::vector<Animator*> joining_;
  bool advancing_ = false;
};

}  // namespace iaido
