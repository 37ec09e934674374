#include "app/DesktopGame.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <thread>

#include "app/GameSession.h"
#include "app/ReplayWatch.h"
#include "app/Replays.h"
#include "backends/sdl2/SdlPlatform.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/SceneRegistry.h"

namespace iaido::app {

namespace {

namespace fs = std::filesystem;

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

// Plays a replay in the window until it is left. True when the window was closed meanwhile.
bool Watch(Replay replay, const std::string& where, Platform& platform, const GameLaunch& launch, std::ostream& err) {
  ScratchFolder scratch;
  ReplayWatch watch(std::move(replay), where);
  if (Status started = watch.Start(&platform, scratch.path, launch); !started) {
    err << "iaido: " << started.GetError().Message() << "\n";
    return false;
  }
  while (watch.ShowFrame()) {}
  return watch.QuitAsked();
}

}  // namespace

int RunDesktopGame(const HarnessOptions& options, std::ostream& err) {
  const auto contentHash = [&options] { return ContentHash(options.contentDir); };
  std::optional<Replay> opened;
  if (!options.replayPath.empty()) {
    auto loaded = LoadReplayFile(options.replayPath, contentHash());
    if (!loaded) {
      err << "iaido: " << loaded.GetError().Message() << "\n";
      return 2;
    }
    opened = std::move(loaded).Value();
  }
  PlatformOptions po;
  po.title = opened ? "Iaido - REPLAY" : "Iaido";
  if (options.sizeGiven) po.windowPixels = options.sizePixels;
  std::string error;
  auto platform = sdl::SdlPlatform::Create(po, &error);
  if (!platform) {
    err << "iaido: cannot open a window: " << error << "\n"
        << "iaido: a display is needed to play; without one, try: iaido --headless --battle --autoplay perfect\n";
    return 1;
  }
  GameLaunch launch;
  launch.contentDir = options.contentDir;
  launch.settingsPath = options.settingsPath;
  launch.soundThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // A replay opened from the command line: the window closes when it is left.
  if (opened) {
    Watch(std::move(*opened), options.replayPath, *platform, launch, err);
    return 0;
  }

  launch.startBattle = options.battle;
  launch.skipTutorials = options.skipTutorials;
  ApplicationOptions ao;
  ao.seed = options.seed;
  ao.dataFolder = options.dataDir;
  for (;;) {
    // A Watch leaves the session for the replay and starts a fresh one afterwards, from the saves
    // as the game left them.
    std::optional<Replay> toWatch;
    std::string where;
    {
      GameSession session;
      if (Status started = session.Start(ao, platform.get(), launch); !started) {
        err << started.GetError().Message() << "\n";
        return 2;
      }
      Application& app = session.App();
      double last = platform->TimeSeconds();
      while (!app.QuitRequested() && !session.WatchRequested()) {
        const double now = platform->TimeSeconds();
        app.RunFrame(now - last);
        last = now;
      }
      if (GameLaunchFailed(app, error)) {
        err << error << "\n";
        return 2;
      }
      if (app.QuitRequested()) return 0;
      auto replay = session.TakeWatch(where);
      if (replay)
        toWatch = std::move(replay).Value();
      else
        Log::Error(replay.GetError().Message());
    }
    if (toWatch && Watch(std::move(*toWatch), where, *platform, launch, err)) return 0;
    // Back from the replay: the game opens on its menu.
    launch.startBattle = false;
  }
}

}  // namespace iaido::app
