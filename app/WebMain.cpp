// The game in a browser: the page's canvas, touches and sound, saves kept in IndexedDB, and the
// same application loop and game start-up the desktop game runs, one browser frame at a time.
//
// Start-up waits for the saved files to be copied in from IndexedDB, so the profile is never read
// from an empty folder.
//
// Replays: every session is recorded and each run's end keeps the last and best runs beside the
// saves, as on the desktop. The results screen's Watch plays the run in the page (from a folder in
// the page's memory, so the saves are never written) and comes back to the game's menu; its
// "Save replay" downloads the file, and the menu's "Open replay" plays a file the player chooses.
// A file of another version or other content is refused with a notice.
//
// The daily run: the menu's DAILY ends the session for a daily session of its own (the day's date
// by the browser's clock, its seed the date's), and leaving its results comes back to a fresh
// session. "Share" on its results hands replay-daily.rpl to the browser's share sheet where it can
// share files, else downloads it; a chosen daily replay is checked headless first and plays with
// its verified score over it.
//
// The page address may carry the desktop command line's switches as a query:
//   ?battle          start a run at once (scene 1, as if play had been pressed)
//   ?skip-tutorials  every tutorial card counts as completed
//   ?seed=N          the world's random seed (default 1, as on the desktop)
//   ?test-scene      the engine's test scene instead of the game
//   ?probe           publish the battle's state for the browser tests (window.Module.iaidoBattle)
//   ?daily           start with the day's daily run

#include <algorithm>
#include <cstdlib>
#include <emscripten/emscripten.h>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Daily.h"
#include "app/GameSession.h"
#include "app/ReplayWatch.h"
#include "app/Replays.h"
#include "app/TestScene.h"
#include "backends/web/WebPage.h"
#include "backends/web/WebPlatform.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/services/DesktopServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/progress/DailyRun.h"
#include "game/scenes/SceneRegistry.h"

namespace {

struct PageOptions {
  bool battle = false;
  bool skipTutorials = false;
  bool testScene = false;
  bool probe = false;
  bool daily = false;
  uint64_t seed = 1;
};

// Where a replay is played from and where a chosen file is put: the page's memory, not IndexedDB.
constexpr const char* kScratchFolder = "/tmp/iaido-replay";
constexpr const char* kChosenReplay = "/tmp/chosen.rpl";

struct WebGame {
  PageOptions options;
  std::unique_ptr<iaido::web::WebPlatform> platform;
  std::unique_ptr<iaido::Application> testScene;
  std::unique_ptr<iaido::app::GameSession> session;
  std::unique_ptr<iaido::app::ReplayWatch> watch;
  iaido::Application* app = nullptr;  // the one running: the test scene, the session or the replay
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
    if (key == "daily") o.daily = true;
    if (key == "seed" && !value.empty()) o.seed = std::strtoull(value.c_str(), nullptr, 10);
  }
  return o;
}

iaido::GameLaunch Launch(const WebGame& game, bool startBattle, const std::string& dailyDate = "") {
  iaido::GameLaunch launch;
  launch.startBattle = startBattle && dailyDate.empty();
  launch.dailyDate = dailyDate;
  launch.skipTutorials = game.options.skipTutorials;
  launch.soundThreads = 1;  // a page has no threads
  return launch;
}

// A session of the game on the player's saves; with a date, that day's daily run.
bool StartSession(WebGame& game, bool startBattle, std::string* error, const std::string& dailyDate = "") {
  game.app = nullptr;
  game.watch.reset();
  game.session.reset();
  game.session = std::make_unique<iaido::app::GameSession>();
  iaido::ApplicationOptions options;
  options.dataFolder = iaido::web::kDataFolder;
  options.seed = dailyDate.empty() ? game.options.seed : iaido::DailyRun::Seed(dailyDate);
  if (iaido::Status started = game.session->Start(options, game.platform.get(), Launch(game, startBattle, dailyDate));
      !started) {
    *error = started.GetError().Message();
    return false;
  }
  game.session->Replays().exporter = [](std::string_view name, const std::vector<uint8_t>& bytes) {
    iaido::web::OfferDownload(std::string(name), bytes);
  };
  game.session->Replays().opener = [] { iaido::web::ChooseReplayFile(kChosenReplay); };
  game.session->Replays().sharer = [](std::string_view name, const std::vector<uint8_t>& bytes) {
    iaido::web::ShareFile(std::string(name), bytes);
  };
  game.app = &game.session->App();
  iaido::web::PublishWatching(false);
  return true;
}

// The replay in the page, the session ended first (the two share the game's class-wide state).
void StartWatch(WebGame& game, iaido::Replay replay, const std::string& where) {
  game.app = nullptr;
  game.session.reset();
  std::error_code ec;
  std::filesystem::remove_all(kScratchFolder, ec);
  // A daily replay's score is checked first (played headless) and shown over the playback.
  std::string caption = iaido::app::VerifiedCaption(replay, where, "");
  game.watch = std::make_unique<iaido::app::ReplayWatch>(std::move(replay), where);
  game.watch->caption = std::move(caption);
  if (iaido::Status started = game.watch->Start(game.platform.get(), kScratchFolder, Launch(game, false)); !started) {
    iaido::Log::Error(started.GetError().Message());
    iaido::web::ShowNotice("This replay cannot be played");
    std::string error;
    StartSession(game, false, &error);
    return;
  }
  game.app = &game.watch->App();
  // The line over the playback, for the page's tests.
  EM_ASM({ Module.iaidoWatchCaption = UTF8ToString($0); }, game.watch->caption.c_str());
  iaido::web::PublishWatching(true);
}

bool StartUp(WebGame& game, std::string* error) {
  game.platform = iaido::web::WebPlatform::Create("#canvas", error);
  if (!game.platform) return false;
  if (game.options.testScene) {
    iaido::ApplicationOptions options;
    options.dataFolder = iaido::web::kDataFolder;
    options.seed = game.options.seed;
    game.testScene = std::make_unique<iaido::Application>(options);
    game.testScene->SetPlatform(game.platform.get());
    game.testScene->Scenes().Register(0, "Test Scene", &iaido::app::BuildTestScene);
    game.testScene->Scenes().LoadScene(0);
    game.app = game.testScene.get();
  } else if (!StartSession(game, game.options.battle, error,
                           game.options.daily ? iaido::DailyRun::DateOf(iaido::SystemLocalClock().Now()) : "")) {
    return false;
  }
  game.lastSeconds = game.platform->TimeSeconds();
  return true;
}

// Between frames: a Watch asked for by the game, or a replay file the player chose.
void ServeReplays(WebGame& game) {
  if (game.watch) {
    if (!game.watch->ShowFrame()) {
      std::error_code ec;
      std::string error;
      if (!StartSession(game, false, &error)) iaido::Log::Error("web: " + error);
      std::filesystem::remove_all(kScratchFolder, ec);
    }
    return;
  }
  if (!game.session) return;
  if (game.session->DailyRequested() || game.session->DailyLeft()) {
    const std::string date = game.session->DailyRequested()
                                 ? iaido::DailyRun::DateOf(game.session->App().GetServices().localClock->Now())
                                 : std::string();
    std::string error;
    if (!StartSession(game, false, &error, date)) iaido::Log::Error("web: " + error);
    return;
  }
  if (game.session->WatchRequested()) {
    std::string where;
    auto replay = game.session->TakeWatch(where);
    if (replay) {
      StartWatch(game, std::move(replay).Value(), where);
    } else {
      iaido::Log::Error(replay.GetError().Message());
      iaido::web::ShowNotice("This replay cannot be played");
    }
    return;
  }
  if (iaido::web::TakeChosenReplay()) {
    auto replay = iaido::app::LoadReplayFile(kChosenReplay, iaido::app::ContentHash(""));
    if (replay) {
      StartWatch(game, std::move(replay).Value(), "the chosen replay");
    } else {
      iaido::Log::Warning(replay.GetError().Message());
      iaido::web::ShowNotice(replay.GetError().reason);
    }
  }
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
  for (const char* name :
       {"GameStart", "RestartSession", "TutorialDismissButton", "Resume", "SettingsButton", "WatchReplay", "SaveReplay",
        "OpenReplay", "StartDaily", "ShareDaily", "CloseDailyResults"}) {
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

// While a new version waits, where the page may offer it: only on the menu (the play button
// showing, no run going, nothing over it), in the widest band across the screen that no control
// of the menu reaches. The controls' rectangles go along for the browser test.
void PublishMenuRoom(WebGame& game) {
  if (!iaido::web::UpdateWaiting()) return;
  iaido::Application* app = game.session ? &game.session->App() : nullptr;
  iaido::Scene* scene = app ? app->Scenes().ActiveScene() : nullptr;
  iaido::web::MenuRoom room;
  iaido::SceneObject* play = scene ? scene->Find("GameStart") : nullptr;
  auto* playButton = play ? play->GetComponent<iaido::ui::Button>() : nullptr;
  iaido::GameManager* gm = scene ? scene->FindComponent<iaido::GameManager>() : nullptr;
  const bool running = gm && gm->IsActiveAndEnabled() && !gm->gameOver;
  const iaido::Vec2i fb = app ? app->GetRenderer().FramebufferPixels() : iaido::Vec2i{0, 0};
  room.onMenu = game.app == app && playButton && playButton->IsActiveAndEnabled() && playButton->interactable &&
                !running && fb.x > 0 && fb.y > 0;
  if (room.onMenu) {
    // Rectangles as fractions of the canvas from its top left.
    scene->ForEachComponent([&](iaido::Component& c) {
      auto* button = iaido::ComponentCast<iaido::ui::Button>(&c);
      if (!button || !button->IsActiveAndEnabled()) return;
      auto* rect = button->Object().GetComponent<iaido::ui::RectTransform>();
      if (!rect) return;
      const iaido::Rect r = rect->ScreenRect();
      const float w = static_cast<float>(fb.x), h = static_cast<float>(fb.y);
      room.controls.push_back({r.x / w, 1.0f - (r.y + r.height) / h, r.width / w, r.height / h});
    });
    // The widest band between the controls' vertical extents.
    std::vector<std::pair<float, float>> spans;
    for (const auto& c : room.controls) spans.emplace_back(c.y, c.y + c.height);
    std::sort(spans.begin(), spans.end());
    float reached = 0.0f;
    for (const auto& [top, bottom] : spans) {
      if (top - reached > room.freeBottom - room.freeTop) {
        room.freeTop = reached;
        room.freeBottom = top;
      }
      reached = std::max(reached, bottom);
    }
    if (1.0f - reached > room.freeBottom - room.freeTop) {
      room.freeTop = reached;
      room.freeBottom = 1.0f;
    }
  }
  iaido::web::PublishMenuRoom(room);
}

void Frame() {
  WebGame& game = Game();
  if (game.failed) return;
  if (!game.platform) {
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
  // A replay plays its own recorded frame times.
  if (!game.watch) game.app->RunFrame(now - game.lastSeconds);
  game.lastSeconds = now;
  ServeReplays(game);
  if (!game.app) return;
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
  PublishMenuRoom(game);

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
