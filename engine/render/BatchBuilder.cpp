/*
 * Records triangles as vertex ranges, each with the state to draw it with. BeginBatch and
 * AppendStaticRange extend the last batch under the same three conditions: no clear waits after
 * it, its range ends exactly where the new one starts, and its state matches. Earlier batches are
 * not considered, so drawing order is kept. The batch references handed back point into
 * list.batches, and opening another batch can invalidate them.
 */
#include "engine/render/BatchBuilder.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Texture.h"

namespace iaido {

namespace {
// Compares bits, not numbers: 0.0 against -0.0 counts as different, which merely costs another
// batch.
bool SameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }
}  // namespace

bool SameBatchState(const DrawBatch& a, const DrawBatch& b) {
  return a.texture == b.texture && a.buffer == b.buffer && a.blend == b.blend && a.depthTest == b.depthTest &&
         a.depthWrite == b.depthWrite && a.cullBackFaces == b.cullBackFaces && a.hasScissor == b.hasScissor &&
         (!a.hasScissor || a.scissorPixels == b.scissorPixels) && a.viewportPixels == b.viewportPixels &&
         SameMatrix(a.viewProjection, b.viewProjection);
}

void AppendStaticRange(DrawList& list, const DrawBatch& state, uint32_t first, uint32_t count) {
  // A clear stores the batch count of its moment. With 3 batches it holds 3, and 3 >= 3 forbids
  // extending batch 2, whose new triangles would be drawn before the clear. Once batch 3 is open,
  // 3 >= 4 is false and joining resumes.
  const bool clearAfterLast = !list.clears.empty() && list.clears.back().beforeBatch >= list.batches.size();
  if (!list.batches.empty() && !clearAfterLast) {
    DrawBatch& last = list.batches.back();
    if (last.firstVertex + last.vertexCount == first && SameBatchState(last, state)) {
      last.vertexCount += count;
      return;
    }
  }
  DrawBatch b = state;
  b.firstVertex = first;
  b.vertexCount = count;
  list.batches.push_back(b);
}

DrawBatch& BeginBatch(DrawList& list, const DrawBatch& state) {
  const uint32_t end = static_cast<uint32_t>(list.vertices.size());
  const bool clearAfterLast = !list.clears.empty() && list.clears.back().beforeBatch >= list.batches.size();
  if (!list.batches.empty() && !clearAfterLast) {
    DrawBatch& last = list.batches.back();
    if (last.firstVertex + last.vertexCount == end && SameBatchState(last, state)) return last;
  }
  DrawBatch b = state;
  b.firstVertex = end;
  b.vertexCount = 0;
  list.batches.push_back(b);
  return list.batches.back();
}

DrawBatch& AppendTriangles(DrawList& list, const DrawBatch& state, const DrawVertex* vertices, size_t count) {
  // Must run before the insert, because a new batch takes the current vertex count as its start.
  DrawBatch& b = BeginBatch(list, state);
  list.vertices.insert(list.vertices.end(), vertices, vertices + count);
  b.vertexCount += static_cast<uint32_t>(count);
  return b;
}

void AppendQuad(DrawList& list, const DrawBatch& state, const Vec3 corners[4], Rect uv, Color color) {
  const Vec2 t0{uv.x, uv.y}, t1{uv.x + uv.width, uv.y}, t2{uv.x + uv.width, uv.y + uv.height},
      t3{uv.x, uv.y + uv.height};
  const DrawVertex v[6] = {{corners[0], color, t0}, {corners[1], color, t1}, {corners[2], color, t2},
                           {corners[0], color, t0}, {corners[2], color, t2}, {corners[3], color, t3}};
  AppendTriangles(list, state, v, 6);
}

void AppendClear(DrawList& list, Rect viewportPixels, Color color, bool clearColor, bool clearDepth) {
  DrawClear c;
  c.viewportPixels = viewportPixels;
  c.color = color;
  c.clearColor = clearColor;
  c.clearDepth = clearDepth;
  c.beforeBatch = static_cast<uint32_t>(list.batches.size());
  list.clears.push_back(c);
}

void UseTexture(DrawList& list, const TextureData* texture) {
  if (!texture || texture->id == 0) return;
  EnsurePixels(*texture);
  if (std::find(list.textures.begin(), list.textures.end(), texture) == list.textures.end()) {
    // Grows in step with textureSizes, since TexturesResized pairs the two by index.
    list.textures.push_back(texture);
    list.textureSizes.push_back({texture->width, texture->height});
  }
}

}  // namespace iaido
