/*
 * Runs one frame by calling the subsystems in a fixed order, with the scenes' own passes in
 * between. The clock goes first because the input stamp and the animation and tween steps take
 * their times from it. Nothing is kept here between frames.
 */
#include "engine/app/FrameSequence.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiSystem.h"

namespace iaido {

namespace {

template <class Fn>
void ForEachScene(std::span<Scene* const> scenes, Fn&& fn) {
  for (Scene* scene : scenes)
    if (scene) fn(*scene);
}

}  // namespace

void StepFrame(const FrameSystems& s, std::span<Scene* const> scenes, double realSeconds,
               const std::function<void()>& beforeInput) {
  s.clock.BeginFrame(realSeconds);

  if (beforeInput) beforeInput();
  s.input.BeginFrame(s.clock.PreciseUnscaledTime());
  s.ui.Update(s.input, s.clock.UnscaledDeltaTime());

  ForEachScene(scenes, [](Scene& scene) { scene.RunStartPass(); });
  while (s.clock.BeginFixedStep()) {
    ForEachScene(scenes, [](Scene& scene) { scene.RunFixedStepPass(); });
    s.clock.EndFixedStep();
  }
  ForEachScene(scenes, [](Scene& scene) { scene.FlushDestroys(); });

  ForEachScene(scenes, [](Scene& scene) { scene.RunFramePass(); });
  s.routines.Step();
  s.animation.Advance(s.clock.DeltaTime(), s.clock.UnscaledDeltaTime());
  s.tweens.Step(s.clock.DeltaTime(), s.clock.UnscaledDeltaTime());
  // Second flush: takes what the frame pass, routines, animation and tweens destroyed, once they
  // have finished running.
  ForEachScene(scenes, [](Scene& scene) { scene.FlushDestroys(); });
}

}  // namespace iaido
