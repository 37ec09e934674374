#pragma once
// Appending triangles to a DrawList with state batching: a run of triangles that share a batch's
// state (space, viewport, scissor, depth, blend, texture) joins the last batch instead of opening
// a new one, as long as no clear was recorded after it. The UI and the world renderer both go
// through here.

#include <cstddef>

#include "engine/render/DrawList.h"

namespace iaido {

// True when two batches may be merged (everything but the vertex range matches).
bool SameBatchState(const DrawBatch& a, const DrawBatch& b);

// Appends count vertices (a multiple of three) drawn with state. Returns the batch they went in.
DrawBatch& AppendTriangles(DrawList& list, const DrawBatch& state, const DrawVertex* vertices, size_t count);

// Opens (or extends) a batch for state and returns it; the caller then pushes vertices onto
// list.vertices and adds their count to the batch's vertexCount.
DrawBatch& BeginBatch(DrawList& list, const DrawBatch& state);

// A rectangle as two triangles: corners in order bottom-left, bottom-right, top-right, top-left,
// with uv as the matching texture rectangle (v up).
void AppendQuad(DrawList& list, const DrawBatch& state, const Vec3 corners[4], Rect uv, Color color);

// Draws vertices [first, first + count) of static buffer state.buffer: extends the last batch
// when it drew the range just before with the same state.
void AppendStaticRange(DrawList& list, const DrawBatch& state, uint32_t first, uint32_t count);

// Records a clear of the viewport before the next batch.
void AppendClear(DrawList& list, Rect viewportPixels, Color color, bool clearColor, bool clearDepth);

// Notes that the frame uses a texture, so the backend can upload it before drawing; an
// on-demand texture gets its pixels drawn here, the first time.
void UseTexture(DrawList& list, const TextureData* texture);

}  // namespace iaido
