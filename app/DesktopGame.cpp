#include "app/DesktopGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <thread>

#include "app/Replays.h"
#include "backends/sdl2/SdlPlatform.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/scenes/SceneRegistry.h"

namespace iaido::app {

namespace {

namespace fs = std::filesystem;

// During a playback the player's own input does not reach the game: a touch or the back key
// asks to leave, closing the window still quits.
struct LeaveOnTouch : InputTap {
  bool leave = false;
  bool Pushed(const InputEvent& event) override {
    if (event.kind == InputEventKind::TouchDown || event.kind == InputEventKind::BackKey) leave = true;
    return event.kind == InputEventKind::Quit;
  }
};

// A scratch data folder for a playback, removed at the end: the player's saves are never written.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path = (fs::temp_directory_path() / ("iaido-replay-" + std::to_string(stamp))).string();
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

int RunDesktopGame(const HarnessOptions& options, std::ostream& err) {
  std::optional<Replay> replay;
  if (!options.replayPath.empty()) {
    auto loaded = LoadReplayFile(options.replayPath, ContentHash(options.contentDir));
    if (!loaded) {
      err << "iaido: " << loaded.GetError().Message() << "\n";
      return 2;
    }
    replay = std::move(loaded).Value();
  }
  PlatformOptions po;
  po.title = replay ? "Iaido - REPLAY" : "Iaido";
  if (options.sizeGiven) po.windowPixels = options.sizePixels;
  std::string error;
  std::optional<ScratchFolder> scratch;
  ApplicationOptions ao;
  ao.seed = replay ? replay->header.seed : options.seed;
  ao.dataFolder = options.dataDir;
  if (replay) {
    scratch.emplace();
    ao.dataFolder = scratch->path;
  }
  Application app(ao);
  // --local-time: the game sees that moment, moving on with its own clock, instead of the machine's.
  if (options.localTimeGiven)
    app.StandInServices().Clock().Pin(options.localTime, [&app] { return app.GetClock().PreciseUnscaledTime(); });
  GameLaunch launch;
  launch.contentDir = options.contentDir;
  launch.startBattle = replay ? (replay->header.launchFlags & kReplayStartBattle) != 0 : options.battle;
  launch.skipTutorials = replay ? (replay->header.launchFlags & kReplaySkipTutorials) != 0 : options.skipTutorials;
  launch.settingsPath = options.settingsPath;
  launch.soundThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (replay) {
    for (const auto& [name, bytes] : replay->header.files) {
      if (Status written = app.Files().WriteAllAtomic(name, bytes); !written) {
        err << "iaido: " << written.GetError().Message() << "\n";
        return 2;
      }
    }
  }

  // The game's start (content read and checked, sounds synthesised, the scenes checked, the
  // settings read) runs on a thread of its own while this one opens the window and its GL
  // context, the two slow parts of a start. They share nothing: the application has no platform
  // until both are done, and the game's start touches neither the window nor GL.
  Status started = Status::Success();
  std::thread starter([&app, &launch, &started] { started = PrepareGame(app, launch); });
  auto platform = sdl::SdlPlatform::Create(po, &error);
  starter.join();
  if (!platform) {
    err << "iaido: cannot open a window: " << error << "\n"
        << "iaido: a display is needed to play; without one, try: iaido --headless --battle --autoplay perfect\n";
    return 1;
  }
  if (!started) {
    err << started.GetError().Message() << "\n";
    return 2;
  }
  app.SetPlatform(platform.get());

  // Every session is recorded; each run's end keeps the session so far as the last run (and the
  // best, by LP) beside the saves.
  std::optional<ReplayRecorder> recorder;
  ReplayProbe probe;
  if (!replay) {
    recorder.emplace(
        SessionHeader(app.Files(), launch, ao.seed, platform->FramebufferPixels(), ContentHash(options.contentDir)));
    app.GetInput().SetTap(&*recorder);
    app.SetFrameEndHook([&](double seconds) {
      const ReplayCheck check = probe.Check(app, recorder->FrameCount());
      recorder->EndFrame(seconds, check);
      if (probe.DiedThisFrame()) KeepRun(app.Files(), recorder->Snapshot(probe.Result()));
    });
  }
  if (options.quitWhenInteractive) {
    // The first frame of the game scene has been drawn and presented once the frame ends.
    bool reported = false;
    app.SetFrameEndHook([&app, &recorder, &probe, reported](double seconds) mutable {
      if (recorder) recorder->EndFrame(seconds, probe.Check(app, recorder->FrameCount()));
      Scene* active = app.Scenes().ActiveScene();
      if (reported || !active || active->BuildIndex() != 1) return;
      reported = true;
      std::printf("interactive\n");
      std::fflush(stdout);
      app.Quit();
    });
  }
  // The first scene, once the recorder holds the saves as they were at the start.
  BeginGame(app, launch);
  if (replay) {
    ReplayPlayer player(*replay);
    LeaveOnTouch leave;
    const Vec2i recorded = replay->header.framebufferPixels;
    std::vector<InputEvent> events;
    std::vector<std::string> presses;
    double seconds = 0;
    while (!app.QuitRequested() && !leave.leave && player.Next(seconds, events, presses)) {
      for (const std::string& name : presses)
        if (ui::Button* b = FindButton(app, name)) b->Click();
      // Positions follow the window when it is not the size the session was recorded at.
      const Vec2i now = platform->FramebufferPixels();
      app.GetInput().SetTap(nullptr);
      for (InputEvent e : events) {
        if (recorded.x > 0 && recorded.y > 0 && now != recorded) {
          e.positionPixels.x *= static_cast<float>(now.x) / static_cast<float>(recorded.x);
          e.positionPixels.y *= static_cast<float>(now.y) / static_cast<float>(recorded.y);
        }
        app.GetInput().Push(e);
      }
      app.GetInput().SetTap(&leave);
      app.RunFrame(seconds);
      player.AfterFrame(probe.Check(app, player.Frame() - 1));
    }
    app.GetInput().SetTap(nullptr);
    if (player.Done()) player.Finish(probe.Result());
    if (const auto& d = player.Divergence()) Log::Error(options.replayPath + ": " + DescribeDivergence(*d));
  } else {
    app.Run();
  }
  app.GetInput().SetTap(nullptr);
  app.SetFrameEndHook({});
  app.SetPlatform(nullptr);
  if (GameLaunchFailed(app, error)) {
    err << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace iaido::app
