/*
 * Keeps a list of raw Animator pointers and a pointer back in each animator, and steps the list in
 * joining order. Handlers run during the pass may add or remove animators, so the list keeps its
 * size until the pass ends: newcomers wait aside and leavers become null.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace iaido {

AnimationSystem::~AnimationSystem() {
  // Clearing the back pointers keeps an animator that outlives the system from calling Remove on
  // it.
  for (Animator* a : animators_)
    if (a) a->system_ = nullptr;
  for (Animator* a : joining_) a->system_ = nullptr;
}

void AnimationSystem::Add(Animator& animator) {
  animator.system_ = this;
  (advancing_ ? joining_ : animators_).push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  animator.system_ = nullptr;
  joining_.erase(std::remove(joining_.begin(), joining_.end(), &animator), joining_.end());
  if (advancing_) {
    // Erasing here would shift later animators under the running index and skip one.
    std::replace(animators_.begin(), animators_.end(), &animator, static_cast<Animator*>(nullptr));
  } else {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), &animator), animators_.end());
  }
}

void AnimationSystem::Advance(float scaledDeltaSeconds, float unscaledDeltaSeconds) {
  advancing_ = true;
  // Animators joining during the pass wait in joining_, so the size is fixed here.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (!a) continue;
    a->Advance(a->UpdateMode() == AnimatorUpdateMode::Unscaled ? unscaledDeltaSeconds : scaledDeltaSeconds);
  }
  advancing_ = false;
  animators_.erase(std::remove(animators_.begin(), animators_.end(), static_cast<Animator*>(nullptr)),
                   animators_.end());
  animators_.insert(animators_.end(), joining_.begin(), joining_.end());
  joining_.clear();
}

size_t AnimationSystem::AnimatorCount() const {
  return static_cast<size_t>(
             std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a != nullptr; })) +
         joining_.size();
}

}  // namespace iaido
