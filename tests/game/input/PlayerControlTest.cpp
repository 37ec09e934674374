#include "game/input/PlayerControl.h"

#include <gtest/gtest.h>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace iaido {
namespace {

// Where the next built scene puts its camera.
Vec3 gCameraAt{0, 0, -10};

// A scene with a main camera and a component that takes the adapter, as the battle does.
void BuildCameraScene(Scene& scene) {
  SceneObject& camObj = scene.CreateObject("Main Camera");
  camObj.SetPosition(gCameraAt);
  camObj.AddComponent<Camera>().orthographicSize = 5;
  struct Taker : Component {
    void OnCreate() override { PlayerControl::Instance(OwnerScene()); }
  };
  scene.CreateObject("Taker").AddComponent<Taker>();
}

// The adapter lives across scene loads, so its camera must be the loaded scene's, not the one
// that was there when it was made (a reload destroys that one).
TEST(PlayerControl, TouchesBecomeWorldPointsThroughTheLoadedScenesCamera) {
  LogCapture log;
  PlayerControl::ResetStatics();
  Application app;
  app.Scenes().Register(0, "Camera", &BuildCameraScene);
  gCameraAt = {0, 0, -10};
  app.Scenes().LoadScene(0);
  app.RunFrames(1);
  PlayerControl* control = PlayerControl::Existing();
  ASSERT_NE(control, nullptr);
  std::vector<Vec2> starts;
  control->OnStartTouch.Add([&](Vec2 p, float) { starts.push_back(p); });

  const Vec2i fb = app.GetRenderer().FramebufferPixels();
  const Vec2 centre{static_cast<float>(fb.x) * 0.5f, static_cast<float>(fb.y) * 0.5f};
  auto touch = [&] {
    app.GetInput().Push(InputEvent::Down(0, centre));
    app.RunFrames(1);
    app.GetInput().Push(InputEvent::Up(0, centre));
    app.RunFrames(1);
  };
  touch();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NEAR(starts[0].x, 0, 1e-3);
  EXPECT_NEAR(starts[0].y, 0, 1e-3);

  gCameraAt = {3, 2, -10};
  app.Scenes().LoadScene(0);
  app.RunFrames(1);
  ASSERT_EQ(PlayerControl::Existing(), control) << "one adapter for the whole run";
  touch();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(starts[1].x, 3, 1e-3);
  EXPECT_NEAR(starts[1].y, 2, 1e-3);
  PlayerControl::ResetStatics();
}

}  // namespace
}  // namespace iaido
