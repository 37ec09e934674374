/*
 * Checks the triangles Image::Populate emits for partly filled images by measuring them rather
 * than comparing vertex lists. Cover reduces a mesh to its total area and centroid, so a test can
 * state how much is covered and where without fixing how the shape is triangulated. Fill settings
 * go onto the image first, then Populate writes into a fresh mesh. The last test reads the
 * vertices directly, to tie uv and texture to the cut.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace iaido::ui {
namespace {

// Half the absolute cross product of two edges, so winding order does not matter and a degenerate
// triangle counts as 0.
float TriangleArea(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  return 0.5f * std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                          (c.position.x - a.position.x) * (b.position.y - a.position.y));
}

struct Coverage {
  float area = 0;
  Vec2 centroid;
};

// Weights each triangle's centroid by its area. The full 200x100 rectangle cut along a diagonal
// gives two triangles of 10000, centred near (133.3, 33.3) and (66.7, 66.7), which average to
// (100, 50). Overlapping triangles would be counted twice and show up as too much area.
Coverage Cover(const UiMesh& mesh) {
  Coverage out;
  Vec2 weighted;
  // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty mesh from
  // wrapping around.
  for (size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
    const UiVertex& a = mesh.vertices[i];
    const UiVertex& b = mesh.vertices[i + 1];
    const UiVertex& c = mesh.vertices[i + 2];
    float area = TriangleArea(a, b, c);
    out.area += area;
    weighted += (a.position + b.position + c.position) * (area / 3.0f);
  }
  // With no area the centroid keeps its initial value instead of dividing by zero.
  if (out.area > 0) out.centroid = weighted / out.area;
  return out;
}

struct FillCase {
  const char* name;
  FillMethod method;
  // The meaning depends on the method: the cases use 0 left and 1 right for Horizontal, 1 top for
  // Vertical, and 0 bottom, 1 right, 2 top for Radial360.
  int origin;
  bool clockwise;
  float amount;
  float expectedArea;  // fraction of the 200x100 rectangle
  Vec2 expectedCentroid;
};

TEST(ImageFill, CoversTheFilledPartOfTheRectangle) {
  // The rectangle is (0, 0) .. (200, 100); its centre (100, 50).
  const FillCase cases[] = {
      {"full", FillMethod::Radial360, 0, true, 1, 1, {100, 50}},
      {"empty", FillMethod::Radial360, 0, true, 0, 0, {0, 0}},
      {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {25, 50}},
      {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {175, 50}},
      {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, 0.5f, {100, 75}},
      {"over-full clamps", FillMethod::Horizontal, 0, true, 1.5f, 1, {100, 50}},
      // From the bottom, clockwise (y up): toward the left; half a turn is the left half.
      {"radial half from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.5f, 0.5f, {50, 50}},
      {"radial half from the bottom, counter-clockwise", FillMethod::Radial360, 0, false, 0.5f, 0.5f, {150, 50}},
      {"radial half from the top, clockwise", FillMethod::Radial360, 2, true, 0.5f, 0.5f, {150, 50}},
      {"radial half from the right, clockwise", FillMethod::Radial360, 1, true, 0.5f, 0.5f, {100, 25}},
  };
  for (const FillCase& c : cases) {
    EngineContext ctx;
    Scene scene(ctx, 0, "t");
    Image& image = scene.CreateObject("i").AddComponent<Image>();
    image.type = ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    UiMesh mesh;
    image.Populate(mesh, {0, 0, 200, 100}, Color::White(), 1);
    Coverage cov = Cover(mesh);
    EXPECT_NEAR(cov.area, c.expectedArea * 20000, 1.0f) << c.name;
    // An empty fill has no centroid to compare. For the others it tells apart fills of equal area,
    // such as the two half turns from the bottom.
    if (c.expectedArea > 0) {
      EXPECT_NEAR(cov.centroid.x, c.expectedCentroid.x, 0.5f) << c.name;
      EXPECT_NEAR(cov.centroid.y, c.expectedCentroid.y, 0.5f) << c.name;
    }
  }
}

TEST(ImageFill, RadialAreaFollowsTheAngleAcrossCorners) {
  // On a square, a radial fill of t covers t of the area only at the corners and the edge
  // midpoints; in between, the area is what the swept triangle covers. Check the sweep is
  // monotonic and passes through the exact eighths.
  EngineContext ctx;
  Scene scene(ctx, 0, "t");
  Image& image = scene.CreateObject("i").AddComponent<Image>();
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Radial360;
  // Below any possible area, so step 0 passes the comparison.
  float previous = -1;
  for (int step = 0; step <= 64; ++step) {
    image.fillAmount = static_cast<float>(step) / 64;
    UiMesh mesh;
    image.Populate(mesh, {0, 0, 100, 100}, Color::White(), 1);
    float area = Cover(mesh).area;
    EXPECT_GE(area, previous - 1e-2f) << step;
    // Eight steps are 45 degrees, where the sweep meets a corner or an edge midpoint. Step 8
    // covers one triangle with legs of 50, which is 1250, or 8/64 of 10000.
    if (step % 8 == 0) {
      EXPECT_NEAR(area, 10000.0f * static_cast<float>(step) / 64, 0.5f) << step;
    }
    previous = area;
  }
}

TEST(ImageFill, UvFollowsTheCutAndASpriteSetsTheTexture) {
  EngineContext ctx;
  Scene scene(ctx, 0, "t");
  Image& image = scene.CreateObject("i").AddComponent<Image>();
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<TextureData>();
  sprite->texture->id = 42;
  sprite->texture->width = 64;
  sprite->texture->height = 64;
  sprite->rectPixels = {0, 0, 64, 64};
  image.sprite = sprite;
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Horizontal;
  image.fillOrigin = 1;
  image.fillAmount = 0.5f;
  UiMesh mesh;
  image.Populate(mesh, {0, 0, 200, 100}, Color::White(), 1);
  ASSERT_EQ(mesh.texture, sprite->texture.get());
  // One quad as two triangles; an empty mesh would let the loop below pass without checking
  // anything.
  ASSERT_EQ(mesh.vertices.size(), 6u);
  for (const UiVertex& v : mesh.vertices) {
    EXPECT_GE(v.position.x, 100 - 1e-4f);
    // At the cut, x = 100 must give u = 0.5; squeezing the whole picture into the right half would
    // give 0 there.
    EXPECT_NEAR(v.uv.x, v.position.x / 200, 1e-5f) << "the picture is cut, not squeezed";
  }
}

}  // namespace
}  // namespace iaido::ui
