#include "game/scenes/SceneRegistry.h"

#include <memory>

#include "engine/app/Application.h"
#include "engine/audio/SoundBank.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiBuilder.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/content/ContentError.h"
#include "game/input/PlayerControl.h"
#include "game/menu/AudioManager.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MobileNotificationScript.h"
#include "game/menu/PlayPrompt.h"
#include "game/menu/SceneLoaderScript.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/AchievementCard.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/AchievementCards.h"
#include "game/scenes/BattleOverlays.h"
#include "game/scenes/BattleScene.h"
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

void BuildLoadingScene(Scene& scene, const content::Palette& p, const content::Layout& layout) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = p.ink;

  SceneObject& canvasObject = scene.CreateObject("LoadingCanvas");
  canvasObject.AddComponent<ui::Canvas>();
  canvasObject.AddComponent<ui::RectTransform>().Stretch();
  const ui::UiBuilder ui(scene, canvasObject);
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

// Presses play by itself once the game scene is up (the harness's and the desktop's --battle).
class BattleAutoStart : public Component {
 public:
  bool skipTutorials = false;

 protected:
  void OnStart() override {
    if (skipTutorials) SkipTutorials();
    // The run starts now: a restart asked for by the last results screen is served too.
    DataManagerScript::restartButtonPressed = false;
    scenes::StartBattle(OwnerScene());
    OwnerScene().Destroy(*this);
  }
};

// A band across the middle of the screen, on its own canvas above the battle interface.
SceneObject& AddBand(Scene& scene, const char* name, int sortOrder, Color veil) {
  SceneObject& canvasObject = scene.CreateObject(name);
  canvasObject.AddComponent<ui::Canvas>().sortOrder = sortOrder;
  canvasObject.AddComponent<ui::RectTransform>().Stretch();
  SceneObject& band = ui::UiBuilder(scene, canvasObject).Box("Band").Stretch().Color(veil);
  band.AddComponent<ui::GroupAlpha>();
  return canvasObject;
}

// Until the main menu exists, a play prompt opens the game scene.
void BuildInterimScreens(Scene& scene, const content::Palette& p, const content::Layout& layout) {
  // A light paper veil: the field shows through in its own colours, the ink words stand on it.
  SceneObject& playCanvas = AddBand(scene, "PlayPrompt", 50, p.paper.WithAlpha(0.6f));
  const ui::UiBuilder play(scene, *playCanvas.Child(0));
  play.Text("Title").Place(layout["interim/playTitle"]).Says("IAIDO").Color(p.ink);
  play.Text("Hint")
      .Place(layout["interim/playHint"])
      .Says("Swipe toward an enemy to strike.\nStrike in its perfect window for a bonus.")
      .Color(p.ink.WithAlpha(0.9f));
  SceneObject& playButton = scenes::ActionButton(play, "PlayButton", layout["interim/playButton"],
                                                 layout["interim/buttonCaption"], "PLAY", p);
  auto& playClick = playButton.AddComponent<ui::Button>();
  auto& prompt = playCanvas.AddComponent<PlayPrompt>();
  prompt.panel = &playCanvas;
  Scene* s = &scene;
  prompt.startRun = [s] { scenes::StartBattle(*s); };
  playClick.AddClickHandler([&prompt] { prompt.Play(); });
}

// Until the main menu holds the shop, the play prompt opens it: the shop's layer (hidden until
// opened), a menu controller for its popups and crystal counter, the entry (SHOP) and the powers'
// quick-access buttons on the prompt, and the results screen's pair.
void BuildInterimShop(Scene& scene, const content::BattleContent& c, const std::string& contentDir,
                      DataManagerScript& data, PlayerObjectControl* samurai) {
  const content::Palette& p = c.battle.palette;
  SceneObject& storeMenu = ui::UiBuilder::Canvas(scene, "StoreMenu", 52);
  storeMenu.AddComponent<ui::GroupAlpha>();
  // One menu controller serves the achievement screen and the shop.
  MainMenuManager* shared = scene.FindComponent<MainMenuManager>();
  MainMenuManager& menu = shared ? *shared : scene.CreateObject("MainMenu").AddComponent<MainMenuManager>();
  menu.storeMenu = &storeMenu;
  menu.dataMgr = &data;
  data.mainMenuMgr = &menu;
  const scenes::ShopRefs shop = scenes::BuildShop(scene, c, contentDir, storeMenu, menu, data);
  StoreManager* store = shop.store;
  data.storeManager = store;
  data.setupStoreLists = [store] { store->SetupStoreLists(); };
  data.setupStoreDisplay = [store] { store->SetupStoreDisplay(); };
  storeMenu.SetActive(false);
  menu.storeBackButton = shop.backButton;

  SceneObject* prompt = scene.Find("PlayPrompt");
  if (!prompt) return;
  const ui::UiBuilder band(scene, *prompt->Child(0));
  SceneObject& open = band.Box("TransitionMaintoShop").Place(c.layout["interim/shopButton"]).Color(p.indigo);
  band.In(open).Text("Caption").Place(c.layout["interim/buttonCaption"]).Says("SHOP").Color(p.paper);
  SceneObject* shopLayer = &storeMenu;
  open.AddComponent<ui::Button>().AddClickHandler([prompt, shopLayer] {
    prompt->SetActive(false);
    shopLayer->SetActive(true);
  });
  shop.backButton->AddClickHandler([prompt, shopLayer, samurai] {
    shopLayer->SetActive(false);
    prompt->SetActive(true);
    // The battle's samurai takes what was equipped in the shop.
    if (samurai) {
      samurai->UpdatePlayerWeapon(DataManagerScript::playerWeapon);
      samurai->UpdatePlayerMaterial(DataManagerScript::playerSkin);
    }
  });
  scenes::AddPowerQuickButtons(scene, c, *prompt->Child(0), *store, "interim/activePowers", "interim/passivePowers",
                               false);
  if (SceneObject* results = scene.Find("Results"))
    scenes::AddPowerQuickButtons(scene, c, *results, *store, "powersStore/resultsActive", "powersStore/resultsPassive",
                                 true);
}

// Until the main menu holds it, the achievement screen opens from the play prompt: a panel over
// everything with the cards, the crystal counter and a back button. The menu manager here only
// animates that counter.
void BuildInterimAchievements(Scene& scene, DataManagerScript& data, const std::string& contentDir,
                              const content::Palette& p, const content::Layout& layout, SceneObject& prompt) {
  const auto def = scenes::AchievementsFrom(contentDir);
  SceneObject& canvas = ui::UiBuilder::Canvas(scene, "AchievementPanel", 60);
  canvas.GetComponent<ui::RectTransform>()->Stretch();
  const ui::UiBuilder ui(scene, canvas);
  ui.Box("Ground").Stretch().Color(Color::Lerp(p.paper, p.indigo, 0.15f));
  auto& menu = scene.CreateObject("MainMenu").AddComponent<MainMenuManager>();
  ui.Box("CrystalIcon")
      .Place(layout["achievementUi/crystalIcon"])
      .Sprite(scenes::PaintPicture(def->crystalPicture, 96));
  menu.crystalText = ui.Text("Crystals").Place(layout["achievementUi/crystals"]).Color(p.ink).Label();
  menu.crystalText->align = TextAlign::Left;
  SceneObject& cardsObject = scenes::BuildAchievementList(scene, *def, p, layout, canvas);
  const std::vector<AchievementCard*> cards =
      scenes::BuildAchievementCards(scene, *def, p, layout, cardsObject, &menu, &data);
  menu.achievementArray = cards;
  menu.achievementCardsObject = &cardsObject;
  menu.achievemntPanel = &canvas;
  SceneObject* cardsAt = &cardsObject;
  MainMenuManager* m = &menu;
  data.achievementCardCount = [m] { return static_cast<int32_t>(m->achievementArray.size()); };
  data.setupAchievements = [cardsAt, m] {
    for (int i = 0; i < cardsAt->ChildCount(); ++i)
      if (auto* card = cardsAt->Child(i)->GetComponent<AchievementCard>()) card->SetupCard();
    if (m->crystalText) m->crystalText->text = std::to_string(DataManagerScript::totalCrystal);
  };
  // Descending progress, equal progress left in place.
  data.sortAchievements = [cardsAt] {
    const int n = cardsAt->ChildCount();
    auto progressAt = [cardsAt](int i) {
      auto* card = cardsAt->Child(i)->GetComponent<AchievementCard>();
      return card ? card->progress : 0.0f;
    };
    for (int i = 0; i + 1 < n; ++i)
      for (int j = i + 1; j < n; ++j)
        if (progressAt(i) < progressAt(j)) {
          SceneObject* a = cardsAt->Child(i);
          SceneObject* b = cardsAt->Child(j);
          a->SetSiblingIndex(j);
          b->SetSiblingIndex(i);
        }
  };
  scenes::ActionButton(ui, "HideAchievmentScreen", layout["achievementUi/back"], layout["achievementUi/backCaption"],
                       def->backCaption, p)
      .Color(p.indigo)
      .Object()
      .AddComponent<ui::Button>()
      .AddClickHandler([&canvas, &prompt] {
        canvas.SetActive(false);
        prompt.SetActive(true);
      });
  canvas.SetActive(false);
  SceneObject* band = prompt.ChildCount() > 0 ? prompt.Child(0) : &prompt;
  scenes::ActionButton(ui.In(*band), "ShowAchievmentScreen", layout["achievementUi/interimButton"],
                       layout["achievementUi/interimCaption"], "ACHIEVEMENTS", p)
      .Color(p.gold)
      .Object()
      .AddComponent<ui::Button>()
      .AddClickHandler([&canvas, &prompt] {
        canvas.SetActive(true);
        prompt.SetActive(false);
      });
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
  scenes::BuildGameScene(scene, contentDir);
  if (auto* gm = scene.FindComponent<GameManager>()) {
    dataManager.gameMgr = gm;
    dataManager.enemyKindCount = [gm] { return static_cast<int32_t>(gm->enemyArray.size()); };
    scenes::BuildBattleOverlays(scene, *gm, contentDir);
    scenes::BuildRunEndScreens(scene, *gm, dataManager, *scenes::BattleContentFrom(contentDir));
  }
  const bool startNow = launch.startBattle;
  const auto battle = scenes::BattleContentFrom(contentDir);
  BuildInterimScreens(scene, battle->battle.palette, battle->layout);
  scenes::BuildShrineViews(scene, battle, contentDir, scene.Find("PlayPrompt"));
  BuildInterimAchievements(scene, dataManager, contentDir, battle->battle.palette, battle->layout,
                           *scene.Find("PlayPrompt"));
  scenes::BuildSettingsScreen(scene, &dataManager, battle->battle.palette, battle->layout);
  BuildInterimShop(scene, *battle, contentDir, dataManager, scene.FindComponent<PlayerObjectControl>());
  scene.CreateObject("Notifications").AddComponent<MobileNotificationScript>().reminders =
      content::LoadReminderContent(contentDir);
  if (startNow) scene.Find("PlayPrompt")->SetActive(false);
  if (launch.skipTutorials || startNow) {
    SceneObject& starter = scene.CreateObject("LaunchOptions");
    if (startNow) {
      starter.AddComponent<BattleAutoStart>().skipTutorials = launch.skipTutorials;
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
  ZenGardenShrineManagerScript::ResetStatics();
  GameSettings::ResetStatics();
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
  // Every content file is read and checked here, once: a bad file stops the game before any
  // scene is built, with the file, the place in it and what was expected.
  try {
    scenes::BattleContentFrom(contentDir);
    scenes::CatalogueFrom(contentDir);
    scenes::ShopStageFrom(contentDir);
  } catch (const std::exception& e) {
    return Error{"", e.what()};
  }
  if (BankDir() != contentDir) {
    SoundBank fresh;
    fresh.SetWorkerThreads(launch.soundThreads);
    const int rate = app.Audio().SampleRate();
    // The music first: with threads it renders in the background while the sounds render and
    // the first screen is built; the game's music players wait for it if it is not ready yet.
    Status loaded = fresh.LoadMusic(contentDir + "/music.json", rate);
    if (loaded) loaded = fresh.LoadSounds(contentDir + "/sounds.json", rate);
    if (!loaded) return loaded;
    Bank() = std::move(fresh);
    BankDir() = contentDir;
  }
  // Build the game scene once on the side, never activated: every file its builders read is
  // checked now, not in the middle of a frame.
  try {
    EngineContext probeContext;
    Scene probe(probeContext, 1, "ContentCheck");
    BuildGame(probe, launch, contentDir);
  } catch (const std::exception& e) {
    return Error{"", e.what()};
  }
  app.Scenes().Register(0, "Loading", [contentDir](Scene& scene) {
    const auto battle = scenes::BattleContentFrom(contentDir);
    BuildLoadingScene(scene, battle->battle.palette, battle->layout);
  });
  // A run at once is for the first game scene only: the scenes loaded after a run (the results
  // screen's close) show the play prompt, unless the results screen asked for the next run.
  auto startPending = std::make_shared<bool>(launch.startBattle);
  app.Scenes().RegisterFallible(1, "Game", [launch, contentDir, startPending](Scene& scene) -> Status {
    try {
      GameLaunch thisLoad = launch;
      thisLoad.startBattle = *startPending;
      *startPending = false;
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

void BeginGame(Application& app, const GameLaunch& launch) { app.Scenes().LoadScene(launch.startBattle ? 1 : 0); }

}  // namespace iaido
