#pragma once
// A battle world for the feedback effects and tutorials: a running session controller with no
// enemies on the field, its camera, and the objects the effects show and hide.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/battle/GameManager.h"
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
