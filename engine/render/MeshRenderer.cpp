/*
 * Recycles the face buffers of destroyed mesh renderers through a per-thread pool, and picks part
 * colours. The destructor offers its two buffers, and TakeSpareFaces later hands out the tightest
 * fit. A running byte count follows each buffer in and out.
 */
#include "engine/render/MeshRenderer.h"

namespace iaido {

namespace {

// The spare face storage of this thread (renderers are drawn on one thread).
std::vector<std::vector<DrawVertex>>& Spares() {
  thread_local std::vector<std::vector<DrawVertex>> spares;
  return spares;
}
constexpr size_t kMaxSpares = 256;
constexpr size_t kMaxSpareBytes = 1 << 20;  // a battle's worth of enemies, no more
size_t& SpareBytes() {
  thread_local size_t bytes = 0;
  return bytes;
}

void GiveSpare(std::vector<DrawVertex>& faces) {
  if (faces.capacity() == 0) return;
  auto& spares = Spares();
  const size_t bytes = faces.capacity() * sizeof(DrawVertex);
  // A refused buffer stays with its owner, untouched.
  if (spares.size() >= kMaxSpares || SpareBytes() + bytes > kMaxSpareBytes) return;
  if (spares.capacity() == 0) spares.reserve(kMaxSpares);
  faces.clear();
  SpareBytes() += bytes;
  spares.push_back(std::move(faces));
}

}  // namespace

MeshRenderer::~MeshRenderer() {
  GiveSpare(shading_.opaque);
  GiveSpare(shading_.translucent);
}

void TakeSpareFaces(std::vector<DrawVertex>& out, size_t capacity) {
  auto& spares = Spares();
  // The smallest spare that is big enough.
  size_t best = spares.size();
  for (size_t i = 0; i < spares.size(); ++i)
    if (spares[i].capacity() >= capacity && (best == spares.size() || spares[i].capacity() < spares[best].capacity()))
      best = i;
  if (best == spares.size()) return;
  // Uncounted before out is offered, so the bytes released here can make room for out's old
  // storage.
  SpareBytes() -= spares[best].capacity() * sizeof(DrawVertex);
  GiveSpare(out);
  out = std::move(spares[best]);
  spares[best] = std::move(spares.back());
  spares.pop_back();
}

Color MeshRenderer::PartColor(int part) const {
  if (materials.empty()) return tint;
  // With two materials, part 5 takes the second and part -1 the first.
  const size_t i = part < 0 ? 0 : static_cast<size_t>(part);
  return (i < materials.size() ? materials[i] : materials.back()) * tint;
}

}  // namespace iaido
