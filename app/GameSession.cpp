/*
 * Builds the game's application, attaches a recorder to its input and frame end, and hands over
 * the replay of a run that has ended. Create, Prepare and Begin must run in that order. From then
 * on the frame-end hook does the work, while the owner's loop polls the request methods to learn
 * when to end the session.
 */
#include "app/GameSession.h"

#include "app/Daily.h"
#include "engine/app/Application.h"
#include "engine/platform/Platform.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/SceneRegistry.h"

namespace iaido::app {

GameSession::GameSession() = default;

GameSession::~GameSession() {
  if (!app_) return;
  // The application is declared first and so destroyed last, after the recorder and the kept
  // replays. Its pointers to them, and the hook that uses them, are taken back here while they
  // still exist.
  app_->GetInput().SetTap(nullptr);
  app_->SetFrameEndHook({});
  app_->GetServices().replays = &NullReplays();
  app_->SetPlatform(nullptr);
}

Status GameSession::Start(const ApplicationOptions& options, Platform* platform, const GameLaunch& launch,
                          Vec2i framebufferPixels) {
  Create(options);
  if (Status prepared = Prepare(launch); !prepared) return prepared;
  Begin(platform, launch, framebufferPixels);
  return Status::Success();
}

void GameSession::Create(const ApplicationOptions& options) {
  ResetGameStatics();
  SaveSystem::ClearFailedSaves();
  seed_ = options.seed;
  app_ = std::make_unique<Application>(options);
}

Status GameSession::Prepare(const GameLaunch& launch) { return PrepareGame(*app_, launch); }

void GameSession::Begin(Platform* platform, const GameLaunch& launch, Vec2i framebufferPixels) {
  if (platform)
    app_->SetPlatform(platform);
  else
    app_->GetRenderer().SetFramebufferPixels(framebufferPixels);
  const std::string contentDir = launch.contentDir;
  kept_ = std::make_unique<KeptReplays>(app_->Files(), [contentDir] { return ContentHash(contentDir); });
  app_->GetServices().replays = kept_.get();
  // The recording starts from the saves as they are before the first scene reads them.
  recorder_.emplace(
      SessionHeader(app_->Files(), launch, seed_, app_->GetRenderer().FramebufferPixels(), ContentHash(contentDir)));
  app_->GetInput().SetTap(&*recorder_);
  dailyDate_ = launch.dailyDate;
  app_->SetFrameEndHook([this](double seconds) {
    const ReplayCheck check = probe_.Check(*app_, recorder_->FrameCount());
    // Comes before the snapshots below, so a kept replay includes the frame on which its run
    // ended.
    recorder_->EndFrame(seconds, check);
    // A session past what a recording holds keeps the replays it has.
    if (!dailyDate_.empty()) {
      // Active is false both before the run begins and after it is left; this flag lets DailyLeft
      // tell the two apart.
      if (DailyRun::Active()) dailySeen_ = true;
      if (!dailyKept_ && DailyRun::finished && !recorder_->Full()) {
        dailyKept_ = true;
        KeepDailyRun(app_->Files(), recorder_->Snapshot(probe_.Result()), dailyDate_, *DailyRun::finished,
                     DailyRun::finishedIsBest);
      }
    } else if (probe_.DiedThisFrame() && !recorder_->Full()) {
      KeepRun(app_->Files(), recorder_->Snapshot(probe_.Result()));
    }
    if (afterFrame) afterFrame();
  });
  BeginGame(*app_, launch);
}

bool GameSession::DailyLeft() const { return dailySeen_ && !DailyRun::Active(); }

Result<Replay> GameSession::TakeWatch(std::string& where) {
  // Taking the request also clears it, so a second call without a new request returns the error.
  const std::optional<KeptReplay> which = kept_->TakeRequest();
  if (!which) return Error{app_->Files().Folder(), "no replay was asked for"};
  where = app_->Files().PathOf(KeptReplayFile(*which));
  return kept_->Load(*which);
}

}  // namespace iaido::app
