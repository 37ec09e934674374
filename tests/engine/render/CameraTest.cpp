#include "engine/render/Camera.h"

#include <gtest/gtest.h>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace iaido {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

struct CameraScene {
  EngineContext context;
  Renderer renderer;
  Scene scene{context, 0, "camera"};
  CameraScene() { context.renderer = &renderer; }

  Camera& Add(Vec3 position, Vec3 euler, float size, Rect viewport = {0, 0, 1, 1}) {
    SceneObject& o = scene.CreateObject("cam");
    o.SetPosition(position);
    o.SetEulerAngles(euler);
    Camera& c = o.AddComponent<Camera>();
    c.orthographicSize = size;
    c.viewportRect = viewport;
    return c;
  }
  // The battle camera: Euler (30, 45, 0), looking at the origin from 20 units away.
  Camera& Battle(float size = 5) {
    const Quat r = Quat::Euler(30, 45, 0);
    return Add(-(r * Vec3::Forward()) * 20.0f, {30, 45, 0}, size);
  }
};

TEST(Camera, MapsTheViewBoxOntoItsPixelRectangle) {
  CameraScene s;
  s.renderer.SetFramebufferPixels({1080, 1920});
  Camera& full = s.Add({0, 0, 0}, {0, 0, 0}, 5);
  // Half the height is 5 units; the width follows the 9:16 aspect: 2.8125 units each side.
  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  const Case cases[] = {
      {{0, 0, 10}, {540, 960, 10}},   {{0, 5, 3}, {540, 1920, 3}},
      {{0, -5, 3}, {540, 0, 3}},      {{2.8125f, 0, 1}, {1080, 960, 1}},
      {{-2.8125f, -5, 1}, {0, 0, 1}}, {{0, 0, -2}, {540, 960, -2}},  // behind the camera: negative distance
  };
  for (const Case& c : cases) ExpectNear(full.WorldToScreenPoint(c.world), c.screen, 1e-3f, "full view");

  // A camera over the lower right quarter keeps its own aspect and offsets into its rectangle.
  Camera& quarter = s.Add({0, 0, 0}, {0, 0, 0}, 5, {0.5f, 0, 0.5f, 0.5f});
  EXPECT_EQ(quarter.PixelRect(), (Rect{540, 0, 540, 960}));
  ExpectNear(quarter.WorldToScreenPoint({0, 0, 4}), {810, 480, 4}, 1e-3f, "quarter centre");
  ExpectNear(quarter.WorldToScreenPoint({0, 5, 4}), {810, 960, 4}, 1e-3f, "quarter top");
}

TEST(Camera, TargetFollowsTheRendererUnlessOverridden) {
  CameraScene s;
  Camera& c = s.Add({}, {}, 5);
  s.renderer.SetFramebufferPixels({540, 960});
  EXPECT_EQ(c.TargetPixels(), (Vec2i{540, 960}));
  c.SetTargetPixels({200, 100});
  EXPECT_EQ(c.PixelRect(), (Rect{0, 0, 200, 100}));
  EXPECT_FLOAT_EQ(c.Aspect(), 2.0f);
}

TEST(Camera, ScreenAndWorldRoundTrip) {
  CameraScene s;
  s.renderer.SetFramebufferPixels({1080, 1920});
  std::vector<Camera*> cams = {&s.Battle(), &s.Add({3, -2, 7}, {10, 200, 35}, 2.5f),
                               &s.Add({0, 10, 0}, {90, 0, 0}, 8, {0.1f, 0.2f, 0.6f, 0.5f}),
                               &s.Add({-4, 1, -9}, {-20, 300, 0}, 0.75f, {0, 0.5f, 1, 0.5f})};
  const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-5, 0.5f, 4}, {2.5f, -1, -2}, {0.1f, 7, 0}};
  for (Camera* c : cams) {
    for (Vec3 p : points) {
      const Vec3 screen = c->WorldToScreenPoint(p);
      ExpectNear(c->ScreenToWorldPoint(screen), p, 2e-3f, "world -> screen -> world");
    }
    const Vec3 screens[] = {{0, 0, 1}, {1080, 1920, 30}, {333, 1200, 12.5f}, {540, 960, 0.5f}};
    for (Vec3 sp : screens)
      ExpectNear(c->WorldToScreenPoint(c->ScreenToWorldPoint(sp)), sp, 2e-2f, "screen -> world -> screen");
  }
}

TEST(Camera, ViewProjectionAgreesWithWorldToScreen) {
  // What the GPU draws (clip space through the viewport) must land where WorldToScreenPoint says,
  // or touches and the picture disagree.
  CameraScene s;
  s.renderer.SetFramebufferPixels({540, 960});
  Camera& c = s.Battle(4.2f);
  c.viewportRect = {0.25f, 0.1f, 0.5f, 0.8f};
  const Rect r = c.PixelRect();
  const Mat4 vp = c.ViewProjection();
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2, 1, -1}, Vec3{-1.5f, 0.3f, 2.2f}}) {
    const Vec4 clip = vp * Vec4{p, 1};
    const float px = r.x + (clip.x / clip.w + 1) * 0.5f * r.width;
    const float py = r.y + (clip.y / clip.w + 1) * 0.5f * r.height;
    const Vec3 expected = c.WorldToScreenPoint(p);
    EXPECT_NEAR(px, expected.x, 1e-2f);
    EXPECT_NEAR(py, expected.y, 1e-2f);
    // Points between the planes land inside the depth range the backend keeps.
    EXPECT_GT(clip.z / clip.w, -1.0f);
    EXPECT_LT(clip.z / clip.w, 1.0f);
  }
}

TEST(Camera, BattleCameraShowsTheLanesOnTheScreenDiagonals) {
  CameraScene s;
  s.renderer.SetFramebufferPixels({1080, 1920});
  Camera& c = s.Battle();
  const Vec3 centre = c.WorldToScreenPoint({0, 0, 0});
  ExpectNear(centre, {540, 960, 20}, 1e-2f, "the camera looks at the origin");
  struct Lane {
    Vec3 world;
    int dx, dy;  // expected screen direction signs
    const char* name;
  };
  const Lane lanes[] = {{{3, 0, 0}, +1, +1, "+x: upper right"},
                        {{0, 0, 3}, -1, +1, "+z: upper left"},
                        {{-3, 0, 0}, -1, -1, "-x: lower left"},
                        {{0, 0, -3}, +1, -1, "-z: lower right"}};
  for (const Lane& l : lanes) {
    const Vec3 p = c.WorldToScreenPoint(l.world) - centre;
    EXPECT_GT(p.x * static_cast<float>(l.dx), 1.0f) << l.name;
    EXPECT_GT(p.y * static_cast<float>(l.dy), 1.0f) << l.name;
    // Under a 45 degree yaw every lane is the same length on screen, and seen from 30 degrees up
    // the ground is squashed to half its height.
    EXPECT_NEAR(std::fabs(p.y) / std::fabs(p.x), 0.5f, 1e-3f) << l.name;
  }
  // The camera looks down: a point above the origin is nearer and higher on screen.
  const Vec3 up = c.WorldToScreenPoint({0, 1, 0});
  EXPECT_GT(up.y, centre.y);
  EXPECT_LT(up.z, centre.z);
}

}  // namespace
}  // namespace iaido
