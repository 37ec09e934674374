#include "app/DesktopGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <thread>

#include "app/Daily.h"
#include "app/GameSession.h"
#include "app/ReplayWatch.h"
#include "app/Replays.h"
#include "backends/sdl2/SdlPlatform.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/services/DesktopServices.h"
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
  // A daily replay's score is checked first (played headless) and shown over the playback.
  std::string caption = VerifiedCaption(replay, where, launch.contentDir);
  ReplayWatch watch(std::move(replay), where);
  watch.caption = std::move(caption);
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
  GameLaunch launch;
  launch.contentDir = options.contentDir;
  launch.settingsPath = options.settingsPath;
  launch.soundThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const auto noWindow = [&err, &error] {
    err << "iaido: cannot open a window: " << error << "\n"
        << "iaido: a display is needed to play; without one, try: iaido --headless --battle --autoplay perfect\n";
    return 1;
  };

  // A replay opened from the command line: the window closes when it is left.
  if (opened) {
    auto platform = sdl::SdlPlatform::Create(po, &error);
    if (!platform) return noWindow();
    Watch(std::move(*opened), options.replayPath, *platform, launch, err);
    return 0;
  }

  launch.startBattle = options.battle;
  launch.skipTutorials = options.skipTutorials;
  ApplicationOptions ao;
  ao.seed = options.seed;
  ao.dataFolder = options.dataDir;
  // Today by the local clock: --local-time's moment, else the machine's.
  const auto today = [&options] {
    if (options.localTimeGiven) return DailyRun::DateOf(options.localTime);
    return DailyRun::DateOf(SystemLocalClock().Now());
  };
  // A daily run is a session of its own, seeded by its date.
  const auto useDaily = [&](const std::string& date) {
    launch.dailyDate = date;
    ao.seed = date.empty() ? options.seed : DailyRun::Seed(date);
    if (!date.empty()) launch.startBattle = false;
  };
  if (options.daily) useDaily(today());
  std::unique_ptr<sdl::SdlPlatform> platform;
  for (;;) {
    // One session of the game, recorded from its start (GameSession). A Watch leaves the session
    // for the replay and starts a fresh one afterwards, from the saves as the game left them; the
    // menu's DAILY leaves it for a daily session, and leaving the daily results comes back.
    std::optional<Replay> toWatch;
    std::string where;
    std::optional<std::string> nextDaily;
    {
      GameSession session;
      session.Create(ao);
      Application& app = session.App();
      // --local-time: the game sees that moment, moving on with its own clock, instead of the machine's.
      if (options.localTimeGiven)
        app.StandInServices().Clock().Pin(options.localTime, [&app] { return app.GetClock().PreciseUnscaledTime(); });
      Status prepared = Status::Success();
      if (!platform) {
        // The game's start (content read and checked, sounds synthesised, the scenes checked, the
        // settings read) runs on a thread of its own while this one opens the window and its GL
        // context, the two slow parts of a start. They share nothing: the application has no
        // platform until both are done, and the game's start touches neither the window nor GL.
        std::thread starter([&session, &launch, &prepared] { prepared = session.Prepare(launch); });
        platform = sdl::SdlPlatform::Create(po, &error);
        starter.join();
        if (!platform) return noWindow();
      } else {
        prepared = session.Prepare(launch);
      }
      if (!prepared) {
        err << prepared.GetError().Message() << "\n";
        return 2;
      }
      if (options.quitWhenInteractive) {
        // The first frame of the game scene has been drawn and presented once the frame ends.
        session.afterFrame = [&app, reported = false]() mutable {
          Scene* active = app.Scenes().ActiveScene();
          if (reported || !active || active->BuildIndex() != 1) return;
          reported = true;
          std::printf("interactive\n");
          std::fflush(stdout);
          app.Quit();
        };
      }
      session.Begin(platform.get(), launch);
      double last = platform->TimeSeconds();
      while (!app.QuitRequested() && !session.WatchRequested() && !session.DailyRequested() && !session.DailyLeft()) {
        const double now = platform->TimeSeconds();
        app.RunFrame(now - last);
        last = now;
      }
      if (GameLaunchFailed(app, error)) {
        err << error << "\n";
        return 2;
      }
      if (app.QuitRequested()) return 0;
      if (session.DailyRequested()) {
        nextDaily = DailyRun::DateOf(app.GetServices().localClock->Now());
      } else if (session.DailyLeft()) {
        nextDaily = std::string();
      } else {
        auto replay = session.TakeWatch(where);
        if (replay)
          toWatch = std::move(replay).Value();
        else
          Log::Error(replay.GetError().Message());
      }
    }
    if (nextDaily) {
      useDaily(*nextDaily);
      launch.startBattle = false;
      continue;
    }
    useDaily("");
    if (toWatch && Watch(std::move(*toWatch), where, *platform, launch, err)) return 0;
    // Back from the replay: the game opens on its menu.
    launch.startBattle = false;
  }
}

}  // namespace iaido::app
