#pragma once
// The passes of one frame, in the order the game runs them. Application::RunFrame calls this
// between its scene switch and its drawing; the tests' worlds call it too, so what a test steps
// is what the game steps.
//   clock             BeginFrame: the frame's real seconds, clamped (Clock::kMaxFrameSeconds)
//   platform events   beforeInput (may be empty): the platform's events into Input, framebuffer
//   input             Input::BeginFrame, stamped with the frame's unscaled time
//   UI                the UI routes the touches (buttons, scroll lists) and runs clicks
//   fixed steps       before-first-frame calls, then as many fixed steps as the scaled time owes
//                     (none at time scale 0), then deferred destroys
//   frame pass        before-first-frame calls, then every component's OnFrame
//   routines          the waiting routines whose wait is over
//   animation         animators advance; clip events fire
//   tweens            the tween pass
//   deferred destroys objects destroyed during the frame are freed
// Each pass runs over `scenes` in order (null entries are skipped).

#include <functional>
#include <span>

namespace iaido {

class AnimationSystem;
class Clock;
class Input;
class RoutineScheduler;
class Scene;
class TweenEngine;
class UiSystem;

struct FrameSystems {
  Clock& clock;
  Input& input;
  UiSystem& ui;
  RoutineScheduler& routines;
  AnimationSystem& animation;
  TweenEngine& tweens;
};

void StepFrame(const FrameSystems& systems, std::span<Scene* const> scenes, double realSeconds,
               const std::function<void()>& beforeInput = {});

}  // namespace iaido
