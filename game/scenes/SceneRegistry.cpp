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
#include "game/menu/SceneLoaderScript.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/BattleScene.h"

namespace iaido {

namespace {

std::string& FailureText() {
  static std::string text;
  return text;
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

void BuildGame(Scene& scene, const GameLaunch& launch, const std::string& contentDir) {
  scenes::BuildGameScene(scene, contentDir);
  if (launch.skipTutorials || launch.startBattle) {
    SceneObject& starter = scene.CreateObject("LaunchOptions");
    if (launch.startBattle) {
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

void ResetGameStatics() {
  GameManager::ResetStatics();
  PlayerObjectControl::ResetStatics();
  DataManagerScript::ResetStatics();
  AudioManager::ResetStatics();
  PlayerControl::ResetStatics();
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

bool GameLaunchFailed(std::string& error) {
  if (FailureText().empty()) return false;
  error = FailureText();
  return true;
}

void ReportGameFailure(const std::string& error) {
  if (FailureText().empty()) FailureText() = error;
}

bool RegisterGameScenes(Application& app, const GameLaunch& launch, std::string& error) {
  const std::string contentDir = launch.contentDir.empty() ? DefaultContentDir() : launch.contentDir;
  // Every content file is read and checked here, once: a bad file stops the game before any
  // scene is built, with the file, the place in it and what was expected.
  try {
    scenes::BattleContentFrom(contentDir);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  app.Scenes().Register(0, "Loading", BuildLoadingScene);
  app.Scenes().Register(1, "Game", [launch, contentDir](Scene& scene) { BuildGame(scene, launch, contentDir); });
  return true;
}

}  // namespace iaido
