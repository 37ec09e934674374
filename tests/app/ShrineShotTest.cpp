#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"
#include "game/scenes/ShrineArt.h"
#include "game/shrines/ShrineSetupScript.h"

namespace iaido {
namespace {

std::shared_ptr<const content::BattleContent> Content() {
  static auto c = content::LoadBattleContent(std::string(IAIDO_SOURCE_DIR) + "/content");
  return c;
}

// A shrine on a stand in front of a camera that looks at it a little from above and from its
// left, as the results screen shows one. Built from a record with stacks of every height.
void BuildShrineScene(Scene& scene) {
  const auto& palette = Content()->battle.palette;
  SceneObject& cameraObject = scene.CreateObject("Shrine Camera");
  const Quat look = Quat::Euler(18, 20, 0);
  cameraObject.SetPosition(Vec3{0, 1.6f, 0} - (look * Vec3::Forward()) * 30.0f);
  cameraObject.SetRotation(look);
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = 3.2f;
  camera.backgroundColor = palette.paper;

  SceneObject& root = scene.CreateObject("Shrine");
  auto& shrine = scenes::BuildShrine(scene, root, *Content());
  scene.EndBuild();
  shrine.BasicShrineSetup(12, 48210, 4, 1, 0, 1, 3, 0, {35, 22, 41, 18, 27, 12, 30, 16});
}

class ShrineShot : public ::testing::TestWithParam<Vec2i> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    headless::HeadlessOptions o;
    o.framebufferPixels = GetParam();
    o.offscreenGl = true;
    platform = std::make_unique<headless::HeadlessPlatform>(o);
    if (!platform->HasGl()) GTEST_SKIP() << "no offscreen GL context: " << platform->GlError();
  }
  std::unique_ptr<headless::HeadlessPlatform> platform;
};

// The stacks, the pillars and the figure show where the camera puts them, in their colours; the
// picture is kept in the build folder for a look.
TEST_P(ShrineShot, StacksPillarsAndFigureShowInTheirColours) {
  const Vec2i size = GetParam();
  Application application;
  application.Scenes().Register(0, "Shrine", &BuildShrineScene);
  application.Scenes().LoadScene(0);
  application.SetPlatform(platform.get());
  application.RunFrames(2);

  PixelImage shot;
  ASSERT_TRUE(platform->ReadPixels(shot));
  ASSERT_EQ(shot.width, size.x);
  const std::string path =
      std::string(IAIDO_BINARY_DIR) + "/shrine-shot-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
  EXPECT_TRUE(WritePng(path, shot));

  Scene& scene = *application.Scenes().ActiveScene();
  const Camera& camera = *scene.Find("Shrine Camera")->GetComponent<Camera>();
  const SceneObject& root = *scene.Find("Shrine");
  auto pixelAt = [&](Vec3 world) {
    const Vec3 p = camera.WorldToScreenPoint(world);
    return shot.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  auto redDominates = [](Rgba8 c) { return c.r > c.g + 40 && c.r > c.b + 40; };
  auto blueDominates = [](Rgba8 c) { return c.b > c.r + 20 && c.b > c.g + 10; };

  // The first crystal of the left stack (kind 0, vermilion) sits on its holder.
  const SceneObject& crystal = *root.Child(0)->Child(2)->Child(0);
  EXPECT_TRUE(redDominates(pixelAt(crystal.Position() + Vec3{0, 0.065f, 0})));
  // The right pillar block, in the indigo base colour, above its stack.
  const SceneObject& block = *root.Child(4)->Child(3);
  ASSERT_EQ(block.Name(), "PillarBlockRight");
  EXPECT_TRUE(blueDominates(pixelAt(block.Position() + Vec3{0, 0.9f, 0})));
  // The background shows in the corners, the statue does not cover them.
  const Rgba8 paper = Rgba8::From(Content()->battle.palette.paper);
  EXPECT_LE(ChannelDistance(shot.At(2, 2), paper), 1);
  EXPECT_LE(ChannelDistance(shot.At(size.x - 3, size.y - 3), paper), 1);
  application.SetPlatform(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShrineShot,
                         ::testing::Values(Vec2i{1080, 1920}, Vec2i{540, 960}, Vec2i{1080, 2340}, Vec2i{1536, 2048}),
                         [](const ::testing::TestParamInfo<Vec2i>& p) {
                           return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
                         });

}  // namespace
}  // namespace iaido
