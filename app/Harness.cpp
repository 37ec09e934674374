#include "app/Harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/Autoplay.h"
#include "app/Daily.h"
#include "app/HarnessDump.h"
#include "app/HarnessScript.h"
#include "app/Replays.h"
#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/GameTrace.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/SceneRegistry.h"

namespace iaido::app {

namespace {

using nlohmann::json;

bool ReadText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// A fresh folder for a run that names none: the harness never touches the player's real saves.
std::string TemporaryDataFolder(uint64_t seed) {
  namespace fs = std::filesystem;
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path p = fs::temp_directory_path() / ("iaido-harness-" + std::to_string(seed) + "-" + std::to_string(stamp));
  std::error_code ec;
  fs::create_directories(p, ec);
  return p.string();
}

// Removes the run's temporary data folder on the way out, unless the run asked to keep it.
struct TemporaryFolderGuard {
  std::string path;  // empty: the run named its own folder, which is never removed
  bool keep = false;
  std::ostream* err = nullptr;
  ~TemporaryFolderGuard() {
    if (path.empty()) return;
    if (keep) {
      *err << "data kept in " << path << "\n";
      return;
    }
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// A harness playback is watched by nobody: the mark shows, nothing is touched, it runs at 1x.
struct HarnessViewing : ReplayViewing {
  const ReplayPlayer* player = nullptr;
  int frameCount = 0;
  std::string caption;
  std::string Caption() const override { return caption; }
  bool Fast() const override { return false; }
  void SetFast(bool) override {}
  void SkipToEnd() override {}
  bool Ended() const override { return player->Done(); }
  float Progress() const override {
    return frameCount > 0 ? static_cast<float>(player->Frame()) / static_cast<float>(frameCount) : 1.0f;
  }
  void Leave() override {}
  bool TakeTouch(float&, float&) override { return false; }
};

}  // namespace

int RunHarness(const HarnessOptions& options, std::ostream& err) {
  std::vector<ScriptCommand> script;
  if (!options.scriptPath.empty()) {
    std::string text;
    if (!ReadText(options.scriptPath, text)) {
      err << options.scriptPath << ": cannot read the script\n";
      return 2;
    }
    ScriptParseResult parsed = ParseScript(text, options.scriptPath);
    if (!parsed.ok()) {
      err << parsed.error << "\n";
      return 2;
    }
    script = std::move(parsed.commands);
  }

  std::optional<Replay> replay;
  if (!options.replayPath.empty()) {
    auto loaded = LoadReplayFile(options.replayPath, ContentHash(options.contentDir));
    if (!loaded) {
      err << loaded.GetError().Message() << "\n";
      return 2;
    }
    replay = std::move(loaded).Value();
  }
  // The daily run's battle is the date's: its seed comes from the --local-time date.
  const std::string dailyDate = options.daily ? DailyRun::DateOf(options.localTime) : std::string();
  const uint64_t seed = replay ? replay->header.seed : options.daily ? DailyRun::Seed(dailyDate) : options.seed;
  const Vec2i screen = replay ? replay->header.framebufferPixels : options.sizePixels;

  Log::SetQuietInfo(true);
  // A daily replay shows its score over the playback once it has been checked (played headless first).
  const std::string verifiedCaption = replay ? VerifiedCaption(*replay, options.replayPath, options.contentDir) : "";
  ResetGameStatics();
  SaveSystem::ClearFailedSaves();
  TemporaryFolderGuard temporary;
  temporary.keep = options.keepData;
  temporary.err = &err;
  if (options.dataDir.empty()) temporary.path = TemporaryDataFolder(seed);
  if (replay) {
    // The saves the session started from, in a folder of its own: a playback never writes the
    // player's files.
    FileStore scratch(temporary.path);
    for (const auto& [name, bytes] : replay->header.files) {
      if (Status written = scratch.WriteAllAtomic(name, bytes); !written) {
        err << written.GetError().Message() << "\n";
        return 2;
      }
    }
  }
  ApplicationOptions appOptions;
  appOptions.seed = seed;
  appOptions.dataFolder = options.dataDir.empty() ? temporary.path : options.dataDir;
  // The platform outlives the application, which detaches from it on the way out.
  std::unique_ptr<headless::HeadlessPlatform> platform;
  Application app(appOptions);
  app.GetRenderer().SetFramebufferPixels(screen);
  // The local clock starts at a fixed moment and moves with the loop, so reminders land alike on
  // every machine.
  app.StandInServices().Clock().Pin(options.localTime, [&app] { return app.GetClock().PreciseUnscaledTime(); });

  if (!options.screenshots.empty()) {
    headless::HeadlessOptions ho;
    ho.framebufferPixels = screen;
    ho.offscreenGl = true;
    platform = std::make_unique<headless::HeadlessPlatform>(ho);
    if (!platform->HasGl()) {
      err << "--screenshot: no offscreen GL context: " << platform->GlError() << "\n";
      return 3;
    }
    app.SetPlatform(platform.get());
  }

  json events = json::array();
  if (options.trace) {
    GameTrace::SetSink([&app, &events](std::string_view kind, const std::vector<TraceField>& fields) {
      json e;
      e["frame"] = app.GetClock().FrameCount();
      e["event"] = std::string(kind);
      for (const TraceField& f : fields) {
        if (f.isText)
          e[f.key] = f.text;
        else if (f.number == static_cast<double>(static_cast<int64_t>(f.number)))
          e[f.key] = static_cast<int64_t>(f.number);
        else
          e[f.key] = f.number;
      }
      events.push_back(std::move(e));
    });
  }
  struct TraceReset {
    ~TraceReset() { GameTrace::SetSink(nullptr); }
  } traceReset;

  GameLaunch launch;
  launch.contentDir = options.contentDir;
  launch.startBattle = options.battle;
  launch.skipTutorials = options.skipTutorials;
  launch.dailyDate = dailyDate;
  if (replay) ApplyReplayLaunch(replay->header, launch);
  app.StandInServices().Ads().SetFill(options.adsReady);
  launch.settingsPath = options.settingsPath;
  std::optional<ReplayRecorder> recorder;
  // A daily run is always recorded: the day's best keeps its replay beside the saves.
  bool dailyKept = false;
  if (!options.recordPath.empty() || options.daily) {
    recorder.emplace(SessionHeader(app.Files(), launch, seed, screen, ContentHash(options.contentDir)));
    app.GetInput().SetTap(&*recorder);
  }
  struct TapReset {
    Input& input;
    ~TapReset() { input.SetTap(nullptr); }
  } tapReset{app.GetInput()};
  std::optional<ReplayPlayer> player;
  if (replay) player.emplace(*replay);
  // The kept replays of the data folder: the results screen and the gallery offer them, and a
  // Watch is only noted (the dump's watchRequested, the trace's watchReplay). A playback offers none.
  const std::string contentDir = options.contentDir;
  KeptReplays kept(app.Files(), [contentDir] { return ContentHash(contentDir); });
  HarnessViewing viewing;
  if (player) {
    viewing.player = &*player;
    viewing.frameCount = replay->frameCount;
    viewing.caption = verifiedCaption;
    app.GetServices().viewing = &viewing;
  } else {
    app.GetServices().replays = &kept;
  }
  struct ServicesReset {
    Services& services;
    ~ServicesReset() {
      services.replays = nullptr;
      services.viewing = nullptr;
    }
  } servicesReset{app.GetServices()};
  ReplayProbe probe;
  // Synthesis renders the same samples on any number of threads; start-up is most of a short run.
  launch.soundThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string error;
  if (Status started = StartGame(app, launch); !started) {
    err << started.GetError().Message() << "\n";
    return 2;
  }
  if (GameLaunchFailed(app, error)) {
    err << error << "\n";
    return 2;
  }

  std::ofstream everyOut;
  if (options.dumpEvery > 0 && !options.dumpPath.empty()) {
    everyOut.open(options.dumpPath, std::ios::trunc);
    if (!everyOut) {
      err << options.dumpPath << ": cannot write the dump\n";
      return 2;
    }
  }

  Autoplay bot(options.autoplay, seed);
  if (recorder) bot.onPress = [&recorder](const std::string& name) { recorder->Press(name); };
  ScheduledEvents scheduled;  // synthetic strokes spread over frames
  size_t next = 0;
  bool quit = false;
  Scene* lastScene = nullptr;
  const int frames = player ? replay->frameCount : options.frames;
  std::vector<InputEvent> now;
  std::vector<std::string> presses;
  for (int frame = 0; frame < frames && !quit; ++frame) {
    now.clear();
    double frameSeconds = Application::kDefaultFrameSeconds;
    if (player) {
      if (!player->Next(frameSeconds, now, presses)) break;
      for (const std::string& name : presses) {
        ui::Button* b = FindButton(app, name);
        if (!b) {
          err << options.replayPath << ": replay diverged at frame " << frame << ": no button named '" << name
              << "' to press\n";
          return 5;
        }
        b->Click();
      }
    }
    for (; next < script.size() && script[next].frame <= frame; ++next) {
      const ScriptCommand& c = script[next];
      switch (c.verb) {
        case ScriptVerb::Down: now.push_back(InputEvent::Down(0, c.positionPixels)); break;
        case ScriptVerb::Move: now.push_back(InputEvent::Move(0, c.positionPixels)); break;
        case ScriptVerb::Up: now.push_back(InputEvent::Up(0, c.positionPixels)); break;
        case ScriptVerb::Tap:
          now.push_back(InputEvent::Down(0, c.positionPixels));
          scheduled.push_back({frame + 1, InputEvent::Up(0, c.positionPixels)});
          break;
        case ScriptVerb::Swipe: {
          auto p = SwipeStrokePoints(screen, c.direction);
          now.push_back(InputEvent::Down(0, p[0]));
          scheduled.push_back({frame + 1, InputEvent::Move(0, p[1])});
          scheduled.push_back({frame + 2, InputEvent::Up(0, p[2])});
          break;
        }
        case ScriptVerb::Back: now.push_back(InputEvent::Back()); break;
        case ScriptVerb::FocusLost: now.push_back(InputEvent::FocusLost()); break;
        case ScriptVerb::FocusGained: now.push_back(InputEvent::FocusGained()); break;
        case ScriptVerb::Press: {
          ui::Button* b = FindButton(app, c.name);
          if (!b) {
            err << options.scriptPath << ":" << c.line << ": no button named '" << c.name << "' at frame " << frame
                << "\n";
            return 4;
          }
          if (recorder) recorder->Press(c.name);
          b->Click();
          break;
        }
        case ScriptVerb::Quit: quit = true; break;
      }
    }
    if (quit) break;
    ReleaseDueEvents(scheduled, frame, now);
    bot.BeforeFrame(app, frame, now);
    for (const InputEvent& e : now) app.GetInput().Push(e);
    app.RunFrames(1, frameSeconds);
    const ReplayCheck check = probe.Check(app, frame);
    if (recorder) recorder->EndFrame(frameSeconds, check);
    if (recorder && options.daily && !dailyKept && DailyRun::finished) {
      dailyKept = true;
      KeepDailyRun(app.Files(), recorder->Snapshot(probe.Result()), dailyDate, *DailyRun::finished,
                   DailyRun::finishedIsBest);
    }
    if (player) player->AfterFrame(check);
    if (Scene* active = app.Scenes().ActiveScene(); active != lastScene) {
      lastScene = active;
      if (active) GameTrace::Report("sceneLoad", {{"index", active->BuildIndex()}});
      if (options.quitWhenInteractive && active && active->BuildIndex() == 1) {
        std::printf("interactive at frame %d\n", frame);
        std::fflush(stdout);
        quit = true;
      }
    }
    for (const ScreenshotRequest& s : options.screenshots) {
      bool last = s.frame < 0 && frame + 1 == frames;
      if ((s.frame != frame && !last) || !platform) continue;
      std::string why;
      if (std::getenv("IAIDO_HARNESS_DEBUG"))
        err << "frame " << frame << ": " << platform->LastFrame().batches << " batches, "
            << platform->LastFrame().clears.size() << " clears\n";
      if (!platform->WriteScreenshot(s.path, &why)) {
        err << s.path << ": " << why << "\n";
        return 3;
      }
    }
    if (options.dumpEvery > 0 && everyOut.is_open() && (frame + 1) % options.dumpEvery == 0) {
      json d = DumpState(app);
      if (options.trace) d["events"] = events;
      everyOut << d.dump() << "\n";
    }
    if (app.QuitRequested()) break;
    if (GameLaunchFailed(app, error)) break;
  }

  if (!options.dumpPath.empty() && options.dumpEvery == 0) {
    json d = DumpState(app);
    if (options.trace) d["events"] = events;
    std::ofstream out(options.dumpPath, std::ios::trunc);
    out << d.dump(2) << "\n";
    if (!out) {
      err << options.dumpPath << ": cannot write the dump\n";
      return 2;
    }
  }
  if (GameLaunchFailed(app, error)) {
    err << error << "\n";
    return 2;
  }
  if (recorder && !options.recordPath.empty()) {
    Replay recorded = recorder->Snapshot(probe.Result());
    if (options.daily && DailyRun::finished) recorded.header.note = FormatClaim({dailyDate, *DailyRun::finished});
    const std::vector<uint8_t> bytes = EncodeReplay(recorded);
    const std::filesystem::path target = std::filesystem::absolute(options.recordPath);
    FileStore folder(target.parent_path().string());
    if (Status written = folder.WriteAllAtomic(target.filename().string(), bytes); !written) {
      err << options.recordPath << ": cannot write the replay: " << written.GetError().reason << "\n";
      return 2;
    }
  }
  if (player) {
    player->Finish(probe.Result());
    if (const auto& d = player->Divergence()) {
      err << options.replayPath << ": " << DescribeDivergence(*d) << "\n";
      return 5;
    }
  }
  // Each failed save has been reported with its file and reason as it happened.
  if (const int failed = SaveSystem::FailedSaves(); failed > 0) {
    err << failed << (failed == 1 ? " save" : " saves") << " could not be written\n";
    return 2;
  }
  return 0;
}

}  // namespace iaido::app
