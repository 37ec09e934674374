#pragma once
// Watching a replay: the recorded session played again in an application of its own, from a
// scratch data folder holding the saves it started from, so the player's files are never written.
// Each shown frame plays one recorded frame, two at 2x, or (skipping to the end) as many as fit in
// a time budget, with the screen drawn once. The watcher's touches and keys never reach the game:
// the back key leaves, touches go to the replay's controls (ReplayViewing). At the end the game
// stands on the last frame until the watcher leaves, and the playback's check against the
// recording is logged when it differed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Replays.h"
#include "engine/input/Input.h"
#include "engine/input/Replay.h"
#include "engine/services/Services.h"

namespace iaido {
class Application;
class Platform;
struct GameLaunch;
}  // namespace iaido

namespace iaido::app {

class ReplayWatch : public ReplayViewing, InputTap {
 public:
  // `where` names the replay in messages.
  ReplayWatch(Replay replay, std::string where);
  ~ReplayWatch() override;
  ReplayWatch(const ReplayWatch&) = delete;
  ReplayWatch& operator=(const ReplayWatch&) = delete;

  // Builds the playback's application over `platform` (null: headless, at the recorded screen
  // size) with `scratchFolder` as its data folder, writes the recorded saves there and starts the
  // game with `launch` (its switches replaced by the recorded ones). The game's class-wide fields
  // are reset first: nothing of another session may leak into the replay.
  Status Start(Platform* platform, const std::string& scratchFolder, const GameLaunch& launch);

  // One shown frame (see above). False once the watcher has left or the window was closed.
  bool ShowFrame(double skipBudgetSeconds = 0.03);
  // The window was closed during the playback.
  bool QuitAsked() const;
  bool HasLeft() const { return left_; }
  int FramesPlayed() const;
  int FrameCount() const { return replay_.frameCount; }
  // Set once the replay has ended (or a recorded press found no button) when it went another way.
  const std::optional<ReplayDivergence>& Divergence() const;
  // The check values after the last played frame and the result so far.
  ReplayCheck LastCheck() const { return lastCheck_; }
  ReplayCheck Result() const { return probe_.Result(); }
  Application& App() { return *app_; }

  // ReplayViewing.
  bool Fast() const override { return fast_; }
  void SetFast(bool fast) override { fast_ = fast; }
  void SkipToEnd() override { skipping_ = true; }
  bool Ended() const override;
  float Progress() const override;
  void Leave() override { left_ = true; }
  bool TakeTouch(float& xPixels, float& yPixels) override;
  std::string Caption() const override { return caption; }

  // Shown over the playback (a daily replay's verified score: VerifiedCaption).
  std::string caption;

 private:
  bool Pushed(const InputEvent& event) override;
  void PlayOne(bool present);
  void Finish();

  Replay replay_;
  std::string where_;
  std::unique_ptr<Application> app_;
  std::optional<ReplayPlayer> player_;
  ReplayProbe probe_;
  ReplayCheck lastCheck_{};
  std::vector<InputEvent> events_;
  std::vector<std::string> presses_;
  std::vector<Vec2> touches_;  // the watcher's, for the controls
  std::optional<ReplayDivergence> missingButton_;
  bool fast_ = false;
  bool skipping_ = false;
  bool left_ = false;
  bool finished_ = false;
};

}  // namespace iaido::app
