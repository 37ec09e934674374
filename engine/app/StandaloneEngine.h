#pragma once
// One of each engine subsystem and a complete context over them, for whatever runs scenes
// without the application loop: tests, benchmarks and the game's offscreen builds. Nothing is
// missing from its context: the services are the ones that do nothing (Services.h), the sound is
// mixed by nobody, nothing is drawn unless someone builds a frame, and the files live in a fresh
// temporary folder (removed with the engine) unless a folder is named. Frame() steps the game
// loop's own frame sequence over the scenes given, then the persistent scene, as the loop does.

#include <cstdint>
#include <span>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/app/FrameSequence.h"
#include "engine/app/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/files/FileStore.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiSystem.h"

namespace iaido {

struct StandaloneOptions {
  uint64_t seed = 1;
  std::string dataFolder;  // empty: a fresh temporary folder, removed with the engine
};

class StandaloneEngine {
 public:
  explicit StandaloneEngine(StandaloneOptions options = {});
  ~StandaloneEngine();
  StandaloneEngine(const StandaloneEngine&) = delete;
  StandaloneEngine& operator=(const StandaloneEngine&) = delete;

  EngineContext& Context() { return context; }
  FrameSystems Systems() { return FrameSystems{clock, input, ui, routines, animation, tweens}; }
  void Frame(std::span<Scene* const> scenes, double seconds);
  // The game asked to close (the context's requestQuit); nothing else happens.
  bool quitRequested = false;

 private:
  std::string temporaryFolder_;  // set when the engine made its own

 public:
  Clock clock;
  Random random;
  Input input;
  TweenEngine tweens;
  RoutineScheduler routines{clock};
  AnimationSystem animation;
  UiSystem ui;
  AudioSystem audio;
  Renderer renderer;
  FileStore files;
  Services services;
  EngineContext context;
  // Last: its scenes are torn down while everything above still exists.
  SceneManager scenes{context};
};

}  // namespace iaido
