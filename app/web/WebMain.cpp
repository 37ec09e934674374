// The game in a browser: the page's canvas, touches and sound, saves kept in IndexedDB, and the
// same application loop the desktop game runs, one browser frame at a time.
//
// Start-up waits for the saved files to be copied in from IndexedDB, so the profile is never read
// from an empty folder.

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "app/TestScene.h"
#include "backends/web/WebPage.h"
#include "backends/web/WebPlatform.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace {

struct WebGame {
  std::unique_ptr<iaido::web::WebPlatform> platform;
  std::unique_ptr<iaido::Application> app;
  double lastSeconds = 0;
  int frames = 0;
  int touchesBegan = 0;
  int backKeys = 0;
  iaido::Vec2 lastBegan;
  bool failed = false;
  bool readyShown = false;
};

WebGame& Game() {
  static WebGame game;
  return game;
}

bool StartUp(WebGame& game) {
  std::string error;
  game.platform = iaido::web::WebPlatform::Create("#canvas", &error);
  if (!game.platform) {
    iaido::Log::Error("web: " + error);
    return false;
  }
  iaido::ApplicationOptions options;
  options.dataFolder = iaido::web::kDataFolder;
  game.app = std::make_unique<iaido::Application>(options);
  game.app->SetPlatform(game.platform.get());
  // What the desktop game shows, built by the same code.
  game.app->Scenes().Register(0, "Test Scene", &iaido::app::BuildTestScene);
  game.app->Scenes().LoadScene(0);
  game.lastSeconds = game.platform->TimeSeconds();
  return true;
}

void Frame() {
  WebGame& game = Game();
  if (game.failed) return;
  if (!game.app) {
    if (!iaido::web::DataFolderReady()) return;
    if (!StartUp(game)) {
      game.failed = true;
      emscripten_cancel_main_loop();
      return;
    }
  }
  double now = game.platform->TimeSeconds();
  game.app->RunFrame(now - game.lastSeconds);
  game.lastSeconds = now;
  iaido::web::PublishFrameCount(++game.frames);
  const iaido::Input& input = game.app->GetInput();
  for (const iaido::Touch& touch : input.Touches()) {
    if (touch.phase != iaido::TouchPhase::Began) continue;
    ++game.touchesBegan;
    game.lastBegan = touch.position;
  }
  if (input.BackPressed()) ++game.backKeys;
  iaido::web::PublishInputCounts(game.touchesBegan, game.backKeys, game.lastBegan.x, game.lastBegan.y);

  const iaido::SceneManager& scenes = game.app->Scenes();
  if (!game.readyShown) {
    if (scenes.LoadPending()) {
      iaido::web::SetLoadingProgress(0.9f);
    } else {
      iaido::web::SetLoadingProgress(1.0f);
      iaido::web::SetGameReady();
      game.readyShown = true;
    }
  }
  if (game.app->QuitRequested()) {
    // A page cannot close itself: stop the loop and let the page offer a fresh start.
    emscripten_cancel_main_loop();
    game.app->SetPlatform(nullptr);
    EM_ASM({
      if (Module.iaidoGameQuit) Module.iaidoGameQuit();
    });
  }
}

}  // namespace

int main() {
  iaido::web::MountDataFolder();
  emscripten_set_main_loop(&Frame, 0, 0);
  return 0;
}
