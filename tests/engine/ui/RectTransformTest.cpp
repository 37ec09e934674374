/*
 * Checks how anchors, pivots, offsets and canvas scaling turn into rectangles, with y growing
 * upward. The first two tests call ComputeRect with an explicit parent and need no canvas. The
 * later ones build a UiFixture, change the canvas or the objects' transforms, run Layout, and only
 * then read ScreenRect or ContainsScreenPoint in framebuffer pixels.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace iaido::ui {
namespace {

void ExpectRect(Rect got, Rect want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // inside a 1080x1920 parent at (0, 0)
};

// The size is the anchor span plus sizeDelta, and the pivot point lies at the pivot's fraction of
// the anchor span plus anchoredPosition. For the insets case the width is 1080 - 40 = 1040 and the
// pivot sits at x = 540 + 10 = 550, so the left edge is 550 - 0.5 * 1040 = 30.
TEST(RectTransform, AnchorsPivotsAndSizesPlaceTheRectangle) {
  const AnchorCase cases[] = {
      {"stretch fills the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
      {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 5}, {-40, -30}, {30, 20, 1040, 1890}},
      {"centre anchor, centre pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {440, 910, 200, 100}},
      {"top-right corner, top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {860, 1790, 200, 100}},
      {"bottom-left corner, bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {15, 25}, {100, 50}, {15, 25, 100, 50}},
      {"top-left corner, centre pivot", {0, 1}, {0, 1}, {0.5f, 0.5f}, {100, -100}, {100, 100}, {50, 1770, 100, 100}},
      {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 160}, {0, 1760, 1080, 160}},
      {"left column stretched down, pivot offset",
       {0, 0},
       {0, 1},
       {0, 0.5f},
       {40, 0},
       {300, -200},
       {40, 100, 300, 1720}},
      {"anchors spread, pivot moves the offset only",
       {0.25f, 0.25f},
       {0.75f, 0.75f},
       {0, 0},
       {10, 10},
       {0, 0},
       {280, 490, 540, 960}},
  };
  for (const AnchorCase& c : cases) {
    EngineContext ctx;
    Scene scene(ctx, 0, "t");
    RectTransform& rt = scene.CreateObject("r").AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    ExpectRect(rt.ComputeRect({0, 0, 1080, 1920}), c.expected, c.name);
    // The same placement in a parent elsewhere moves with it.
    Rect moved = rt.ComputeRect({100, 200, 1080, 1920});
    ExpectRect(moved, {c.expected.x + 100, c.expected.y + 200, c.expected.width, c.expected.height}, c.name);
  }
}

// The steps build on each other, so their order matters. The anchors span (200, 100) to (800, 500)
// in the parent; offsets (10, 20) and (-30, -40) move those corners to (210, 120) and (770, 460),
// a 560x340 rectangle.
TEST(RectTransform, OffsetsAndPivotChangesKeepTheOtherCorner) {
  EngineContext ctx;
  Scene scene(ctx, 0, "t");
  RectTransform& rt = scene.CreateObject("r").AddComponent<RectTransform>();
  Rect parent{0, 0, 1000, 1000};
  rt.anchorMin = {0.2f, 0.1f};
  rt.anchorMax = {0.8f, 0.5f};
  rt.pivot = {0.3f, 0.7f};
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  ExpectRect(rt.ComputeRect(parent), {210, 120, 560, 340}, "offsets");
  EXPECT_NEAR(rt.OffsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(rt.OffsetMax().y, -40, 1e-4f);
  // Only the lower-left corner moves, to (200, 100). The upper-right stays at (770, 460), so the
  // size grows to 570x360.
  rt.SetOffsetMin({0, 0});
  ExpectRect(rt.ComputeRect(parent), {200, 100, 570, 360}, "min moved, max kept");
  // The anchored position has to change together with the pivot: changing the pivot alone would
  // shift this rectangle by (21, -28), because its size differs from the anchor span.
  rt.SetPivotKeepingRect({1, 0});
  ExpectRect(rt.ComputeRect(parent), {200, 100, 570, 360}, "pivot moved, rect kept");
  // The insets now count from the parent's own corners, not from the earlier anchors: 5 to 995 on
  // both axes.
  rt.Stretch({5, 5}, {-5, -5});
  ExpectRect(rt.ComputeRect(parent), {5, 5, 990, 990}, "stretch");
}

struct CanvasCase {
  const char* name;
  Vec2i framebuffer;
  CanvasScaleMode mode;
  float match;
  float scale;
  // The left edge is the framebuffer width minus (20 + 200) * scale, the bottom edge the height
  // minus (20 + 100) * scale.
  Rect topRightButtonPixels;  // a 200x100 button 20 units in from the top-right corner
};

// The reference layout is 1080x1920. Expand takes the smaller of the width and height ratios, so a
// 1920x1080 window gets min(1.78, 0.5625) = 0.5625 and the whole layout still fits. A match of 1
// takes the height ratio, and 0.5 the geometric mean: sqrt(0.5 * 1) = 0.7071 for 540x1920.
TEST(Canvas, ScalesTheReferenceLayoutToTheFramebuffer) {
  const CanvasCase cases[] = {
      {"reference size", {1080, 1920}, CanvasScaleMode::Expand, 0, 1.0f, {860, 1800, 200, 100}},
      {"half size", {540, 960}, CanvasScaleMode::Expand, 0, 0.5f, {430, 900, 100, 50}},
      {"taller phone keeps the width", {1080, 2340}, CanvasScaleMode::Expand, 0, 1.0f, {860, 2220, 200, 100}},
      {"landscape window keeps the height",
       {1920, 1080},
       CanvasScaleMode::Expand,
       0,
       0.5625f,
       {1796.25f, 1012.5f, 112.5f, 56.25f}},
      {"match height on a narrow phone",
       {1080, 2340},
       CanvasScaleMode::MatchWidthOrHeight,
       1,
       2340.0f / 1920,
       {1080 - 220 * 2340.0f / 1920, 2340 - 120 * 2340.0f / 1920, 200 * 2340.0f / 1920, 100 * 2340.0f / 1920}},
      {"half-way match is the geometric mean",
       {540, 1920},
       CanvasScaleMode::MatchWidthOrHeight,
       0.5f,
       0.70710678f,
       {540 - 220 * 0.70710678f, 1920 - 120 * 0.70710678f, 200 * 0.70710678f, 100 * 0.70710678f}},
  };
  for (const CanvasCase& c : cases) {
    testing::UiFixture ui(c.framebuffer);
    ui.canvas->scaleMode = c.mode;
    ui.canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(ui.canvas->ScaleFor(c.framebuffer), c.scale, 1e-5f) << c.name;
    SceneObject& button = ui.scene->CreateObject("b", ui.canvasObject);
    // Anchor and pivot are both the top-right corner, so the -20 offsets are the margins from the
    // canvas edges whatever its size.
    RectTransform& rt = button.AddComponent<RectTransform>().Place({1, 1}, {-20, -20}, {200, 100}, {1, 1});
    // The screen rectangle depends on the scale mode and match set above, so layout has to run
    // after them.
    ui.ui.Layout();
    Rect r = rt.ScreenRect();
    EXPECT_NEAR(r.x, c.topRightButtonPixels.x, 0.01f) << c.name;
    EXPECT_NEAR(r.y, c.topRightButtonPixels.y, 0.01f) << c.name;
    EXPECT_NEAR(r.width, c.topRightButtonPixels.width, 0.01f) << c.name;
    EXPECT_NEAR(r.height, c.topRightButtonPixels.height, 0.01f) << c.name;
  }
}

// The panel is centred at (540, 960) and the child fills (640, 960) to (740, 1060) in its
// top-right corner. Halving about that centre brings the child's x range to 590..640 and its y
// range to 960..1010.
TEST(RectTransform, ScaleAndRotationTurnTheSubtreeAboutThePivot) {
  testing::UiFixture ui({1080, 1920});
  SceneObject& panel = ui.scene->CreateObject("panel", ui.canvasObject);
  RectTransform& prt = panel.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {400, 200});
  SceneObject& child = ui.scene->CreateObject("child", &panel);
  RectTransform& crt = child.AddComponent<RectTransform>().Place({1, 1}, {0, 0}, {100, 100}, {1, 1});
  panel.SetLocalScale({0.5f, 0.5f, 1});
  ui.ui.Layout();
  ExpectRect(prt.ScreenRect(), {440, 910, 200, 100}, "scaled panel");
  ExpectRect(crt.ScreenRect(), {590, 960, 50, 50}, "child scales with its parent");
  // Back to full size, so the turn below is measured on its own.
  panel.SetLocalScale({1, 1, 1});
  panel.SetLocalEulerAngles({0, 0, 90});
  ui.ui.Layout();
  ExpectRect(prt.ScreenRect(), {440, 760, 200, 400}, "quarter turn");
  // A quarter turn counter-clockwise maps an offset (x, y) from the centre to (-y, x), so the
  // child's corner at (200, 100) goes to (-100, 200), which is (440, 1160) on screen.
  EXPECT_TRUE(crt.ContainsScreenPoint({450, 1150})) << "top-right corner turned to top-left";
  EXPECT_FALSE(crt.ContainsScreenPoint({690, 1010})) << "where it was before the turn";
}

}  // namespace
}  // namespace iaido::ui
