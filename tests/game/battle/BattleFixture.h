#pragma once
// The battle's pieces built into a test world's scene and wired to each other the way the game
// scene wires them: the samurai, the session controller, the death messages and the lane
// blockades. Each builder returns what it made so a test can read it back or change it before
// the scene's EndBuild. LoadGameScene puts the whole game scene on a headless application.

#include <array>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/ControllerDef.h"
#include "engine/app/Application.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/BattleSound.h"
#include "game/battle/BlockadeObject.h"
#include "game/battle/BossBattleOverlayScript.h"
#include "game/battle/FX_Script.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"
#include "game/scenes/BattleScene.h"
#include "tests/game/battle/EnemyTestKit.h"

namespace iaido::testing {

// An object that starts hidden (or shown), as the scene's overlays and messages do.
inline SceneObject* AddHidden(Scene& scene, const std::string& name, bool active = false) {
  SceneObject& o = scene.CreateObject(name);
  o.SetActive(active);
  return &o;
}

// A title overlay as the scene builds the boss's and the giant wave's: transparent, with its title
// label.
inline BossBattleOverlayScript& AddTitleOverlay(Scene& scene, const std::string& name, bool active = true) {
  SceneObject& o = scene.CreateObject(name);
  o.AddComponent<ui::GroupAlpha>().alpha = 0;
  auto& overlay = o.AddComponent<BossBattleOverlayScript>();
  overlay.title = &scene.CreateObject("Title", &o).AddComponent<ui::TextLabel>();
  o.SetActive(active);
  return overlay;
}

struct TestSamurai {
  SceneObject* object = nullptr;
  Animator* anim = nullptr;
  PlayerObjectControl* player = nullptr;
};

// The samurai: its animator (the battle's parameters) and its control, which moves the object
// itself.
inline TestSamurai AddSamurai(Scene& scene, std::shared_ptr<const ControllerDef> controller = SamuraiTestController()) {
  TestSamurai s;
  s.object = &scene.CreateObject("Samurai");
  s.anim = &s.object->AddComponent<Animator>(std::move(controller));
  s.player = &s.object->AddComponent<PlayerObjectControl>();
  s.player->playerObject = s.object;
  // Its effects and effect points: stand-ins that play nothing anyone looks at, beside the
  // samurai (whose children are the figure's parts).
  PlayerObjectControl& p = *s.player;
  auto fx = [&](const char* name) {
    SceneObject& root = scene.CreateObject(name);
    FX_Script& f = scene.CreateObject("Play", &root).AddComponent<FX_Script>();
    root.SetActive(false);
    return &f;
  };
  p.swingFX1 = fx("Swing");
  p.dustFX1 = fx("Dust");
  p.blinkFX = fx("Blink");
  p.fxOrigin = &scene.CreateObject("FxOrigin");
  p.baseBone = &scene.CreateObject("Body");
  p.shadow = &scene.CreateObject("Shadow");
  SceneObject& throwRig = scene.CreateObject("Throw FX");
  p.parentAnimator = &throwRig.AddComponent<Animator>(MakeController({}, {"ShurikenThrowAnimation"}));
  p.shurikenFXObj = &scene.CreateObject("Swoosh", &throwRig);
  p.powerFXBlink = &scene.CreateObject("Blink", &throwRig);
  static NullBattleSound silence;
  p.audioManager = &silence;
  return s;
}

// The session controller, tied both ways to the samurai when one is given.
inline GameManager& AddSessionController(Scene& scene, PlayerObjectControl* player = nullptr) {
  SceneObject& gmObject = scene.CreateObject("GameManager");
  GameManager& gm = gmObject.AddComponent<GameManager>();
  // The battle's labels, which a test reads back through the controller's fields.
  auto label = [&](const char* name) { return &scene.CreateObject(name, &gmObject).AddComponent<ui::TextLabel>(); };
  gm.lpScoreText = label("LP");
  gm.perfectText = label("Perfect");
  gm.perfectCountText = label("PerfectCount");
  gm.lpCheckPointText = label("NextCheckpoint");
  gm.prevLPCheckPointText = label("PrevCheckpoint");
  gm.shieldCountText = label("ShieldCount");
  gm.preEndGameTimer = label("Countdown");
  // The objects it shows and hides: hidden stand-ins, which a test replaces with its own.
  auto hidden = [&](const char* name) { return AddHidden(scene, name); };
  gm.deathMessageImage = hidden("DeathImage");
  gm.deathMessage_wrongway = hidden("WrongWay");
  gm.deathMessage_late = hidden("Late");
  gm.deathMessage_early = hidden("Early");
  gm.pasueUI = hidden("Pause");
  gm.speedlines = hidden("Speedlines");
  gm.gameUIObject = hidden("Battle UI");
  gm.powerFX = hidden("Aim");
  gm.dirBtnGlowObj = hidden("Glow");
  gm.powerButtonObject = hidden("Power Button");
  gm.preEndGameObj = hidden("Revive Offer");
  gm.shieldBreakFXStart = hidden("Shield Burst");
  gm.cameraBorderFX = hidden("Border");
  gm.bossKillImageTop = hidden("Boss Kill Top");
  gm.actionButtons = hidden("Action Buttons");
  gm.playerLocation = hidden("Player Location");
  SceneObject& bar = scene.CreateObject("LP Bar", &gmObject);
  gm.lpMarker = &scene.CreateObject("Fill", &bar);
  gm.lpMarker->AddComponent<ui::Image>();
  gm.powerupMeter = &scene.CreateObject("Meter", &gmObject).AddComponent<ui::Image>();
  if (player) {
    gm.player = player;
    player->gameManager = &gm;
  }
  return gm;
}

// The death messages, hidden until a death shows them.
struct DeathMessages {
  SceneObject* image = nullptr;
  SceneObject* wrongway = nullptr;
  SceneObject* late = nullptr;
  SceneObject* early = nullptr;
};

inline DeathMessages AddDeathMessages(Scene& scene, GameManager& gm) {
  DeathMessages m{AddHidden(scene, "DeathImage"), AddHidden(scene, "WrongWay"), AddHidden(scene, "Late"),
                  AddHidden(scene, "Early")};
  gm.deathMessageImage = m.image;
  gm.deathMessage_wrongway = m.wrongway;
  gm.deathMessage_late = m.late;
  gm.deathMessage_early = m.early;
  return m;
}

// One blockade per lane, closing direction codes 1-4; each has a mesh for its fades' alpha.
inline std::array<BlockadeObject*, 4> AddBlockades(Scene& scene, GameManager& gm) {
  std::array<BlockadeObject*, 4> blockades{};
  for (int i = 0; i < 4; ++i) {
    SceneObject& b = scene.CreateObject("Blockade" + std::to_string(i));
    b.AddComponent<MeshRenderer>();
    BlockadeObject& blockade = b.AddComponent<BlockadeObject>();
    blockade.dir = i + 1;
    blockades[static_cast<size_t>(i)] = &blockade;
    gm.blockadeObj[static_cast<size_t>(i)] = &blockade;
  }
  return blockades;
}

// The game scene built from the source tree's content, loaded and active on `app`.
inline Scene& LoadGameScene(Application& app) {
  app.Scenes().Register(scenes::kGameSceneIndex, scenes::kGameSceneName,
                        [](Scene& s) { scenes::BuildGameScene(s, std::string(IAIDO_SOURCE_DIR) + "/content"); });
  app.Scenes().LoadScene(scenes::kGameSceneIndex);
  return *app.Scenes().ActiveScene();
}

}  // namespace iaido::testing
