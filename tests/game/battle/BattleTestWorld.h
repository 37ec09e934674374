#pragma once
// A small world for the battle's tests: one scene over a complete engine (a seeded random source,
// services that do nothing, files in a temporary folder), stepped frame by frame by the game
// loop's own frame sequence (StepFrame). Every class-wide field of the battle is reset on
// construction.

#include <memory>

#include "engine/app/StandaloneEngine.h"
#include "engine/scene/Scene.h"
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

  StandaloneEngine engine;
  Clock& clock = engine.clock;
  Random& random = engine.random;
  Input& input = engine.input;
  TweenEngine& tweens = engine.tweens;
  RoutineScheduler& routines = engine.routines;
  AnimationSystem& animation = engine.animation;
  UiSystem& ui = engine.ui;
  EngineContext& context = engine.context;
  std::unique_ptr<Scene> scene;

  explicit BattleTestWorld(uint64_t seed = 1) : engine({.seed = seed, .dataFolder = {}}) {
    ResetBattleStatics();
    scene = std::make_unique<Scene>(context, 1, "battle test");
  }
  ~BattleTestWorld() {
    scene.reset();
    ResetBattleStatics();
  }

  // One frame of the game loop (engine/app/FrameSequence.h) over the scene.
  void Frame(double seconds = kFrameSeconds) {
    Scene* const scenes[] = {scene.get()};
    engine.Frame(scenes, seconds);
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
