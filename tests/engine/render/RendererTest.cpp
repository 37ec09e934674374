#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/render/BatchBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace iaido {
namespace {

// A scene with a front-on camera at z = -10 looking along +z, over a 100x200 framebuffer.
struct RenderFixture : ::testing::Test {
  // Declaration order matters: the scene is constructed from the context, and members are
  // destroyed in reverse, so the scene goes before the renderer and the context that points to it.
  EngineContext context;
  Renderer renderer;
  Scene scene{context, 0, "render"};
  DrawList list;
  // Not owned here: it points at a component of an object in the scene.
  Camera* camera = nullptr;
  // Shared by every AddCube object. It has 12 triangles, so each cube adds 36 vertices to the
  // list.
  MeshPtr cube = MakeMesh(Mesh::Box({1, 1, 1}));

  RenderFixture() {
    context.renderer = &renderer;
    // With an orthographic half height of 5, 200 pixels show 10 units, or 20 pixels per unit. The
    // 100 pixel width then shows 5 units, x from -2.5 to 2.5.
    renderer.SetFramebufferPixels({100, 200});
    camera = &AddCamera("main", 0);
  }
  // The viewport is given in fractions of the framebuffer; the default covers all of it.
  Camera& AddCamera(const char* name, float depth, Rect viewport = {0, 0, 1, 1}) {
    SceneObject& o = scene.CreateObject(name);
    o.SetPosition({0, 0, -10});
    Camera& c = o.AddComponent<Camera>();
    c.depth = depth;
    c.viewportRect = viewport;
    c.orthographicSize = 5;
    return c;
  }
  MeshRenderer& AddCube(Vec3 at, Color color = {0.5f, 0.5f, 0.5f, 1}) {
    SceneObject& o = scene.CreateObject("cube");
    o.SetPosition(at);
    return o.AddComponent<MeshRenderer>(cube, std::vector<Color>{color});
  }
  // Without a sprite the quad is drawn in its plain colour and needs no texture.
  SpriteRenderer& AddSprite(Vec3 at, int order, SpritePtr sprite = nullptr) {
    SceneObject& o = scene.CreateObject("sprite");
    o.SetPosition(at);
    SpriteRenderer& s = o.AddComponent<SpriteRenderer>(std::move(sprite));
    s.sortingOrder = order;
    return s;
  }
  // May be called repeatedly in one test. The scene's build phase is ended only the first time,
  // while the frame is built anew on each call.
  void Build() {
    if (!scene.Built()) scene.EndBuild();
    renderer.BuildFrame(scene, list);
  }
  size_t TrianglesIn(const DrawBatch& b) const { return b.vertexCount / 3; }
};

TEST_F(RenderFixture, OpaqueMeshesShareOneBatchAfterTheCameraClear) {
  // The integer division makes rows of five: x runs from -2 to 2 and y from -4 to 3. The outermost
  // cubes still fit in the view, so none is culled.
  for (int i = 0; i < 40; ++i) AddCube({static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 4, 0});
  camera->backgroundColor = Color::Hex(0x336699);
  Build();
  ASSERT_EQ(list.clears.size(), 1u);
  EXPECT_EQ(list.clears[0].color, Color::Hex(0x336699));
  EXPECT_EQ(list.clears[0].viewportPixels, (Rect{0, 0, 100, 200}));
  // A clear stores the index of the batch it must precede; 0 puts it ahead of all drawing.
  EXPECT_EQ(list.clears[0].beforeBatch, 0u);
  ASSERT_EQ(list.batches.size(), 1u);
  const DrawBatch& b = list.batches[0];
  EXPECT_EQ(TrianglesIn(b), 40u * 12u);
  EXPECT_TRUE(b.depthTest);
  EXPECT_TRUE(b.depthWrite);
  EXPECT_EQ(b.blend, BlendMode::Opaque);
  EXPECT_EQ(list.vertices.size(), 40u * 36u);
  EXPECT_EQ(renderer.LastStats().meshes, 40);
}

TEST_F(RenderFixture, CamerasDrawInDepthOrderEachInItsViewport) {
  // Added before the camera of depth -1, so creation order differs from the depth order expected
  // below.
  Camera& overlay = AddCamera("later", 5, {0.5f, 0.5f, 0.5f, 0.5f});
  overlay.backgroundColor = Color::White();
  Camera& first = AddCamera("earlier", -1);
  first.clear = CameraClear::DepthOnly;
  AddCube({0, 0, 0});
  Build();
  ASSERT_EQ(list.clears.size(), 3u);
  // Only the camera of depth -1 leaves the colour alone, which identifies it as the first.
  EXPECT_FALSE(list.clears[0].clearColor) << "depth -1 draws first";
  EXPECT_EQ(list.clears[1].viewportPixels, (Rect{0, 0, 100, 200}));
  // Half of 100x200, starting at the middle: x 50, y 100, width 50, height 100.
  EXPECT_EQ(list.clears[2].viewportPixels, (Rect{50, 100, 50, 100}));
  ASSERT_EQ(list.batches.size(), 3u) << "no batch merges across a clear";
  // All three cameras see the one cube, so each clear is followed by exactly one batch.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(list.clears[i].beforeBatch, i);
  EXPECT_EQ(list.batches[2].viewportPixels, (Rect{50, 100, 50, 100}));
  EXPECT_EQ(renderer.LastStats().cameras, 3);
}

TEST_F(RenderFixture, HiddenThingsDrawNothing) {
  AddCube({0, 0, 0}).SetEnabled(false);
  AddCube({0, 0, 0}).Object().SetActive(false);
  AddCube({40, 0, 0});                                 // far outside the view
  AddCube({0, 0, -20});                                // behind the camera
  AddCube({0, 0, 0}).layer = 3;                        // on a layer the camera does not show
  AddCube({0, 0, 0}).materials = {Color{1, 1, 1, 0}};  // fully transparent
  // Sets every layer bit except bit 3, so only the cube moved to layer 3 is masked out.
  camera->cullingMask = ~(1u << 3);
  AddSprite({0, 0, 0}, 0).color.a = 0;
  Build();
  EXPECT_TRUE(list.batches.empty());
  EXPECT_TRUE(list.vertices.empty());
}

TEST_F(RenderFixture, TransparentPassComesAfterOpaqueSortedByOrderThenFarToNear) {
  const SpritePtr tex = MakeSprite(MakeTexture(2, 2, {}), 2);
  SpriteRenderer& nearLow = AddSprite({0, 0, -1}, 0, tex);
  SpriteRenderer& farLow = AddSprite({0, 0, 3}, 0, tex);
  SpriteRenderer& top = AddSprite({0, 0, 5}, 2);
  // Alpha below one moves this mesh into the blended pass, where it is sorted together with the
  // sprites.
  AddCube({1, 0, 1}, {1, 1, 1, 0.5f});  // glass
  AddCube({0, 0, 0});
  nearLow.color = Color{1, 0, 0, 1};
  farLow.color = Color{0, 1, 0, 1};
  top.color = Color{0, 0, 1, 1};
  Build();
  ASSERT_GE(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[0].blend, BlendMode::Opaque);
  // Only the solid cube is in the opaque batch; the glass cube's 12 triangles must not be here.
  EXPECT_EQ(TrianglesIn(list.batches[0]), 12u);
  // Colours of the blended quads in draw order.
  std::vector<Color> order;
  for (size_t i = 1; i < list.batches.size(); ++i) {
    const DrawBatch& b = list.batches[i];
    EXPECT_FALSE(b.depthWrite);
    EXPECT_TRUE(b.depthTest);
    EXPECT_NE(b.blend, BlendMode::Opaque);
    // Six vertices make one quad, so every sixth vertex gives one colour per quad. The glass cube
    // contributes six entries, one for each face.
    for (uint32_t v = b.firstVertex; v < b.firstVertex + b.vertexCount; v += 6) order.push_back(list.vertices[v].color);
  }
  // glass (z = 1) sits between the two order-0 sprites; the order-2 sprite is last despite being farthest.
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order[0], farLow.color);
  // The sorting order outranks distance: at z = 5 this sprite is the farthest, yet order 2 puts it
  // after everything of order 0.
  EXPECT_EQ(order.back(), top.color);
  const auto nearAt = std::find(order.begin(), order.end(), nearLow.color);
  ASSERT_NE(nearAt, order.end());
  // With one far sprite, six glass faces, the near sprite and the top one there are nine entries,
  // so the near sprite belongs at index 7.
  EXPECT_EQ(nearAt - order.begin(), static_cast<long>(order.size()) - 2) << "the near sprite draws after the glass";
  // The sprites' texture is listed for upload.
  ASSERT_EQ(list.textures.size(), 1u);
  // Two sprites use this texture but it is listed once, and the sprite without a texture adds
  // nothing.
  EXPECT_EQ(list.textures[0], tex->texture.get());
}

TEST_F(RenderFixture, ConsecutiveSpritesOfOneTextureMerge) {
  const SpritePtr a = MakeSprite(MakeTexture(4, 4, {}), 4);
  const SpritePtr b = MakeSprite(MakeTexture(4, 4, {}), 4);
  // Created from far to near, z from 10 down to 6, which is already their draw order.
  for (int i = 0; i < 5; ++i) AddSprite({0, 0, static_cast<float>(10 - i)}, 0, a);
  AddSprite({0, 0, 0}, 1, b);
  AddSprite({0, 0, 0}, 2, a);
  Build();
  // The last sprite uses the first texture again but cannot join the first batch, because it would
  // then be drawn before the sprite of order 1.
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[0].texture, a->texture->id);
  EXPECT_EQ(TrianglesIn(list.batches[0]), 10u);
  EXPECT_EQ(list.batches[1].texture, b->texture->id);
  EXPECT_EQ(list.batches[2].texture, a->texture->id);
}

TEST_F(RenderFixture, FacesAreLitByTheirWorldNormal) {
  renderer.lighting.direction = {0, -1, 0};  // straight down
  renderer.lighting.intensity = 0.5f;
  // A face turned to the light gets 0.25 + 0.5 = 0.75 on white; sides and bottoms get only the
  // ambient 0.25.
  renderer.lighting.ambient = {0.25f, 0.25f, 0.25f, 1};
  AddCube({-2, 0, 0}, Color::White());
  // A mirrored cube: its transform turns the winding inside out, yet what is drawn must still
  // wind outward (or back-face culling would show its inside) and its top must be lit as a top.
  MeshRenderer& mirrored = AddCube({2, 0, 0}, Color::White());
  // A negative scale on one axis flips the winding of every triangle, which the renderer has to
  // undo.
  mirrored.Object().SetLocalScale({-1, 1, 1});
  Build();
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_TRUE(list.batches[0].cullBackFaces);
  size_t lit = 0;
  for (size_t v = 0; v < list.vertices.size(); v += 3) {
    const DrawVertex* tri = &list.vertices[v];
    // The normal is taken from the vertices as drawn, so it tests the final winding and not the
    // source mesh.
    const Vec3 n = Vec3::Cross(tri[1].position - tri[0].position, tri[2].position - tri[0].position).Normalized();
    // The cubes span x from -2.5 to -1.5 and from 1.5 to 2.5, so the sign of any vertex tells
    // which cube it belongs to.
    const Vec3 cubeCentre{tri[0].position.x > 0 ? 2.0f : -2.0f, 0, 0};
    const Vec3 faceCentre = (tri[0].position + tri[1].position + tri[2].position) / 3.0f;
    EXPECT_GT(Vec3::Dot(n, faceCentre - cubeCentre), 0.0f) << "a face wound inward";
    const float expected = n.y > 0.5f ? 0.75f : 0.25f;
    EXPECT_NEAR(tri[0].color.r, expected, 1e-5f);
    if (n.y > 0.5f) ++lit;
  }
  EXPECT_EQ(lit, 4u) << "two top triangles per cube";
}

TEST_F(RenderFixture, OpaqueMeshesDrawNearToFarAndTwoSidedOnesApart) {
  // Added farthest first, so keeping creation order would fail the checks below.
  MeshRenderer& far = AddCube({0, 0, 4}, Color{0, 0, 1, 1});
  MeshRenderer& mid = AddCube({0, 0, 2}, Color{0, 1, 0, 1});
  MeshRenderer& near = AddCube({0, 0, 0}, Color{1, 0, 0, 1});
  renderer.lighting.intensity = 0;
  // White ambient with no directional light leaves material colours unchanged, so a vertex colour
  // identifies its cube.
  renderer.lighting.ambient = Color::White();
  MeshRenderer& card = AddCube({0, 3, 0});
  // Culling is part of the batch state, so this cube cannot share a batch with the others.
  card.cullBackFaces = false;
  Build();
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_TRUE(list.batches[0].cullBackFaces);
  EXPECT_FALSE(list.batches[1].cullBackFaces);
  EXPECT_EQ(TrianglesIn(list.batches[1]), 12u);
  // Near first, so the depth test rejects what lies behind before it is shaded.
  EXPECT_EQ(list.vertices[0].color, near.materials[0]);
  // Each cube takes 36 vertices, so the second starts at 36 and the third at 72.
  EXPECT_EQ(list.vertices[36].color, mid.materials[0]);
  EXPECT_EQ(list.vertices[72].color, far.materials[0]);
}

// What a list draws, batch by batch, with static ranges read from their buffers: the vertices in
// drawing order and the state each went with.
std::vector<DrawVertex> DrawnVertices(const DrawList& list, std::vector<bool>* culled = nullptr) {
  std::vector<DrawVertex> out;
  for (const DrawBatch& b : list.batches) {
    const std::vector<DrawVertex>* source = &list.vertices;
    if (b.buffer != 0) {
      source = nullptr;
      for (const StaticVertices& s : list.staticBuffers)
        if (s.buffer == b.buffer) source = s.vertices;
      if (!source) ADD_FAILURE() << "a batch draws from static buffer " << b.buffer << ", which the list lacks";
      if (!source) continue;
    }
    for (uint32_t v = b.firstVertex; v < b.firstVertex + b.vertexCount; ++v) {
      out.push_back((*source)[v]);
      if (culled) culled->push_back(b.cullBackFaces);
    }
  }
  return out;
}

bool SameVertices(const std::vector<DrawVertex>& a, const std::vector<DrawVertex>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(DrawVertex)) == 0;
}

// Meshes that stay put are lit once and drawn from a static buffer, interleaved with the moving
// ones in the same near-to-far order: frame after frame, through moves, recolours, a new light and
// meshes coming and going, what is drawn is bit for bit what a renderer seeing the scene for the
// first time draws.
TEST_F(RenderFixture, SettledMeshesDrawFromAStaticBufferExactlyAsAFreshFrameWould) {
  std::vector<MeshRenderer*> cubes;
  for (int i = 0; i < 12; ++i) {
    cubes.push_back(&AddCube({static_cast<float>(i % 4) - 1.5f, static_cast<float>(i / 4) - 1, static_cast<float>(i)},
                             Color{0.1f * static_cast<float>(i), 0.5f, 0.9f, 1}));
    cubes.back()->cullBackFaces = i % 5 != 0;
  }
  MeshRenderer& glass = AddCube({0, -3, 1}, Color{1, 1, 1, 0.5f});
  SceneObject* extra = nullptr;
  size_t sawStatic = 0, sawShadedOnlyChanged = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // Cube 3 moves every frame; cube 7 moves once; cube 9 changes colour once; the light once.
    cubes[3]->Object().SetPosition({0.5f, 0.1f * static_cast<float>(frame), 3});
    if (frame == 25) cubes[7]->Object().SetPosition({-1, 1, 20});
    if (frame == 30) cubes[9]->tint = Color{1, 0.5f, 0.5f, 1};
    if (frame == 40) renderer.lighting.intensity = 0.3f;
    if (frame == 45) extra = &AddCube({1, 1, 1.5f}, Color{0, 1, 0, 1}).Object();
    if (frame == 50) scene.Destroy(*extra);
    if (frame == 52) glass.Object().SetActive(false);
    scene.FlushDestroys();
    Build();
    const RenderStats stats = renderer.LastStats();
    std::vector<bool> culled;
    const std::vector<DrawVertex> drawn = DrawnVertices(list, &culled);

    Renderer fresh;
    fresh.lighting = renderer.lighting;
    fresh.SetFramebufferPixels({100, 200});
    DrawList freshList;
    fresh.BuildFrame(scene, freshList);
    std::vector<bool> freshCulled;
    ASSERT_TRUE(freshList.staticBuffers.empty());
    ASSERT_TRUE(SameVertices(drawn, DrawnVertices(freshList, &freshCulled))) << "frame " << frame;
    ASSERT_EQ(culled, freshCulled) << "frame " << frame;
    if (stats.staticVertices > 0) ++sawStatic;
    if (frame == 30 && stats.meshesShaded == 2) ++sawShadedOnlyChanged;  // the mover and the recoloured cube
  }
  EXPECT_GT(sawStatic, 30u) << "settled meshes should draw from the static buffers";
  EXPECT_EQ(sawShadedOnlyChanged, 1u) << "only changed meshes are lit again";
}

TEST_F(RenderFixture, MaterialListsAndTintMakeThePartColours) {
  MeshPartDef a, b;
  b.position = {0, 1, 0};
  // The other part keeps material 0, so the two parts pick different entries of the material list.
  b.material = 1;
  SceneObject& o = scene.CreateObject("two parts");
  MeshRenderer& mr = o.AddComponent<MeshRenderer>(MakeMesh(Mesh::FromParts({a, b})));
  EXPECT_EQ(mr.PartColor(1), Color::White()) << "no materials: white";
  mr.materials = {Color{1, 0, 0, 1}};
  EXPECT_EQ(mr.PartColor(1), (Color{1, 0, 0, 1})) << "a short list repeats its last colour";
  mr.materials = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
  mr.SetColor({1, 1, 1, 0.5f});
  // The colour set on the renderer multiplies the material: blue times white at half alpha is blue
  // at half alpha.
  EXPECT_EQ(mr.PartColor(1), (Color{0, 0, 1, 0.5f}));
  mr.lit = false;
  Build();
  // Translucent through the tint: everything in the blended pass, colours unlit.
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].blend, BlendMode::Alpha);
  size_t red = 0, blue = 0;
  for (const DrawVertex& v : list.vertices) {
    if (v.color == Color{1, 0, 0, 0.5f}) ++red;
    if (v.color == Color{0, 0, 1, 0.5f}) ++blue;
  }
  // Each part is a box of 12 triangles, hence 36 vertices per colour.
  EXPECT_EQ(red, 36u);
  EXPECT_EQ(blue, 36u);
}

TEST_F(RenderFixture, MaskedSpritesShowOnlyInsideTheirMask) {
  SceneObject& maskObj = scene.CreateObject("mask");
  maskObj.AddComponent<SpriteMask>().sizeUnits = {2, 2};
  // A 4x1 sprite across the 2x2 mask: only its middle half shows, with matching texture coordinates.
  SpriteRenderer& wide = AddSprite({0, 0, 0}, 0);
  wide.sizeUnits = {4, 1};
  wide.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  SpriteRenderer& outside = AddSprite({5, 0, 0}, 1);
  outside.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  // Stands at the same place as the hidden sprite but ignores masks, which shows that the mask
  // alone hides the other one.
  SpriteRenderer& free = AddSprite({5, 0, 0}, 2);
  free.color = Color{0, 1, 0, 1};
  Build();
  // Six vertices for the clipped sprite and six for the free one.
  ASSERT_EQ(list.vertices.size(), 12u) << "the masked sprite outside every mask is hidden";
  float minX = 1e9f, maxX = -1e9f, minU = 1e9f, maxU = -1e9f;
  for (int i = 0; i < 6; ++i) {
    minX = std::min(minX, list.vertices[i].position.x);
    maxX = std::max(maxX, list.vertices[i].position.x);
    minU = std::min(minU, list.vertices[i].uv.x);
    maxU = std::max(maxU, list.vertices[i].uv.x);
  }
  EXPECT_NEAR(minX, -1, 1e-5f);
  EXPECT_NEAR(maxX, 1, 1e-5f);
  // The sprite spans x from -2 to 2, so u is (x + 2) / 4: the cut at -1 gives 0.25 and the cut at
  // 1 gives 0.75. Clipping without adjusting u would squeeze the whole picture into the mask.
  EXPECT_NEAR(minU, 0.25f, 1e-5f);
  EXPECT_NEAR(maxU, 0.75f, 1e-5f);
  EXPECT_EQ(list.vertices[6].color, free.color);
}

TEST_F(RenderFixture, SpritesFollowPivotFlipAndPixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = MakeTexture(64, 32, {});
  // The left half of a texture 64 pixels wide, so u reaches 32 / 64 = 0.5. At 16 pixels per unit,
  // 32 pixels make 2 units.
  sprite->rectPixels = {0, 0, 32, 32};
  sprite->pivot = {0, 0};
  sprite->pixelsPerUnit = 16;
  SpriteRenderer& s = AddSprite({1, 1, 0}, 0, sprite);
  // Flipping swaps the texture coordinates and leaves the corners where they are, so the pivot
  // does not move.
  s.flipX = true;
  Build();
  ASSERT_EQ(list.vertices.size(), 6u);
  // Corner 0 is bottom left: at the pivot; the quad is 2x2 units; flipped u runs 0.5 -> 0.
  EXPECT_EQ(list.vertices[0].position, (Vec3{1, 1, 0}));
  EXPECT_EQ(list.vertices[2].position, (Vec3{3, 3, 0}));
  EXPECT_FLOAT_EQ(list.vertices[0].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(list.vertices[2].uv.x, 0.0f);
}

TEST_F(RenderFixture, OverlaysAppendAfterEveryCamera) {
  AddCube({0, 0, 0});
  std::vector<std::string> calls;
  // The returned number is the handle for removing this overlay later.
  const int a = renderer.AddOverlay([&](DrawList& l) {
    calls.push_back("a:" + std::to_string(l.batches.size()));
    DrawBatch ui;
    ui.viewportPixels = {0, 0, 100, 200};
    const Vec3 q[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    AppendQuad(l, ui, q, {0, 0, 1, 1}, Color::White());
  });
  renderer.AddOverlay([&](DrawList& l) { calls.push_back("b:" + std::to_string(l.batches.size())); });
  Build();
  // Overlays run in the order they were added, and each sees what came before: one cube batch for
  // the first, then that plus the first overlay's quad for the second.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:2"}));
  EXPECT_EQ(renderer.LastStats().batches, 2u);
  renderer.RemoveOverlay(a);
  calls.clear();
  Build();
  // Seeing 1 again shows both that the removed overlay is gone and that the list starts empty on
  // each build.
  EXPECT_EQ(calls, (std::vector<std::string>{"b:1"}));
}

TEST_F(RenderFixture, WorldTextIsBakedAtTheSizeItCoversOnScreen) {
  const FontPtr font = Font::Default();
  // The font depends on the machine, so its absence skips the test instead of failing it.
  if (!font) GTEST_SKIP() << "no display font installed";
  SceneObject& o = scene.CreateObject("label");
  auto& text = o.AddComponent<TextRenderer>();
  text.text = "+110";
  text.sizeUnits = 1;
  // 200 pixels over 10 units: 20 pixels per unit.
  Build();
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, font->AtlasFor(20).id);
  EXPECT_EQ(TrianglesIn(list.batches[0]), 8u) << "four glyphs";
  ASSERT_EQ(list.textures.size(), 1u);
  float width = 0;
  // Four glyphs of six vertices each. The text is centred on x = 0, so the largest distance from
  // zero is half its width.
  for (uint32_t v = 0; v < 24; ++v) width = std::max(width, std::fabs(list.vertices[v].position.x));
  // Zoomed in twice as far, the same text covers twice the pixels and uses that bucket, at the
  // same size in the world.
  camera->orthographicSize = 2.5f;
  Build();
  EXPECT_EQ(list.batches[0].texture, font->AtlasFor(40).id);
  float zoomedWidth = 0;
  for (uint32_t v = 0; v < 24; ++v) zoomedWidth = std::max(zoomedWidth, std::fabs(list.vertices[v].position.x));
  EXPECT_NEAR(zoomedWidth, width, 0.05f);
  // The width measured at 20 pixels, divided by 20, is in units; halved again, it matches the half
  // width found above.
  EXPECT_NEAR(width, font->MeasureWidth("+110", 20) / 20 / 2, 0.15f) << "centred on its object";
}

// A text drawn after another may grow the atlas they share; the earlier text's batch must still
// point at its own glyphs when the frame is drawn, not at where they were before the growth.
TEST_F(RenderFixture, TextsLaidOutBeforeTheirAtlasGrewAreLaidOutAgainInTheSameFrame) {
  if (!Font::Default()) GTEST_SKIP() << "no display font installed";
  // A font of its own, so no earlier test has baked the glyphs already.
  const FontPtr font = Font::FromFile(Font::Default()->Name());
  ASSERT_TRUE(font);
  auto addText = [&](const char* name, const char* words, int order) {
    auto& t = scene.CreateObject(name).AddComponent<TextRenderer>();
    t.font = font;
    t.text = words;
    t.sizeUnits = 12.8f;  // 256 pixels: a bucket that bakes only the glyphs it is asked for
    t.sortingOrder = order;
    return &t;
  };
  addText("first", "A", 0);
  addText("second", "BCDEFGHIJKLMNOPQRSTUVWXYZ", 1);
  const TextureData& atlas = font->AtlasFor(256);
  const int heightBefore = atlas.height;
  Build();
  ASSERT_GT(atlas.height, heightBefore) << "the second text grows the atlas, or this shows nothing";
  const std::vector<DrawVertex> drawn = list.vertices;
  Build();  // the atlas holds every glyph now: the frame as it settles
  ASSERT_EQ(drawn.size(), list.vertices.size());
  for (size_t v = 0; v < drawn.size(); ++v) {
    EXPECT_EQ(drawn[v].uv.x, list.vertices[v].uv.x) << "vertex " << v;
    EXPECT_EQ(drawn[v].uv.y, list.vertices[v].uv.y) << "vertex " << v;
  }
}

TEST(BatchBuilder, MergesOnlyMatchingContiguousState) {
  DrawList list;
  DrawBatch state;
  state.texture = 7;
  // Zeroed vertices are enough, because only the batch state decides whether triangles merge.
  const DrawVertex tri[3] = {};
  AppendTriangles(list, state, tri, 3);
  AppendTriangles(list, state, tri, 3);
  EXPECT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].vertexCount, 6u);
  DrawBatch other = state;
  other.hasScissor = true;
  other.scissorPixels = {1, 2, 3, 4};
  AppendTriangles(list, other, tri, 3);
  EXPECT_EQ(list.batches.size(), 2u) << "a scissor is state";
  AppendClear(list, {0, 0, 1, 1}, Color::Black(), true, true);
  // Uses exactly the state of the previous batch, so only the clear between them can cause the
  // split.
  AppendTriangles(list, other, tri, 3);
  EXPECT_EQ(list.batches.size(), 3u) << "a clear ends the batch";
  // Two batches existed when the clear was appended, so it comes before the one with index 2.
  EXPECT_EQ(list.clears[0].beforeBatch, 2u);
  DrawBatch moved = other;
  moved.viewProjection = Mat4::Translation({1, 0, 0});
  AppendTriangles(list, moved, tri, 3);
  EXPECT_EQ(list.batches.size(), 4u) << "a different space is state";
  // Batches share one vertex array: 6 + 3 + 3 vertices come before this one.
  EXPECT_EQ(list.batches[3].firstVertex, 12u);
  // A null texture is accepted and adds no entry, so untextured drawing needs no check by the
  // caller.
  UseTexture(list, nullptr);
  const TexturePtr t = MakeTexture(1, 1, {});
  UseTexture(list, t.get());
  UseTexture(list, t.get());
  EXPECT_EQ(list.textures.size(), 1u);
}

TEST(Texture, IdsAreFreshAndSoftDiscsFadeOut) {
  const TexturePtr a = MakeTexture(2, 2, {});
  const TexturePtr b = MakeSoftDiscTexture(32, 0.5f);
  EXPECT_NE(a->id, 0u);
  EXPECT_NE(a->id, b->id);
  // Even with no pixel data given, the buffer is sized for 2 x 2 pixels of four bytes.
  EXPECT_EQ(a->rgba.size(), 16u);
  auto alphaAt = [&](int x, int y) { return b->rgba[(static_cast<size_t>(y) * 32 + static_cast<size_t>(x)) * 4 + 3]; };
  EXPECT_EQ(alphaAt(16, 16), 255);
  EXPECT_EQ(alphaAt(0, 0), 0);
  // The samples lie 0, 10 and 15 pixels from the centre, and alpha must drop at each step outward.
  EXPECT_GT(alphaAt(16, 16), alphaAt(16, 26));
  EXPECT_GT(alphaAt(16, 26), alphaAt(16, 31));
  // A fade is clear at its bottom row, opaque at its top and never falls on the way up.
  const TexturePtr fade = MakeVerticalFadeTexture(16);
  ASSERT_EQ(fade->rgba.size(), 16u * 2 * 4);
  // The texture is two pixels wide, so a row takes 8 bytes; the offset 3 selects the alpha of its
  // first pixel.
  auto fadeAt = [&](int y) { return fade->rgba[static_cast<size_t>(y) * 2 * 4 + 3]; };
  EXPECT_EQ(fadeAt(0), 0);
  EXPECT_EQ(fadeAt(15), 255);
  for (int y = 1; y < 16; ++y) EXPECT_GE(fadeAt(y), fadeAt(y - 1)) << y;
}

}  // namespace
}  // namespace iaido
