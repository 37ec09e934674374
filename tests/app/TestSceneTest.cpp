/*
 * Draws the test scene offscreen and checks it from outside: by the pixels read back, by the
 * recorded frame, and by the scene's state after a scripted tap. The fixture makes a headless
 * platform for each test, and Show loads the scene into the test's own Application, attaches that
 * platform and runs two frames. The platform outlives the Application, so a test that called Show
 * detaches it with SetPlatform(nullptr) as its last step. The command line test drops the
 * fixture's platform and lets RunTestScene do a whole run from its options.
 */
#include "app/TestScene.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextLabel.h"

namespace iaido {
namespace {

using app::TestSceneFacts;

class TestSceneShot : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both drivers are named before the platform is built, because SDL picks them when it starts.
    // The last argument, 1, replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    headless::HeadlessOptions o;
    o.framebufferPixels = {540, 960};
    o.offscreenGl = true;
    platform = std::make_unique<headless::HeadlessPlatform>(o);
    if (!platform->HasGl()) GTEST_SKIP() << "no offscreen GL context: " << platform->GlError();
  }
  // The test scene loaded into `application` and drawn offscreen, two frames in.
  void Show(Application& application) {
    application.Scenes().Register(0, "Test Scene", &app::BuildTestScene);
    application.Scenes().LoadScene(0);
    application.SetPlatform(platform.get());
    application.RunFrames(2);
  }
  std::unique_ptr<headless::HeadlessPlatform> platform;
};

TEST_F(TestSceneShot, ShowsTheBackgroundAndTheSamuraiWhereTheCameraPutsThem) {
  Application application;
  Show(application);

  PixelImage shot;
  ASSERT_TRUE(platform->ReadPixels(shot));
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);
  const Rgba8 background = Rgba8::From(TestSceneFacts::kBackground);
  // One pixel in from each corner: in a 540 by 960 image the last column is 539 and the last row
  // 959.
  for (auto [x, y] : {std::pair{1, 1}, std::pair{538, 1}, std::pair{1, 958}, std::pair{538, 958}})
    EXPECT_LE(ChannelDistance(shot.At(x, y), background), 1) << "corner " << x << "," << y;

  // The body's projected centre shows one of its faces, flat-shaded by the scene's light.
  Scene& scene = *application.Scenes().ActiveScene();
  const Camera* camera = scene.Find(TestSceneFacts::kCameraName)->GetComponent<Camera>();
  const SceneObject* body = scene.Find(TestSceneFacts::kBodyName);
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(body, nullptr);
  const Vec3 centre = camera->WorldToScreenPoint(body->Position());
  const Rgba8 seen = shot.At(static_cast<int>(centre.x), static_cast<int>(centre.y));
  int best = std::numeric_limits<int>::max();
  // Which face lies under the centre is not known beforehand, so the pixel is compared with the
  // shaded colour of each triangle and the closest match counts. The normal comes from corners
  // already moved to world space, so the body's own rotation is in it.
  for (const MeshTriangle& t : body->GetComponent<MeshRenderer>()->mesh->Triangles()) {
    const Mat4& m = body->LocalToWorld();
    const Vec3 n =
        Vec3::Cross(m.TransformPoint(t.b) - m.TransformPoint(t.a), m.TransformPoint(t.c) - m.TransformPoint(t.a));
    const Color lit = application.GetRenderer().ShadeFace(n.Normalized(), TestSceneFacts::kBody);
    best = std::min(best, ChannelDistance(seen, Rgba8::From(lit)));
  }
  EXPECT_LE(best, 2) << "pixel " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);

  // The UI panel is drawn over the world: the button's face, left of its caption, unlit.
  const float canvasToPixels = 960.0f / 1920.0f;
  // The scale is 960 / 1920 = 0.5, so 220 canvas units left of the button's centre is 110 pixels,
  // clear of the caption's letters.
  const Rgba8 buttonFace = shot.At(static_cast<int>((TestSceneFacts::kButtonCentreCanvas.x - 220) * canvasToPixels),
                                   static_cast<int>(TestSceneFacts::kButtonCentreCanvas.y * canvasToPixels));
  EXPECT_LE(ChannelDistance(buttonFace, Rgba8::From(TestSceneFacts::kBody)), 1);

  // The recorded frame: one camera clear, the world and the panel, a few batches.
  const headless::FrameRecord& frame = platform->LastFrame();
  ASSERT_EQ(frame.clears.size(), 1u);
  EXPECT_EQ(frame.clears[0].color, TestSceneFacts::kBackground);
  EXPECT_LE(frame.batches, 12u) << "the scene's meshes share batches";
  application.SetPlatform(nullptr);
}

TEST_F(TestSceneShot, TappingTheButtonPlaysASoundAndTheCrystalKeepsTurning) {
  Application application;
  Show(application);
  Scene& scene = *application.Scenes().ActiveScene();
  const SceneObject* crystal = scene.Find(TestSceneFacts::kCrystalName);
  ASSERT_NE(crystal, nullptr);
  const Quat before = crystal->LocalRotation();
  const float beforeY = crystal->LocalPosition().y;

  const Vec2 button = TestSceneFacts::kButtonCentreCanvas * (960.0f / 1920.0f);
  // Silence first, so that the one voice counted after the tap can only have started since.
  EXPECT_EQ(application.Audio().ActiveVoices(), 0);
  // Press and release are queued for separate frames, so the button sees a finger held down before
  // it sees it lifted.
  platform->Queue(InputEvent::Down(0, button));
  application.RunFrames(1);
  platform->Queue(InputEvent::Up(0, button));
  application.RunFrames(2);
  const auto* counter = scene.Find(TestSceneFacts::kCounterName)->GetComponent<ui::TextLabel>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->text, "Strikes: 1");
  EXPECT_EQ(application.Audio().ActiveVoices(), 1) << "the click's sound is playing";

  application.RunFrames(20);
  EXPECT_GT(Quat::Angle(before, crystal->LocalRotation()), 30.0f) << "the looping clip turns the crystal";
  EXPECT_NE(crystal->LocalPosition().y, beforeY);
  application.SetPlatform(nullptr);
}

TEST_F(TestSceneShot, CommandLineRunWritesAPng) {
  const std::string path = std::string(IAIDO_BINARY_DIR) + "/test-scene-shot.png";
  // A picture left by an earlier run would satisfy the checks below, so it goes first.
  std::remove(path.c_str());
  app::TestSceneOptions o;
  o.headless = true;
  o.frames = 1;
  o.sizePixels = {270, 480};
  o.screenshotPath = path;
  platform.reset();  // the run makes its own
  ASSERT_EQ(app::RunTestScene(o), 0);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr) << path;
  unsigned char sig[8] = {};
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  // A PNG file starts with a byte that is not text, followed by the letters PNG, so the P is at
  // index 1.
  EXPECT_EQ(sig[1], 'P');
  std::remove(path.c_str());
}

}  // namespace
}  // namespace iaido
