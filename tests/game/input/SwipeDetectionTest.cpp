#include "game/input/SwipeDetection.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "engine/app/StandaloneEngine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/input/PlayerControl.h"

namespace iaido {
namespace {

class SwipeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerControl::ResetStatics();
    scene = std::make_unique<Scene>(engine.Context(), 1, "swipes");
    swipe = &scene->CreateObject("Swipe").AddComponent<SwipeDetection>();
    swipe->deliver = [this](int32_t dir) { codes.push_back(dir); };
    scene->EndBuild();
  }
  void TearDown() override {
    scene.reset();
    PlayerControl::ResetStatics();
  }
  // The scene, then the persistent one the player's controls live in, as the game loop does.
  void Frame() {
    input.BeginFrame(++frame / 60.0);
    for (Scene* s : {scene.get(), &engine.scenes.PersistentScene()}) {
      s->RunFramePass();
      s->FlushDestroys();
    }
  }
  // A stroke of the given length at an angle (degrees from +x) from the centre.
  void Stroke(float degrees, float length = 200, int finger = 0) {
    Vec2 a{540, 960};
    float r = degrees * kDegToRad;
    Vec2 b = a + Vec2{std::cos(r), std::sin(r)} * length;
    input.Push(InputEvent::Down(finger, a));
    Frame();
    input.Push(InputEvent::Move(finger, (a + b) * 0.5f));
    Frame();
    input.Push(InputEvent::Up(finger, b));
    Frame();
  }

  LogCapture log;  // keeps the debug lines out of the test output
  StandaloneEngine engine;
  Input& input = engine.input;
  std::unique_ptr<Scene> scene;
  SwipeDetection* swipe = nullptr;
  std::vector<int32_t> codes;
  int frame = 0;
};

TEST_F(SwipeFixture, AnglesMapToDiagonalsWithAxisDeadZones) {
  struct Case {
    float degrees;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {45, {1}},  {60, {1}},  {8.3f, {1}}, {81.7f, {1}}, {8.0f, {}}, {82.0f, {}}, {-45, {2}}, {-60, {2}}, {-8.3f, {2}},
      {225, {3}}, {200, {3}}, {135, {4}},  {100, {4}},   {0, {}},    {90, {}},    {180, {}},  {270, {}},
  };
  for (const Case& c : cases) {
    codes.clear();
    Stroke(c.degrees);
    EXPECT_EQ(codes, c.expected) << c.degrees << " degrees";
  }
}

TEST_F(SwipeFixture, DistanceAndThresholdEdges) {
  Stroke(45, 0);
  EXPECT_TRUE(codes.empty()) << "a tap where it began is no swipe";
  // (Input keeps touches to an eighth of a pixel: half a pixel along the diagonal is 0.53 of one.)
  Stroke(45, 0.5f);
  EXPECT_EQ(codes, std::vector<int32_t>{1}) << "a fraction of a pixel is enough";
  // Exactly the minimum distance counts; a hair less does not.
  codes.clear();
  swipe->minimumDistance = 5;
  swipe->touchStartPosition = {0, 0, 0};
  swipe->touchEndPosition = {3, 4, 0};
  swipe->DetectSwipe();
  EXPECT_EQ(codes, std::vector<int32_t>{1});
  swipe->minimumDistance = 5.01f;
  swipe->DetectSwipe();
  EXPECT_EQ(codes, std::vector<int32_t>{1});
  swipe->minimumDistance = 0.2f;

  // The comparison is strict: a cosine equal to the threshold gives nothing.
  codes.clear();
  swipe->directionThreshold = Vec2::Dot(Vec2{1, 0}, Vec2{1, 1}.Normalized());
  Stroke(0);
  EXPECT_TRUE(codes.empty());

  // Below the square root of a half, a stroke near an axis satisfies two diagonals, lower first.
  swipe->directionThreshold = 0.7f;
  Stroke(0);
  EXPECT_EQ(codes, (std::vector<int32_t>{1, 2}));
}

TEST_F(SwipeFixture, OnlyTheFirstTouchAndOnlyEndedStrokesCount) {
  // A second finger's stroke is ignored while the first is down.
  input.Push(InputEvent::Down(0, {540, 960}));
  Frame();
  input.Push(InputEvent::Down(1, {100, 100}));
  Frame();
  input.Push(InputEvent::Up(1, {300, 300}));
  Frame();
  EXPECT_TRUE(codes.empty());
  // A cancelled touch gives nothing, and its start stays for the next ended touch.
  input.Push(InputEvent::Cancel(0));
  Frame();
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(swipe->touchStartPosition, (Vec3{540, 960, 0}));
  // An end seen without its beginning is measured from the previous start point.
  swipe->touchStartPosition = {0, 0, 0};
  swipe->touchEndPosition = {100, -100, 0};
  swipe->DetectSwipe();
  EXPECT_EQ(codes, std::vector<int32_t>{2});
}

TEST_F(SwipeFixture, TouchesTheUiTookAreNotStrokes) {
  input.Push(InputEvent::Down(0, {540, 960}));
  input.BeginFrame(1);
  input.CaptureTouch(0);
  scene->RunFramePass();
  input.Push(InputEvent::Up(0, {740, 1160}));
  Frame();
  EXPECT_TRUE(codes.empty());
}

TEST_F(SwipeFixture, TheAdapterIsOneInstanceRecreatedAfterDestroy) {
  PlayerControl* first = swipe->playerControl;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&PlayerControl::Instance(*scene), first);
  scene->Destroy(first->Object());
  scene->FlushDestroys();
  EXPECT_EQ(PlayerControl::Existing(), nullptr);
  EXPECT_NE(&PlayerControl::Instance(*scene), nullptr);
}

TEST_F(SwipeFixture, AdapterRaisesWorldPointsOnlyWithSubscribers) {
  PlayerControl& pc = PlayerControl::Instance(*scene);
  Frame();  // its first frame subscribes to the contact action
  std::vector<float> starts, ends;
  input.Push(InputEvent::Down(0, {10, 20}));
  Frame();
  input.Push(InputEvent::Up(0, {30, 40}));
  Frame();
  EXPECT_TRUE(starts.empty());
  int s = pc.OnStartTouch.Add([&](Vec2 p, float t) { starts.push_back(p.x + t * 0); });
  pc.OnEndTouch.Add([&](Vec2 p, float) { ends.push_back(p.x); });
  input.Push(InputEvent::Down(0, {10, 20}));
  Frame();
  input.Push(InputEvent::Up(0, {30, 40}));
  Frame();
  EXPECT_EQ(starts, std::vector<float>{10}) << "no camera: screen points pass through";
  EXPECT_EQ(ends, std::vector<float>{30});
  pc.OnStartTouch.Remove(s);
  input.Push(InputEvent::Down(0, {10, 20}));
  Frame();
  EXPECT_EQ(starts.size(), 1u);
}

}  // namespace
}  // namespace iaido
