#pragma once
// Builds a frame's DrawList from a scene: every active, enabled Camera in ascending depth clears
// its pixel rectangle and draws the world through its view: opaque meshes first (depth test and
// write, one batch when they share state), then the transparent pass (translucent meshes,
// sprites and world text, by sortingOrder and then back to front, depth test without writes).
// After all cameras the overlays (the UI) append their batches in the order they were added.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"

namespace iaido {

class Scene;
class Camera;
class Component;
class SpriteMask;

// One directional light plus ambient; flat shading per face:
//   colour = base * (ambient + lightColor * intensity * max(0, dot(normal, -direction))).
struct Lighting {
  Vec3 direction = Vec3{0.35f, -1.0f, 0.55f}.Normalized();  // the way the light travels
  Color lightColor = Color::White();
  float intensity = 0.55f;
  Color ambient{0.55f, 0.55f, 0.58f, 1.0f};
};

// The flat-shaded colour of a face with this normal (unit, world space) under the lighting.
Color ShadeFace(const Lighting& lighting, Vec3 normal, Color base);

struct RenderStats {
  int cameras = 0;
  int meshes = 0;
  int sprites = 0;
  int texts = 0;
  size_t triangles = 0;       // world triangles, every camera counted
  size_t batches = 0;         // the whole list, overlays included
  size_t vertices = 0;        // the frame's own, uploaded each frame
  size_t staticVertices = 0;  // drawn from the static buffers
  size_t staticUploads = 0;   // static buffers whose contents changed this frame
  size_t meshesShaded = 0;    // meshes whose faces were lit again this frame (the rest were copied)
};

class Renderer {
 public:
  using Overlay = std::function<void(DrawList&)>;

  Lighting lighting;

  // The framebuffer the frame is built for; cameras read it for their pixel rectangles.
  void SetFramebufferPixels(Vec2i pixels) { framebufferPixels_ = pixels; }
  Vec2i FramebufferPixels() const { return framebufferPixels_; }

  // Clears out and fills it with this frame, every text laid out against the atlas it is drawn
  // with (the frame is built again when an atlas grew while it was being built).
  void BuildFrame(const Scene& scene, DrawList& out);
  // The same over several scenes (the active one and the persistent one): the cameras of all of
  // them in depth order, each seeing the renderers of all of them. Null entries are skipped.
  void BuildFrame(const std::vector<const Scene*>& scenes, DrawList& out);
  // Appends what one camera sees of the scenes (its clear and world batches) to out.
  void AppendCamera(const std::vector<const Scene*>& scenes, const Camera& camera, DrawList& out);

  // An overlay appends batches after every camera (the UI does: UiSystem's batches). Returns an
  // id for RemoveOverlay. The callable must stay valid until removed.
  int AddOverlay(Overlay overlay);
  void RemoveOverlay(int id);

  // The flat-shaded colour of a face with this normal (unit, world space).
  Color ShadeFace(Vec3 normal, Color base) const;

  const RenderStats& LastStats() const { return stats_; }

 private:
  void BuildFrameOnce(const std::vector<const Scene*>& scenes, DrawList& out);
  struct OverlayEntry {
    int id;
    Overlay fn;
  };
  // What one camera sees, gathered before it is drawn.
  using Shading = MeshRenderer::Shading;
  struct Item {
    uint8_t kind;  // ItemKind in Renderer.cpp
    int sortingOrder;
    float viewDepth;
    size_t sequence;
    const Component* component;
    const Shading* shading;  // a mesh's faces
  };
  struct OpaqueItem {
    float viewDepth;
    size_t sequence;
    const MeshRenderer* renderer;
    const Shading* shading;
    bool settled;  // unchanged long enough to be drawn from a static buffer
  };
  // The settled opaque meshes of one camera's pass (with or without back-face culling), in the
  // order they are drawn, kept in a buffer of their own: rebuilt only when that list or one of
  // its meshes changes.
  struct StaticLayer {
    uint32_t id = 0;
    uint64_t version = 0;
    std::vector<uint64_t> serials;  // the meshes' shading serials, in order
    std::vector<DrawVertex> vertices;
  };
  // A mesh's shaded faces, up to date for this frame.
  const Shading& Shade(const MeshRenderer& mr);
  StaticLayer& Layer(size_t index);
  Vec2i framebufferPixels_{1080, 1920};
  std::vector<OverlayEntry> overlays_;
  int nextOverlayId_ = 1;
  RenderStats stats_;
  // Reused between frames so a steady frame allocates nothing.
  std::vector<const Camera*> cameras_;
  std::vector<DrawVertex> scratch_;
  std::vector<Item> items_;
  std::vector<const SpriteMask*> masks_;
  std::vector<OpaqueItem> opaqueMeshes_;
  std::vector<OverlayEntry> overlaysRunning_;
  std::vector<const Scene*> oneScene_;
  // Shading is kept per mesh renderer and looked at once a frame.
  uint64_t frame_ = 0;
  uint64_t lightingVersion_ = 0;
  Lighting lastLighting_;
  std::vector<Color> colorScratch_;
  size_t cameraSlot_ = 0;
  std::vector<StaticLayer> staticLayers_;
  std::vector<uint64_t> serialScratch_;
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);  // what the meshes' shading names as owner
  std::deque<Shading> borrowed_;  // this frame's shading of meshes another renderer keeps
  size_t borrowedUsed_ = 0;
};

}  // namespace iaido
