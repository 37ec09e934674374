/*
 * Checks the built-in mesh shapes by walking their triangles: edges must pair up, normals must
 * point outward, and counts and bounds must match worked-out values. ClosedAndConsistent compares
 * edges through rounded vertex keys, and Normal derives the facing from the winding. Further tests
 * cover assembling a mesh from parts, appending one mesh to another, and the smallest shapes made
 * from unusable parameters.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>

namespace iaido {
namespace {

// Left unnormalized: its direction follows the winding a, b, c and its length is twice the
// triangle's area, so a collapsed triangle gives about zero.
Vec3 Normal(const MeshTriangle& t) { return Vec3::Cross(t.b - t.a, t.c - t.a); }

using Key = std::tuple<long, long, long>;
// Rounds to steps of 0.0001 so that corners reached through different arithmetic still compare
// equal: 0.5 and 0.50001 both become 5000.
Key KeyOf(Vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

// Every directed edge of a closed, consistently wound surface is matched by the reverse edge of
// exactly one neighbour.
bool ClosedAndConsistent(const Mesh& m, std::string& why) {
  std::map<std::pair<Key, Key>, int> edges;
  for (const MeshTriangle& t : m.Triangles()) {
    const Vec3 v[3] = {t.a, t.b, t.c};
    // The modulo closes the loop with the edge from c back to a.
    for (int i = 0; i < 3; ++i) ++edges[{KeyOf(v[i]), KeyOf(v[(i + 1) % 3])}];
  }
  for (const auto& [e, count] : edges) {
    auto back = edges.find({e.second, e.first});
    // A count of 2 means two faces run along the edge in the same direction, so one is wound the
    // wrong way or duplicated. A missing reverse edge means a hole.
    if (count != 1 || back == edges.end() || back->second != 1) {
      why = "an edge is open or shared the wrong way";
      return false;
    }
  }
  return true;
}

struct ShapeCase {
  const char* name;
  Mesh mesh;
  size_t triangles;
  Vec3 extent;  // expected bounds size
};

TEST(Mesh, BuiltInShapesAreClosedOutwardAndSized) {
  // A prism or cylinder with n sides has 4n triangles, two per side and n per cap; a cone has 2n.
  // Corners sit on a circle, so the bounds can be narrower than the diameter: three corners on
  // radius 1 reach z from -0.5 to 1, which is 1.5.
  const ShapeCase cases[] = {
      {"box", Mesh::Box({1, 2, 3}), 12, {1, 2, 3}},
      {"prism 3", Mesh::Prism(3, 2, 1), 12, {2 * std::sin(2 * kPi / 3), 1, 1.5f}},
      {"prism 6", Mesh::Prism(6, 2, 1), 24, {2 * std::sin(kPi / 3), 1, 2}},
      {"cylinder 12", Mesh::Cylinder(12, 1, 2), 48, {1, 2, 1}},
      {"cone 8", Mesh::Cone(8, 1, 2), 16, {2 * 0.5f * std::sin(2 * kPi * 2 / 8), 2, 1}},
      {"tall cone 5",
       Mesh::Cone(5, 0.2f, 5),
       10,
       {2 * 0.1f * std::sin(2 * kPi * 1 / 5), 5, 0.1f + 0.1f * std::cos(2 * kPi * 2 / 5) * -1}},
      {"octahedron", Mesh::Octahedron({1, 2, 1}), 8, {1, 2, 1}},
      {"sphere 8x5", Mesh::Sphere(8, 5, 1), 8 * 2 + 8 * 3 * 2, {0, 0, 0}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.mesh.TriangleCount(), c.triangles);
    std::string why;
    EXPECT_TRUE(ClosedAndConsistent(c.mesh, why)) << why;
    for (const MeshTriangle& t : c.mesh.Triangles()) {
      const Vec3 n = Normal(t);
      // Must come before the normal is normalized, because a zero-length one has no direction to
      // test.
      ASSERT_GT(n.Length(), 1e-6f) << "degenerate face";
      // Every shape is convex around its origin: faces point away from it.
      EXPECT_GT(Vec3::Dot(n.Normalized(), (t.a + t.b + t.c) / 3.0f), 0.0f) << "inward face";
    }
    // A zero extent marks a shape whose size is not compared, here the sphere.
    if (c.extent.x > 0) {
      const Vec3 size = c.mesh.BoundsMax() - c.mesh.BoundsMin();
      EXPECT_NEAR(size.x, c.extent.x, 1e-4f);
      EXPECT_NEAR(size.y, c.extent.y, 1e-4f);
      EXPECT_NEAR(size.z, c.extent.z, 1e-4f);
    }
  }
}

TEST(Mesh, QuadFacesTheDefaultCamera) {
  const Mesh q = Mesh::Quad(2, 1);
  ASSERT_EQ(q.TriangleCount(), 2u);
  for (const MeshTriangle& t : q.Triangles()) {
    const Vec3 n = Normal(t).Normalized();
    // The winding turns the normal to -z, back toward a camera that looks along +z.
    EXPECT_NEAR(n.z, -1.0f, 1e-6f);
  }
  EXPECT_EQ(q.BoundsMin(), (Vec3{-1, -0.5f, 0}));
  EXPECT_EQ(q.BoundsMax(), (Vec3{1, 0.5f, 0}));
}

TEST(Mesh, PartsKeepTheirMaterialAndPlacement) {
  MeshPartDef body;
  body.shape = MeshShape::Box;
  body.size = {1, 1, 1};
  body.position = {0, 0.5f, 0};
  MeshPartDef hat;
  hat.shape = MeshShape::Pyramid;
  hat.size = {1, 0.5f, 1};
  hat.position = {0, 1.25f, 0};
  hat.eulerDegrees = {0, 45, 0};
  hat.material = 2;
  const Mesh m = Mesh::FromParts({body, hat}, "figure");
  EXPECT_EQ(m.Name(), "figure");
  // The count follows the highest material index, 2, plus one, and not the two parts passed in.
  // Index 1 has no faces.
  EXPECT_EQ(m.PartCount(), 3);
  size_t boxFaces = 0, hatFaces = 0;
  for (const MeshTriangle& t : m.Triangles()) {
    // The part number of a triangle is its material index, so the hat's faces carry 2.
    if (t.part == 0) {
      ++boxFaces;
      EXPECT_LE(t.a.y, 1.0f + 1e-5f);
    } else {
      ASSERT_EQ(t.part, 2);
      ++hatFaces;
      // The hat is 0.5 tall around y = 1.25, so it spans 1.0 to 1.5 and rests on the body's top.
      EXPECT_GE(std::min({t.a.y, t.b.y, t.c.y}), 1.0f - 1e-5f);
    }
  }
  EXPECT_EQ(boxFaces, 12u);
  EXPECT_EQ(hatFaces, 8u);
  EXPECT_NEAR(m.BoundsMax().y, 1.5f, 1e-5f);
  EXPECT_NEAR(m.BoundsMin().y, 0.0f, 1e-5f);

  // Appending under a transform moves the faces and offsets the materials.
  Mesh combined;
  combined.Append(m, Mat4::Translation({10, 0, 0}), 1);
  // An offset of 1 moves the highest index from 2 to 3, which makes four.
  EXPECT_EQ(combined.PartCount(), 4);
  // The body's left side at -0.5 moves to 9.5; the turned hat does not reach beyond it.
  EXPECT_NEAR(combined.BoundsMin().x, 9.5f, 1e-5f);
}

TEST(Mesh, BadParametersStillMakeAShape) {
  // Content with too few sides or rings gets the smallest shape that makes sense, never nothing.
  EXPECT_EQ(Mesh::Prism(1, 1, 1).TriangleCount(), 12u);
  EXPECT_EQ(Mesh::Cone(0, 1, 1).TriangleCount(), 6u);
  EXPECT_EQ(Mesh::Sphere(2, 1, 1).TriangleCount(), 6u);
  const Mesh empty;
  EXPECT_EQ(empty.PartCount(), 0);
  // Empty bounds are inside out, so max minus min is negative; check for emptiness before using
  // them as a size.
  EXPECT_GT(empty.BoundsMin().x, empty.BoundsMax().x);
}

}  // namespace
}  // namespace iaido
