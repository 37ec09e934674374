/*
 * Checks the mesh painter by rendering small pictures and comparing their bytes with colours
 * worked out by hand or through the same shading call. Placed and Front build the input, a
 * positioned single-colour mesh and a square view; PaintMeshes turns them into an image whose
 * pixels are read back one by one or counted by OpaqueCount. The last test starts from a scene
 * instead and checks which meshes PaintedMeshesOf collects from it, without painting them.
 */
#include "engine/render/MeshPainter.h"

#include <gtest/gtest.h>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace iaido {
namespace {

// Unlit unless asked, so a test can expect the material colour back exactly. The euler angles are
// in degrees.
PaintedMesh Placed(Mesh mesh, Color color, Vec3 position, Vec3 euler = {}, bool lit = false) {
  PaintedMesh m;
  m.mesh = MakeMesh(std::move(mesh));
  m.transform = Mat4::Trs(position, Quat::Euler(euler), Vec3::One());
  m.materials = {color};
  m.lit = lit;
  return m;
}

PictureView Front(int size, float margin) {
  PictureView v;
  v.sizePixels = size;
  v.margin = margin;
  return v;
}

// Reads the alpha byte of each four-byte pixel, starting at index 3. Partly covered or translucent
// pixels do not count.
int OpaqueCount(const PixelImage& image) {
  int n = 0;
  for (size_t i = 3; i < image.rgba.size(); i += 4) n += image.rgba[i] == 255;
  return n;
}

TEST(MeshPainter, CubeSeenHeadOnFillsItsSquareInTheFrontFacesShade) {
  // The margin puts the square's edges on pixel boundaries: no pixel is partly covered.
  const PictureView view = Front(64, 0.25f);
  const PixelImage image = PaintMeshes({Placed(Mesh::Box({1, 1, 1}), Color::Hex(0x3366cc), {}, {}, true)}, view);
  ASSERT_EQ(image.width, 64);
  ASSERT_EQ(image.height, 64);
  // The default view looks along +z, so the visible face has normal -z. Shading it with the view's
  // own lighting gives the exact bytes to expect.
  const Rgba8 front = Rgba8::From(ShadeFace(view.lighting, {0, 0, -1}, Color::Hex(0x3366cc)));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // A margin of 0.25 takes 16 of the 64 pixels on each side, leaving columns and rows 16 to
      // 47.
      const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
      if (inside)
        ASSERT_EQ(image.At(x, y), front) << x << "," << y;
      else
        ASSERT_EQ(image.At(x, y).a, 0) << x << "," << y;
    }
}

TEST(MeshPainter, CubeAtThreeQuartersShowsItsThreeLitFacesAndSoftEdges) {
  PictureView view = Front(96, 0.05f);
  view.eulerDegrees = {30, 45, 0};
  const Color base = Color::Hex(0xd9a441);
  const PixelImage image = PaintMeshes({Placed(Mesh::Box({1, 1, 1}), base, {}, {}, true)}, view);
  // The faces toward the camera, each in the frame's shade for its normal.
  const Vec3 forward = Quat::Euler(view.eulerDegrees) * Vec3::Forward();
  std::vector<Rgba8> expected;
  for (Vec3 n : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, -1, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}})
    if (Vec3::Dot(n, forward) < 0) expected.push_back(Rgba8::From(ShadeFace(view.lighting, n, base)));
  ASSERT_EQ(expected.size(), 3u);
  std::map<std::tuple<int, int, int>, int> opaque;
  int partial = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      const Rgba8 p = image.At(x, y);
      // Pixels where two faces meet may mix their shades; they land under other keys and leave the
      // three expected counts alone.
      if (p.a == 255) ++opaque[{p.r, p.g, p.b}];
      if (p.a > 0 && p.a < 255) ++partial;
    }
  // A shade that was never painted reads as 0 and fails here. The extra parentheses keep the macro
  // from splitting its arguments at the commas inside the braces.
  for (const Rgba8& e : expected) EXPECT_GT((opaque[{e.r, e.g, e.b}]), 600) << int(e.r) << " " << int(e.g);
  EXPECT_GT(partial, 40);  // the outline is anti-aliased
  // The margin is 0.05 * 96 = 4.8 pixels, so pixels 1 and 94 lie in the empty border.
  EXPECT_EQ(image.At(1, 1).a, 0);
  EXPECT_EQ(image.At(94, 94).a, 0);
}

TEST(MeshPainter, TheNearerOfTwoQuadsCoversTheFartherInEitherOrder) {
  const Color red = Color::Hex(0xcc2222), blue = Color::Hex(0x2233cc);
  const PaintedMesh nearSmall = Placed(Mesh::Quad(1, 1), red, {0, 0, 0});
  const PaintedMesh farLarge = Placed(Mesh::Quad(2, 2), blue, {0, 0, 1});
  for (const auto& order : {std::vector{nearSmall, farLarge}, std::vector{farLarge, nearSmall}}) {
    // The 2-unit quad fills 40 pixels, 20 per unit, so the small one covers pixels 10 to 29: (20,
    // 20) shows it, while (2, 2) and (37, 37) show only the far one.
    const PixelImage image = PaintMeshes(order, Front(40, 0));
    EXPECT_EQ(image.At(20, 20), Rgba8::From(red));
    EXPECT_EQ(image.At(2, 2), Rgba8::From(blue));
    EXPECT_EQ(image.At(37, 37), Rgba8::From(blue));
  }
}

TEST(MeshPainter, BackFacesShowOnlyWhenCullingIsOff) {
  // Half a turn about y points the quad's front away from the camera.
  PaintedMesh turned = Placed(Mesh::Quad(1, 1), Color::White(), {}, {0, 180, 0});
  EXPECT_EQ(OpaqueCount(PaintMeshes({turned}, Front(16, 0))), 0);
  turned.cullBackFaces = false;
  EXPECT_EQ(OpaqueCount(PaintMeshes({turned}, Front(16, 0))), 16 * 16);
}

TEST(MeshPainter, SeeThroughFacesBlendOverWhatIsNearerNotOverWhatIsFarther) {
  const Color red = Color::Hex(0xff0000), glass = Color(0, 0, 1, 0.5f);
  const PaintedMesh wall = Placed(Mesh::Quad(2, 2), red, {0, 0, 1});
  // In front: blended once over the wall, evenly (the two triangles of a quad never both take a
  // sample on their shared edge).
  const PixelImage over = PaintMeshes({Placed(Mesh::Quad(2, 2), glass, {0, 0, 0}), wall}, Front(24, 0));
  // Half blue over opaque red gives 0.5 in both channels, 127.5 rounded to 128, and alpha 0.5 + 1
  // * 0.5 = 1. The glass is listed before the wall, so list order alone cannot give this result.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(over.At(x, y), (Rgba8{128, 0, 128, 255})) << x << "," << y;
  // Behind: hidden.
  const PixelImage under = PaintMeshes({Placed(Mesh::Quad(2, 2), glass, {0, 0, 2}), wall}, Front(24, 0));
  EXPECT_EQ(under.At(12, 12), Rgba8::From(red));
  // Alone: the same alpha everywhere.
  const PixelImage alone = PaintMeshes({Placed(Mesh::Quad(2, 2), glass, {})}, Front(24, 0));
  // The image holds straight alpha: blue stays 255 rather than being scaled down by the 0.5 alpha.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(alone.At(x, y), (Rgba8{0, 0, 255, 128})) << x << "," << y;
}

TEST(MeshPainter, NothingToPaintGivesATransparentPicture) {
  const PixelImage image = PaintMeshes({}, Front(8, 0));
  EXPECT_EQ(image.width, 8);
  EXPECT_EQ(OpaqueCount(image), 0);
  PaintedMesh clear = Placed(Mesh::Box({1, 1, 1}), Color::Clear(), {});
  EXPECT_EQ(OpaqueCount(PaintMeshes({clear}, Front(8, 0))), 0);
}

TEST(MeshPainter, FrameFitsPartOfTheOutlineAndLetsTheRestRunOff) {
  // The top half of a tall box fitted: the box runs off the bottom edge, not off the top.
  PictureView view = Front(32, 0);
  // Fits the upper 2 of the box's 4 units into 32 pixels, 16 per unit. The 1-unit width then spans
  // columns 8 to 23.
  view.frameFrom = {0, 0.5f};
  const PixelImage image = PaintMeshes({Placed(Mesh::Box({1, 4, 1}), Color::White(), {})}, view);
  EXPECT_EQ(image.At(16, 0).a, 255);
  EXPECT_EQ(image.At(16, 31).a, 255);
  EXPECT_EQ(image.At(1, 16).a, 0);  // half the fitted height wide: clear at the sides
}

TEST(MeshPainter, SceneMeshesComeWithTheirPlaceTintAndOnlyWhenShown) {
  EngineContext ctx;
  Scene scene(ctx, 0, "painter");
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& shown = scene.CreateObject("Shown", &root);
  shown.SetLocalPosition({1, 2, 3});
  auto& r = shown.AddComponent<MeshRenderer>(MakeMesh(Mesh::Box({1, 1, 1})), std::vector<Color>{Color::White()});
  r.tint = Color(1, 0.5f, 0.25f, 1);
  r.lit = false;
  SceneObject& hidden = scene.CreateObject("Hidden", &root);
  hidden.AddComponent<MeshRenderer>(MakeMesh(Mesh::Box({1, 1, 1})));
  // Two separate ways to be left out: an inactive object here, a disabled component on an active
  // object below.
  hidden.SetActive(false);
  SceneObject& off = scene.CreateObject("Off", &root);
  off.AddComponent<MeshRenderer>(MakeMesh(Mesh::Box({1, 1, 1}))).SetEnabled(false);

  const std::vector<PaintedMesh> meshes = PaintedMeshesOf(root);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0].transform.TransformPoint({}).y, 2);
  ASSERT_EQ(meshes[0].materials.size(), 1u);
  // The white material times the tint's green of 0.5: the tint is already multiplied into the
  // collected colours.
  EXPECT_FLOAT_EQ(meshes[0].materials[0].g, 0.5f);
  EXPECT_FALSE(meshes[0].lit);
}

}  // namespace
}  // namespace iaido
