/*
 * Builds triangle meshes from simple shapes and keeps a process-wide store of shared ones. A part
 * definition goes through AddPart, which has a builder make the shape around the origin and then
 * moves it into place with Append; every triangle ends in AddTriangle, which keeps the part count
 * and bounds current. SharedMesh hashes a name and part list and builds a mesh only when no equal
 * entry exists. Winding carries the facing: Cross(b - a, c - a) points out of the visible side.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace iaido {

namespace {

// Every built-in shape is convex around its local origin, so a face is turned to point away
// from the origin; that keeps the winding right whatever order the builder listed corners in.
void AddOutward(Mesh& m, Vec3 a, Vec3 b, Vec3 c, int material) {
  const Vec3 n = Vec3::Cross(b - a, c - a);
  const Vec3 centroid = (a + b + c) / 3.0f;
  // Swapping two corners reverses the normal. For (0,1,0), (1,1,0), (0,1,1) the cross product is
  // (0,-1,0) and the dot product with the centroid is -1, so b and c trade places and the face
  // looks up.
  if (Vec3::Dot(n, centroid) < 0) std::swap(b, c);
  m.AddTriangle(a, b, c, material);
}

// The corners must run around the edge, in either direction, as the quad is cut along a-c. Each
// half is turned outward by itself.
void AddOutwardQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, int material) {
  AddOutward(m, a, b, c, material);
  AddOutward(m, a, c, d, material);
}

// Corners of an n-gon of radii (rx, rz) at height y; the first corner sits on +z so a 4-sided
// prism reads as a diamond and an even prism is symmetric about the yz plane.
Vec3 RingPoint(int i, int n, float rx, float rz, float y) {
  const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
  return {rx * std::sin(a), y, rz * std::cos(a)};
}

// Makes four triangles per side: two for the wall and one for each cap. The corners lie on the
// ellipse that size describes, so the flats may stop short of it: with 6 sides and size.x = 2 the
// widest x is sin(60°), about 0.87, not 1.
void BuildPrism(Mesh& m, int sides, Vec3 size, int material) {
  const int n = std::max(3, sides);
  const float rx = size.x * 0.5f, rz = size.z * 0.5f, hy = size.y * 0.5f;
  const Vec3 top{0, hy, 0}, bottom{0, -hy, 0};
  for (int i = 0; i < n; ++i) {
    const Vec3 b0 = RingPoint(i, n, rx, rz, -hy), b1 = RingPoint(i + 1, n, rx, rz, -hy);
    const Vec3 t0 = RingPoint(i, n, rx, rz, hy), t1 = RingPoint(i + 1, n, rx, rz, hy);
    AddOutwardQuad(m, b0, b1, t1, t0, material);
    AddOutward(m, top, t0, t1, material);
    AddOutward(m, bottom, b1, b0, material);
  }
}

void BuildCone(Mesh& m, int sides, Vec3 size, int material) {
  const int n = std::max(3, sides);
  const float rx = size.x * 0.5f, rz = size.z * 0.5f, hy = size.y * 0.5f;
  const Vec3 apex{0, hy, 0}, bottom{0, -hy, 0};
  for (int i = 0; i < n; ++i) {
    const Vec3 b0 = RingPoint(i, n, rx, rz, -hy), b1 = RingPoint(i + 1, n, rx, rz, -hy);
    // The side faces lean inward, so "away from the origin" is judged from the base centre's
    // opposite side: use the face's outward horizontal direction instead of the centroid.
    const Vec3 n0 = Vec3::Cross(b1 - b0, apex - b0);
    // Middle of the base edge as seen from the base centre. Its sign against n0 tells whether b0,
    // b1, apex already faces out.
    const Vec3 out = (b0 + b1) * 0.5f - bottom;
    if (Vec3::Dot(n0, Vec3{out.x, 0, out.z}) < 0)
      m.AddTriangle(b0, apex, b1, material);
    else
      m.AddTriangle(b0, b1, apex, material);
    AddOutward(m, bottom, b1, b0, material);
  }
}

void BuildBox(Mesh& m, Vec3 size, int material) {
  const Vec3 h = size * 0.5f;
  Vec3 c[8];
  // Bits 0, 1 and 2 of the index choose the positive side of x, y and z: c[3] is (+x, +y, -z).
  // Counting order zigzags across a face, so the quads below list 0, 1, 3, 2 to go around it.
  for (int i = 0; i < 8; ++i) c[i] = {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
  AddOutwardQuad(m, c[0], c[1], c[3], c[2], material);  // -z
  AddOutwardQuad(m, c[4], c[5], c[7], c[6], material);  // +z
  AddOutwardQuad(m, c[0], c[2], c[6], c[4], material);  // -x
  AddOutwardQuad(m, c[1], c[3], c[7], c[5], material);  // +x
  AddOutwardQuad(m, c[0], c[1], c[5], c[4], material);  // -y
  AddOutwardQuad(m, c[2], c[3], c[7], c[6], material);  // +y
}

void BuildOctahedron(Mesh& m, Vec3 size, int material) {
  const Vec3 h = size * 0.5f;
  const Vec3 px{h.x, 0, 0}, nx{-h.x, 0, 0}, py{0, h.y, 0}, ny{0, -h.y, 0}, pz{0, 0, h.z}, nz{0, 0, -h.z};
  // Goes once around the y axis, so each neighbouring pair makes one upper and one lower face,
  // eight in all.
  const Vec3 ring[4] = {px, pz, nx, nz};
  for (int i = 0; i < 4; ++i) {
    AddOutward(m, py, ring[i], ring[(i + 1) % 4], material);
    AddOutward(m, ny, ring[i], ring[(i + 1) % 4], material);
  }
}

void BuildSphere(Mesh& m, int segments, int rings, Vec3 size, int material) {
  const int n = std::max(3, segments);
  // At least two rings, so the top and bottom bands are never the same one and each can have its
  // own triangle case below.
  const int r = std::max(2, rings);
  const Vec3 h = size * 0.5f;
  auto point = [&](int ring, int seg) {
    const float theta = kPi * static_cast<float>(ring) / static_cast<float>(r);  // 0 at the top pole
    const float phi = 2 * kPi * static_cast<float>(seg) / static_cast<float>(n);
    return Vec3{h.x * std::sin(theta) * std::sin(phi), h.y * std::cos(theta), h.z * std::sin(theta) * std::cos(phi)};
  };
  for (int ring = 0; ring < r; ++ring)
    for (int seg = 0; seg < n; ++seg) {
      const Vec3 a = point(ring, seg), b = point(ring, seg + 1), c = point(ring + 1, seg + 1), d = point(ring + 1, seg);
      // At the top pole a and b meet, and in the last band c and d do, so a quad there would add a
      // triangle with no area. 8 segments and 4 rings give 8 + 2 * 16 + 8 = 48 triangles.
      if (ring == 0)
        AddOutward(m, a, c, d, material);
      else if (ring == r - 1)
        AddOutward(m, a, b, d, material);
      else
        AddOutwardQuad(m, a, b, c, d, material);
    }
}

}  // namespace

void Mesh::AddTriangle(Vec3 a, Vec3 b, Vec3 c, int material) {
  // A negative material lands in part 0. The part count follows the highest index used, not the
  // number of different ones: a lone triangle with material 3 makes it 4.
  const int part = std::max(0, material);
  triangles_.push_back({a, b, c, static_cast<uint16_t>(part)});
  partCount_ = std::max(partCount_, part + 1);
  for (Vec3 p : {a, b, c}) {
    boundsMin_ = {std::min(boundsMin_.x, p.x), std::min(boundsMin_.y, p.y), std::min(boundsMin_.z, p.z)};
    boundsMax_ = {std::max(boundsMax_.x, p.x), std::max(boundsMax_.y, p.y), std::max(boundsMax_.z, p.z)};
  }
}

// Adds every triangle again through AddTriangle, so the bounds come from the moved corners. Corner
// order is kept, so a transform that mirrors would turn the faces inside out. Parts shift by the
// offset: part 1 with offset 2 becomes part 3.
void Mesh::Append(const Mesh& other, const Mat4& transform, int materialOffset) {
  triangles_.reserve(triangles_.size() + other.triangles_.size());
  for (const MeshTriangle& t : other.triangles_)
    AddTriangle(transform.TransformPoint(t.a), transform.TransformPoint(t.b), transform.TransformPoint(t.c),
                t.part + materialOffset);
}

// The shape is built around the origin first because the outward test measures from there;
// building it at its final position could turn faces the wrong way.
void Mesh::AddPart(const MeshPartDef& part) {
  Mesh shape;
  switch (part.shape) {
    case MeshShape::Box: BuildBox(shape, part.size, 0); break;
    case MeshShape::Prism:
    case MeshShape::Cylinder: BuildPrism(shape, part.sides, part.size, 0); break;
    case MeshShape::Cone: BuildCone(shape, part.sides, part.size, 0); break;
    // The side count is fixed at four here; part.sides is not read.
    case MeshShape::Pyramid: BuildCone(shape, 4, part.size, 0); break;
    case MeshShape::Octahedron: BuildOctahedron(shape, part.size, 0); break;
    case MeshShape::Quad: {
      // Wound by hand: the centroid lies in the plane z = 0, so the outward test would get a dot
      // product of 0 and could not pick a side.
      const float hx = part.size.x * 0.5f, hy = part.size.y * 0.5f;
      // Facing -z: Cross(b - a, c - a) = (0, 0, -1).
      shape.AddTriangle({-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, 0);
      shape.AddTriangle({-hx, -hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, 0);
      break;
    }
    case MeshShape::Sphere: BuildSphere(shape, part.sides, part.rings, part.size, 0); break;
  }
  // The scale is one because the builder has already applied part.size. The triangles carry
  // material 0, so the offset becomes their material.
  Append(shape, Mat4::Trs(part.position, Quat::Euler(part.eulerDegrees), Vec3::One()), part.material);
}

Mesh Mesh::FromParts(const std::vector<MeshPartDef>& parts, std::string name) {
  Mesh m(std::move(name));
  for (const MeshPartDef& p : parts) m.AddPart(p);
  return m;
}

MeshPartDef MeshPartDef::Box(Vec3 size, int material) {
  MeshPartDef d;
  d.shape = MeshShape::Box;
  d.size = size;
  d.material = material;
  return d;
}

// Size holds full extents and the builders halve them: the diameter goes to x and z, the height to
// y.
MeshPartDef MeshPartDef::Prism(int sides, float diameter, float height, int material) {
  MeshPartDef d;
  d.shape = MeshShape::Prism;
  d.size = {diameter, height, diameter};
  d.sides = sides;
  d.material = material;
  return d;
}

MeshPartDef MeshPartDef::Cylinder(int segments, float diameter, float height, int material) {
  MeshPartDef d;
  d.shape = MeshShape::Cylinder;
  d.size = {diameter, height, diameter};
  d.sides = segments;
  d.material = material;
  return d;
}

MeshPartDef MeshPartDef::Cone(int segments, float diameter, float height, int material) {
  MeshPartDef d;
  d.shape = MeshShape::Cone;
  d.size = {diameter, height, diameter};
  d.sides = segments;
  d.material = material;
  return d;
}

MeshPartDef MeshPartDef::Octahedron(Vec3 size, int material) {
  MeshPartDef d;
  d.shape = MeshShape::Octahedron;
  d.size = size;
  d.material = material;
  return d;
}

MeshPartDef MeshPartDef::Quad(float width, float height, int material) {
  MeshPartDef d;
  d.shape = MeshShape::Quad;
  d.size = {width, height, 0};
  d.material = material;
  return d;
}

MeshPartDef MeshPartDef::Sphere(int segments, int rings, float diameter, int material) {
  MeshPartDef d;
  d.shape = MeshShape::Sphere;
  d.size = {diameter, diameter, diameter};
  d.sides = segments;
  d.rings = rings;
  d.material = material;
  return d;
}

namespace {

const char* ShapeName(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box: return "Box";
    case MeshShape::Prism: return "Prism";
    case MeshShape::Cylinder: return "Cylinder";
    case MeshShape::Cone: return "Cone";
    case MeshShape::Pyramid: return "Pyramid";
    case MeshShape::Octahedron: return "Octahedron";
    case MeshShape::Quad: return "Quad";
    case MeshShape::Sphere: return "Sphere";
  }
  return "Shape";
}

// Order counts: the same values mixed in another sequence generally give another hash. Overflow
// wraps, as unsigned arithmetic does.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull; }
// Takes the float's exact bits, so 0.0 and -0.0 hash from different values even though they
// compare equal.
uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
uint64_t Bits(Vec3 v) { return Mix(Mix(Bits(v.x), Bits(v.y)), Bits(v.z)); }

// Keeps the full name and parts beside the mesh, so that a lookup can tell a real match from a
// mere hash collision.
struct SharedEntry {
  std::string name;
  std::vector<MeshPartDef> parts;
  MeshPtr mesh;
};

}  // namespace

MeshPtr SharedMesh(const std::vector<MeshPartDef>& parts, std::string_view name) {
  uint64_t h = 0xcbf29ce484222325ull;
  // Through unsigned char, so bytes above 127 hash alike whether plain char is signed or not.
  for (char ch : name) h = Mix(h, static_cast<unsigned char>(ch));
  for (const MeshPartDef& p : parts) {
    h = Mix(h, static_cast<uint64_t>(p.shape));
    h = Mix(h, Bits(p.size));
    // Sides fill the upper 32 bits and rings the lower: 8 and 4 give 0x0000000800000004. The cast
    // to uint32_t keeps a negative ring count from spreading into the upper half.
    h = Mix(h, static_cast<uint64_t>(p.sides) << 32 | static_cast<uint32_t>(p.rings));
    h = Mix(h, Bits(p.position));
    h = Mix(h, Bits(p.eulerDegrees));
    h = Mix(h, static_cast<uint64_t>(p.material));
  }
  static std::mutex lock;
  static std::unordered_multimap<uint64_t, SharedEntry> made;
  // Held until the new entry is stored, so two threads asking for the same mesh cannot both build
  // it. Entries are never removed.
  std::lock_guard<std::mutex> hold(lock);
  // Different lists may share a hash, hence the multimap and the full comparison. The name counts
  // too: equal parts under two names make two meshes.
  for (auto [it, end] = made.equal_range(h); it != end; ++it)
    if (it->second.name == name && it->second.parts == parts) return it->second.mesh;
  MeshPtr mesh = MakeMesh(Mesh::FromParts(parts, std::string(name)));
  made.emplace(h, SharedEntry{std::string(name), parts, mesh});
  return mesh;
}

// Named after its shape, so it finds the same entry as a one-part list passed with that name, such
// as "Box".
MeshPtr SharedMesh(const MeshPartDef& shape) {
  return SharedMesh(std::vector<MeshPartDef>{shape}, ShapeName(shape.shape));
}

// This and the factories below build a new mesh on every call and do not touch the shared store.
Mesh Mesh::Box(Vec3 size, int material) { return FromParts({MeshPartDef::Box(size, material)}, "Box"); }

Mesh Mesh::Prism(int sides, float diameter, float height, int material) {
  return FromParts({MeshPartDef::Prism(sides, diameter, height, material)}, "Prism");
}

Mesh Mesh::Cylinder(int segments, float diameter, float height, int material) {
  return FromParts({MeshPartDef::Cylinder(segments, diameter, height, material)}, "Cylinder");
}

Mesh Mesh::Cone(int segments, float diameter, float height, int material) {
  return FromParts({MeshPartDef::Cone(segments, diameter, height, material)}, "Cone");
}

Mesh Mesh::Octahedron(Vec3 size, int material) {
  return FromParts({MeshPartDef::Octahedron(size, material)}, "Octahedron");
}

Mesh Mesh::Quad(float width, float height, int material) {
  return FromParts({MeshPartDef::Quad(width, height, material)}, "Quad");
}

Mesh Mesh::Sphere(int segments, int rings, float diameter, int material) {
  return FromParts({MeshPartDef::Sphere(segments, rings, diameter, material)}, "Sphere");
}

}  // namespace iaido
