/*
 * Converts between world, viewport and screen coordinates for an orthographic view. Everything
 * rests on PixelRect, which scales the normalised viewport by TargetPixels; Aspect follows from it
 * and sets the half width used by the projection and the point conversions. Nothing is cached, so
 * a moved object or resized framebuffer shows in the next call.
 */
#include "engine/render/Camera.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace iaido {

Vec2i Camera::TargetPixels() const {
  if (targetOverride_.x > 0 && targetOverride_.y > 0) return targetOverride_;
  if (const Renderer* r = Engine().renderer) {
    Vec2i fb = r->FramebufferPixels();
    if (fb.x > 0 && fb.y > 0) return fb;
  }
  return kDefaultTargetPixels;
}

// Clamps the edges rather than the size: x 0.5 with width 1 on a 1080 pixel wide target gives
// edges 0.5 and 1, so the rectangle starts at 540 and is 540 wide.
Rect Camera::PixelRect() const {
  const Vec2i t = TargetPixels();
  const float w = static_cast<float>(t.x);
  const float h = static_cast<float>(t.y);
  // The normalised rectangle is clipped to the framebuffer.
  const float x0 = math::Clamp01(viewportRect.x), y0 = math::Clamp01(viewportRect.y);
  const float x1 = math::Clamp01(viewportRect.x + viewportRect.width);
  const float y1 = math::Clamp01(viewportRect.y + viewportRect.height);
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::Aspect() const {
  const Rect r = PixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

// The inverse of the object's pose: the eye moves to the origin first, then the rotation is
// undone.
Mat4 Camera::ViewMatrix() const {
  const SceneObject& o = Object();
  return Mat4::Rotation(o.Rotation().Inverse()) * Mat4::Translation(-o.Position());
}

Mat4 Camera::ProjectionMatrix() const {
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * Aspect();
  return Mat4::Ortho(-halfW, halfW, -halfH, halfH, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 v = ViewMatrix().TransformPoint(world);
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * Aspect();
  return {(v.x / halfW + 1) * 0.5f, (v.y / halfH + 1) * 0.5f, v.z};
}

// Inverts WorldToViewportPoint. With half sizes of 5, viewport (0.75, 0.5, 10) becomes (2.5, 0,
// 10) in view space before the object's pose is applied.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * Aspect();
  const Vec3 v{(viewport.x * 2 - 1) * halfW, (viewport.y * 2 - 1) * halfH, viewport.z};
  const SceneObject& o = Object();
  return o.Position() + o.Rotation() * v;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Rect r = PixelRect();
  const Vec3 vp = WorldToViewportPoint(world);
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Rect r = PixelRect();
  // An empty rectangle maps to the viewport's middle instead of dividing by zero.
  const float u = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
  const float v = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
  return ViewportToWorldPoint({u, v, screen.z});
}

}  // namespace iaido
