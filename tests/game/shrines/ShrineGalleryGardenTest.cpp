/*
 * Checks which stored shrines end up on which stands in the gallery and in the garden, and how
 * dragging scrolls the garden camera. The stand tests write DataManagerScript::shrineList, let the
 * view fill its stands, then read back which stands are active and which run number they carry.
 * The gallery is filled by a direct call, the garden by running a frame. The list and the menu's
 * mode flag are static and outlive a test's world, so the base fixture resets them after each
 * test.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/render/TextRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/content/BattleContent.h"
#include "game/menu/MainMenuManager.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/ShrineArt.h"
#include "game/shrines/ShrineCollectionManagerScript.h"
#include "game/shrines/ShrineSetupScript.h"
#include "game/shrines/ZenGardenShrineManagerScript.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido {
namespace {

using DM = DataManagerScript;
using Garden = ZenGardenShrineManagerScript;

// Loaded on the first call and kept for the whole process, so building many stands per case does
// not read the content again.
const content::BattleContent& Content() {
  static auto c = content::LoadBattleContent(std::string(IAIDO_SOURCE_DIR) + "/content");
  return *c;
}

// `count` shrines, highest LP first: shrine k has run number 100 + k and LP bestLP - 10k.
std::vector<Shrine> Shrines(int count, int32_t bestLP = 5000) {
  std::vector<Shrine> out;
  // LP falls strictly, so the list is already in highest-first order. With 12 shrines the last one
  // is run 111 at 4890 LP.
  for (int k = 0; k < count; ++k)
    out.emplace_back(100 + k, bestLP - 10 * k, 2, k % 2, 0, 0, k % 4, k % 4, std::vector<int32_t>{3});
  return out;
}

class StandsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    DM::shrineList.clear();
    MainMenuManager::ResetStatics();
  }
  // Only adds objects to the scene: the caller hands the result to a view and then calls EndBuild
  // once.
  std::vector<ShrineSetupScript*> Stands(int count) {
    std::vector<ShrineSetupScript*> out;
    for (int k = 0; k < count; ++k) {
      SceneObject& root = world.scene->CreateObject("Stand" + std::to_string(k));
      out.push_back(&scenes::BuildShrine(*world.scene, root, Content()));
    }
    return out;
  }
  // The run number a stand shows, or -1 for a hidden stand.
  static int32_t Shown(const ShrineSetupScript* s) { return s->Object().ActiveSelf() ? s->shrineID : -1; }

  testing::BattleTestWorld world;
};

TEST_F(StandsTest, GalleryShowsTheTenBestBestFirstAndHidesTheRest) {
  struct Case {
    int shrines;
    std::vector<int32_t> expected;  // per stand
  } cases[] = {
      {0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
      {3, {100, 101, 102, -1, -1, -1, -1, -1, -1, -1}},
      {12, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shrines);
    testing::BattleTestWorld fresh;
    // The case runs in the fresh world's scene. Swapping back at the end lets that scene go with
    // `fresh`, so no stand carries over, and pointers into it are good only until then.
    world.scene.swap(fresh.scene);
    auto& gallery = world.scene->CreateObject("Gallery").AddComponent<ShrineCollectionManagerScript>();
    gallery.shrineBases = Stands(10);
    world.scene->EndBuild();
    // Written after the fresh world exists, because making a test world resets the profile.
    DM::shrineList = Shrines(c.shrines);
    gallery.LoadShrineCollection();
    std::vector<int32_t> shown;
    for (auto* s : gallery.shrineBases) shown.push_back(Shown(s));
    EXPECT_EQ(shown, c.expected);
    if (c.shrines > 0) {
      EXPECT_EQ(gallery.shrineBases[0]->lpText->text, "5000 LP");
    }
    world.scene.swap(fresh.scene);
  }
}

// With two or more shrines the best LP alone decides: 3800 opens the second region and 9200 the
// third, both inclusive, and the scene's value is ignored. With one or none the scene's value
// counts, raised to at least 1.
TEST(GardenRegions, FromTheBestShrinesLP) {
  struct Case {
    size_t shrines;
    int32_t bestLP;
    int32_t sceneValue;
    int32_t regions;
  } cases[] = {
      {2, 3799, 1, 1},  {2, 3800, 1, 2}, {2, 9199, 1, 2},
      {2, 9200, 1, 3},  {50, 0, 3, 1},   {1, 10000, 1, 1},  // one shrine: the scene's value stands, however high its LP
      {1, 10000, 2, 2}, {0, 0, 3, 3},    {1, 10000, 0, 1},  // a scene value of zero is still one region
      {0, 0, -4, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Garden::RegionsFor(c.shrines, c.bestLP, c.sceneValue), c.regions)
        << c.shrines << " shrines, best " << c.bestLP << " LP, scene value " << c.sceneValue;
}

class GardenTest : public StandsTest {
 protected:
  static constexpr float kBottom = -2, kCameraStart = 0;
  // Wires fifteen stands, five to a region, and one cloud per region. `sceneRegions` is the region
  // number the scene starts with, which the garden may replace when it fills itself.
  void Build(int sceneRegions = 1) {
    SceneObject& root = world.scene->CreateObject("Garden");
    garden = &root.AddComponent<Garden>();
    garden->shrineBases = Stands(15);
    for (int k = 0; k < 3; ++k) garden->clouds.push_back(&world.scene->CreateObject("Cloud" + std::to_string(k)));
    garden->mainCam = &world.scene->CreateObject("GardenCamera", &root);
    // The x and z values are away from zero so that the drag tests notice a scroll that touches
    // them.
    garden->mainCam->SetLocalPosition({4, kCameraStart, -30});
    garden->speedModifier = 0.01f;
    garden->regionNumber = sceneRegions;
    garden->maxRegionCount = 3;
    garden->bottomLimit = kBottom;
    garden->topLimit = {1, 11, 21};
    world.scene->EndBuild();
  }
  // Hides the static Shown of the base class, which is why the call inside has to be qualified.
  std::vector<int32_t> Shown() const {
    std::vector<int32_t> out;
    for (auto* s : garden->shrineBases) out.push_back(StandsTest::Shown(s));
    return out;
  }
  // True means the cloud is still there, so its region is closed.
  std::vector<bool> Clouds() const {
    std::vector<bool> out;
    for (auto* c : garden->clouds) out.push_back(c->ActiveSelf());
    return out;
  }
  Garden* garden = nullptr;
};

// With r open regions the best shrine goes on stand 5r - 1 and the rest follow downwards. Three
// shrines in two regions take stands 9, 8 and 7; twenty in three regions fill all fifteen and
// leave out the five lowest.
TEST_F(GardenTest, FillsTheOpenRegionsFromTheTopDown) {
  constexpr int32_t h = -1;
  struct Case {
    const char* name;
    int shrines;
    int32_t bestLP;
    int sceneRegions;
    int32_t regions;
    std::vector<int32_t> stands;
    std::vector<bool> clouds;
  } cases[] = {
      {"no shrines", 0, 0, 1, 1, {h, h, h, h, h, h, h, h, h, h, h, h, h, h, h}, {false, true, true}},
      {"twelve, one region: the best five on stands 4 .. 0",
       12,
       3000,
       1,
       1,
       {104, 103, 102, 101, 100, h, h, h, h, h, h, h, h, h, h},
       {false, true, true}},
      {"three in two regions: the top three stands of region 2",
       3,
       4000,
       1,
       2,
       {h, h, h, h, h, h, h, 102, 101, 100, h, h, h, h, h},
       {false, false, true}},
      {"twenty in three regions",
       20,
       9500,
       1,
       3,
       {114, 113, 112, 111, 110, 109, 108, 107, 106, 105, 104, 103, 102, 101, 100},
       {false, false, false}},
      {"one shrine of 10000 LP keeps the scene's two regions",
       1,
       10000,
       2,
       2,
       {h, h, h, h, h, h, h, h, h, 100, h, h, h, h, h},
       {false, false, true}},
      {"a scene value of zero with one shrine opens one region",
       1,
       10000,
       0,
       1,
       {h, h, h, h, 100, h, h, h, h, h, h, h, h, h, h},
       {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::BattleTestWorld fresh;
    world.scene.swap(fresh.scene);
    Build(c.sceneRegions);
    DM::shrineList = Shrines(c.shrines, c.bestLP);
    world.Frame();  // the garden fills itself before its first frame
    EXPECT_EQ(garden->regionNumber, c.regions);
    EXPECT_EQ(Shown(), c.stands);
    EXPECT_EQ(Clouds(), c.clouds);
    world.scene.swap(fresh.scene);
  }
}

// Drags go through the engine's touch input as a finger's do: down, then moves a frame apart.
class GardenDragTest : public GardenTest {
 protected:
  // The frame before the touch lets the garden fill itself and settle its region count. The finger
  // then goes down in a frame of its own, so the first move has an earlier position to be measured
  // from.
  void SetUp() override {
    Build();
    DM::shrineList = Shrines(5, 1000);  // one region: top limit 1
    MainMenuManager::zenGardenMode = true;
    world.Frame();
    world.input.Push(InputEvent::Down(0, {500, 800}));
    world.Frame();
  }
  // Moves the finger by dy pixels (screen y, up) and runs the frame.
  void Drag(float dy) {
    // Move events carry absolute positions, so the finger's place is kept between calls and must
    // start where SetUp put it down.
    finger.y += dy;
    world.input.Push(InputEvent::Move(0, finger));
    world.Frame();
  }
  float CameraY() const { return garden->mainCam->LocalPosition().y; }
  Vec2 finger{500, 800};
};

TEST_F(GardenDragTest, TheLandscapeFollowsTheFingerWithinTheLimits) {
  Drag(-50);  // finger down: the camera goes up by 50 x 0.01
  EXPECT_NEAR(CameraY(), 0.5f, 1e-5f);
  Drag(100);
  EXPECT_NEAR(CameraY(), -0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(garden->mainCam->LocalPosition().x, 4);
  EXPECT_FLOAT_EQ(garden->mainCam->LocalPosition().z, -30);
}

// A dropped move still uses up the finger's travel: the next drag is measured from where the
// finger is now. That is why -250 pixels lead from -1.5 to exactly 1.0 after two refused moves.
TEST_F(GardenDragTest, AMovePastALimitIsDroppedWhole) {
  Drag(150);  // to -1.5, half a unit above the bottom
  ASSERT_NEAR(CameraY(), -1.5f, 1e-5f);
  Drag(51);  // would end 0.01 below the bottom: the camera stays, not clamped
  EXPECT_NEAR(CameraY(), -1.5f, 1e-5f);
  Drag(-1000);  // 10 units up, past the one-region top limit of 1
  EXPECT_NEAR(CameraY(), -1.5f, 1e-5f);
  Drag(-250);  // onto the top limit is allowed
  EXPECT_NEAR(CameraY(), 1.0f, 1e-5f);
}

TEST_F(GardenDragTest, AStillFingerOrAnotherScreenDoesNotScroll) {
  world.Frames(5);  // held still
  EXPECT_FLOAT_EQ(CameraY(), kCameraStart);
  MainMenuManager::zenGardenMode = false;
  // This would lift the camera to 0.8, inside the limits, so only the cleared mode flag can be
  // what holds it.
  Drag(-80);
  EXPECT_FLOAT_EQ(CameraY(), kCameraStart);
}

}  // namespace
}  // namespace iaido
