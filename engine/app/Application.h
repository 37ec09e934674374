#pragma once
// The game loop and the subsystems it owns. One frame (RunFrame):
//   1. scene switch        a load asked for during the last frame happens here, between frames
//   2. the frame's passes  StepFrame (engine/app/FrameSequence.h): clock, the platform's events,
//                          input, UI, fixed steps, frame pass, routines, animation, tweens,
//                          deferred destroys; over the active scene, then the persistent one
//   3. render              with a platform: build the frame's DrawList (world cameras, then the
//                          UI) and present it
//
// Headless: RunFrames(n, seconds) steps that very loop n times with a fixed frame time; without
// a platform there are no OS events (tests push input into Input themselves) and no drawing.
// Run() drives the loop from a platform's clock until a quit is asked for.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/app/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/files/FileStore.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/services/DesktopServices.h"
#include "engine/services/Services.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiSystem.h"

namespace iaido {

class Platform;

struct ApplicationOptions {
  // The private data folder; empty: FileStore::DefaultFolder() (the command line's --data-dir
  // fills it in).
  std::string dataFolder;
  uint64_t seed = 1;
  int audioSampleRate = 48000;
};

class Application {
 public:
  static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

  explicit Application(ApplicationOptions options = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  EngineContext& Context() { return context_; }
  Clock& GetClock() { return clock_; }
  Random& GetRandom() { return random_; }
  TweenEngine& Tweens() { return tweens_; }
  RoutineScheduler& Routines() { return routines_; }
  SceneManager& Scenes() { return scenes_; }
  FileStore& Files() { return files_; }
  Input& GetInput() { return input_; }
  AnimationSystem& Animation() { return animation_; }
  AudioSystem& Audio() { return audio_; }
  Renderer& GetRenderer() { return renderer_; }
  UiSystem& Ui() { return ui_; }
  // Desktop stand-ins until SetServices installs others (tests install fakes).
  Services& GetServices() { return *context_.services; }
  void SetServices(Services& services) { context_.services = &services; }
  // The desktop stand-ins themselves (the game installs the advertisement card's presenter).
  DesktopServices& StandInServices() { return desktopServices_; }

  // The window, events and presentation; null (the default) for a headless loop. Not owned; it
  // must outlive the application or be detached first. Attaching starts its sound device.
  void SetPlatform(Platform* platform);
  Platform* GetPlatform() const { return platform_; }

  // One frame of realSeconds (see above). present false skips step 3 (a replay played faster than
  // the screen shows it).
  void RunFrame(double realSeconds, bool present = true);
  // n frames of frameSeconds each: the headless loop driver.
  void RunFrames(int frames, double frameSeconds = kDefaultFrameSeconds);
  // Frames at the platform's pace until a quit is asked for. Needs a platform.
  void Run();

  // Called at the end of every RunFrame with the real seconds the frame was given (a replay
  // recorder closes its frame here). Empty: none.
  void SetFrameEndHook(std::function<void(double realSeconds)> hook) { frameEndHook_ = std::move(hook); }

  // The game asks to close (the exit dialog; components reach it through the context's
  // requestQuit). The loop ends after the current frame.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // The last frame's draw list (empty without a platform).
  const DrawList& LastFrame() const { return drawList_; }

 private:
  ApplicationOptions options_;
  DesktopServices desktopServices_;
  Clock clock_;
  Random random_;
  FileStore files_;
  Input input_;
  AnimationSystem animation_;
  AudioSystem audio_;
  Renderer renderer_;
  UiSystem ui_;
  int uiOverlay_ = 0;
  RoutineScheduler routines_;
  TweenEngine tweens_;
  EngineContext context_;
  DrawList drawList_;
  Platform* platform_ = nullptr;
  std::function<void(double)> frameEndHook_;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  int lastSwitchCount_ = 0;
  // Last: its scenes are torn down while everything above still exists.
  SceneManager scenes_;
};

}  // namespace iaido
