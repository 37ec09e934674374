/*
 * Plays a recorded session through an application it owns and stands between the watcher's input
 * and the game. Start builds that application and registers this object as its input tap and its
 * viewing controls; it must succeed before ShowFrame is called. ShowFrame then decides how many
 * recorded frames to play, and PlayOne feeds each one to the game and hands the resulting check
 * values to the player. Once the recording ends, Finish makes the closing comparison and the last
 * frame stays on screen until left_ or a quit request ends the showing.
 */
#include "app/ReplayWatch.h"

#include <chrono>

#include "app/Daily.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/SceneRegistry.h"

namespace iaido::app {

ReplayWatch::ReplayWatch(Replay replay, std::string where) : replay_(std::move(replay)), where_(std::move(where)) {}

// The application is destroyed after this body, so its pointers to this object and to the caller's
// platform are cleared while it still exists.
ReplayWatch::~ReplayWatch() {
  if (!app_) return;
  app_->GetInput().SetTap(nullptr);
  app_->GetServices().viewing = nullptr;
  app_->SetPlatform(nullptr);
}

Status ReplayWatch::Start(Platform* platform, const std::string& scratchFolder, const GameLaunch& base) {
  ResetGameStatics();
  SaveSystem::ClearFailedSaves();
  ApplicationOptions options;
  options.seed = replay_.header.seed;
  options.dataFolder = scratchFolder;
  app_ = std::make_unique<Application>(options);
  // The saves have to be in the folder before StartGame runs, so that the game starts from the
  // recorded state.
  for (const auto& [name, bytes] : replay_.header.files)
    if (Status written = app_->Files().WriteAllAtomic(name, bytes); !written) return written;
  if (platform)
    app_->SetPlatform(platform);
  else
    app_->GetRenderer().SetFramebufferPixels(replay_.header.framebufferPixels);
  app_->GetServices().viewing = this;
  app_->GetServices().replays = &NullReplays();
  // Works on a copy, so the caller's launch keeps its own switches.
  GameLaunch launch = base;
  ApplyReplayLaunch(replay_.header, launch);
  if (Status started = StartGame(*app_, launch); !started) return started;
  player_.emplace(replay_);
  app_->GetInput().SetTap(this);
  return Status::Success();
}

// The result says whether the event goes on to the game; that holds for a quit alone.
bool ReplayWatch::Pushed(const InputEvent& e) {
  // The watcher's own input: the back key leaves, a touch is for the controls, a quit quits.
  if (e.kind == InputEventKind::BackKey) left_ = true;
  if (e.kind == InputEventKind::TouchDown) touches_.push_back(e.positionPixels);
  return e.kind == InputEventKind::Quit;
}

// Hands out one touch per call, oldest first, and leaves x and y alone when there is none.
bool ReplayWatch::TakeTouch(float& x, float& y) {
  if (touches_.empty()) return false;
  x = touches_.front().x;
  y = touches_.front().y;
  touches_.erase(touches_.begin());
  return true;
}

bool ReplayWatch::QuitAsked() const { return app_ && app_->QuitRequested(); }

int ReplayWatch::FramesPlayed() const { return player_ ? player_->Frame() : 0; }

bool ReplayWatch::Ended() const { return !player_ || player_->Done() || missingButton_.has_value(); }

// An empty recording counts as complete, which also avoids dividing by zero.
float ReplayWatch::Progress() const {
  if (replay_.frameCount <= 0) return 1;
  return static_cast<float>(FramesPlayed()) / static_cast<float>(replay_.frameCount);
}

// A missing button comes first, since it stopped the playback before the player could compare the
// rest. Without one, player_ must exist, so Start must have succeeded.
const std::optional<ReplayDivergence>& ReplayWatch::Divergence() const {
  return missingButton_ ? missingButton_ : player_->Divergence();
}

void ReplayWatch::PlayOne(bool present) {
  double seconds = 0;
  // Next has already moved the player on, so the frame being played is Frame() - 1 from here down.
  if (!player_->Next(seconds, events_, presses_)) return;
  for (const std::string& name : presses_) {
    ui::Button* b = FindButton(*app_, name);
    if (!b) {
      Log::Error(where_ + ": replay diverged at frame " + std::to_string(player_->Frame() - 1) + ": no button named '" +
                 name + "' to press");
      // Setting this makes Ended() true, and the return leaves the frame unrun.
      missingButton_ = ReplayDivergence{player_->Frame() - 1, -1, replay_.frameCount, player_->Frame() - 1};
      return;
    }
    b->Click();
  }
  // Positions follow the window when it is not the size the session was recorded at.
  const Vec2i recorded = replay_.header.framebufferPixels;
  Platform* platform = app_->GetPlatform();
  const Vec2i now = platform ? platform->FramebufferPixels() : recorded;
  // With the tap in place, Pushed would take the recorded events for the watcher's, and a recorded
  // back key would end the showing.
  app_->GetInput().SetTap(nullptr);
  for (InputEvent e : events_) {
    // Each axis scales by itself: recorded 1080 wide and now 540, x 800 becomes 400.
    if (recorded.x > 0 && recorded.y > 0 && now != recorded) {
      e.positionPixels.x *= static_cast<float>(now.x) / static_cast<float>(recorded.x);
      e.positionPixels.y *= static_cast<float>(now.y) / static_cast<float>(recorded.y);
    }
    app_->GetInput().Push(e);
  }
  app_->GetInput().SetTap(this);
  app_->RunFrame(seconds, present);
  lastCheck_ = probe_.Check(*app_, player_->Frame() - 1);
  player_->AfterFrame(lastCheck_);
}

void ReplayWatch::Finish() {
  // ShowFrame calls this again for each frame shown after the end; the comparison and its log line
  // must come once.
  if (finished_) return;
  finished_ = true;
  if (missingButton_) return;
  player_->Finish(probe_.Result());
  if (const auto& d = player_->Divergence()) Log::Error(where_ + ": " + DescribeDivergence(*d));
}

bool ReplayWatch::ShowFrame(double skipBudgetSeconds) {
  if (!app_ || left_ || app_->QuitRequested()) return false;
  if (Ended()) {
    Finish();
    // The game stands on the last frame; the controls still answer.
    app_->RunFrame(0);
    return !left_ && !app_->QuitRequested();
  }
  if (skipping_) {
    // Silent while it rushes on: the sounds of a minute's play would come all at once.
    app_->Audio().SetSuspended(true);
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double>(skipBudgetSeconds);
    while (!Ended() && !left_ && std::chrono::steady_clock::now() - start < budget) PlayOne(false);
    // One drawn frame follows the loop even when the budget is already spent, so a skip moves on
    // with each call.
    if (!Ended()) {
      // Draws where the skip has got to.
      PlayOne(true);
    } else {
      // The frames of the loop were not drawn, so the RunFrame(0) below puts the final state on
      // screen.
      app_->Audio().StopAll();
      app_->Audio().SetSuspended(false);
      Finish();
      app_->RunFrame(0);
    }
  } else {
    // At 2x the first frame of the pair runs undrawn and the second is presented.
    const int frames = fast_ ? 2 : 1;
    for (int i = 0; i < frames && !Ended(); ++i) PlayOne(i + 1 == frames);
    if (Ended()) Finish();
  }
  return !left_ && !app_->QuitRequested();
}

}  // namespace iaido::app
