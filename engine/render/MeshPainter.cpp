#include "engine/render/MeshPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/SceneObject.h"

namespace iaido {

namespace {

struct ViewTriangle {
  Vec3 p[3];  // view space: x right, y up, z away from the camera
  Color color;
};

float Determinant3(const Mat4& m) {
  return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
         m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
         m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

Color PartColorOf(const PaintedMesh& m, int part) {
  if (m.materials.empty()) return Color::White();
  const size_t i = part < 0 ? 0 : static_cast<size_t>(part);
  return i < m.materials.size() ? m.materials[i] : m.materials.back();
}

void Collect(const SceneObject& o, std::vector<PaintedMesh>& out) {
  if (!o.ActiveSelf()) return;
  for (const auto& c : o.Components()) {
    const auto* mr = ComponentCast<MeshRenderer>(static_cast<const Component*>(c.get()));
    if (!mr || !mr->Enabled() || !mr->mesh) continue;
    PaintedMesh m;
    m.mesh = mr->mesh;
    m.transform = o.LocalToWorld();
    const int parts = std::max(1, mr->mesh->PartCount());
    for (int p = 0; p < parts; ++p) m.materials.push_back(mr->PartColor(p));
    m.lit = mr->lit;
    m.cullBackFaces = mr->cullBackFaces;
    out.push_back(std::move(m));
  }
  for (int k = 0; k < o.ChildCount(); ++k) Collect(*o.Child(k), out);
}

// The sample grid: colour (premultiplied) and depth per sample.
struct Samples {
  int size = 0;  // samples along each side
  std::vector<float> rgba;
  std::vector<float> depth;
};

// True when an edge (a -> b) of a counter-clockwise triangle is a top or a left edge: samples
// exactly on it belong to this triangle, and to no neighbour sharing the edge.
bool TopLeft(Vec2 a, Vec2 b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  return dy < 0 || (dy == 0 && dx < 0);
}

float Edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Fills the samples a triangle covers (points in sample units); opaque faces test and write depth,
// see-through ones test it and blend over.
void Raster(Samples& s, const Vec3 p[3], Color c, bool opaque) {
  Vec2 v[3] = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}};
  float z[3] = {p[0].z, p[1].z, p[2].z};
  float area = Edge(v[0], v[1], v[2]);
  if (std::fabs(area) < 1e-12f) return;
  if (area < 0) {
    std::swap(v[1], v[2]);
    std::swap(z[1], z[2]);
    area = -area;
  }
  const float minX = std::min({v[0].x, v[1].x, v[2].x}), maxX = std::max({v[0].x, v[1].x, v[2].x});
  const float minY = std::min({v[0].y, v[1].y, v[2].y}), maxY = std::max({v[0].y, v[1].y, v[2].y});
  const int x0 = std::max(0, static_cast<int>(std::floor(minX - 0.5f)));
  const int x1 = std::min(s.size - 1, static_cast<int>(std::ceil(maxX - 0.5f)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY - 0.5f)));
  const int y1 = std::min(s.size - 1, static_cast<int>(std::ceil(maxY - 0.5f)));
  const bool tl[3] = {TopLeft(v[1], v[2]), TopLeft(v[2], v[0]), TopLeft(v[0], v[1])};
  const float pr = c.r * c.a, pg = c.g * c.a, pb = c.b * c.a;
  for (int y = y0; y <= y1; ++y) {
    // The row's run inside the triangle, from where each edge crosses the row (a sample either
    // side of it to spare rounding); every sample in it is then tested exactly.
    const float qy = static_cast<float>(y) + 0.5f;
    float from = static_cast<float>(x0), to = static_cast<float>(x1) + 1.0f;
    bool empty = false;
    for (int e = 0; e < 3; ++e) {
      const Vec2 a = v[(e + 1) % 3], b = v[(e + 2) % 3];
      // Edge(a, b, (x, qy)) = slope * x + offset.
      const float slope = -(b.y - a.y), offset = (b.x - a.x) * (qy - a.y) + (b.y - a.y) * a.x;
      if (slope > 0) {
        from = std::max(from, -offset / slope);
      } else if (slope < 0) {
        to = std::min(to, -offset / slope);
      } else if (offset < 0) {
        empty = true;
      }
    }
    if (empty || from > to + 1.0f) continue;
    const int runFrom = std::max(x0, static_cast<int>(std::floor(from - 0.5f)) - 1);
    const int runTo = std::min(x1, static_cast<int>(std::ceil(to - 0.5f)) + 1);
    for (int x = runFrom; x <= runTo; ++x) {
      const Vec2 q{static_cast<float>(x) + 0.5f, qy};
      const float w0 = Edge(v[1], v[2], q), w1 = Edge(v[2], v[0], q), w2 = Edge(v[0], v[1], q);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !tl[0]) || (w1 == 0 && !tl[1]) || (w2 == 0 && !tl[2])) continue;
      const float depth = (w0 * z[0] + w1 * z[1] + w2 * z[2]) / area;
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(s.size) + static_cast<size_t>(x);
      if (!(depth < s.depth[at])) continue;
      float* px = &s.rgba[at * 4];
      if (opaque) {
        s.depth[at] = depth;
        px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 1;
      } else {
        const float k = 1 - c.a;
        px[0] = pr + px[0] * k, px[1] = pg + px[1] * k, px[2] = pb + px[2] * k, px[3] = c.a + px[3] * k;
      }
    }
  }
}

// Clear pixels beside the outline take the colour of their shown neighbours (alpha stays 0), so
// a filtered texture fades the edge into the model's colour rather than into black.
void BleedEdges(PixelImage& image) {
  const int w = image.width, h = image.height;
  const std::vector<uint8_t> src = image.rgba;
  auto at = [w](int x, int y) {
    return (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (src[at(x, y) + 3] != 0) continue;
      int sum[3] = {0, 0, 0}, n = 0;
      const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
        const size_t i = at(nx[k], ny[k]);
        if (src[i + 3] == 0) continue;
        for (int c = 0; c < 3; ++c) sum[c] += src[i + static_cast<size_t>(c)];
        ++n;
      }
      if (n == 0) continue;
      for (int c = 0; c < 3; ++c) image.rgba[at(x, y) + static_cast<size_t>(c)] = static_cast<uint8_t>(sum[c] / n);
    }
  }
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::vector<PaintedMesh> PaintedMeshesOf(const SceneObject& root) {
  std::vector<PaintedMesh> out;
  Collect(root, out);
  return out;
}

PixelImage PaintMeshes(const std::vector<PaintedMesh>& meshes, const PictureView& view) {
  const int size = std::max(1, view.sizePixels);
  const int per = std::clamp(view.samples, 1, 4);
  PixelImage image;
  image.width = image.height = size;
  image.rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);

  // Every visible face in view space, shaded as the frame shades it.
  const Mat4 toView = Mat4::Rotation(Quat::Euler(view.eulerDegrees).Inverse());
  std::vector<ViewTriangle> opaque, seeThrough;
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 hi{-lo.x, -lo.y};
  for (const PaintedMesh& m : meshes) {
    if (!m.mesh) continue;
    const bool mirrored = Determinant3(m.transform) < 0;
    for (const MeshTriangle& t : m.mesh->Triangles()) {
      const Color base = PartColorOf(m, t.part);
      if (base.a <= 0.0f) continue;
      const Vec3 a = m.transform.TransformPoint(t.a);
      const Vec3 b = m.transform.TransformPoint(mirrored ? t.c : t.b);
      const Vec3 c = m.transform.TransformPoint(mirrored ? t.b : t.c);
      const Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
      ViewTriangle v{{toView.TransformPoint(a), toView.TransformPoint(b), toView.TransformPoint(c)},
                     m.lit ? ShadeFace(view.lighting, n, base) : base};
      const Vec3 vn = Vec3::Cross(v.p[1] - v.p[0], v.p[2] - v.p[0]);
      if (m.cullBackFaces && vn.z >= 0) continue;  // facing away from the camera
      for (const Vec3& p : v.p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      (v.color.a < 0.999f ? seeThrough : opaque).push_back(v);
    }
  }
  if (opaque.empty() && seeThrough.empty()) return image;

  // Fit the framed part of the outline inside the margin, centred.
  {
    const Vec2 span = hi - lo;
    const Vec2 from{lo.x + span.x * view.frameFrom.x, lo.y + span.y * view.frameFrom.y};
    const Vec2 to{lo.x + span.x * view.frameTo.x, lo.y + span.y * view.frameTo.y};
    lo = from, hi = to;
  }
  const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
  const float inner = static_cast<float>(size) * std::clamp(1 - 2 * view.margin, 0.05f, 1.0f);
  const float scale = inner / extent * static_cast<float>(per);
  const Vec2 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
  const float half = static_cast<float>(size * per) * 0.5f;
  auto toSamples = [&](ViewTriangle& t) {
    for (Vec3& p : t.p) p = {(p.x - centre.x) * scale + half, (p.y - centre.y) * scale + half, p.z};
  };

  Samples s;
  s.size = size * per;
  const size_t count = static_cast<size_t>(s.size) * static_cast<size_t>(s.size);
  s.rgba.assign(count * 4, 0.0f);
  s.depth.assign(count, std::numeric_limits<float>::infinity());
  for (ViewTriangle& t : opaque) {
    toSamples(t);
    Raster(s, t.p, t.color, true);
  }
  // See-through faces over the opaque ones, the farthest first (stable: ties keep input order).
  auto meanDepth = [](const ViewTriangle& t) { return t.p[0].z + t.p[1].z + t.p[2].z; };
  std::stable_sort(seeThrough.begin(), seeThrough.end(),
                   [&](const ViewTriangle& a, const ViewTriangle& b) { return meanDepth(a) > meanDepth(b); });
  for (ViewTriangle& t : seeThrough) {
    toSamples(t);
    Raster(s, t.p, t.color, false);
  }

  // Each pixel is the mean of its samples, back to straight alpha.
  const float inv = 1.0f / static_cast<float>(per * per);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < per; ++sy)
        for (int sx = 0; sx < per; ++sx) {
          const size_t at =
              (static_cast<size_t>(y * per + sy) * static_cast<size_t>(s.size) + static_cast<size_t>(x * per + sx)) * 4;
          for (int k = 0; k < 4; ++k) sum[k] += s.rgba[at + static_cast<size_t>(k)];
        }
      const float a = sum[3] * inv;
      uint8_t* out = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      if (a <= 0) continue;
      out[0] = Byte(sum[0] / sum[3]);
      out[1] = Byte(sum[1] / sum[3]);
      out[2] = Byte(sum[2] / sum[3]);
      out[3] = Byte(a);
    }
  }
  BleedEdges(image);
  return image;
}

}  // namespace iaido
