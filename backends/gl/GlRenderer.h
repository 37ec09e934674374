#pragma once
// Draws a DrawList with OpenGL ES 3.0 (WebGL2 and GL 3.3 core accept the same calls): one
// "#version 300 es" program (vertex colour * texture), one dynamic vertex buffer re-filled each
// frame, a buffer per static buffer of the list (filled again only when its version moves),
// one glDrawArrays per batch, and at most kFramesInFlight frames queued on the GPU. Entry
// points come through the getProcAddress function the platform passes in; nothing links to a GL
// library. Every call needs the context current.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelImage.h"

namespace iaido::gl {

using GetProcAddressFn = void* (*)(const char* name);

struct GlDrawStats {
  size_t drawCalls = 0;
  size_t clears = 0;
  size_t textureUploads = 0;
  size_t vertexBytes = 0;        // the frame's own vertices
  size_t staticUploadBytes = 0;  // static buffers filled again this frame
  size_t fenceWaits = 0;         // 1 when this frame waited for an earlier one to finish on the GPU
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();  // frees the GL objects; the context must still be current
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Loads the entry points and builds the program. False, with the reason in error, when an entry
  // point is missing or the shaders do not compile.
  bool Init(GetProcAddressFn getProcAddress, std::string* error);
  bool Ready() const { return ready_; }
  // "GL_RENDERER / GL_VERSION" of the context.
  std::string Description() const;

  // Draws into a framebuffer of that size: the window's (0) or the offscreen target when one is
  // bound with UseOffscreenTarget.
  void Draw(const DrawList& list, Vec2i framebufferPixels);

  // A colour + depth render target of that size that Draw renders into from now on (recreated
  // when the size changes). False when the driver refuses it.
  bool UseOffscreenTarget(Vec2i pixels, std::string* error = nullptr);
  void UseWindowTarget();
  // Reads the current target's pixels (RGBA, rows bottom first).
  bool ReadPixels(Vec2i pixels, PixelImage& out);
  // Waits for the GPU to finish (for timing).
  void Finish();

  const GlDrawStats& LastStats() const { return stats_; }
  // Frames the GPU may still be working on when Draw returns: Draw waits for the one drawn
  // kFramesInFlight frames earlier before it refills the vertex buffer.
  static constexpr int kFramesInFlight = 2;
  // Draw throttles itself with fences (false when the driver has none, and on the web).
  bool Fencing() const { return fencing_; }

 private:
  struct Api;
  struct TextureSlot {
    uint32_t name = 0;
    uint32_t version = 0;
    int width = 0, height = 0;
    bool linear = true;
  };
  struct StaticSlot {
    uint32_t vao = 0, vbo = 0;
    uint64_t version = 0;
  };
  void UploadTexture(const TextureData& t);
  // The vertex array that draws the buffer; 0 is the frame's own.
  uint32_t VertexArrayFor(uint32_t buffer) const;
  void MakeVertexArray(uint32_t& vao, uint32_t& vbo);
  void ReleaseOffscreen();

  std::unique_ptr<Api> gl_;
  bool ready_ = false;
  uint32_t program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
  int viewProjectionLoc_ = -1;
  size_t vboCapacity_ = 0;
  uint32_t fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  Vec2i fboSize_{};
  std::unordered_map<TextureId, TextureSlot> textures_;
  std::unordered_map<uint32_t, StaticSlot> statics_;
  GlDrawStats stats_;
  bool fencing_ = false;
  void* fences_[kFramesInFlight] = {};  // GLsync of each slot's last frame, or null
  int frameSlot_ = 0;
};

}  // namespace iaido::gl
