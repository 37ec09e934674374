#pragma once
// A battle for the timing programs: a fresh data folder, the game on seed 3 started straight into
// the battle with every tutorial skipped, played by the perfect bot, with or without an offscreen
// GL platform.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Application.h"
#include "game/scenes/SceneRegistry.h"

namespace iaido::bench {

struct BotBattleOptions {
  std::string folderName;  // below the temporary folder; emptied first
  bool render = false;     // draw every frame offscreen at `pixels`
  Vec2i pixels{540, 960};
  bool sizeRenderer = false;  // the renderer takes `pixels` even when nothing is drawn
};

class BotBattle {
 public:
  // Null, with the reason printed, when the battle could not start (no offscreen GL, or the game
  // did not build).
  static std::unique_ptr<BotBattle> Start(const BotBattleOptions& options) {
    ResetGameStatics();
    ApplicationOptions ao;
    ao.seed = 3;
    ao.dataFolder = (std::filesystem::temp_directory_path() / options.folderName).string();
    std::filesystem::remove_all(ao.dataFolder);
    std::filesystem::create_directories(ao.dataFolder);
    std::unique_ptr<BotBattle> battle(new BotBattle(ao));
    Application& app = *battle->app_;
    if (options.sizeRenderer) app.GetRenderer().SetFramebufferPixels(options.pixels);
    if (options.render) {
      headless::HeadlessOptions ho;
      ho.framebufferPixels = options.pixels;
      ho.offscreenGl = true;
      battle->platform_ = std::make_unique<headless::HeadlessPlatform>(ho);
      if (!battle->platform_->HasGl()) {
        std::printf("offscreen GL unavailable: %s\n", battle->platform_->GlError().c_str());
        return nullptr;
      }
      app.SetPlatform(battle->platform_.get());
    }
    GameLaunch launch;
    launch.startBattle = true;
    launch.skipTutorials = true;
    if (Status started = StartGame(app, launch); !started) {
      std::printf("%s\n", started.GetError().Message().c_str());
      return nullptr;
    }
    return battle;
  }
  ~BotBattle() { app_->SetPlatform(nullptr); }
  BotBattle(const BotBattle&) = delete;
  BotBattle& operator=(const BotBattle&) = delete;

  Application& App() { return *app_; }
  headless::HeadlessPlatform* Platform() { return platform_.get(); }

  // Frame `frame` of the run: the bot's touches, then one frame at the default frame time.
  void Step(int frame) {
    events_.clear();
    bot_.BeforeFrame(*app_, frame, events_);
    for (const InputEvent& e : events_) app_->GetInput().Push(e);
    app_->RunFrames(1, Application::kDefaultFrameSeconds);
  }

  // Waits for the GPU to finish the frame, when there is one.
  void FinishGpu() {
    if (platform_) platform_->FinishGpu();
  }

 private:
  explicit BotBattle(const ApplicationOptions& ao) : app_(std::make_unique<Application>(ao)) { events_.reserve(16); }

  // The platform outlives the application, which detaches from it on the way out.
  std::unique_ptr<headless::HeadlessPlatform> platform_;
  std::unique_ptr<Application> app_;
  app::Autoplay bot_{app::AutoplayMode::Perfect, 3};
  std::vector<InputEvent> events_;
};

}  // namespace iaido::bench
