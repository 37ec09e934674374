#pragma once
// An orthographic camera. It sits on its object: the object's world position is the eye and its
// world rotation aims the camera along its local +z (the world is left-handed and y-up, see
// engine/core/Math.h); the object's scale is ignored.
//
// orthographicSize is half the height of the view in world units; the width follows from the
// aspect ratio of the camera's pixel rectangle. The viewport rectangle is normalised (0..1 of the
// framebuffer, origin bottom left). Screen points are in framebuffer pixels, origin at the bottom
// left, y up; their z is the distance in world units in front of the camera along its forward
// axis.
//
// Cameras draw in ascending depth; each clears its own pixel rectangle first.

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace iaido {

enum class CameraClear : uint8_t {
  ColorAndDepth,  // fill the viewport with backgroundColor
  DepthOnly,      // keep what earlier cameras drew, start a fresh depth buffer
  Nothing,
};

class Camera : public Component {
 public:
  Camera() { MarkDrawn(); }
  // The framebuffer size used when no renderer is attached to the engine context and none was
  // set with SetTargetPixels: the game's reference portrait resolution.
  static constexpr Vec2i kDefaultTargetPixels{1080, 1920};

  float orthographicSize = 5.0f;
  Rect viewportRect{0, 0, 1, 1};
  Color backgroundColor = Color::Hex(0x1d1d2b);
  CameraClear clear = CameraClear::ColorAndDepth;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  // Renderers draw with this camera when (cullingMask >> renderer.layer) & 1.
  uint32_t cullingMask = 0xffffffffu;

  // The framebuffer this camera renders into, in pixels. By default the engine renderer's
  // framebuffer; SetTargetPixels overrides it (tests, offscreen shots).
  Vec2i TargetPixels() const;
  void SetTargetPixels(Vec2i pixels) { targetOverride_ = pixels; }
  void ClearTargetPixels() { targetOverride_ = Vec2i{}; }

  // The viewport in framebuffer pixels, origin bottom left.
  Rect PixelRect() const;
  float Aspect() const;
  // World -> view space (camera at the origin looking along +z, y up).
  Mat4 ViewMatrix() const;
  // View -> clip space for this camera's pixel rectangle.
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // World point -> (pixel x, pixel y, distance in front of the camera).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // (pixel x, pixel y, distance in front of the camera) -> world point.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Normalised viewport coordinates (0..1 across this camera's rectangle).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;

 private:
  Vec2i targetOverride_{};
};

}  // namespace iaido
