#include "app/Harness.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "engine/audio/WavFile.h"
#include "engine/core/BoundedRead.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/GameTrace.h"
#include "game/progress/DailyRun.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/SceneRegistry.h"

namespace iaido::app {

namespace {

using nlohmann::json;

// A script is a few kilobytes of text; a larger file, or one that is not a regular file, is refused.
bool ReadText(const std::string& path, std::string& out) {
  Result<std::string> text = ReadTextBounded(path, 16u << 20);
  if (!text) return false;
  out = std::move(text).Value();
  return true;
}

// A fresh folder for a run that names none: the harness never touches the player's real saves.
std::string TemporaryDataFolder(uint64_t seed) {
  namespace fs = std::filesystem;
  // Seed and clock reading together keep runs apart, so two runs with the same seed do not share
  // saves.
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path p = fs::temp_directory_path() / ("iaido-harness-" + std::to_string(seed) + "-" + std::to_string(stamp));
  // With an error code given, a failure here does not throw, and it is not reported at this point
  // either.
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

// The exit codes a run ends with (docs/harness.md).
constexpr int kRunOk = 0;
constexpr int kBadInput = 2;  // a file that cannot be read or written, a refused replay, a failed start
constexpr int kNoScreenshot = 3;
constexpr int kNoButton = 4;
constexpr int kDiverged = 5;

// The commands of --script, none without it.
int ReadScriptFile(const HarnessOptions& options, std::vector<ScriptCommand>& script, std::ostream& err) {
  if (options.scriptPath.empty()) return kRunOk;
  std::string text;
  if (!ReadText(options.scriptPath, text)) {
    err << options.scriptPath << ": cannot read the script\n";
    return kBadInput;
  }
  ScriptParseResult parsed = ParseScript(text, options.scriptPath);
  if (!parsed.ok()) {
    err << parsed.error << "\n";
    return kBadInput;
  }
  script = std::move(parsed.commands);
  return kRunOk;
}

// The recording of --replay, none without it.
int ReadReplayFile(const HarnessOptions& options, std::optional<Replay>& replay, std::ostream& err) {
  if (options.replayPath.empty()) return kRunOk;
  auto loaded = LoadReplayFile(options.replayPath, ContentHash(options.contentDir));
  if (!loaded) {
    err << loaded.GetError().Message() << "\n";
    return kBadInput;
  }
  replay = std::move(loaded).Value();
  return kRunOk;
}

// The saves a recorded session started from, into a folder of its own: a playback never writes
// the player's files.
int CopyReplaySaves(const Replay& replay, const std::string& folder, std::ostream& err) {
  FileStore scratch(folder);
  for (const auto& [name, bytes] : replay.header.files) {
    if (Status written = scratch.WriteAllAtomic(name, bytes); !written) {
      err << written.GetError().Message() << "\n";
      return kBadInput;
    }
  }
  return kRunOk;
}

// Screenshots need a renderer that draws: an offscreen GL context behind the headless platform.
int AttachScreenshotPlatform(Application& app, Vec2i screen, std::unique_ptr<headless::HeadlessPlatform>& platform,
                             std::ostream& err) {
  headless::HeadlessOptions ho;
  ho.framebufferPixels = screen;
  ho.offscreenGl = true;
  platform = std::make_unique<headless::HeadlessPlatform>(ho);
  if (!platform->HasGl()) {
    err << "--screenshot: no offscreen GL context: " << platform->GlError() << "\n";
    return kNoScreenshot;
  }
  app.SetPlatform(platform.get());
  return kRunOk;
}

// With the trace on, every trace event into events, stamped with its frame; no sink once the run
// ends either way.
struct TraceCollector {
  TraceCollector(Application& app, json& events, bool on) : audio(app.Audio()) {
    if (!on) return;
    // Every sound as it starts, on the frame that started it.
    audio.SetPlayListener([](const PlayEvent& e) {
      GameTrace::Report("sound", {{"sound", e.clipName}, {"bus", e.bus == AudioBus::Music ? "music" : "effects"}});
    });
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
  TraceCollector(const TraceCollector&) = delete;
  TraceCollector& operator=(const TraceCollector&) = delete;
  ~TraceCollector() {
    GameTrace::SetSink(nullptr);
    audio.SetPlayListener(nullptr);
  }
  AudioSystem& audio;
};

// --audio-out: the final mix, pulled from the mixer after each frame for exactly the frame's time,
// so the WAV of N frames of 1/60 s holds N/60 s. Nothing waits on a device: the bytes depend only
// on the run.
struct AudioCapture {
  WavWriter wav;
  std::vector<float> buffer;
  double pendingFrames = 0.0;

  int Open(const HarnessOptions& options, Application& app, std::ostream& err) {
    if (options.audioOutPath.empty()) return kRunOk;
    if (wav.Open(options.audioOutPath, app.Audio().SampleRate())) return kRunOk;
    err << options.audioOutPath << ": cannot write the sound\n";
    return kBadInput;
  }
  void AfterFrame(Application& app, double frameSeconds) {
    if (!wav.IsOpen()) return;
    pendingFrames += frameSeconds * app.Audio().SampleRate();
    const int n = static_cast<int>(std::floor(pendingFrames + 1e-6));
    if (n <= 0) return;
    pendingFrames -= n;
    buffer.resize(2 * static_cast<size_t>(n));
    app.Audio().Mix(buffer.data(), n);
    wav.Write(buffer.data(), n);
  }
  int Close(const HarnessOptions& options, std::ostream& err) {
    if (!wav.IsOpen() || wav.Close()) return kRunOk;
    err << options.audioOutPath << ": cannot write the sound\n";
    return kBadInput;
  }
};

// How the game starts: from the command line, or as the recording says.
GameLaunch LaunchFor(const HarnessOptions& options, const std::optional<Replay>& replay, const std::string& dailyDate) {
  GameLaunch launch;
  launch.contentDir = options.contentDir;
  launch.startBattle = options.battle;
  launch.skipTutorials = options.skipTutorials;
  launch.dailyDate = dailyDate;
  if (replay) ApplyReplayLaunch(replay->header, launch);
  launch.settingsPath = options.settingsPath;
  // Synthesis renders the same samples on any number of threads; start-up is most of a short run.
  launch.soundThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return launch;
}

// The script's commands due before this frame, as touches and keys for it (and strokes spread over
// the next frames); presses click at once.
struct ScriptFeed {
  const std::vector<ScriptCommand>& script;
  const std::string& path;
  size_t next = 0;
  ScheduledEvents scheduled;  // synthetic strokes spread over frames

  int Feed(Application& app, int frame, Vec2i screen, ReplayRecorder* recorder, std::vector<InputEvent>& now,
           bool& quit, std::ostream& err) {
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
            err << path << ":" << c.line << ": no button named '" << c.name << "' at frame " << frame << "\n";
            return kNoButton;
          }
          // As a finger's: a button under a card that covers the screen takes no press.
          if (const std::string card = CardOver(app, *b); !card.empty()) {
            Log::Info("press " + c.name + " refused at frame " + std::to_string(frame) + ": " + card + " covers it");
            break;
          }
          if (recorder) recorder->Press(c.name);
          b->Click();
          break;
        }
        case ScriptVerb::Quit: quit = true; break;
      }
    }
    return kRunOk;
  }
};

// The clicks a recording made on this frame, on the buttons of those names.
int PressRecordedButtons(Application& app, const std::vector<std::string>& presses, int frame,
                         const std::string& replayPath, std::ostream& err) {
  for (const std::string& name : presses) {
    ui::Button* b = FindButton(app, name);
    if (!b) {
      err << replayPath << ": replay diverged at frame " << frame << ": no button named '" << name << "' to press\n";
      return kDiverged;
    }
    b->Click();
  }
  return kRunOk;
}

// The screenshots asked for this frame (a negative frame: the last one).
int TakeScreenshots(const HarnessOptions& options, headless::HeadlessPlatform* platform, int frame, int frames,
                    std::ostream& err) {
  for (const ScreenshotRequest& s : options.screenshots) {
    bool last = s.frame < 0 && frame + 1 == frames;
    if ((s.frame != frame && !last) || !platform) continue;
    std::string why;
    if (std::getenv("IAIDO_HARNESS_DEBUG"))
      err << "frame " << frame << ": " << platform->LastFrame().batches << " batches, "
          << platform->LastFrame().clears.size() << " clears\n";
    if (!platform->WriteScreenshot(s.path, &why)) {
      err << s.path << ": " << why << "\n";
      return kNoScreenshot;
    }
  }
  return kRunOk;
}

// The state after the last frame, with the trace's events when it is on.
int WriteFinalDump(const HarnessOptions& options, Application& app, const json& events, std::ostream& err) {
  json d = DumpState(app);
  if (options.trace) d["events"] = events;
  std::ofstream out(options.dumpPath, std::ios::trunc);
  out << d.dump(2) << "\n";
  if (!out) {
    err << options.dumpPath << ": cannot write the dump\n";
    return kBadInput;
  }
  return kRunOk;
}

// The session's recording, written whole or not at all.
int WriteRecording(const HarnessOptions& options, const ReplayRecorder& recorder, const ReplayProbe& probe,
                   const std::string& dailyDate, std::ostream& err) {
  Replay recorded = recorder.Snapshot(probe.Result());
  // A daily run that has ended claims its score in the header.
  if (!dailyDate.empty() && DailyRun::finished) recorded.header.note = FormatClaim({dailyDate, *DailyRun::finished});
  const std::vector<uint8_t> bytes = EncodeReplay(recorded);
  const std::filesystem::path target = std::filesystem::absolute(options.recordPath);
  FileStore folder(target.parent_path().string());
  if (Status written = folder.WriteAllAtomic(target.filename().string(), bytes); !written) {
    err << options.recordPath << ": cannot write the replay: " << written.GetError().reason << "\n";
    return kBadInput;
  }
  return kRunOk;
}

// One run's frames: the recording's or the script's input, the bot, a frame of the game, then
// the checks, the scene trace, the screenshots and the periodic dump of that frame.
struct FrameLoop {
  const HarnessOptions& options;
  Application& app;
  headless::HeadlessPlatform* platform;
  ScriptFeed& feed;
  Autoplay& bot;
  ReplayRecorder* recorder;
  ReplayPlayer* player;
  ReplayProbe& probe;
  const json& events;
  std::ofstream& everyOut;
  Vec2i screen;
  int frames;
  std::ostream& err;
  AudioCapture& capture;
  const std::string& dailyDate;  // --daily's date: its end keeps the replay when it is the day's best
  bool dailyKept = false;

  int Run() {
    bool quit = false;
    Scene* lastScene = nullptr;
    std::vector<InputEvent> now;
    std::vector<std::string> presses;
    std::string error;
    for (int frame = 0; frame < frames && !quit; ++frame) {
      now.clear();
      double frameSeconds = Application::kDefaultFrameSeconds;
      if (player) {
        if (!player->Next(frameSeconds, now, presses)) break;
        if (int code = PressRecordedButtons(app, presses, frame, options.replayPath, err); code != kRunOk) return code;
      }
      if (int code = feed.Feed(app, frame, screen, recorder, now, quit, err); code != kRunOk) return code;
      if (quit) break;
      ReleaseDueEvents(feed.scheduled, frame, now);
      bot.BeforeFrame(app, frame, now);
      for (const InputEvent& e : now) app.GetInput().Push(e);
      app.RunFrames(1, frameSeconds);
      capture.AfterFrame(app, frameSeconds);
      const ReplayCheck check = probe.Check(app, frame);
      if (recorder) recorder->EndFrame(frameSeconds, check);
      if (player) player->AfterFrame(check);
      if (recorder && !dailyDate.empty() && !dailyKept && DailyRun::finished) {
        dailyKept = true;
        KeepDailyRun(app.Files(), recorder->Snapshot(probe.Result()), dailyDate, *DailyRun::finished,
                     DailyRun::finishedIsBest);
      }
      if (NoteSceneChange(lastScene, frame)) quit = true;
      if (int code = TakeScreenshots(options, platform, frame, frames, err); code != kRunOk) return code;
      if (options.dumpEvery > 0 && everyOut.is_open() && (frame + 1) % options.dumpEvery == 0) WriteDumpLine();
      if (app.QuitRequested()) break;
      if (GameLaunchFailed(app, error)) break;
    }
    return kRunOk;
  }

  // Traces a scene that became active; true when --quit-when-interactive has seen the game scene.
  bool NoteSceneChange(Scene*& lastScene, int frame) {
    Scene* active = app.Scenes().ActiveScene();
    if (active == lastScene) return false;
    lastScene = active;
    if (active) GameTrace::Report("sceneLoad", {{"index", active->BuildIndex()}});
    if (options.quitWhenInteractive && active && active->BuildIndex() == 1) {
      std::printf("interactive at frame %d\n", frame);
      std::fflush(stdout);
      return true;
    }
    return false;
  }

  void WriteDumpLine() {
    json d = DumpState(app);
    if (options.trace) d["events"] = events;
    everyOut << d.dump() << "\n";
  }
};

// What the game is offered for replays: a playback shows its mark and offers no kept replays; a
// session offers the data folder's (a Watch is only noted: the dump's watchRequested, the trace's
// watchReplay). Taken back when the run ends.
struct ReplayOffer {
  Services& services;
  ReplayOffer(Services& s, ReplayViewing* viewing, KeptReplays* kept) : services(s) {
    if (viewing)
      services.viewing = viewing;
    else
      services.replays = kept;
  }
  ReplayOffer(const ReplayOffer&) = delete;
  ReplayOffer& operator=(const ReplayOffer&) = delete;
  ~ReplayOffer() {
    services.replays = &NullReplays();
    services.viewing = nullptr;
  }
};

}  // namespace

int RunHarness(const HarnessOptions& options, std::ostream& err) {
  std::vector<ScriptCommand> script;
  if (int code = ReadScriptFile(options, script, err); code != kRunOk) return code;
  std::optional<Replay> replay;
  if (int code = ReadReplayFile(options, replay, err); code != kRunOk) return code;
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
    if (int code = CopyReplaySaves(*replay, temporary.path, err); code != kRunOk) return code;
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
    if (int code = AttachScreenshotPlatform(app, screen, platform, err); code != kRunOk) return code;
  }

  json events = json::array();
  TraceCollector trace(app, events, options.trace);

  GameLaunch launch = LaunchFor(options, replay, dailyDate);
  app.StandInServices().Ads().SetFill(options.adsReady);
  std::optional<ReplayRecorder> recorder;
  // A daily run is always recorded: the day's best keeps its replay beside the saves.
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
  const std::string contentDir = options.contentDir;
  KeptReplays kept(app.Files(), [contentDir] { return ContentHash(contentDir); });
  HarnessViewing viewing;
  if (player) {
    viewing.player = &*player;
    viewing.frameCount = replay->frameCount;
    viewing.caption = verifiedCaption;
  }
  ReplayOffer offer(app.GetServices(), player ? &viewing : nullptr, &kept);
  ReplayProbe probe;
  std::string error;
  if (Status started = StartGame(app, launch); !started) {
    err << started.GetError().Message() << "\n";
    return kBadInput;
  }
  if (GameLaunchFailed(app, error)) {
    err << error << "\n";
    return kBadInput;
  }

  std::ofstream everyOut;
  if (options.dumpEvery > 0 && !options.dumpPath.empty()) {
    everyOut.open(options.dumpPath, std::ios::trunc);
    if (!everyOut) {
      err << options.dumpPath << ": cannot write the dump\n";
      return kBadInput;
    }
  }

  AudioCapture capture;
  if (int code = capture.Open(options, app, err); code != kRunOk) return code;

  Autoplay bot(options.autoplay, seed);
  if (recorder) bot.onPress = [&recorder](const std::string& name) { recorder->Press(name); };
  ScriptFeed feed{script, options.scriptPath, 0, {}};
  FrameLoop loop{options,
                 app,
                 platform.get(),
                 feed,
                 bot,
                 recorder ? &*recorder : nullptr,
                 player ? &*player : nullptr,
                 probe,
                 events,
                 everyOut,
                 screen,
                 player ? replay->frameCount : options.frames,
                 err,
                 capture,
                 dailyDate};
  if (int code = loop.Run(); code != kRunOk) return code;

  if (!options.dumpPath.empty() && options.dumpEvery == 0) {
    if (int code = WriteFinalDump(options, app, events, err); code != kRunOk) return code;
  }
  if (GameLaunchFailed(app, error)) {
    err << error << "\n";
    return kBadInput;
  }
  if (int code = capture.Close(options, err); code != kRunOk) return code;
  if (recorder && !options.recordPath.empty()) {
    if (int code = WriteRecording(options, *recorder, probe, dailyDate, err); code != kRunOk) return code;
  }
  if (player) {
    player->Finish(probe.Result());
    if (const auto& d = player->Divergence()) {
      err << options.replayPath << ": " << DescribeDivergence(*d) << "\n";
      return kDiverged;
    }
  }
  // Each failed save has been reported with its file and reason as it happened.
  if (const int failed = SaveSystem::FailedSaves(); failed > 0) {
    err << failed << (failed == 1 ? " save" : " saves") << " could not be written\n";
    return kBadInput;
  }
  return kRunOk;
}

}  // namespace iaido::app
