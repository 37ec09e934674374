#include "game/scenes/SceneRegistry.h"

#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/menu/SceneLoaderScript.h"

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

}  // namespace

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
  (void)launch;
  (void)error;
  app.Scenes().Register(0, "Loading", BuildLoadingScene);
  app.Scenes().Register(1, "Game", [](Scene& scene) { scene.CreateObject("Game"); });
  return true;
}

}  // namespace iaido
