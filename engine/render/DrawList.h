#pragma once
// What one frame asks the backend to draw: the seam between engine/render (and engine/ui) and
// the GL backends. The engine fills it on the CPU; a backend uploads the vertices once and
// draws the batches in order. Scenery that stays put comes in buffers of its own that keep
// their contents from frame to frame: a backend uploads one again only when its version moves. Lighting is already
// baked into the vertex colours (flat shading is computed per face on the CPU), so one shader serves every batch:
// colour * texture.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace iaido {

// A texture the backend uploads on first use; 0 is a white 1x1 texture.
using TextureId = uint32_t;

struct TextureData {
  TextureId id = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows bottom first
  uint32_t version = 0;       // bumped when the pixels change, so the backend re-uploads
  bool linearFilter = true;
  // Pixels drawn on demand (see MakeTextureOnDemand): while set, rgba is still to be drawn, and the
  // first frame that uses the texture draws it before the backend sees it.
  std::function<std::vector<uint8_t>()> drawPixels;
};

struct DrawVertex {
  Vec3 position;  // in the batch's space (world for cameras, pixels for the UI)
  Color color;    // premultiplied by nothing: straight alpha
  Vec2 uv;
};

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

struct DrawBatch {
  Mat4 viewProjection;      // position -> clip space
  Rect viewportPixels;      // origin bottom left
  bool hasScissor = false;  // clip to scissorPixels (UI masks)
  Rect scissorPixels;
  bool depthTest = false;
  bool depthWrite = false;
  // Skip back faces: a triangle whose corners run clockwise on screen (origin bottom left, y up)
  // faces the viewer. Meshes wind their outward faces that way; sprites and the UI do not cull.
  bool cullBackFaces = false;
  BlendMode blend = BlendMode::Alpha;
  TextureId texture = 0;
  // 0: the frame's own vertices; otherwise the static buffer of that id (DrawList::staticBuffers).
  uint32_t buffer = 0;
  uint32_t firstVertex = 0;  // triangles: three vertices each
  uint32_t vertexCount = 0;
};

// Vertices kept from frame to frame (not owned: they live until the frame is presented). The
// version changes whenever the contents do.
struct StaticVertices {
  uint32_t buffer = 0;  // the id batches name; never 0
  uint64_t version = 0;
  const std::vector<DrawVertex>* vertices = nullptr;
};

// Clears a viewport (colour and depth) before the batches that follow it.
struct DrawClear {
  Rect viewportPixels;
  Color color;
  bool clearColor = true;
  bool clearDepth = true;
  uint32_t beforeBatch = 0;  // index of the first batch drawn after this clear
};

struct DrawList {
  Vec2i framebufferPixels;
  std::vector<DrawVertex> vertices;
  std::vector<DrawBatch> batches;
  std::vector<DrawClear> clears;
  // The textures the batches use (not owned: they live until the frame is presented), so the
  // backend can upload new ones and re-upload changed ones. Texture 0 needs no entry.
  std::vector<const TextureData*> textures;
  // The static buffers the batches draw from.
  std::vector<StaticVertices> staticBuffers;
  // Each texture's size when the list first used it. Texture coordinates are fractions of the
  // size, so a texture that grew later in the frame (a font atlas baking new glyphs) leaves the
  // batches before the growth pointing at the wrong pixels: TexturesResized() says so.
  std::vector<Vec2i> textureSizes;
  void Clear() {
    staticBuffers.clear();
    vertices.clear();
    batches.clear();
    clears.clear();
    textures.clear();
    textureSizes.clear();
  }
  bool TexturesResized() const {
    for (size_t i = 0; i < textures.size(); ++i)
      if (textures[i]->width != textureSizes[i].x || textures[i]->height != textureSizes[i].y) return true;
    return false;
  }
};

}  // namespace iaido
