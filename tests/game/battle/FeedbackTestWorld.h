#pragma once
// A battle world for the feedback effects and tutorials: a running session controller with no
// enemies on the field, its camera, and the objects the effects show and hide.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/battle/GameManager.h"
#include "game/battle/PostwaveRewardScreenScript.h"
#include "game/battle/TutorialManagerScript.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido::testing {

class FeedbackTest : public ::testing::Test {
 protected:
  BattleTestWorld world;
  GameManager* gm = nullptr;
  Camera* cam = nullptr;

  FeedbackTest() { TutorialManagerScript::ResetStatics(); }
  ~FeedbackTest() override { TutorialManagerScript::ResetStatics(); }

  // Builds the controller (call before Begin); templates without recipes keep the field empty.
  void Build() {
    Scene& scene = *world.scene;
    SceneObject& camObj = scene.CreateObject("Camera");
    camObj.SetPosition({1, 2, -3});
    cam = &camObj.AddComponent<Camera>();
    cam->orthographicSize = 6;
    gm = &AddSessionController(scene);
    gm->enemyArray.resize(18);
    gm->mainCamera = cam;
  }
  SceneObject* Hidden(const char* name, bool active = false) { return AddHidden(*world.scene, name, active); }

  // The boss kill's close-up: its two cameras, the buttons it hides, the samurai's spot it
  // shakes around and the reward screen after it, all handed to the controller (call before Begin).
  // Public: a fixture names it in its list of bases, where clang (the browser build's compiler)
  // does not yet count that fixture as derived from this one.
 public:
  struct BossCloseUp {
    SceneObject* buttons = nullptr;
    SceneObject* powerObj = nullptr;
    SceneObject* border = nullptr;
    SceneObject* top = nullptr;
    SceneObject* playerAt = nullptr;
    Camera* close1 = nullptr;
    Camera* close2 = nullptr;
    PostwaveRewardScreenScript* screen = nullptr;
  };

 protected:
  BossCloseUp AddBossCloseUp(bool powerObjShown) {
    BossCloseUp r;
    r.buttons = Hidden("Buttons", true);
    r.powerObj = Hidden("PowerButton", powerObjShown);
    r.border = Hidden("Border");
    r.top = Hidden("Top");
    r.playerAt = Hidden("Player", true);
    auto closeUp = [&](const char* name) {
      SceneObject& o = world.scene->CreateObject(name);
      Camera& c = o.AddComponent<Camera>();
      o.SetActive(false);
      return &c;
    };
    r.close1 = closeUp("Close1");
    r.close2 = closeUp("Close2");
    SceneObject& s = world.scene->CreateObject("Reward Screen");
    r.screen = &s.AddComponent<PostwaveRewardScreenScript>();
    s.SetActive(false);
    gm->actionButtons = r.buttons;
    gm->powerButtonObject = r.powerObj;
    gm->cameraBorderFX = r.border;
    gm->bossKillImageTop = r.top;
    gm->playerLocation = r.playerAt;
    gm->bossCamera = r.close1;
    gm->bossCamera2 = r.close2;
    gm->postwaveRewardScreen = r.screen;
    return r;
  }
  void Begin() {
    world.scene->EndBuild();
    world.Frame();
  }
  float TimeScale() const { return world.clock.TimeScale(); }
  // Runs frames until `seconds` of real time have passed.
  void RunRealSeconds(float seconds) {
    const float end = world.clock.UnscaledTime() + seconds;
    while (world.clock.UnscaledTime() < end) world.Frame();
  }
};

}  // namespace iaido::testing
