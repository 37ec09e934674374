#pragma once
// One session of the game as a player plays it (desktop window, browser page): the application
// over a platform, recorded from its start, the last and best runs kept beside the saves at each
// run's end, and the kept replays offered to the game. A Watch ends the session: the loop that
// runs it sees WatchRequested, tears it down and plays the replay (ReplayWatch).
//
// A daily run is a session of its own (a launch with dailyDate, the seed DailyRun::Seed of the
// date), recorded from its start: its end keeps the replay as replay-daily.rpl when it is the
// day's best, and never touches the last and best runs' replays. The menu's DAILY ends an
// ordinary session (DailyRequested) and leaving the daily results ends the daily one (DailyLeft):
// the loop starts the next session then.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Replays.h"
#include "engine/core/Result.h"
#include "engine/input/Replay.h"

namespace iaido {
class Application;
class Platform;
struct ApplicationOptions;
struct GameLaunch;
}  // namespace iaido

namespace iaido::app {

class GameSession {
 public:
  GameSession();
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Resets the game's class-wide fields, builds the application (over `platform`, or headless
  // at framebufferPixels when it is null) and starts the game: Create, Prepare and Begin. Fails
  // with the content error.
  Status Start(const ApplicationOptions& options, Platform* platform, const GameLaunch& launch,
               Vec2i framebufferPixels = {1080, 1920});
  // Start in its steps. Create resets the game's class-wide fields and builds the application;
  // Prepare is the slow half of the game's start, touching no platform (it may run on another
  // thread while a window opens, so long as nothing else uses the session meanwhile); Begin
  // attaches the platform, starts recording and keeping runs, and loads the first scene.
  void Create(const ApplicationOptions& options);
  Status Prepare(const GameLaunch& launch);
  void Begin(Platform* platform, const GameLaunch& launch, Vec2i framebufferPixels = {1080, 1920});

  // Called at the end of every frame, after the recording (a launch option's own check).
  std::function<void()> afterFrame;

  Application& App() { return *app_; }
  KeptReplays& Replays() { return *kept_; }
  // The game asked to watch a kept replay (the session should end now).
  bool WatchRequested() const { return kept_ && kept_->Requested().has_value(); }
  // The replay asked for, read and checked, with its file's path for messages; the request is
  // forgotten. An unreadable file is an error (the game had seen it sound a moment before).
  Result<Replay> TakeWatch(std::string& where);
  // The menu's DAILY was pressed (the session should end now, for the day's run).
  bool DailyRequested() const { return kept_ && kept_->DailyRequested(); }
  // A daily session whose run the player has left (the session should end now, for the game).
  bool DailyLeft() const;
  // The session's recording so far.
  const ReplayRecorder& Recorder() const { return *recorder_; }

 private:
  std::unique_ptr<Application> app_;
  std::unique_ptr<KeptReplays> kept_;
  std::optional<ReplayRecorder> recorder_;
  ReplayProbe probe_;
  uint64_t seed_ = 1;
  std::string dailyDate_;  // a daily session's date
  bool dailyKept_ = false;
  bool dailySeen_ = false;  // the daily run has begun
};

}  // namespace iaido::app
