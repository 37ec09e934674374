#pragma once
// The engine's subsystems for one running game, handed to every scene. Each pointer is owned by
// the application loop (engine/app/Application.h) or, for tests, benchmarks and offscreen builds,
// by a StandaloneEngine (engine/app/StandaloneEngine.h). A game's context is complete: no pointer
// is null, so components use them without asking (a context with only the few subsystems an
// engine test needs is for engine tests alone).

#include <functional>
#include <vector>

namespace iaido {

class Clock;
class Random;
class TweenEngine;
class RoutineScheduler;
class Input;
class AudioSystem;
class SceneManager;
class FileStore;
class Renderer;
class UiSystem;
class Services;
class AnimationSystem;
class SceneObject;
class Component;

// Told about objects and components leaving play, so that routines and tweens that belong to
// them end with them.
class SceneObserver {
 public:
  virtual ~SceneObserver() = default;
  // The component's object stopped being active in the hierarchy (or the component is about to
  // be destroyed): its routines end.
  virtual void ComponentDeactivated(Component&) {}
  // The object is about to be freed: nothing may keep a pointer to it.
  virtual void ObjectDestroyed(SceneObject&) {}
};

struct EngineContext {
  Clock* clock = nullptr;
  Random* random = nullptr;
  TweenEngine* tweens = nullptr;
  RoutineScheduler* routines = nullptr;
  Input* input = nullptr;
  AudioSystem* audio = nullptr;
  SceneManager* scenes = nullptr;
  FileStore* files = nullptr;
  Renderer* renderer = nullptr;
  UiSystem* ui = nullptr;
  Services* services = nullptr;
  AnimationSystem* animation = nullptr;
  std::vector<SceneObserver*> observers;
  // Asks the loop to close the game after the current frame (the game's own exit); a loop sets
  // it, empty without one.
  std::function<void()> requestQuit;
};

}  // namespace iaido
