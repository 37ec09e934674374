// The game in a browser: the page's canvas, touches and sound, saves kept in IndexedDB, and the
// same application loop and game start-up the desktop game runs, one browser frame at a time.
//
// Start-up waits for the saved files to be copied in from IndexedDB, so the profile is never read
// from an empty folder.
//
// The page address may carry the desktop command line's switches as a query:
//   ?battle          start a run at once (scene 1, as if play had been pressed)
//   ?skip-tutorials  every tutorial card counts as completed
//   ?seed=N          the world's random seed (default 1, as on the desktop)
//   ?test-scene      the engine's test scene instead of the game
//   ?probe           publish the battle's state for the browser tests (window.Module.iaidoBattle)

#include <cstdlib>
#include <emscripten/emscripten.h>
#include <memory>
#include <string>

#include "app/TestScene.h"
#include "backends/web/WebPage.h"
#include "backends/web/WebPlatform.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/scenes/SceneRegistry.h"

namespace {

struct PageOptions {
  bool battle = false;
  bool skipTutorials = false;
  bool testScene = false;
  bool probe = false;
  uint64_t seed = 1;
};

struct WebGame {
  PageOptions options;
  std::unique_ptr<iaido::web::WebPlatform> platform;
  std::unique_ptr<iaido::Application> app;
  double lastSeconds = 0;
  int frames = 0;
  int touchesBegan = 0;
  int backKeys = 0;
  iaido::Vec2 lastBegan;
  bool failed = false;
  bool readyShown = false;
  bool failureLogged = false;
};

WebGame& Game() {
  static WebGame game;
  return game;
}

PageOptions ParseQuery(const std::string& query) {
  PageOptions o;
  size_t at = 0;
  while (at < query.size()) {
    size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    std::string item = query.substr(at, end - at);
    at = end + 1;
    std::string key = item.substr(0, item.find('='));
    std::string value = item.find('=') == std::string::npos ? "" : item.substr(item.find('=') + 1);
    if (key == "battle") o.battle = true;
    if (key == "skip-tutorials") o.skipTutorials = true;
    if (key == "test-scene") o.testScene = true;
    if (key == "probe") o.probe = true;
    if (key == "seed" && !value.empty()) o.seed = std::strtoull(value.c_str(), nullptr, 10);
  }
  return o;
}

bool StartUp(WebGame& game, std::string* error) {
  game.platform = iaido::web::WebPlatform::Create("#canvas", error);
  if (!game.platform) return false;
  iaido::ApplicationOptions options;
  options.dataFolder = iaido::web::kDataFolder;
  options.seed = game.options.seed;
  game.app = std::make_unique<iaido::Application>(options);
  game.app->SetPlatform(game.platform.get());
  if (game.options.testScene) {
    game.app->Scenes().Register(0, "Test Scene", &iaido::app::BuildTestScene);
    game.app->Scenes().LoadScene(0);
  } else {
    iaido::GameLaunch launch;
    launch.startBattle = game.options.battle;
    launch.skipTutorials = game.options.skipTutorials;
    launch.soundThreads = 1;  // a page has no threads
    if (iaido::Status started = iaido::StartGame(*game.app, launch); !started) {
      *error = started.GetError().Message();
      return false;
    }
  }
  game.lastSeconds = game.platform->TimeSeconds();
  return true;
}

// Each lane's enemy as the strike resolution sees it: its state code's whole part, or -1 for an
// empty lane; killable enemies are listed in killableMask.
void PublishBattle(iaido::Application& app) {
  iaido::Scene* scene = app.Scenes().ActiveScene();
  iaido::GameManager* gm = scene ? scene->FindComponent<iaido::GameManager>() : nullptr;
  int lanes[4] = {-1, -1, -1, -1};
  int killableMask = 0;
  bool running = gm && gm->IsActiveAndEnabled() && !gm->gameOver;
  if (running) {
    for (int lane = 0; lane < 4; ++lane) {
      iaido::SceneObject* o = gm->currentEnemy[static_cast<size_t>(lane)];
      if (!o || o->IsDestroyed()) continue;
      auto* e = o->GetComponentInChildren<iaido::EnemyRoughScript>();
      if (!e || e->enemyDead) continue;
      lanes[lane] = static_cast<int>(e->enemyState);
      if (e->killable == 1) killableMask |= 1 << lane;
    }
  }
  iaido::web::PublishBattle(running, iaido::GameManager::playerAlive, iaido::GameManager::killCount,
                            iaido::GameManager::lpScore, lanes, killableMask);
}

// The buttons a player presses between runs, where they are on the canvas, for the tests that
// tap them as a finger would.
void PublishButtons(iaido::Application& app) {
  iaido::Scene* scene = app.Scenes().ActiveScene();
  const iaido::Vec2i fb = app.GetRenderer().FramebufferPixels();
  for (const char* name : {"GameStart", "RestartSession", "TutorialDismissButton", "Resume", "SettingsButton"}) {
    iaido::SceneObject* o = scene ? scene->Find(name) : nullptr;
    auto* button = o ? o->GetComponent<iaido::ui::Button>() : nullptr;
    auto* rect = o ? o->GetComponent<iaido::ui::RectTransform>() : nullptr;
    const bool shown = button && rect && button->IsActiveAndEnabled() && button->interactable && fb.x > 0 && fb.y > 0;
    if (!shown) {
      iaido::web::PublishButton(name, false, 0, 0);
      continue;
    }
    const iaido::Rect r = rect->ScreenRect();
    iaido::web::PublishButton(name, true, (r.x + r.width * 0.5f) / static_cast<float>(fb.x),
                              1.0f - (r.y + r.height * 0.5f) / static_cast<float>(fb.y));
  }
}

void Frame() {
  WebGame& game = Game();
  if (game.failed) return;
  if (!game.app) {
    if (!iaido::web::DataFolderReady()) return;
    game.options = ParseQuery(iaido::web::PageQuery());
    std::string error;
    if (!StartUp(game, &error)) {
      game.failed = true;
      emscripten_cancel_main_loop();
      iaido::web::ShowStartFailure(error);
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
  if (game.options.probe && !game.options.testScene) {
    PublishBattle(*game.app);
    PublishButtons(*game.app);
  }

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
  // A save that could not be written: said once, loudly (the desktop harness fails its run).
  std::string failure;
  if (!game.failureLogged && iaido::GameLaunchFailed(*game.app, failure)) {
    iaido::Log::Error("web: " + failure);
    game.failureLogged = true;
  }
  if (game.app->QuitRequested()) {
    // A page cannot close itself: stop the loop and let the page offer a fresh start.
    emscripten_cancel_main_loop();
    game.app->SetPlatform(nullptr);
    iaido::web::ShowGameClosed();
  }
}

}  // namespace

int main() {
  iaido::web::MountDataFolder();
  emscripten_set_main_loop(&Frame, 0, 0);
  return 0;
}
