#include "game/scenes/BattleScene.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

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
#include "engine/ui/UiBuilder.h"
#include "game/battle/BattleSound.h"
#include "game/battle/BlockadeObject.h"
#include "game/battle/FX_Script.h"
#include "game/battle/GameManager.h"
#include "game/input/SwipeDetection.h"
#include "game/menu/AudioManager.h"
#include "game/player/PlayerObjectControl.h"
#include "game/scenes/BattleAmbience.h"
#include "game/scenes/BattleArt.h"
#include "game/scenes/BattlePowers.h"
#include "game/scenes/ContentCache.h"
#include "game/scenes/FigureBuilder.h"
#include "game/scenes/SceneUi.h"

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
    if (!camera) {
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
  float UnscaledNow() const { return Engine().clock->UnscaledTime(); }
  float shownAt_ = 0;
};

SceneObject& Solid(Scene& scene, const char* name, SceneObject* parent, Mesh mesh, Color color, Vec3 pos,
                   Vec3 euler = {}) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.SetLocalPosition(pos);
  o.SetLocalEulerAngles(euler);
  o.AddComponent<MeshRenderer>(MakeMesh(std::move(mesh)), std::vector<Color>{color});
  return o;
}

// How far each lane is turned about the vertical, in degrees: lane 0 to 3.
constexpr float kLaneYawDegrees[4] = {90, 180, -90, 0};

// World direction of a lane: where its enemies come from (the pivot's +z turned by the lane).
Vec3 LaneDirection(int lane) { return Quat::Euler(0, kLaneYawDegrees[lane], 0) * Vec3::Forward(); }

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

BattleFrame FrameBattle(const content::BattleValues& v, float aspect) {
  BattleFrame f;
  const float safeAspect = aspect > 0.01f ? aspect : 9.0f / 16.0f;
  f.orthographicSize = std::max(v.cameraHalfWidth / safeAspect, v.cameraMinHalfHeight);
  // On a screen too short for the samurai's usual height (a tablet), he stands lower so that the
  // gate's top stays under the HUD's band.
  const float viewHeight = 2.0f * f.orthographicSize;
  f.samuraiHeight = std::clamp(1.0f - v.cameraHudClearance - v.cameraSkyline / viewHeight, 0.2f, v.cameraSamuraiHeight);
  // The samurai's feet (the origin) sit below the view's centre by (0.5 - height) of the screen:
  // the camera looks at a point that far up its own up axis.
  const Vec3 up = Quat::Euler(v.cameraEuler) * Vec3::Up();
  f.lift = up * ((0.5f - f.samuraiHeight) * viewHeight);
  return f;
}

namespace {

// Camera at the battle angle, framed by width so that every lane's entry is on screen, the
// samurai low enough that the HUD and the messages stay off him.
Camera& BuildBattleCamera(Scene& scene, const content::BattleValues& v) {
  SceneObject& camObj = scene.CreateObject("Battle Camera");
  const Quat look = Quat::Euler(v.cameraEuler);
  camObj.SetRotation(look);
  auto& cam = camObj.AddComponent<Camera>();
  const BattleFrame frame = FrameBattle(v, cam.Aspect());
  cam.orthographicSize = frame.orthographicSize;
  camObj.SetPosition(-(look * Vec3::Forward()) * v.cameraDistance + frame.lift);
  cam.backgroundColor = v.background;
  cam.nearClipPlane = 0.3f;
  cam.farClipPlane = 200.0f;
  auto& flight = camObj.AddComponent<CameraFlight>();
  flight.camera = &cam;
  flight.seconds = v.cameraFlightSeconds;
  flight.zoom = v.cameraFlightFromHalfWidth / v.cameraHalfWidth;
  return cam;
}

// The battlefield's parts the battle keeps: the scenery the run's end hides, and a blockade per
// lane (hidden until a power puts it up).
struct Battlefield {
  SceneObject* environment = nullptr;
  std::array<BlockadeObject*, 4> blockades{};
};

// Ground and the four lanes, the setting, the sky, the air, and the blockades.
Battlefield BuildBattlefield(Scene& scene, const content::BattleValues& v, Camera& cam) {
  const content::Palette& p = v.palette;
  SceneObject& field = scene.CreateObject("Battlefield");
  Solid(scene, "Ground", &field, Mesh::Prism(24, v.groundRadius * 2, 0.2f), v.groundColor, {0, -0.1f, 0});
  for (int lane = 0; lane < 4; ++lane) {
    Solid(scene, ("Lane " + std::to_string(lane)).c_str(), &field, Mesh::Box({v.laneWidth, 0.02f, v.laneLength}),
          v.laneColor, LaneDirection(lane) * (v.laneLength * 0.5f + 0.6f) + Vec3{0, 0.005f, 0},
          {0, kLaneYawDegrees[lane], 0});
  }
  // The scenery, the sky and the drifting petals: the run's end hides them, leaving the killer
  // alone on the ground with the samurai.
  SceneObject& environment = scene.CreateObject("Environment", &field);
  if (!v.settingShapes.empty()) {
    SceneObject& setting = scene.CreateObject("Setting", &environment);
    setting.AddComponent<MeshRenderer>(MakeMesh(Mesh::FromParts(v.settingShapes, "Setting")), v.settingColors);
  }
  BuildSky(scene, &environment, v.sky, v.cameraEuler);
  SceneObject& air = scene.CreateObject("Ambience", &environment);
  auto& ambience = air.AddComponent<BattleAmbience>();
  ambience.def = v.ambience;
  ambience.camera = &cam;
  ambience.Build(scene);
  Battlefield built;
  built.environment = &environment;
  for (int lane = 0; lane < 4; ++lane) {
    SceneObject& b =
        Solid(scene, ("Blockade " + std::to_string(lane)).c_str(), &field, Mesh::Box({v.laneWidth * 1.2f, 1.1f, 0.18f}),
              p.indigo, LaneDirection(lane) * 2.6f + Vec3{0, 0.55f, 0}, {0, kLaneYawDegrees[lane], 0});
    auto& blockade = b.AddComponent<BlockadeObject>();
    blockade.dir = lane + 1;
    built.blockades[static_cast<size_t>(lane)] = &blockade;
    b.SetActive(false);
  }
  return built;
}

// The samurai: shadow (child 0), body (child 1), weapon (child 2), then its effect points.
PlayerObjectControl& BuildSamurai(Scene& scene, const std::shared_ptr<const content::BattleContent>& content,
                                  BattleSound* sound) {
  const content::BattleContent& c = *content;
  const content::Palette& p = c.battle.palette;
  SceneObject& samurai = scene.CreateObject("Samurai");
  samurai.AddComponent<Animator>(c.animation.FindController(c.samurai.controller));
  auto& player = samurai.AddComponent<PlayerObjectControl>();
  samurai.AddComponent<SpriteRenderer>().color = Color::White();
  samurai.GetComponent<SpriteRenderer>()->sizeUnits = {0, 0};
  SceneObject& shadow = BuildShadow(scene, samurai, 1.5f, p.ink);
  // Lifted off the ground's top face as the enemies' shadows are, so the two never fight.
  shadow.SetLocalPosition({0, 0.02f, 0});
  FigureParts parts = BuildFigure(scene, samurai, c.figure, c.samurai.look, c.figure.genderBodies[0], p.ink);
  player.playerObject = &samurai;
  player.shadow = &shadow;
  player.baseBone = parts.Part(c.figure.bodyPart);
  SceneObject& fxOrigin = scene.CreateObject("FxOrigin", &samurai);
  fxOrigin.SetLocalPosition({0, 1.1f, 0.9f});
  player.fxOrigin = &fxOrigin;
  player.swingFX1 = &BuildEffect(scene, nullptr, c, "Samurai Swing", EffectKind::Slash, p.vermilion, 1.6f);
  player.dustFX1 = &BuildEffect(scene, &samurai, c, "Samurai Dust", EffectKind::Burst, p.paper.Scaled(0.85f), 1.2f);
  player.blinkFX = &BuildEffect(scene, &samurai, c, "Samurai Blink", EffectKind::Burst, p.indigo, 1.0f);
  player.skinArray = c.looks.skins;
  player.weaponSkinArray = c.looks.weapons;
  for (const auto& extra : c.figure.genderBodies) player.playerMeshArray.push_back(BodyMesh(c.figure, extra));
  const ThrowEffect throwFX = BuildThrowEffect(scene, c);
  player.parentAnimator = throwFX.animator;
  player.shurikenFXObj = throwFX.streak;
  player.powerFXBlink = throwFX.blink;
  player.audioManager = sound;
  player.taunt_bubble = TauntBubbleTemplate(content);
  return player;
}

// What the battle interface hands the session controller.
struct BattleHud {
  SceneObject* canvas = nullptr;
  SceneObject* panel = nullptr;
  ui::TextLabel* lp = nullptr;
  ui::TextLabel* perfect = nullptr;
  ui::TextLabel* perfectCount = nullptr;
  ui::TextLabel* prevCheck = nullptr;
  ui::TextLabel* nextCheck = nullptr;
  SceneObject* fill = nullptr;
  SceneObject* prevMark = nullptr;
  SceneObject* nextMark = nullptr;
  ui::Button* pause = nullptr;
  SceneObject* powerButton = nullptr;
};

// The battle interface: LP and the perfect streak on a panel that slides in at GameStart, the
// checkpoint bar, the pause and the power buttons (hidden until play).
BattleHud BuildBattleHud(Scene& scene, const content::BattleContent& c) {
  const content::BattleValues& v = c.battle;
  const content::Palette& p = v.palette;
  const content::Layout& layout = c.layout;
  BattleHud h;
  SceneObject& canvasObj = ui::UiBuilder::Canvas(scene, "Battle UI", 10);
  SceneObject& panel = ui::UiBuilder(scene, canvasObj).Rect("Panel").Stretch();
  panel.AddComponent<ui::GroupAlpha>();
  const ui::UiBuilder hud(scene, panel);
  h.lp = hud.Text("LP").Place(layout["battleUi/lp"]).Says("0").Color(p.ink).Label();
  // The caption turns gold with a streak: an ink edge keeps it readable on the pale ground.
  h.perfect = hud.Text("Perfect")
                  .Place(layout["battleUi/perfect"])
                  .Says(v.perfectCaption)
                  .Color(p.vermilion.WithAlpha(0))
                  .Outline(p.ink.WithAlpha(0.85f), 3)
                  .Label();
  h.perfectCount =
      hud.Text("PerfectCount").Place(layout["battleUi/perfectCount"]).Says("x0").Color(p.gold.WithAlpha(0)).Label();
  // The LP checkpoint bar: a track between the last checkpoint's mark and the next one's, filling
  // as LP comes in. Passing a checkpoint slides the whole bar left inside its window until the
  // next mark stands where the last one stood; then both marks are relabelled.
  SceneObject& barWindow = hud.Rect("LP Bar Window").Place(layout["battleUi/lpBarWindow"]);
  barWindow.AddComponent<ui::Mask>().showMaskGraphic = false;
  barWindow.AddComponent<ui::Image>();
  SceneObject& bar = ui::UiBuilder(scene, barWindow).Rect("LP Bar").Place(layout["battleUi/lpBar"]);
  const ui::UiBuilder inBar(scene, bar);
  inBar.Box("Track").Stretch().Color(p.ink.WithAlpha(0.14f));
  ui::UiElement fillElement = inBar.Box("Fill").Stretch().Color(p.vermilion);
  h.fill = &fillElement.Object();
  ui::Image& fill = *fillElement.Picture();
  fill.type = ui::ImageType::Filled;
  fill.fillMethod = ui::FillMethod::Horizontal;
  fill.fillAmount = 0;
  auto mark = [&](const char* name, const char* place, const char* text) -> std::pair<SceneObject*, ui::TextLabel*> {
    SceneObject& m = inBar.Box(name).Place(layout[place]).Color(p.ink);
    ui::TextLabel* label =
        ui::UiBuilder(scene, m).Text("Label").Place(layout["battleUi/checkpointLabel"]).Says(text).Color(p.ink).Label();
    return {&m, label};
  };
  std::tie(h.prevMark, h.prevCheck) = mark("PrevCheckpoint", "battleUi/prevCheckpoint", "0");
  std::tie(h.nextMark, h.nextCheck) = mark("NextCheckpoint", "battleUi/nextCheckpoint", "1000");
  SceneObject& pauseButton = hud.Box("Pause Button").Place(layout["battleUi/pauseButton"]).Color(p.ink.WithAlpha(0.8f));
  h.pause = &Pressable(pauseButton);
  ui::UiBuilder(scene, pauseButton)
      .Text("Glyph")
      .Place(layout["battleUi/pauseGlyph"])
      .Says(c.captions["battle/pause"])
      .Color(p.paper);
  // The equipped power's button: up only while a power is equipped with uses left.
  SceneObject& powerButton =
      hud.Box("Power Button").Place(layout["battleUi/powerButton"]).Color(p.vermilion.WithAlpha(0.9f));
  powerButton.SetActive(false);
  canvasObj.SetActive(false);
  h.canvas = &canvasObj;
  h.panel = &panel;
  h.powerButton = &powerButton;
  return h;
}

// The death messages, their band and the speed lines, each hidden until the death shows it.
struct DeathScreen {
  SceneObject* band = nullptr;
  SceneObject* wrongway = nullptr;
  SceneObject* late = nullptr;
  SceneObject* early = nullptr;
  SceneObject* speedlines = nullptr;
};

// Death messages over a band across the screen; each appears on its own. Speed lines: ink
// streaks pointing at the samurai from the screen's edges.
DeathScreen BuildDeathScreen(Scene& scene, const content::BattleContent& c) {
  const content::BattleValues& v = c.battle;
  const content::Palette& p = v.palette;
  const content::Layout& layout = c.layout;
  DeathScreen d;
  SceneObject& deathCanvas = ui::UiBuilder::Canvas(scene, "Death UI", 20);
  const ui::UiBuilder death(scene, deathCanvas);
  d.band = &death.Box("Death Band").Place(layout["deathUi/band"]).Color(p.ink.WithAlpha(0.72f)).Hidden().Object();
  auto message = [&](const char* name, const char* place, const content::DeathMessageDef& m) {
    // A paper edge: the dark band under the message would swallow the indigo of the wrong-way message.
    return &death.Text(name).Place(layout[place]).Says(m.text).Color(m.color).Outline(p.paper, 5).Hidden().Object();
  };
  d.wrongway = message("Wrong Way", "deathUi/message", v.wrongway);
  d.late = message("Late", "deathUi/message", v.late);
  d.early = message("Early", "deathUi/earlyMessage", v.early);

  SceneObject& speedlines = death.Rect("Speedlines").Stretch();
  const ui::UiBuilder streaks(scene, speedlines);
  for (int i = 0; i < v.speedlineCount; ++i) {
    // A fixed scatter (no random draw) so every scene looks the same.
    const uint32_t h = (static_cast<uint32_t>(i) + 1u) * 2654435761u;
    const float jitter = static_cast<float>(h % 1000u) / 1000.0f;
    SceneObject& spoke = streaks.Rect("Streak").Size(0, 0);
    spoke.SetLocalEulerAngles(
        {0, 0, 360.0f * (static_cast<float>(i) + jitter * 0.6f) / static_cast<float>(v.speedlineCount)});
    const float length = 500.0f + 500.0f * jitter;
    const float inner = 430.0f + 220.0f * (1.0f - jitter);
    streaks.In(spoke)
        .Box("Line")
        .At(inner + length * 0.5f, 0)
        .Size(length, 5.0f + 9.0f * (1.0f - jitter))
        .Color(p.ink.WithAlpha(0.55f + 0.3f * jitter));
  }
  speedlines.SetActive(false);
  d.speedlines = &speedlines;
  return d;
}

// The pause menu (hidden) and its resume button.
std::pair<SceneObject*, ui::Button*> BuildPauseMenu(Scene& scene, const content::BattleContent& c) {
  const content::BattleValues& v = c.battle;
  const content::Palette& p = v.palette;
  const content::Layout& layout = c.layout;
  SceneObject& pauseCanvas = ui::UiBuilder::Canvas(scene, "Pause UI", 30);
  const ui::UiBuilder pause(scene, pauseCanvas);
  pause.Box("Shade").Stretch().Color(p.ink.WithAlpha(0.6f));
  pause.Text("Title").Place(layout["pauseUi/title"]).Says(v.pauseTitle).Color(p.paper);
  SceneObject& resume =
      ActionButton(pause, "Resume", layout["pauseUi/resume"], layout["pauseUi/resumeCaption"], v.resumeCaption, p);
  auto& resumeClick = Pressable(resume);
  pauseCanvas.SetActive(false);
  return {&pauseCanvas, &resumeClick};
}

}  // namespace

BattleSceneRefs BuildBattlePart(Scene& scene, std::shared_ptr<const content::BattleContent> content,
                                BattleSound* sound) {
  const content::BattleContent& c = *content;
  const content::BattleValues& v = c.battle;
  if (!sound) sound = &DefaultSound();
  BattleSceneRefs refs;
  Camera& cam = BuildBattleCamera(scene, v);
  refs.camera = &cam;
  const Battlefield field = BuildBattlefield(scene, v, cam);
  PlayerObjectControl& player = BuildSamurai(scene, content, sound);
  refs.player = &player;
  const BattleHud hud = BuildBattleHud(scene, c);
  const DeathScreen death = BuildDeathScreen(scene, c);
  const auto [pauseCanvas, resumeClick] = BuildPauseMenu(scene, c);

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
  gm.lpScoreText = hud.lp;
  gm.perfectText = hud.perfect;
  gm.perfectTextColor = c.battle.palette.gold;  // gold is the perfect strike's colour, as its markers
  gm.perfectCountText = hud.perfectCount;
  gm.prevLPCheckPointText = hud.prevCheck;
  gm.lpCheckPointText = hud.nextCheck;
  gm.lpMarker = hud.fill;
  gm.lpCheckPointObj = hud.nextMark;
  gm.prevLPCheckPointObj = hud.prevMark;
  gm.gameUIObject = hud.canvas;
  gm.deathMessageImage = death.band;
  gm.deathMessage_wrongway = death.wrongway;
  gm.deathMessage_late = death.late;
  gm.deathMessage_early = death.early;
  gm.speedlines = death.speedlines;
  for (SceneObject* warning : {death.band, death.wrongway, death.speedlines}) {
    auto& fade = warning->AddComponent<WarningFade>();
    fade.gameManager = &gm;
    fade.seconds = v.warningSeconds;
  }
  gm.pasueUI = pauseCanvas;
  gm.powerButtonObject = hud.powerButton;
  gm.mainCamera = &cam;
  // The end of a run stills the air (the drifting petals); the field, its gate and walls and the
  // sky stay, so the death reads in its place.
  gm.environmentFX = field.environment->Find("Ambience");
  gm.blockadeObj = field.blockades;
  // Swipes reach the battle only while it runs: the recogniser lives under the controller.
  SceneObject& swipeObject = scene.CreateObject("Swipe Input", &gmObject);
  auto& swipe = swipeObject.AddComponent<SwipeDetection>();
  swipe.gameManager = &gm;
  swipe.minimumDistance = v.swipeMinimumDistance;
  swipe.directionThreshold = v.swipeDirectionThreshold;
  GameManager* gmPtr = &gm;
  hud.pause->AddClickHandler([gmPtr] { gmPtr->PauseButtonPress(); });
  resumeClick->AddClickHandler([gmPtr] { gmPtr->ResumeButtonPress(); });
  BuildBattlePowers(scene, content, gm, *hud.panel);
  refs.gameManager = &gm;
  return refs;
}

std::shared_ptr<const content::BattleContent> BattleContentFrom(const std::string& contentDir) {
  return CachedContent<content::BattleContent>(contentDir, content::LoadBattleContent);
}

void BuildGameScene(Scene& scene, const std::string& contentDir) {
  BuildBattlePart(scene, BattleContentFrom(contentDir));
}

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
