#include "app/GameSession.h"

#include "engine/app/Application.h"
#include "engine/platform/Platform.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/SceneRegistry.h"

namespace iaido::app {

GameSession::GameSession() = default;

GameSession::~GameSession() {
  if (!app_) return;
  app_->GetInput().SetTap(nullptr);
  app_->SetFrameEndHook({});
  app_->GetServices().replays = nullptr;
  app_->SetPlatform(nullptr);
}

Status GameSession::Start(const ApplicationOptions& options, Platform* platform, const GameLaunch& launch,
                          Vec2i framebufferPixels) {
  ResetGameStatics();
  SaveSystem::ClearFailedSaves();
  app_ = std::make_unique<Application>(options);
  if (platform)
    app_->SetPlatform(platform);
  else
    app_->GetRenderer().SetFramebufferPixels(framebufferPixels);
  const std::string contentDir = launch.contentDir;
  kept_ = std::make_unique<KeptReplays>(app_->Files(), [contentDir] { return ContentHash(contentDir); });
  app_->GetServices().replays = kept_.get();
  recorder_.emplace(SessionHeader(app_->Files(), launch, options.seed, app_->GetRenderer().FramebufferPixels(),
                                  ContentHash(contentDir)));
  app_->GetInput().SetTap(&*recorder_);
  app_->SetFrameEndHook([this](double seconds) {
    const ReplayCheck check = probe_.Check(*app_, recorder_->FrameCount());
    recorder_->EndFrame(seconds, check);
    if (probe_.DiedThisFrame()) KeepRun(app_->Files(), recorder_->Snapshot(probe_.Result()));
  });
  return StartGame(*app_, launch);
}

Result<Replay> GameSession::TakeWatch(std::string& where) {
  const std::optional<KeptReplay> which = kept_->TakeRequest();
  if (!which) return Error{app_->Files().Folder(), "no replay was asked for"};
  where = app_->Files().PathOf(KeptReplayFile(*which));
  return kept_->Load(*which);
}

}  // namespace iaido::app
