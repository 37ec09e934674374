#include "game/scenes/BattleScene.h"

#include <map>
#include <mutex>

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/BattleSound.h"
#include "game/battle/BlockadeObject.h"
#include "game/battle/FX_Script.h"
#include "game/battle/GameManager.h"
#include "game/input/SwipeDetection.h"
#include "game/menu/AudioManager.h"
#include "game/player/PlayerObjectControl.h"
#include "game/scenes/BattleArt.h"
#include "game/scenes/BattlePowers.h"
#include "game/scenes/FigureBuilder.h"

namespace iaido::scenes {

namespace {

// The camera's flight from the menu's wide view into the battle. The first tutorial card waits
// for the landing, when the battle has taken its first steps and its time scale is set.
class CameraFlight : public Component {
 public:
  Camera* camera = nullptr;
  float seconds = 0.9f;
  float zoom = 1.3f;

  void Fly(std::function<void()> onLanded) {
    TweenEngine* tweens = Engine().tweens;
    if (!camera || !tweens) {
      if (onLanded) onLanded();
      return;
    }
    Camera* cam = camera;
    const float landed = cam->orthographicSize;
    cam->orthographicSize = landed * zoom;
    tweens->Value(Object(), landed * zoom, landed, seconds, [cam](float size) { cam->orthographicSize = size; })
        .Ease(Ease::OutCubic)
        .IgnoreTimeScale()
        .OnComplete(std::move(onLanded));
  }
};

// Hides the wrong-way warning a moment after it shows, unless the run has ended: then the same
// band and message tell how the samurai died and stay.
class WarningFade : public Component {
 public:
  GameManager* gameManager = nullptr;
  float seconds = 0.9f;

 protected:
  void OnEnable() override { shownAt_ = UnscaledNow(); }
  void OnFrame() override {
    if (gameManager && gameManager->gameOver) return;
    if (UnscaledNow() - shownAt_ >= seconds) Object().SetActive(false);
  }

 private:
  float UnscaledNow() const { return Engine().clock ? Engine().clock->UnscaledTime() : 0.0f; }
  float shownAt_ = 0;
};

SceneObject& Solid(Scene& scene, const char* name, SceneObject* parent, Mesh mesh, Color color, Vec3 pos, Vec3 euler = {}) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.SetLocalPosition(pos);
  o.SetLocalEulerAngles(euler);
  o.AddComponent<MeshRenderer>(MakeMesh(std::move(mesh)), std::vector<Color>{color});
  return o;
}

// World direction of a lane: where its enemies come from (the pivot's +z turned by the lane).
Vec3 LaneDirection(int lane) {
  const float yaw[4] = {90, 180, -90, 0};
  return Quat::Euler(0, yaw[lane], 0) * Vec3::Forward();
}

ui::RectTransform& UiObject(Scene& scene, const char* name, SceneObject& parent, SceneObject** out = nullptr) {
  SceneObject& o = scene.CreateObject(name, &parent);
  if (out) *out = &o;
  return o.AddComponent<ui::RectTransform>();
}

ui::TextLabel& Label(Scene& scene, const char* name, SceneObject& parent, const std::string& text, Color color,
                     float size, Vec2 anchor, Vec2 pos, Vec2 box) {
  SceneObject* o = nullptr;
  UiObject(scene, name, parent, &o).Place(anchor, pos, box);
  auto& label = o->AddComponent<ui::TextLabel>();
  label.text = text;
  label.color = color;
  label.fontSize = size;
  return label;
}

BattleLabel Bind(ui::TextLabel& label) {
  return BattleLabel{[&label](const std::string& t) { label.text = t; }, [&label](Color c) { label.color = c; }};
}

// The battle's sounds go to the scene's sound player when there is one, else nowhere.
class SceneSound final : public BattleSound {
 public:
  void PlaySound(float num) override {
    if (AudioManager::current) AudioManager::current->PlaySound(num);
  }
  void PlayVoice(float num) override {
    if (AudioManager::current) AudioManager::current->PlayVoice(num);
  }
};

BattleSound& DefaultSound() {
  static SceneSound sound;
  return sound;
}

}  // namespace

BattleSceneRefs BuildBattlePart(Scene& scene, std::shared_ptr<const content::BattleContent> content, BattleSound* sound) {
  const content::BattleContent& c = *content;
  const content::BattleValues& v = c.battle;
  const content::Palette& p = v.palette;
  if (!sound) sound = &DefaultSound();
  BattleSceneRefs refs;

  // Camera at the battle angle, looking at the samurai.
  SceneObject& camObj = scene.CreateObject("Battle Camera");
  const Quat look = Quat::Euler(v.cameraEuler);
  camObj.SetRotation(look);
  camObj.SetPosition(-(look * Vec3::Forward()) * v.cameraDistance + Vec3{0, 0.8f, 0});
  auto& cam = camObj.AddComponent<Camera>();
  cam.orthographicSize = v.cameraOrthographicSize;
  cam.backgroundColor = v.background;
  cam.nearClipPlane = 0.3f;
  cam.farClipPlane = 200.0f;
  refs.camera = &cam;
  auto& flight = camObj.AddComponent<CameraFlight>();
  flight.camera = &cam;
  flight.seconds = v.cameraFlightSeconds;
  flight.zoom = v.cameraFlightZoom;

  // Ground and the four lanes.
  SceneObject& field = scene.CreateObject("Battlefield");
  Solid(scene, "Ground", &field, Mesh::Prism(24, v.groundRadius * 2, 0.2f), v.groundColor, {0, -0.1f, 0});
  for (int lane = 0; lane < 4; ++lane) {
    const Vec3 d = LaneDirection(lane);
    const float yaw[4] = {90, 180, -90, 0};
    Solid(scene, ("Lane " + std::to_string(lane)).c_str(), &field, Mesh::Box({v.laneWidth, 0.02f, v.laneLength}),
          v.laneColor, d * (v.laneLength * 0.5f + 0.6f) + Vec3{0, 0.005f, 0}, {0, yaw[lane], 0});
  }
  std::array<BlockadeObject*, 4> blockades{};
  for (int lane = 0; lane < 4; ++lane) {
    const Vec3 d = LaneDirection(lane);
    const float yaw[4] = {90, 180, -90, 0};
    SceneObject& b = Solid(scene, ("Blockade " + std::to_string(lane)).c_str(), &field,
                           Mesh::Box({v.laneWidth * 1.2f, 1.1f, 0.18f}), p.indigo, d * 2.6f + Vec3{0, 0.55f, 0},
                           {0, yaw[lane], 0});
    auto& blockade = b.AddComponent<BlockadeObject>();
    blockade.dir = lane + 1;
    blockades[static_cast<size_t>(lane)] = &blockade;
    b.SetActive(false);
  }

  // The samurai: shadow (child 0), body (child 1), weapon (child 2), then its effect points.
  SceneObject& samurai = scene.CreateObject("Samurai");
  samurai.AddComponent<Animator>(c.animation.FindController(c.samurai.controller));
  auto& player = samurai.AddComponent<PlayerObjectControl>();
  samurai.AddComponent<SpriteRenderer>().color = Color::White();
  samurai.GetComponent<SpriteRenderer>()->sizeUnits = {0, 0};
  SceneObject& shadow = BuildShadow(scene, samurai, 1.5f, p.ink);
  FigureParts parts = BuildFigure(scene, samurai, c.figure, c.samurai.look, c.figure.genderBodies[0], p.ink);
  player.playerObject = &samurai;
  player.shadow = &shadow;
  player.baseBone = parts.Part(c.figure.bodyPart);
  SceneObject& fxOrigin = scene.CreateObject("FxOrigin", &samurai);
  fxOrigin.SetLocalPosition({0, 1.1f, 0.9f});
  player.fxOrigin = &fxOrigin;
  player.swingFX1 = &BuildEffect(scene, nullptr, c, "Samurai Swing", EffectKind::Slash, p.paper, 1.6f);
  player.dustFX1 = &BuildEffect(scene, &samurai, c, "Samurai Dust", EffectKind::Burst, p.paper.Scaled(0.85f), 1.2f);
  player.blinkFX = &BuildEffect(scene, &samurai, c, "Samurai Blink", EffectKind::Burst, p.indigo, 1.0f);
  player.skinArray = c.samurai.skinArray;
  player.outlineArray = c.samurai.outlineArray;
  player.weaponSkinArray = c.samurai.weaponSkinArray;
  for (const auto& extra : c.figure.genderBodies) player.playerMeshArray.push_back(BodyMesh(c.figure, extra));
  player.audioManager = sound;
  refs.player = &player;

  // The battle interface: LP and the perfect streak on a panel that slides in at GameStart.
  SceneObject& canvasObj = scene.CreateObject("Battle UI");
  canvasObj.AddComponent<ui::RectTransform>();
  canvasObj.AddComponent<ui::Canvas>().sortOrder = 10;
  SceneObject* panel = nullptr;
  UiObject(scene, "Panel", canvasObj, &panel).Stretch();
  panel->AddComponent<ui::GroupAlpha>();
  ui::TextLabel& lp = Label(scene, "LP", *panel, "0", p.ink, 96, {0.5f, 1}, {0, -150}, {700, 130});
  ui::TextLabel& perfect = Label(scene, "Perfect", *panel, "perfect", p.vermilion.WithAlpha(0), 54, {0.5f, 1}, {-70, -270}, {360, 80});
  // The caption turns white with a streak: an ink edge keeps it readable on the pale ground.
  perfect.outlineColor = p.ink.WithAlpha(0.85f);
  perfect.outlineWidth = 3;
  ui::TextLabel& perfectCount = Label(scene, "PerfectCount", *panel, "x0", p.gold.WithAlpha(0), 54, {0.5f, 1}, {150, -270}, {200, 80});
  // The LP checkpoint bar: a track between the last checkpoint's mark and the next one's, filling
  // as LP comes in. Passing a checkpoint slides the whole bar left inside its window until the
  // next mark stands where the last one stood; then both marks are relabelled.
  SceneObject* barWindow = nullptr;
  UiObject(scene, "LP Bar Window", *panel, &barWindow).Place({0.5f, 1}, {0, -62}, {860, 96});
  barWindow->AddComponent<ui::Mask>().showMaskGraphic = false;
  barWindow->AddComponent<ui::Image>();
  SceneObject* bar = nullptr;
  UiObject(scene, "LP Bar", *barWindow, &bar).Place({0.5f, 0.5f}, {0, -14}, {720, 12});
  SceneObject* track = nullptr;
  UiObject(scene, "Track", *bar, &track).Stretch();
  track->AddComponent<ui::Image>().color = p.ink.WithAlpha(0.14f);
  SceneObject* fillObj = nullptr;
  UiObject(scene, "Fill", *bar, &fillObj).Stretch();
  auto& fill = fillObj->AddComponent<ui::Image>();
  fill.color = p.vermilion;
  fill.type = ui::ImageType::Filled;
  fill.fillMethod = ui::FillMethod::Horizontal;
  fill.fillAmount = 0;
  auto mark = [&](const char* name, Vec2 anchor, const char* text) -> std::pair<SceneObject*, ui::TextLabel*> {
    SceneObject* m = nullptr;
    UiObject(scene, name, *bar, &m).Place(anchor, {0, 0}, {6, 34});
    m->AddComponent<ui::Image>().color = p.ink;
    ui::TextLabel& label = Label(scene, "Label", *m, text, p.ink, 32, {0.5f, 0.5f}, {0, 38}, {240, 44});
    return {m, &label};
  };
  auto [prevMark, prevCheckLabel] = mark("PrevCheckpoint", {0, 0.5f}, "0");
  auto [nextMark, nextCheckLabel] = mark("NextCheckpoint", {1, 0.5f}, "1000");
  ui::TextLabel& prevCheck = *prevCheckLabel;
  ui::TextLabel& nextCheck = *nextCheckLabel;
  SceneObject* pauseButton = nullptr;
  UiObject(scene, "Pause Button", *panel, &pauseButton).Place({1, 1}, {-90, -160}, {110, 110});
  pauseButton->AddComponent<ui::Image>().color = p.ink.WithAlpha(0.8f);
  auto& pauseClick = pauseButton->AddComponent<ui::Button>();
  Label(scene, "Glyph", *pauseButton, "II", p.paper, 56, {0.5f, 0.5f}, {0, 0}, {110, 110});
  // The equipped power's button: up only while a power is equipped with uses left.
  SceneObject* powerButton = nullptr;
  UiObject(scene, "Power Button", *panel, &powerButton).Place({1, 0}, {-130, 230}, {160, 160});
  powerButton->AddComponent<ui::Image>().color = p.vermilion.WithAlpha(0.9f);
  powerButton->SetActive(false);
  canvasObj.SetActive(false);

  // Death messages over a band across the screen; each appears on its own.
  SceneObject& deathCanvas = scene.CreateObject("Death UI");
  deathCanvas.AddComponent<ui::RectTransform>();
  deathCanvas.AddComponent<ui::Canvas>().sortOrder = 20;
  SceneObject* band = nullptr;
  UiObject(scene, "Death Band", deathCanvas, &band).Place({0.5f, 0.62f}, {0, 0}, {1080, 260});
  band->AddComponent<ui::Image>().color = p.ink.WithAlpha(0.72f);
  band->SetActive(false);
  auto message = [&](const char* name, const content::DeathMessageDef& m) {
    SceneObject* o = nullptr;
    UiObject(scene, name, deathCanvas, &o).Place({0.5f, 0.62f}, {0, 0}, {1000, 220});
    auto& label = o->AddComponent<ui::TextLabel>();
    label.text = m.text;
    label.color = m.color;
    label.fontSize = 150;
    // A paper edge: the dark band under the message would swallow the indigo of "wrong way".
    label.outlineColor = p.paper;
    label.outlineWidth = 5;
    o->SetActive(false);
    return o;
  };
  SceneObject* wrongway = message("Wrong Way", v.wrongway);
  SceneObject* late = message("Late", v.late);
  SceneObject* early = message("Early", v.early);
  early->GetComponent<ui::RectTransform>()->anchoredPosition = {0, -150};

  // Speed lines: ink streaks pointing at the samurai from the screen's edges.
  SceneObject& speedlines = scene.CreateObject("Speedlines", &deathCanvas);
  speedlines.AddComponent<ui::RectTransform>().Stretch();
  for (int i = 0; i < v.speedlineCount; ++i) {
    // A fixed scatter (no random draw) so every scene looks the same.
    const uint32_t h = (static_cast<uint32_t>(i) + 1u) * 2654435761u;
    const float jitter = static_cast<float>(h % 1000u) / 1000.0f;
    SceneObject& spoke = scene.CreateObject("Streak", &speedlines);
    spoke.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {0, 0});
    spoke.SetLocalEulerAngles({0, 0, 360.0f * (static_cast<float>(i) + jitter * 0.6f) / static_cast<float>(v.speedlineCount)});
    SceneObject* streak = nullptr;
    const float length = 500.0f + 500.0f * jitter;
    const float inner = 430.0f + 220.0f * (1.0f - jitter);
    UiObject(scene, "Line", spoke, &streak).Place({0.5f, 0.5f}, {inner + length * 0.5f, 0},
                                                  {length, 5.0f + 9.0f * (1.0f - jitter)});
    streak->AddComponent<ui::Image>().color = p.ink.WithAlpha(0.55f + 0.3f * jitter);
  }
  speedlines.SetActive(false);

  // Pause menu.
  SceneObject& pauseCanvas = scene.CreateObject("Pause UI");
  pauseCanvas.AddComponent<ui::RectTransform>();
  pauseCanvas.AddComponent<ui::Canvas>().sortOrder = 30;
  SceneObject* shade = nullptr;
  UiObject(scene, "Shade", pauseCanvas, &shade).Stretch();
  shade->AddComponent<ui::Image>().color = p.ink.WithAlpha(0.6f);
  Label(scene, "Title", pauseCanvas, v.pauseTitle, p.paper, 120, {0.5f, 0.7f}, {0, 0}, {900, 180});
  SceneObject* resume = nullptr;
  UiObject(scene, "Resume", pauseCanvas, &resume).Place({0.5f, 0.3f}, {0, 0}, {520, 150});
  resume->AddComponent<ui::Image>().color = p.vermilion;
  auto& resumeClick = resume->AddComponent<ui::Button>();
  Label(scene, "Caption", *resume, v.resumeCaption, p.paper, 64, {0.5f, 0.5f}, {0, 0}, {520, 150});
  pauseCanvas.SetActive(false);

  // The session controller: inactive until play.
  SceneObject& gmObject = scene.CreateObject("GameManager");
  gmObject.SetActive(false);
  auto& gm = gmObject.AddComponent<GameManager>();
  gm.player = &player;
  player.gameManager = &gm;
  gm.spawnPosWidth = v.spawnPosWidth;
  gm.spawnPosHeight = v.spawnPosHeight;
  gm.levelKillCount = v.levelKillCount;
  gm.powerTimerThreshold = v.powerTimerThreshold;
  gm.recoverytime = v.recoverytime;
  gm.colorArray = v.colorArray;
  for (size_t i = 0; i < c.enemies.templates.size(); ++i)
    gm.enemyArray.push_back({&c.enemies.templates[i], EnemyTemplateFor(content, i, sound)});
  gm.lpScoreText = Bind(lp);
  gm.perfectText = Bind(perfect);
  gm.perfectCountText = Bind(perfectCount);
  gm.prevLPCheckPointText = Bind(prevCheck);
  gm.lpCheckPointText = Bind(nextCheck);
  gm.lpMarker = fillObj;
  gm.lpCheckPointObj = nextMark;
  gm.prevLPCheckPointObj = prevMark;
  gm.gameUIObject = &canvasObj;
  gm.deathMessageImage = band;
  gm.deathMessage_wrongway = wrongway;
  gm.deathMessage_late = late;
  gm.deathMessage_early = early;
  gm.speedlines = &speedlines;
  for (SceneObject* warning : {band, wrongway, &speedlines}) {
    auto& fade = warning->AddComponent<WarningFade>();
    fade.gameManager = &gm;
    fade.seconds = v.warningSeconds;
  }
  gm.pasueUI = &pauseCanvas;
  gm.powerButtonObject = powerButton;
  gm.mainCamera = &cam;
  gm.blockadeObj = blockades;
  // Swipes reach the battle only while it runs: the recogniser lives under the controller.
  SceneObject& swipeObject = scene.CreateObject("Swipe Input", &gmObject);
  auto& swipe = swipeObject.AddComponent<SwipeDetection>();
  swipe.gameManager = &gm;
  swipe.minimumDistance = v.swipeMinimumDistance;
  swipe.directionThreshold = v.swipeDirectionThreshold;
  GameManager* gmPtr = &gm;
  pauseClick.AddClickHandler([gmPtr] { gmPtr->PauseButtonPress(); });
  resumeClick.AddClickHandler([gmPtr] { gmPtr->ResumeButtonPress(); });
  BuildBattlePowers(scene, content, gm, *panel);
  refs.gameManager = &gm;
  return refs;
}

std::shared_ptr<const content::BattleContent> BattleContentFrom(const std::string& contentDir) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const content::BattleContent>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = cache[contentDir];
  if (!slot) slot = content::LoadBattleContent(contentDir);
  return slot;
}

void BuildGameScene(Scene& scene, const std::string& contentDir) { BuildBattlePart(scene, BattleContentFrom(contentDir)); }

bool StartBattle(Scene& scene) {
  SceneObject* gmObject = scene.Find("GameManager");
  GameManager* gm = gmObject ? gmObject->GetComponent<GameManager>() : nullptr;
  if (!gm) return false;
  // The menu's frames would have run by now: let everything that is up take its first step
  // (the samurai kneels in its menu pose) before the battle begins.
  scene.RunStartPass();
  gmObject->SetActive(true);
  gm->GameStart();
  if (gm->player) gm->player->GameStartStandUp();
  if (auto* flight = scene.FindComponent<CameraFlight>()) {
    flight->Fly([gm] { gm->FirstTutorialCheck(); });
  } else {
    gm->FirstTutorialCheck();
  }
  return true;
}

}  // namespace iaido::scenes
