#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/StableSort.h"
#include "engine/render/BatchBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace iaido {

namespace {

// The kind stored with an item decides which type the transparent pass casts its component to, so
// the two must be set together.
enum ItemKind : uint8_t { kMeshItem, kSpriteItem, kTextItem };

// Layers of 32 and above are hidden from every camera; the test comes first because shifting a
// 32-bit mask that far is undefined.
bool Visible(uint32_t cullingMask, uint8_t layer) { return layer < 32 && ((cullingMask >> layer) & 1u) != 0; }

// Only the sign matters here: a scale of (-1, 1, 1) gives -1, which tells EmitMesh that the
// transform mirrors.
float Determinant3(const Mat4& m) {
  return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
         m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
         m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

// A camera's orthographic view volume, in view space, where z grows away from the camera.
struct ViewBox {
  Mat4 view;
  float halfW, halfH, nearZ, farZ;
  // Whether a box (in the local space of toWorld) can touch the view volume.
  bool Overlaps(Vec3 lo, Vec3 hi, const Mat4& toWorld) const {
    // Inverted bounds mean an empty box, which can't touch anything.
    if (lo.x > hi.x) return false;
    const Mat4 m = view * toWorld;
    Vec3 vmin{1e30f, 1e30f, 1e30f}, vmax{-1e30f, -1e30f, -1e30f};
    // The bits of i pick the corner: 5 takes hi.x, lo.y and hi.z. The test then uses the box
    // around all eight corners in view space, so a rotated mesh just outside the view may still be
    // kept, while one that reaches into it is not dropped.
    for (int i = 0; i < 8; ++i) {
      const Vec3 p = m.TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
      vmin = {std::min(vmin.x, p.x), std::min(vmin.y, p.y), std::min(vmin.z, p.z)};
      vmax = {std::max(vmax.x, p.x), std::max(vmax.y, p.y), std::max(vmax.z, p.z)};
    }
    return vmax.x >= -halfW && vmin.x <= halfW && vmax.y >= -halfH && vmin.y <= halfH && vmax.z >= nearZ &&
           vmin.z <= farZ;
  }
};

// Meshes that stayed the same this many frames in a row are drawn from a static buffer.
constexpr uint32_t kSettleFrames = 10;

// Static buffer versions are unique across renderers, so a backend shared by two never mistakes
// one's buffer for the other's.
uint64_t NextVersion() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

bool SameBits(const void* a, const void* b, size_t bytes) { return std::memcmp(a, b, bytes) == 0; }

bool SameLighting(const Lighting& a, const Lighting& b) {
  return SameBits(&a.direction, &b.direction, sizeof a.direction) &&
         SameBits(&a.lightColor, &b.lightColor, sizeof a.lightColor) &&
         SameBits(&a.intensity, &b.intensity, sizeof a.intensity) && SameBits(&a.ambient, &b.ambient, sizeof a.ambient);
}

// The first active mask whose rectangle the sprite's quad overlaps, in that mask's plane;
// the clipped corners (world) and uv come back through the out parameters.
bool ClipToMask(const std::vector<const SpriteMask*>& masks, const Vec3 corners[4], Rect uv, Vec3 clipped[4],
                Rect& clippedUv) {
  // The order of the list decides which mask wins; a sprite that overlaps two masks is not shown
  // in both.
  for (const SpriteMask* mask : masks) {
    const Mat4 toLocal = mask->Object().WorldToLocal();
    Vec3 local[4];
    for (int i = 0; i < 4; ++i) local[i] = toLocal.TransformPoint(corners[i]);
    // The sprite's rectangle in the mask's plane (corners 0 and 2 are opposite).
    const float sx0 = std::min(local[0].x, local[2].x), sx1 = std::max(local[0].x, local[2].x);
    const float sy0 = std::min(local[0].y, local[2].y), sy1 = std::max(local[0].y, local[2].y);
    const float mx = mask->sizeUnits.x * 0.5f, my = mask->sizeUnits.y * 0.5f;
    const float x0 = std::max(sx0, -mx), x1 = std::min(sx1, mx), y0 = std::max(sy0, -my), y1 = std::min(sy1, my);
    // Rectangles that merely touch don't count as overlapping. Refusing a sprite of no width or
    // height also keeps the divisions in fu and fv away from zero.
    if (x0 >= x1 || y0 >= y1 || sx1 <= sx0 || sy1 <= sy0) continue;
    const float z = (local[0].z + local[1].z + local[2].z + local[3].z) * 0.25f;
    // Corner 0 may not be the rectangle's minimum when the sprite is flipped relative to the mask.
    const bool flipU = local[0].x > local[2].x, flipV = local[0].y > local[2].y;
    // Gives how far x lies from corner 0's side towards corner 2's side, from 0 to 1. For a sprite
    // spanning -1 to 1 under a mask 1 unit wide, the cut edges -0.5 and 0.5 give 0.25 and 0.75, so
    // the middle half of the picture remains.
    auto fu = [&](float x) {
      float f = (x - sx0) / (sx1 - sx0);
      return flipU ? 1 - f : f;
    };
    auto fv = [&](float y) {
      float f = (y - sy0) / (sy1 - sy0);
      return flipV ? 1 - f : f;
    };
    const Mat4& toWorld = mask->Object().LocalToWorld();
    // Keeps clipped corner 0 on the same side as the sprite's own corner 0, so the winding and the
    // picture's direction survive the clip.
    const float xs[2] = {flipU ? x1 : x0, flipU ? x0 : x1};
    const float ys[2] = {flipV ? y1 : y0, flipV ? y0 : y1};
    clipped[0] = toWorld.TransformPoint({xs[0], ys[0], z});
    clipped[1] = toWorld.TransformPoint({xs[1], ys[0], z});
    clipped[2] = toWorld.TransformPoint({xs[1], ys[1], z});
    clipped[3] = toWorld.TransformPoint({xs[0], ys[1], z});
    const float u0 = fu(xs[0]), u1 = fu(xs[1]), v0 = fv(ys[0]), v1 = fv(ys[1]);
    // The fractions scale the incoming width and height, which may be negative for a flipped
    // sprite, and so the flip carries through.
    clippedUv = {uv.x + u0 * uv.width, uv.y + v0 * uv.height, (u1 - u0) * uv.width, (v1 - v0) * uv.height};
    return true;
  }
  return false;
}

}  // namespace

Color Renderer::ShadeFace(Vec3 normal, Color base) const { return iaido::ShadeFace(lighting, normal, base); }

const Renderer::Shading& Renderer::Shade(const MeshRenderer& mr) {
  Shading* kept = &mr.shading_;
  const bool mine = !kept->owner.owner_before(token_) && !token_.owner_before(kept->owner);
  if (!mine) {
    if (kept->owner.expired()) {
      *kept = {};
      kept->owner = token_;
    } else {
      if (borrowedUsed_ == borrowed_.size()) borrowed_.emplace_back();
      kept = &borrowed_[borrowedUsed_++];
      kept->serial = 0;
    }
  }
  Shading& s = *kept;
  const Mat4& world = mr.Object().LocalToWorld();
  const int parts = std::max(1, mr.mesh->PartCount());
  colorScratch_.resize(static_cast<size_t>(parts));
  for (int p = 0; p < parts; ++p) colorScratch_[static_cast<size_t>(p)] = mr.PartColor(p);
  const bool same = s.serial != 0 && s.mesh == mr.mesh && s.lighting == lightingVersion_ && s.lit == mr.lit &&
                    s.alphaBlended == mr.alphaBlended && SameBits(s.world.m, world.m, sizeof world.m) &&
                    s.colorCount == colorScratch_.size() &&
                    SameBits(s.Colors(), colorScratch_.data(), colorScratch_.size() * sizeof(Color));
  if (same) {
    if (s.frame != frame_) {
      s.frame = frame_;
      if (s.steadyFrames < UINT32_MAX) ++s.steadyFrames;
    }
    return s;
  }
  ++stats_.meshesShaded;
  static std::atomic<uint64_t> nextSerial{0};
  s.serial = ++nextSerial;
  s.mesh = mr.mesh;
  s.world = world;
  s.colorCount = colorScratch_.size();
  if (s.colorCount <= 8)
    std::copy(colorScratch_.begin(), colorScratch_.end(), s.fewColors);
  else
    s.manyColors.assign(colorScratch_.begin(), colorScratch_.end());
  const Color* colors = s.Colors();
  s.lighting = lightingVersion_;
  s.lit = mr.lit;
  s.alphaBlended = mr.alphaBlended;
  s.frame = frame_;
  s.steadyFrames = 0;
  s.opaque.clear();
  s.translucent.clear();
  s.anyOpaque = s.anyTranslucent = false;
  // Room for every face first, so the lists are allocated once (or taken from spare storage).
  size_t opaqueFaces = 0, translucentFaces = 0;
  for (const MeshTriangle& t : mr.mesh->Triangles()) {
    const Color base = colors[t.part];
    const bool faceTranslucent = mr.alphaBlended || base.a < 0.999f;
    (faceTranslucent ? s.anyTranslucent : s.anyOpaque) = true;
    if (base.a > 0.0f) ++(faceTranslucent ? translucentFaces : opaqueFaces);
  }
  for (auto [faces, list] : {std::pair{opaqueFaces, &s.opaque}, std::pair{translucentFaces, &s.translucent}}) {
    if (list->capacity() >= faces * 3) continue;
    TakeSpareFaces(*list, faces * 3);
    list->reserve(faces * 3);
  }
  const bool mirrored = Determinant3(world) < 0;
  for (const MeshTriangle& t : mr.mesh->Triangles()) {
    const Color base = colors[t.part];
    const bool faceTranslucent = mr.alphaBlended || base.a < 0.999f;
    if (base.a <= 0.0f) continue;
    const Vec3 a = world.TransformPoint(t.a);
    // A mirroring transform turns the winding inside out: swap two corners to keep faces outward.
    const Vec3 b = world.TransformPoint(mirrored ? t.c : t.b), c = world.TransformPoint(mirrored ? t.b : t.c);
    const Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
    const Color col = mr.lit ? ShadeFace(n, base) : base;
    std::vector<DrawVertex>& out = faceTranslucent ? s.translucent : s.opaque;
    out.push_back({a, col, {0.5f, 0.5f}});
    out.push_back({b, col, {0.5f, 0.5f}});
    out.push_back({c, col, {0.5f, 0.5f}});
  }
  return s;
}

Renderer::StaticLayer& Renderer::Layer(size_t index) {
  while (staticLayers_.size() <= index) {
    staticLayers_.emplace_back();
    staticLayers_.back().id = static_cast<uint32_t>(staticLayers_.size());
  }
  return staticLayers_[index];
}

// The direction is the way the light travels, hence the minus sign. With the default lighting a
// face square to the light gets 0.55 + 0.55 = 1.1 in red, so a base of 0.5 becomes 0.55, while a
// face turned away keeps the ambient part, 0.275. Alpha is not lit.
Color ShadeFace(const Lighting& lighting, Vec3 normal, Color base) {
  const float diffuse = std::max(0.0f, Vec3::Dot(normal, -lighting.direction)) * lighting.intensity;
  const float r = lighting.ambient.r + lighting.lightColor.r * diffuse;
  const float g = lighting.ambient.g + lighting.lightColor.g * diffuse;
  const float b = lighting.ambient.b + lighting.lightColor.b * diffuse;
  return {math::Clamp01(base.r * r), math::Clamp01(base.g * g), math::Clamp01(base.b * b), base.a};
}

// Ids count up from 1 and are not reused, so an old id can't remove a newer overlay.
int Renderer::AddOverlay(Overlay overlay) {
  const int id = nextOverlayId_++;
  overlays_.push_back({id, std::move(overlay)});
  return id;
}

// An unknown id removes nothing, and the remaining overlays keep their order.
void Renderer::RemoveOverlay(int id) {
  overlays_.erase(
      std::remove_if(overlays_.begin(), overlays_.end(), [id](const OverlayEntry& e) { return e.id == id; }),
      overlays_.end());
}

void Renderer::BuildFrame(const Scene& scene, DrawList& out) {
  oneScene_.assign(1, &scene);
  BuildFrame(oneScene_, out);
}

void Renderer::BuildFrame(const std::vector<const Scene*>& scenes, DrawList& out) {
  // A text laid out late in the frame may grow a font atlas that earlier batches already point
  // into; those batches would sample the wrong glyphs (scrambled text for one frame). Building the
  // frame again lays everything out against the grown atlas, which then holds every glyph the
  // frame needs and stays as it is. An atlas can grow only a few times before its largest size.
  for (int pass = 0; pass < 4; ++pass) {
    BuildFrameOnce(scenes, out);
    if (!out.TexturesResized()) break;
  }
}

void Renderer::BuildFrameOnce(const std::vector<const Scene*>& scenes, DrawList& out) {
  out.Clear();
  out.framebufferPixels = framebufferPixels_;
  stats_ = {};
  ++frame_;
  borrowedUsed_ = 0;
  if (lightingVersion_ == 0 || !SameLighting(lighting, lastLighting_)) {
    lastLighting_ = lighting;
    lightingVersion_ = NextVersion();
  }
  cameras_.clear();
  for (const Scene* scene : scenes)
    if (scene)
      scene->ForEachDrawn([&](const Component& c) {
        if (auto* cam = ComponentCast<Camera>(&c); cam && cam->IsActiveAndEnabled()) cameras_.push_back(cam);
      });
  StableSortInPlace(cameras_.begin(), cameras_.end(),
                    [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (size_t i = 0; i < cameras_.size(); ++i) {
    cameraSlot_ = i;
    AppendCamera(scenes, *cameras_[i], out);
  }
  cameraSlot_ = 0;
  // Overlays may remove themselves while running: iterate over a copy (kept, so its storage is
  // reused; the callables are small enough to copy without allocating).
  overlaysRunning_.assign(overlays_.begin(), overlays_.end());
  for (const OverlayEntry& e : overlaysRunning_)
    if (e.fn) e.fn(out);
  stats_.batches = out.batches.size();
  stats_.vertices = out.vertices.size();
}

void Renderer::AppendCamera(const std::vector<const Scene*>& scenes, const Camera& camera, DrawList& out) {
  const Rect rect = camera.PixelRect();
  if (rect.width <= 0 || rect.height <= 0) return;
  ++stats_.cameras;
  if (camera.clear != CameraClear::Nothing)
    AppendClear(out, rect, camera.backgroundColor, camera.clear == CameraClear::ColorAndDepth, true);

  const Mat4 viewProjection = camera.ViewProjection();
  ViewBox box{camera.ViewMatrix(), camera.orthographicSize * camera.Aspect(), camera.orthographicSize,
              camera.nearClipPlane, camera.farClipPlane};
  const float pixelsPerUnit = rect.height / std::max(1e-6f, 2 * camera.orthographicSize);

  DrawBatch opaque;
  opaque.viewProjection = viewProjection;
  opaque.viewportPixels = rect;
  opaque.depthTest = true;
  opaque.depthWrite = true;
  opaque.blend = BlendMode::Opaque;

  std::vector<Item>& items = items_;
  std::vector<const SpriteMask*>& masks = masks_;
  using Opaque = OpaqueItem;
  std::vector<Opaque>& opaqueMeshes = opaqueMeshes_;
  items.clear();
  masks.clear();
  opaqueMeshes.clear();
  size_t sequence = 0;
  auto visit = [&](const Component& c) {
    if (!c.IsActiveAndEnabled()) return;
    ++sequence;
    if (auto* mr = ComponentCast<MeshRenderer>(&c)) {
      if (!mr->mesh || !Visible(camera.cullingMask, mr->layer)) return;
      const Mat4& world = mr->Object().LocalToWorld();
      if (!box.Overlaps(mr->mesh->BoundsMin(), mr->mesh->BoundsMax(), world)) return;
      ++stats_.meshes;
      opaqueMeshes.push_back({box.view.TransformPoint(mr->Object().Position()).z, sequence, mr, nullptr, false});
    } else if (auto* sr = ComponentCast<SpriteRenderer>(&c)) {
      if (!Visible(camera.cullingMask, sr->layer) || sr->color.a <= 0) return;
      items.push_back(
          {kSpriteItem, sr->sortingOrder, box.view.TransformPoint(sr->Object().Position()).z, sequence, sr, nullptr});
    } else if (auto* tr = ComponentCast<TextRenderer>(&c)) {
      if (!Visible(camera.cullingMask, tr->layer) || tr->text.empty() || tr->color.a <= 0) return;
      items.push_back(
          {kTextItem, tr->sortingOrder, box.view.TransformPoint(tr->Object().Position()).z, sequence, tr, nullptr});
    } else if (auto* mask = ComponentCast<SpriteMask>(&c)) {
      masks.push_back(mask);
    }
  };
  for (const Scene* scene : scenes)
    if (scene) scene->ForEachDrawn(visit);

  // Opaque world, near to far so the depth test throws away hidden pixels before shading them.
  // Gathered in sequence order, so the sequence breaks ties as a stable sort would, and std::sort
  // (unlike std::stable_sort) needs no temporary buffer.
  std::sort(opaqueMeshes.begin(), opaqueMeshes.end(), [](const Opaque& a, const Opaque& b) {
    return a.viewDepth != b.viewDepth ? a.viewDepth < b.viewDepth : a.sequence < b.sequence;
  });
  for (Opaque& o : opaqueMeshes) {
    o.shading = &Shade(*o.renderer);
    o.settled = o.shading->steadyFrames >= kSettleFrames && !o.shading->opaque.empty();
  }
  for (bool cull : {true, false}) {
    DrawBatch state = opaque;
    state.cullBackFaces = cull;
    // The settled meshes, in drawing order, live in this camera's static buffer for the pass;
    // it is filled again only when they are not the same ones as last frame.
    StaticLayer& layer = Layer(cameraSlot_ * 2 + (cull ? 0 : 1));
    serialScratch_.clear();
    for (const Opaque& o : opaqueMeshes)
      if (o.renderer->cullBackFaces == cull && o.settled) serialScratch_.push_back(o.shading->serial);
    if (serialScratch_ != layer.serials) {
      layer.serials.assign(serialScratch_.begin(), serialScratch_.end());
      size_t total = 0;
      for (const Opaque& o : opaqueMeshes)
        if (o.renderer->cullBackFaces == cull && o.settled) total += o.shading->opaque.size();
      // With room to spare, so a few more settled meshes do not allocate again.
      if (layer.vertices.capacity() < total) layer.vertices.reserve(total + total / 2);
      layer.vertices.clear();
      for (const Opaque& o : opaqueMeshes)
        if (o.renderer->cullBackFaces == cull && o.settled) {
          const std::vector<DrawVertex>& v = o.shading->opaque;
          layer.vertices.insert(layer.vertices.end(), v.begin(), v.end());
        }
      layer.version = NextVersion();
      if (!layer.vertices.empty()) ++stats_.staticUploads;
    }
    if (!layer.vertices.empty()) out.staticBuffers.push_back({layer.id, layer.version, &layer.vertices});
    DrawBatch fromLayer = state;
    fromLayer.buffer = layer.id;
    // Same order as ever: runs of settled meshes draw from the static buffer, the others from
    // the frame's vertices, so the picture is the one a single batch would make.
    uint32_t offset = 0;
    for (const Opaque& o : opaqueMeshes) {
      if (o.renderer->cullBackFaces != cull) continue;
      const Shading& sh = *o.shading;
      if (sh.anyTranslucent)
        items.push_back({kMeshItem, o.renderer->sortingOrder, o.viewDepth, o.sequence, o.renderer, o.shading});
      const auto count = static_cast<uint32_t>(sh.opaque.size());
      if (count == 0) continue;
      stats_.triangles += count / 3;
      if (o.settled) {
        AppendStaticRange(out, fromLayer, offset, count);
        offset += count;
        stats_.staticVertices += count;
      } else {
        AppendTriangles(out, state, sh.opaque.data(), count);
      }
    }
  }

  // Transparent pass: by sorting order, then far to near, then scene order.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
    return a.sequence < b.sequence;
  });
  DrawBatch blended = opaque;
  blended.depthWrite = false;
  for (const Item& item : items) {
    switch (item.kind) {
      case kMeshItem: {
        const auto& mr = static_cast<const MeshRenderer&>(*item.component);
        const std::vector<DrawVertex>& faces = item.shading->translucent;
        DrawBatch state = blended;
        state.blend = BlendMode::Alpha;
        state.texture = 0;
        state.cullBackFaces = mr.cullBackFaces;
        stats_.triangles += faces.size() / 3;
        if (!faces.empty()) AppendTriangles(out, state, faces.data(), faces.size());
        break;
      }
      case kSpriteItem: {
        const auto& sr = static_cast<const SpriteRenderer&>(*item.component);
        const Vec2 size = sr.LocalSize();
        const Vec2 pivot = sr.sprite ? sr.sprite->pivot : Vec2{0.5f, 0.5f};
        const float x0 = -pivot.x * size.x, x1 = x0 + size.x, y0 = -pivot.y * size.y, y1 = y0 + size.y;
        const Mat4& world = sr.Object().LocalToWorld();
        Vec3 corners[4] = {world.TransformPoint({x0, y0, 0}), world.TransformPoint({x1, y0, 0}),
                           world.TransformPoint({x1, y1, 0}), world.TransformPoint({x0, y1, 0})};
        Rect uv = sr.sprite ? sr.sprite->UvRect() : Rect{0, 0, 1, 1};
        if (sr.flipX) uv = {uv.x + uv.width, uv.y, -uv.width, uv.height};
        if (sr.flipY) uv = {uv.x, uv.y + uv.height, uv.width, -uv.height};
        if (sr.maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
          Vec3 clipped[4];
          Rect clippedUv;
          if (!ClipToMask(masks, corners, uv, clipped, clippedUv)) break;
          std::copy(clipped, clipped + 4, corners);
          uv = clippedUv;
        }
        DrawBatch state = blended;
        state.blend = sr.blend == BlendMode::Opaque ? BlendMode::Alpha : sr.blend;
        state.texture = sr.sprite ? sr.sprite->Texture() : 0;
        if (sr.sprite && sr.sprite->texture) UseTexture(out, sr.sprite->texture.get());
        AppendQuad(out, state, corners, uv, sr.color);
        ++stats_.sprites;
        break;
      }
      case kTextItem: {
        const auto& tr = static_cast<const TextRenderer&>(*item.component);
        const FontPtr font = tr.font ? tr.font : Font::Default();
        if (!font) break;
        const SceneObject& o = tr.Object();
        const float scale = std::max(1e-6f, std::fabs(o.LossyScale().y));
        // Pixels on this camera's screen per local unit of the text's object.
        const float localPixels = pixelsPerUnit * scale;
        TextLayoutOptions opts;
        opts.sizePixels = std::max(1.0f, tr.sizeUnits * localPixels);
        opts.align = tr.align;
        opts.verticalAlign = tr.verticalAlign;
        opts.wrap = tr.wrapWidthUnits > 0;
        const float wrapPixels = tr.wrapWidthUnits * localPixels;
        // A zero-height box at the object: the alignment places the block around that point; a
        // wrapping text gets a box of its width centred on it.
        const Rect textBox = opts.wrap ? Rect{-wrapPixels * 0.5f, 0, wrapPixels, 0} : Rect{0, 0, 0, 0};
        const TextLayout layout = font->Layout(tr.text, textBox, opts);
        if (layout.glyphs.empty()) break;
        scratch_.clear();
        const Mat4 toWorld = o.LocalToWorld() * Mat4::Scale({1 / localPixels, 1 / localPixels, 1});
        Font::AppendQuads(layout, tr.color, toWorld, scratch_);
        DrawBatch state = blended;
        state.blend = BlendMode::Alpha;
        state.texture = layout.atlas->id;
        UseTexture(out, layout.atlas);
        AppendTriangles(out, state, scratch_.data(), scratch_.size());
        ++stats_.texts;
        break;
      }
    }
  }
}

}  // namespace iaido
