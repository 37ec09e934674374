#include "game/scenes/SceneRegistry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/StandaloneEngine.h"
#include "engine/audio/SoundBank.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/References.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiBuilder.h"
#include "game/GameTrace.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/content/ContentError.h"
#include "game/input/PlayerControl.h"
#include "game/menu/AudioManager.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MobileNotificationScript.h"
#include "game/menu/SceneLoaderScript.h"
#include "game/menu/SoundCues.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/DailyRun.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/EndGameManagerScript.h"
#include "game/scenes/AchievementCards.h"
#include "game/scenes/BattleOverlays.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/ContentCache.h"
#include "game/scenes/DailyScreens.h"
#include "game/scenes/MenuScreen.h"
#include "game/scenes/ReplayScreens.h"
#include "game/scenes/RunEndScreens.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/SettingsUi.h"
#include "game/scenes/ShopScreen.h"
#include "game/scenes/ShrineViews.h"
#include "game/settings/GameSettings.h"
#include "game/shop/StoreManager.h"
#include "game/shrines/ZenGardenShrineManagerScript.h"

namespace iaido {

namespace {

// The game's sounds and music, synthesised once per process.
SoundBank& Bank() {
  static SoundBank bank;
  return bank;
}
std::string& BankDir() {
  static std::string dir;
  return dir;
}

// Where there is no worker thread (the page), the sounds not made yet are made one a frame, after
// the frame's work: each is a few milliseconds, so no frame waits long for them.
class SoundSlices final : public Component {
 protected:
  void OnFrame() override { Bank().PrepareNext(); }
};

void AddSoundSlices(Scene& scene, int soundThreads) {
  if (soundThreads <= 1) scene.CreateObject("SoundSlices").AddComponent<SoundSlices>();
}

// The game's mark, as on its home-screen icon: a vermilion sun crossed by one brush stroke (here
// in paper, over the loading screen's ink), on a clear ground. Painted when first drawn.
SpritePtr LoadingMark(const content::Palette& p) {
  constexpr int kSize = 256;
  const Color sun = p.vermilion, stroke = p.paper;
  return MakeSprite(
      MakeTextureOnDemand(
          kSize, kSize,
          [sun, stroke] {
            const float px = 1.0f / kSize;
            auto cover = [px](float d) { return std::clamp(0.5f - d / px, 0.0f, 1.0f); };
            // The stroke: round segments along a curve from lower left to upper
            // right (y down), pressed at once and lifting towards the end.
            struct Dot {
              float x, y, r;
            };
            std::vector<Dot> dots;
            for (int i = 0; i <= 48; ++i) {
              const float t = static_cast<float>(i) / 48, u = 1 - t;
              const float x = u * u * 0.20f + 2 * u * t * 0.42f + t * t * 0.84f;
              const float y = u * u * 0.72f + 2 * u * t * 0.38f + t * t * 0.26f;
              const float r =
                  0.068f * std::sin(std::min(1.0f, t * 6) * 1.5708f) * (1 - 0.85f * std::pow(t, 1.5f)) + 0.004f;
              dots.push_back({x, y, r});
            }
            std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4, 0);
            for (int row = 0; row < kSize; ++row)
              for (int col = 0; col < kSize; ++col) {
                const float x = (static_cast<float>(col) + 0.5f) * px;
                const float y = 1 - (static_cast<float>(row) + 0.5f) * px;
                const float s = cover(std::hypot(x - 0.5f, y - 0.5f) - 0.34f);
                float ink = 0;
                for (size_t k = 0; k + 1 < dots.size(); ++k) {
                  const Dot a = dots[k], b = dots[k + 1];
                  const float reach = std::max(a.r, b.r) + 2 * px;
                  if (x < std::min(a.x, b.x) - reach || x > std::max(a.x, b.x) + reach ||
                      y < std::min(a.y, b.y) - reach || y > std::max(a.y, b.y) + reach)
                    continue;
                  const float dx = b.x - a.x, dy = b.y - a.y;
                  const float t =
                      std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy + 1e-12f), 0.0f, 1.0f);
                  const float d = std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) - (a.r + (b.r - a.r) * t);
                  ink = std::max(ink, cover(d));
                }
                const Color c = ink > 0 ? Color::Lerp(sun, stroke, s > 0 ? ink : 1) : sun;
                const float alpha = std::max(s, ink);
                uint8_t* o = &rgba[(static_cast<size_t>(row) * kSize + col) * 4];
                o[0] = static_cast<uint8_t>(std::lround(c.r * 255));
                o[1] = static_cast<uint8_t>(std::lround(c.g * 255));
                o[2] = static_cast<uint8_t>(std::lround(c.b * 255));
                o[3] = static_cast<uint8_t>(std::lround(alpha * 255));
              }
            return rgba;
          }),
      static_cast<float>(kSize), "LoadingMark");
}

void BuildLoadingScene(Scene& scene, const content::Palette& p, const content::Layout& layout) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = p.ink;

  SceneObject& canvasObject = scene.CreateObject("LoadingCanvas");
  canvasObject.AddComponent<ui::Canvas>();
  canvasObject.AddComponent<ui::RectTransform>().Stretch();
  const ui::UiBuilder ui(scene, canvasObject);
  ui.Box("Mark").Place(layout["loading/mark"]).Color(Color::White()).Sprite(LoadingMark(p));
  ui.Text("Title").Place(layout["loading/title"]).Says("IAIDO").Color(p.paper);
  SceneObject& barBack = ui.Box("ProgressBack").Place(layout["loading/progress"]).Color(p.paper.WithAlpha(0.18f));
  ui::Image& fill = *ui.In(barBack).Box("ProgressFill").Stretch().Color(p.vermilion).Picture();
  fill.type = ui::ImageType::Filled;
  fill.fillMethod = ui::FillMethod::Horizontal;
  fill.fillAmount = 0;

  auto& loader = canvasObject.AddComponent<SceneLoaderScript>();
  loader.fill = &fill;
  loader.sceneIndex = 1;
}

// Starts the first run at once when the game scene is up (the harness's and the desktop's
// --battle): the menu steps aside without its flight and the battle begins.
class BattleAutoStart : public Component {
 public:
  bool skipTutorials = false;
  MainMenuManager* menu = nullptr;

 protected:
  void OnStart() override {
    if (skipTutorials) SkipTutorials();
    if (DailyRun::Active())
      GameTrace::Report("dailyStart",
                        {{"date", DailyRun::date}, {"seed", static_cast<double>(DailyRun::Seed(DailyRun::date))}});
    if (menu) menu->EnterBattleAtOnce();
    scenes::StartBattle(OwnerScene());
    OwnerScene().Destroy(*this);
  }
};

// The shop fills the menu's shop layer; the powers' quick-access buttons stand on the menu's
// panel and on the results screen.
void BuildShopIntoMenu(Scene& scene, const content::BattleContent& c, const std::string& contentDir,
                       DataManagerScript& data, const scenes::MenuScreenRefs& refs) {
  MainMenuManager& menu = *refs.menu;
  const scenes::ShopRefs shop = scenes::BuildShop(scene, c, contentDir, *refs.storeMenu, menu, data);
  StoreManager* store = shop.store;
  data.storeManager = store;
  data.setupStoreLists = [store] { store->SetupStoreLists(); };
  data.setupStoreDisplay = [store] { store->SetupStoreDisplay(); };
  data.sellsItem = [store](int32_t id) {
    for (const auto* list :
         {&store->charSkinArray, &store->charWeaponArray, &store->shrineSkinArray, &store->shrineStyleArray})
      for (const StoreItem& item : *list)
        if (item.itemID == id) return true;
    return false;
  };
  menu.storeBackButton = shop.backButton;
  MainMenuManager* m = &menu;
  shop.backButton->AddClickHandler([m] { m->TransitionShoptoMain(); });
  menu.closeOverlay = [store] {
    auto up = [](const SceneObject* o) { return o && o->ActiveInHierarchy(); };
    if (up(store->activeConsumablesScreen)) {
      store->CloseConsumablesActive();
      return true;
    }
    if (up(store->passiveConsumablesScreen)) {
      store->CloseConsumablesPassive();
      return true;
    }
    return false;
  };
  if (SceneObject* panel = menu.mainMenuUIObj ? menu.mainMenuUIObj->Child(0) : nullptr)
    scenes::AddPowerQuickButtons(scene, c, *panel, *store, "menu/activePowers", "menu/passivePowers", false);
  if (SceneObject* results = scene.Find("Results"))
    scenes::AddPowerQuickButtons(scene, c, *results, *store, "powersStore/resultsActive", "powersStore/resultsPassive",
                                 true);
}

void BuildGame(Scene& scene, const GameLaunch& launch, const std::string& contentDir) {
  // The profile loads first: everything else in the scene reads it when it starts.
  SceneObject& dataObject = scene.CreateObject("DataManager");
  auto& dataManager = dataObject.AddComponent<DataManagerScript>();
  // The sound player: one source per sound of the table, in the table's order.
  SceneObject& audioObject = scene.CreateObject("AudioManager");
  auto& audioManager = audioObject.AddComponent<AudioManager>();
  for (const SoundEntry& e : Bank().Sounds())
    audioManager.sounds.push_back({e.name, e.clip, e.volume, e.pitch, nullptr});
  AddSoundSlices(scene, launch.soundThreads);
  auto& cues = audioObject.AddComponent<SoundCues>();
  cues.bank = &Bank();
  cues.Listen();
  scenes::BuildGameScene(scene, contentDir);
  const auto battle = scenes::BattleContentFrom(contentDir);
  GameManager* gm = scene.FindComponent<GameManager>();
  if (!gm) throw ContentError(contentDir, "", "a game scene with a session controller");
  dataManager.gameMgr = gm;
  dataManager.enemyKindCount = [gm] { return static_cast<int32_t>(gm->enemyArray.size()); };
  scenes::BuildBattleOverlays(scene, *gm, contentDir);
  scenes::BuildRunEndScreens(scene, *gm, dataManager, *battle);
  const scenes::MenuScreenRefs menu = scenes::BuildMenuScreen(scene, *gm, dataManager, battle, contentDir);
  // The results screen shows over the menu's layer with the menu's controls hidden.
  if (auto* end = scene.FindComponent<EndGameManagerScript>()) {
    end->mainMenuUI = menu.mainMenuUI;
    end->mainMenuElements = menu.mainMenuElements;
  }
  scenes::BuildSettingsScreen(scene, &dataManager, battle->battle.palette, battle->layout, battle->captions,
                              menu.leftHandedMirrored);
  BuildShopIntoMenu(scene, *battle, contentDir, dataManager, menu);
  if (menu.mainMenuElements) {
    scenes::BuildOpenReplayButton(scene, *menu.mainMenuElements, battle->layout, battle->battle.palette,
                                  battle->captions);
    scenes::BuildDailyMenuButton(scene, *menu.mainMenuElements, battle->layout, battle->battle.palette, contentDir);
  }
  scenes::BuildDailyResults(scene, *gm, battle->layout, battle->battle.palette, contentDir);
  scenes::BuildReplayControls(scene, battle->layout, battle->battle.palette, battle->captions);
  scene.CreateObject("Notifications").AddComponent<MobileNotificationScript>().reminders =
      *scenes::CachedContent<content::ReminderContent>(contentDir, [](const std::string& dir) {
        return std::make_shared<const content::ReminderContent>(content::LoadReminderContent(dir));
      });
  // Every button of the screens says when it is pressed, so its tap is heard on that frame.
  scene.ForEachComponent([](Component& c) {
    if (auto* button = ComponentCast<ui::Button>(&c)) {
      const std::string name = button->Object().Name();
      button->AddClickHandler([name] { GameTrace::Report("buttonPress", {{"button", name}}); });
    }
  });
  if (launch.skipTutorials || launch.startBattle) {
    SceneObject& starter = scene.CreateObject("LaunchOptions");
    if (launch.startBattle) {
      auto& autoStart = starter.AddComponent<BattleAutoStart>();
      autoStart.skipTutorials = launch.skipTutorials;
      autoStart.menu = menu.menu;
    } else {
      struct Skipper : Component {
        void OnStart() override { SkipTutorials(); }
      };
      starter.AddComponent<Skipper>();
    }
  }
}

}  // namespace

const SoundBank& GameSoundBank() { return Bank(); }

void ResetGameStatics() {
  GameManager::ResetStatics();
  PlayerObjectControl::ResetStatics();
  DataManagerScript::ResetStatics();
  AudioManager::ResetStatics();
  PlayerControl::ResetStatics();
  TutorialManagerScript::ResetStatics();
  MainMenuManager::ResetStatics();
  GameSettings::ResetStatics();
  DailyRun::ResetStatics();
}

void SkipTutorials() {
  auto& flags = DataManagerScript::tutorialCompletion;
  if (flags.size() < static_cast<size_t>(DataManagerScript::kTutorialCount))
    flags.resize(static_cast<size_t>(DataManagerScript::kTutorialCount), false);
  for (size_t i = 0; i < flags.size(); ++i) flags[i] = true;
}

std::string DefaultContentDir() {
#ifdef IAIDO_CONTENT_DIR
  return IAIDO_CONTENT_DIR;
#else
  return "content";
#endif
}

bool GameLaunchFailed(Application& app, std::string& error) {
  const std::optional<Error>& failure = app.Scenes().BuildFailure();
  if (!failure) return false;
  error = failure->Message();
  return true;
}

Status RegisterGameScenes(Application& app, const GameLaunch& launch) {
  const std::string contentDir = launch.contentDir.empty() ? DefaultContentDir() : launch.contentDir;
  // Every content file is read and checked here, once (these, then the rest as the game scene is
  // built on the side below): a bad file stops the game before any scene is built, with the
  // file, the place in it and what was expected. Scene loads after read the cache
  // (scenes/ContentCache.h) and parse nothing.
  try {
    scenes::BattleContentFrom(contentDir);
    scenes::CatalogueFrom(contentDir);
    scenes::ShopStageFrom(contentDir);
    scenes::AchievementsFrom(contentDir);
    scenes::ShrineViewsFrom(contentDir);
  } catch (const std::exception& e) {
    return Error{"", e.what()};
  }
  if (BankDir() != contentDir) {
    SoundBank fresh;
    fresh.SetWorkerThreads(launch.soundThreads);
    const int rate = app.Audio().SampleRate();
    // Only the recipes are read here: every sound and loop is made in the background or when
    // first played, so the first screen waits for none of them.
    Status loaded = fresh.LoadMusic(contentDir + "/music.json", rate);
    if (loaded) loaded = fresh.LoadSounds(contentDir + "/sounds.json", rate);
    if (!loaded) return loaded;
    Bank() = std::move(fresh);
    BankDir() = contentDir;
    Bank().StartBackground();
  }
  // Build the game scene once on the side, never activated: every file its builders read is
  // checked now, not in the middle of a frame.
  try {
    StandaloneEngine probeEngine;
    Scene probe(probeEngine.Context(), 1, "Game");
    BuildGame(probe, launch, contentDir);
    // Every reference a component needs is set, in the scene and in what its templates make.
    if (Status wired = CheckReferences(probe, ReferenceCheck{.templates = true}); !wired) return wired;
  } catch (const std::exception& e) {
    return Error{"", e.what()};
  }
  app.Scenes().RegisterChecked(0, "Loading", [contentDir, threads = launch.soundThreads](Scene& scene) {
    const auto battle = scenes::BattleContentFrom(contentDir);
    BuildLoadingScene(scene, battle->battle.palette, battle->layout);
    AddSoundSlices(scene, threads);
    return Status::Success();
  });
  // A run at once is for the first game scene only: the scenes loaded after a run (the results
  // screen's close) show the menu, unless the results screen asked for the next run.
  // So is the daily run: once it is left, the game scene is the ordinary game again.
  auto startPending = std::make_shared<bool>(launch.startBattle || !launch.dailyDate.empty());
  auto dailyPending = std::make_shared<std::string>(launch.dailyDate);
  app.Scenes().RegisterChecked(1, "Game", [launch, contentDir, startPending, dailyPending](Scene& scene) -> Status {
    try {
      GameLaunch thisLoad = launch;
      thisLoad.startBattle = *startPending;
      thisLoad.dailyDate = *dailyPending;
      *startPending = false;
      dailyPending->clear();
      DailyRun::date = thisLoad.dailyDate;
      BuildGame(scene, thisLoad, contentDir);
    } catch (const std::exception& e) {
      // The files were checked at start-up; one changed on disk since.
      return Error{"", e.what()};
    }
    return Status::Success();
  });
  return Status::Success();
}

void ApplySettings(Application& app) {
  const Settings& s = GameSettings::current;
  app.Audio().SetBusVolume(AudioBus::Music, static_cast<float>(s.musicVolumePercent) / 100.0f);
  app.Audio().SetBusVolume(AudioBus::Effects, static_cast<float>(s.effectsVolumePercent) / 100.0f);
}

Status StartGame(Application& app, const GameLaunch& launch) {
  if (Status prepared = PrepareGame(app, launch); !prepared) return prepared;
  BeginGame(app, launch);
  return Status::Success();
}

Status PrepareGame(Application& app, const GameLaunch& launch) {
  if (Status registered = RegisterGameScenes(app, launch); !registered) return registered;
  if (launch.settingsPath.empty()) {
    GameSettings::Load(app.Files());
  } else if (std::string error; !GameSettings::LoadPath(launch.settingsPath, &error)) {
    return Error{"", error};
  }
  ApplySettings(app);
  return Status::Success();
}

void BeginGame(Application& app, const GameLaunch& launch) {
  app.Scenes().LoadScene(launch.startBattle || !launch.dailyDate.empty() ? 1 : 0);
}

}  // namespace iaido
