#pragma once
// Low-poly meshes built in code from a few parameters. A mesh is a triangle list in its own
// local space (left-handed, y up); a triangle's outward normal is Cross(b - a, c - a). Each triangle belongs to one
// part (a submesh) and takes that part's colour from the renderer's material list. There are no vertex normals: shading
// is flat, one normal per face, computed when the frame is built.
//
// Meshes are immutable once built and shared between renderers through MeshPtr.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace iaido {

enum class MeshShape : uint8_t {
  Box,         // size = full extents
  Prism,       // n-sided, axis y; size.x/size.z = diameters across the corners, size.y = height
  Cylinder,    // a prism with more sides (segments)
  Cone,        // n-sided base at y = -size.y/2, apex at +size.y/2
  Pyramid,     // a four-sided cone
  Octahedron,  // corners at +-size/2 on each axis
  Quad,        // in the xy plane facing -z (toward a camera at the default orientation), size.x by
               // size.y; one-sided unless its renderer turns cullBackFaces off
  Sphere,      // low-poly UV sphere: sides around, rings from pole to pole; size = diameters
};

// One shape as content describes it: the shape and its parameters, placed in the mesh's space.
struct MeshPartDef {
  MeshShape shape = MeshShape::Box;
  Vec3 size{1, 1, 1};
  int sides = 6;  // prism, cylinder, cone and sphere segments around the axis (at least 3)
  int rings = 4;  // sphere rings (at least 2)
  Vec3 position{};
  Vec3 eulerDegrees{};
  int material = 0;  // index into the renderer's material list

  // One shape at the origin, with the parameters Mesh's builders of the same names take.
  static MeshPartDef Box(Vec3 size, int material = 0);
  static MeshPartDef Prism(int sides, float diameter, float height, int material = 0);
  static MeshPartDef Cylinder(int segments, float diameter, float height, int material = 0);
  static MeshPartDef Cone(int segments, float diameter, float height, int material = 0);
  static MeshPartDef Octahedron(Vec3 size, int material = 0);
  static MeshPartDef Quad(float width, float height, int material = 0);
  static MeshPartDef Sphere(int segments, int rings, float diameter, int material = 0);
  bool operator==(const MeshPartDef&) const = default;
};

struct MeshTriangle {
  Vec3 a, b, c;
  uint16_t part = 0;  // index into the material list
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  // A one-part mesh of a single shape, centred on the origin.
  static Mesh Box(Vec3 size, int material = 0);
  static Mesh Prism(int sides, float diameter, float height, int material = 0);
  static Mesh Cylinder(int segments, float diameter, float height, int material = 0);
  static Mesh Cone(int segments, float diameter, float height, int material = 0);
  static Mesh Octahedron(Vec3 size, int material = 0);
  static Mesh Quad(float width, float height, int material = 0);
  static Mesh Sphere(int segments, int rings, float diameter, int material = 0);
  // A mesh from parts; each keeps its material index.
  static Mesh FromParts(const std::vector<MeshPartDef>& parts, std::string name = {});

  // Appends a shape placed by its def (position, rotation, material).
  void AddPart(const MeshPartDef& part);
  // Appends another mesh transformed by the matrix; its part indices are offset by materialOffset.
  void Append(const Mesh& other, const Mat4& transform, int materialOffset = 0);
  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, int material);

  const std::string& Name() const { return name_; }
  const std::vector<MeshTriangle>& Triangles() const { return triangles_; }
  size_t TriangleCount() const { return triangles_.size(); }
  // One more than the highest part index used (0 for an empty mesh).
  int PartCount() const { return partCount_; }
  // Axis-aligned bounds in mesh space; min > max for an empty mesh.
  Vec3 BoundsMin() const { return boundsMin_; }
  Vec3 BoundsMax() const { return boundsMax_; }

 private:
  std::string name_;
  std::vector<MeshTriangle> triangles_;
  int partCount_ = 0;
  Vec3 boundsMin_{1e30f, 1e30f, 1e30f};
  Vec3 boundsMax_{-1e30f, -1e30f, -1e30f};
};

using MeshPtr = std::shared_ptr<const Mesh>;

inline MeshPtr MakeMesh(Mesh mesh) { return std::make_shared<const Mesh>(std::move(mesh)); }

// Mesh::FromParts(parts, name), made the first time it is asked for and shared from then on: the
// copies of a template (an enemy and everything it carries) draw the same meshes instead of
// building their own. Meshes are immutable, so sharing changes nothing drawn.
MeshPtr SharedMesh(const std::vector<MeshPartDef>& parts, std::string_view name);
// One shape, named as Mesh's builder of that shape names it ("Box", "Prism", ...).
MeshPtr SharedMesh(const MeshPartDef& shape);

}  // namespace iaido
