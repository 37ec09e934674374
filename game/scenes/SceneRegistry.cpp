#include "game/scenes/SceneRegistry.h"

#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/GameManager.h"
#include "game/content/ContentError.h"
#include "game/input/PlayerControl.h"
#include "game/menu/AudioManager.h"
#include "game/player/PlayerObjectControl.h"
#include "engine/audio/SoundBank.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupAlpha.h"
#include "game/menu/PlayPrompt.h"
#include "game/menu/SceneLoaderScript.h"
#include "game/progress/RunOverPrompt.h"
#include "game/progress/DataManagerScript.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/scenes/BattleOverlays.h"
#include "game/scenes/BattleScene.h"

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

constexpr Color kInk = Color::Hex(0x1b1b24);
constexpr Color kPaper = Color::Hex(0xf2ead8);
constexpr Color kVermilion = Color::Hex(0xd9412b);

void BuildLoadingScene(Scene& scene) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = kInk;

  SceneObject& canvasObject = scene.CreateObject("LoadingCanvas");
  canvasObject.AddComponent<ui::Canvas>();
  canvasObject.AddComponent<ui::RectTransform>().Stretch();

  SceneObject& title = scene.CreateObject("Title", &canvasObject);
  title.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {0, 160}, {900, 260});
  auto& titleText = title.AddComponent<ui::TextLabel>();
  titleText.text = "IAIDO";
  titleText.fontSize = 180;
  titleText.color = kPaper;

  SceneObject& barBack = scene.CreateObject("ProgressBack", &canvasObject);
  barBack.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {0, -120}, {640, 18});
  barBack.AddComponent<ui::Image>().color = kPaper.WithAlpha(0.18f);

  SceneObject& bar = scene.CreateObject("ProgressFill", &barBack);
  bar.AddComponent<ui::RectTransform>().Stretch();
  auto& fill = bar.AddComponent<ui::Image>();
  fill.color = kVermilion;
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
    scenes::StartBattle(OwnerScene());
    OwnerScene().Destroy(*this);
  }
};

ui::TextLabel& AddText(Scene& scene, SceneObject& parent, const char* name, Vec2 pos, Vec2 size, const std::string& text,
                       float fontSize, Color color) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, pos, size);
  auto& label = o.AddComponent<ui::TextLabel>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

ui::Button& AddButton(Scene& scene, SceneObject& parent, const char* name, Vec2 pos, const std::string& caption) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, pos, {520, 150});
  o.AddComponent<ui::Image>().color = kVermilion;
  auto& button = o.AddComponent<ui::Button>();
  AddText(scene, o, "Caption", {0, 0}, {520, 150}, caption, 64, kPaper);
  return button;
}

// A band across the middle of the screen, on its own canvas above the battle interface.
SceneObject& AddBand(Scene& scene, const char* name, int sortOrder) {
  SceneObject& canvasObject = scene.CreateObject(name);
  canvasObject.AddComponent<ui::Canvas>().sortOrder = sortOrder;
  canvasObject.AddComponent<ui::RectTransform>().Stretch();
  SceneObject& band = scene.CreateObject("Band", &canvasObject);
  band.AddComponent<ui::RectTransform>().Stretch();
  band.AddComponent<ui::Image>().color = kInk.WithAlpha(0.72f);
  band.AddComponent<ui::GroupAlpha>();
  return canvasObject;
}

// Until the main menu and the results screen exist, a play prompt opens the game scene and a
// run-over prompt closes each run.
void BuildInterimScreens(Scene& scene, GameManager* gm) {
  SceneObject& playCanvas = AddBand(scene, "PlayPrompt", 50);
  SceneObject& playBand = *playCanvas.Child(0);
  AddText(scene, playBand, "Title", {0, 560}, {1000, 260}, "IAIDO", 200, kPaper);
  AddText(scene, playBand, "Hint", {0, 390}, {900, 200},
          "Swipe toward an enemy to strike.\nStrike in its perfect window for a bonus.", 44,
          kPaper.WithAlpha(0.85f));
  auto& play = AddButton(scene, playBand, "PlayButton", {0, -400}, "PLAY");
  auto& prompt = playCanvas.AddComponent<PlayPrompt>();
  prompt.panel = &playCanvas;
  Scene* s = &scene;
  prompt.startRun = [s] { scenes::StartBattle(*s); };
  play.AddClickHandler([&prompt] { prompt.Play(); });

  SceneObject& overCanvas = AddBand(scene, "RunOverPrompt", 60);
  SceneObject& overBand = *overCanvas.Child(0);
  AddText(scene, overBand, "Heading", {0, -60}, {1000, 160}, "Run over", 110, kPaper);
  auto& summary = AddText(scene, overBand, "Summary", {0, -240}, {900, 200}, "", 60, kPaper.WithAlpha(0.9f));
  auto& restart = AddButton(scene, overBand, "RestartButton", {0, -480}, "TRY AGAIN");
  SceneObject& watcherObject = scene.CreateObject("RunOverWatcher");
  auto& over = watcherObject.AddComponent<RunOverPrompt>();
  over.gameManager = gm;
  over.dataManager = scene.FindComponent<DataManagerScript>();
  over.panel = &overCanvas;
  over.summary = &summary;
  restart.AddClickHandler([&over] { over.Restart(); });
  overCanvas.SetActive(false);
}

void BuildGame(Scene& scene, const GameLaunch& launch, const std::string& contentDir, bool dryRun = false) {
  // The profile loads first: everything else in the scene reads it when it starts.
  SceneObject& dataObject = scene.CreateObject("DataManager");
  auto& dataManager = dataObject.AddComponent<DataManagerScript>();
  // The sound player: one source per sound of the table, in the table's order.
  SceneObject& audioObject = scene.CreateObject("AudioManager");
  auto& audioManager = audioObject.AddComponent<AudioManager>();
  for (const SoundEntry& e : Bank().Sounds()) audioManager.sounds.push_back({e.name, e.clip, e.volume, e.pitch, nullptr});
  scenes::BuildGameScene(scene, contentDir);
  if (auto* gm = scene.FindComponent<GameManager>()) {
    dataManager.gameMgr = gm;
    dataManager.enemyKindCount = [gm] { return static_cast<int32_t>(gm->enemyArray.size()); };
    scenes::BuildBattleOverlays(scene, *gm, contentDir);
  }
  const bool startNow = launch.startBattle || RunOverPrompt::restartRequested;
  if (!dryRun) RunOverPrompt::restartRequested = false;
  BuildInterimScreens(scene, scene.FindComponent<GameManager>());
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
  RunOverPrompt::ResetStatics();
  TutorialManagerScript::ResetStatics();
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
  } catch (const std::exception& e) {
    return Error{"", e.what()};
  }
  if (BankDir() != contentDir) {
    SoundBank fresh;
    fresh.SetWorkerThreads(launch.soundThreads);
    const int rate = app.Audio().SampleRate();
    Status loaded = fresh.LoadSounds(contentDir + "/sounds.json", rate);
    if (loaded) loaded = fresh.LoadMusic(contentDir + "/music.json", rate);
    if (!loaded) return loaded;
    Bank() = std::move(fresh);
    BankDir() = contentDir;
  }
  // Build the game scene once on the side, never activated: every file its builders read is
  // checked now, not in the middle of a frame.
  try {
    EngineContext probeContext;
    Scene probe(probeContext, 1, "ContentCheck");
    BuildGame(probe, launch, contentDir, /*dryRun=*/true);
  } catch (const std::exception& e) {
    return Error{"", e.what()};
  }
  app.Scenes().Register(0, "Loading", BuildLoadingScene);
  app.Scenes().RegisterFallible(1, "Game", [launch, contentDir](Scene& scene) -> Status {
    try {
      BuildGame(scene, launch, contentDir);
    } catch (const std::exception& e) {
      // The files were checked at start-up; one changed on disk since.
      return Error{"", e.what()};
    }
    return Status::Success();
  });
  return Status::Success();
}

Status StartGame(Application& app, const GameLaunch& launch) {
  if (Status registered = RegisterGameScenes(app, launch); !registered) return registered;
  app.Scenes().LoadScene(launch.startBattle ? 1 : 0);
  return Status::Success();
}

}  // namespace iaido
