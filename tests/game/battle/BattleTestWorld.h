#pragma once
// A small world for the battle's tests: one scene with a clock, a seeded random source, routines,
// tweens, animators, input and the UI, stepped frame by frame by the game loop's own frame
// sequence (StepFrame). Every class-wide field of the battle is reset on construction.

#include <memory>

#include "engine/animation/AnimationSystem.h"
#include "engine/app/FrameSequence.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/DataManagerScript.h"

namespace iaido::testing {

inline void ResetBattleStatics() {
  GameManager::ResetStatics();
  PlayerObjectControl::ResetStatics();
  DataManagerScript::ResetStatics();
}

struct BattleTestWorld {
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  Clock clock;
  Random random;
  Input input;
  TweenEngine tweens;
  RoutineScheduler routines{clock};
  AnimationSystem animation;
  UiSystem ui;
  EngineContext context;
  std::unique_ptr<Scene> scene;

  explicit BattleTestWorld(uint64_t seed = 1) : random(seed) {
    ResetBattleStatics();
    context.clock = &clock;
    context.random = &random;
    context.input = &input;
    context.tweens = &tweens;
    context.routines = &routines;
    context.animation = &animation;
    context.ui = &ui;
    context.observers = {&routines, &tweens};
    scene = std::make_unique<Scene>(context, 1, "battle test");
  }
  ~BattleTestWorld() {
    scene.reset();
    ResetBattleStatics();
  }

  // One frame of the game loop (engine/app/FrameSequence.h) over the scene.
  void Frame(double seconds = kFrameSeconds) {
    Scene* const scenes[] = {scene.get()};
    StepFrame(FrameSystems{clock, input, ui, routines, animation, tweens}, scenes, seconds);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Runs frames until scaled time has advanced by at least `seconds`.
  void RunSeconds(float seconds) {
    const float end = clock.Time() + seconds;
    while (clock.Time() < end) Frame();
  }
};

}  // namespace iaido::testing
