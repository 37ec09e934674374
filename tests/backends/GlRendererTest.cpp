/*
 * Checks the GL drawing rules by the colour of chosen pixels, then the headless platform's own
 * records and the PNG writer without GL. A GlDraw test fills the fixture's single draw list with
 * clears, quads and triangles, and Render presents it and returns the image. The list stays filled
 * afterwards, so a second Render draws the same content with whatever was changed in between.
 * Shapes are given in clip space, while viewports, scissors and the pixels read back count from
 * the lower left corner.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/render/BatchBuilder.h"
#include "engine/render/Texture.h"

namespace iaido {
namespace {

// Renders hand-made draw lists offscreen and reads the pixels back. Needs no display: the
// offscreen video driver makes an EGL pbuffer context (llvmpipe when there is no GPU).
class GlDraw : public ::testing::Test {
 protected:
  // With 64 pixels a side, a clip coordinate c lands on pixel (c + 1) * 32 in a full viewport: 0
  // is the middle at 32, and 0.5 is at 48.
  static constexpr int kSize = 64;
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    headless::HeadlessOptions o;
    o.framebufferPixels = {kSize, kSize};
    o.offscreenGl = true;
    platform = std::make_unique<headless::HeadlessPlatform>(o);
    // A skip in SetUp keeps the test's body from running, so the tests can count on a GL context.
    if (!platform->HasGl()) GTEST_SKIP() << "no offscreen GL context: " << platform->GlError();
    list.framebufferPixels = {kSize, kSize};
  }
  PixelImage Render() {
    platform->Present(list);
    PixelImage image;
    // These are EXPECT checks because an ASSERT can only be used in a function that returns
    // nothing.
    EXPECT_TRUE(platform->ReadPixels(image));
    EXPECT_EQ(image.width, kSize);
    EXPECT_EQ(image.height, kSize);
    return image;
  }
  // A rectangle in clip space (-1..1) at depth z.
  void Quad(const DrawBatch& state, float x0, float y0, float x1, float y1, float z, Color c, Rect uv = {0, 0, 1, 1}) {
    const Vec3 corners[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    AppendQuad(list, state, corners, uv, c);
  }
  DrawBatch Screen(BlendMode blend = BlendMode::Opaque) {
    DrawBatch b;
    // Blending is set outright because a plain DrawBatch is not opaque: the recording test further
    // down counts one as blended.
    b.viewportPixels = {0, 0, kSize, kSize};
    b.blend = blend;
    return b;
  }
  static void ExpectPixel(const PixelImage& img, int x, int y, Rgba8 want, int tolerance = 2) {
    const Rgba8 got = img.At(x, y);
    EXPECT_LE(ChannelDistance(got, want), tolerance)
        << "at (" << x << ", " << y << "): got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
        << int(got.a) << " want " << int(want.r) << "," << int(want.g) << "," << int(want.b) << "," << int(want.a);
  }
  std::unique_ptr<headless::HeadlessPlatform> platform;
  DrawList list;
};

constexpr Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

TEST_F(GlDraw, ClearsFillOnlyTheirViewportAndTheRestStartsBlack) {
  AppendClear(list, {0, 0, 32, 64}, Color{0, 0, 1, 1}, true, true);
  // This rectangle lies inside the blue one, covering x 16 to 32 and y 32 to 64, so pixel (20, 40)
  // is cleared twice and shows the later colour.
  AppendClear(list, {16, 32, 16, 32}, Color{0, 1, 0, 1}, true, true);
  const PixelImage img = Render();
  ExpectPixel(img, 2, 2, kBlue);
  ExpectPixel(img, 20, 40, kGreen);
  ExpectPixel(img, 50, 10, kBlack);
  EXPECT_EQ(platform->LastFrame().clears.size(), 2u);
}

TEST_F(GlDraw, DepthTestKeepsTheNearerSurfaceWhateverTheOrder) {
  AppendClear(list, {0, 0, kSize, kSize}, Color::Black(), true, true);
  DrawBatch world = Screen();
  // The near quad has to write its depth as well as test it, or the far quad drawn after it would
  // have nothing to lose against.
  world.depthTest = world.depthWrite = true;
  Quad(world, -1, -1, 0, 1, -0.5f, {1, 0, 0, 1});  // near, left half, drawn first
  Quad(world, -1, -1, 1, 1, 0.5f, {0, 0, 1, 1});   // far, everywhere, drawn second
  DrawBatch flat = Screen();
  Quad(flat, 0.5f, -1, 1, 1, 0.9f, {0, 1, 0, 1});  // no depth test: simply drawn over
  const PixelImage img = Render();
  ExpectPixel(img, 10, 32, kRed);
  ExpectPixel(img, 40, 32, kBlue);
  ExpectPixel(img, 60, 32, kGreen);
}

TEST_F(GlDraw, BlendModesMixWithWhatIsThere) {
  AppendClear(list, {0, 0, kSize, kSize}, Color{0, 0, 1, 1}, true, true);
  Quad(Screen(BlendMode::Alpha), -1, -1, 0, 1, 0, {1, 0, 0, 0.5f});
  Quad(Screen(BlendMode::Additive), 0, -1, 1, 1, 0, {1, 0, 0, 1});
  const PixelImage img = Render();
  // Half of red over blue gives 127.5 in both channels, and the tolerance takes either rounding.
  // The additive half keeps all the blue and adds all the red.
  ExpectPixel(img, 10, 32, {128, 0, 127, 255});
  ExpectPixel(img, 50, 32, {255, 0, 255, 255});
}

TEST_F(GlDraw, TexturesSampleBottomRowFirstAndReuploadOnChange) {
  // 2x2: bottom row red, green; top row blue, white.
  const TexturePtr tex = MakeTexture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, false);
  DrawBatch b = Screen();
  b.texture = tex->id;
  // The batch carries only the texture's id; this call gives the list the texture itself.
  UseTexture(list, tex.get());
  Quad(b, -1, -1, 1, 1, 0, Color::White());
  PixelImage img = Render();
  // Each texel covers 32 by 32 pixels, and the four samples sit near the outer corners, far from
  // the borders between texels.
  ExpectPixel(img, 5, 5, kRed);
  ExpectPixel(img, 60, 5, kGreen);
  ExpectPixel(img, 5, 60, kBlue);
  ExpectPixel(img, 60, 60, {255, 255, 255, 255});
  // Tinting multiplies; changed pixels are uploaded again once the version moves.
  tex->rgba[0] = 0;
  tex->rgba[1] = 255;
  // The two writes above turn the lower left texel from red, 255 0 0, to green, 0 255 0. The
  // version moves after them, so the next Render finds the finished pixels.
  ++tex->version;
  list.vertices[0].color = list.vertices[1].color = list.vertices[2].color = Color{1, 1, 1, 1};
  img = Render();
  ExpectPixel(img, 5, 5, {0, 255, 0, 255});
}

TEST_F(GlDraw, AnOnDemandTextureShowsThePixelsItsFirstFrameDraws) {
  // The pixels come from this function, blue on the left and green on the right. Only one frame is
  // rendered, so they have to be there in the first frame that uses the texture.
  const TexturePtr tex = MakeTextureOnDemand(
      2, 1, [] { return std::vector<uint8_t>{0, 0, 255, 255, 0, 255, 0, 255}; }, false);
  DrawBatch b = Screen();
  b.texture = tex->id;
  UseTexture(list, tex.get());
  Quad(b, -1, -1, 1, 1, 0, Color::White());
  const PixelImage img = Render();
  ExpectPixel(img, 5, 30, kBlue);
  ExpectPixel(img, 60, 30, kGreen);
}

TEST_F(GlDraw, ViewportsAndScissorsConfineTheBatch) {
  AppendClear(list, {0, 0, kSize, kSize}, Color::Black(), true, true);
  DrawBatch corner = Screen();
  corner.viewportPixels = {0, 0, 32, 32};
  Quad(corner, -1, -1, 1, 1, 0, {1, 0, 0, 1});  // the whole clip square: only the lower left quarter
  DrawBatch cut = Screen();
  cut.hasScissor = true;
  // Covers x and y from 40 to 50. A scissor cuts without rescaling, so the quad still spans the
  // full viewport and only this window of it shows: (45, 45) is inside, (55, 55) is past both
  // edges, and (35, 45) is left of it.
  cut.scissorPixels = {40, 40, 10, 10};
  Quad(cut, -1, -1, 1, 1, 0, {0, 1, 0, 1});
  const PixelImage img = Render();
  ExpectPixel(img, 16, 16, kRed);
  ExpectPixel(img, 48, 16, kBlack);
  ExpectPixel(img, 45, 45, kGreen);
  ExpectPixel(img, 55, 55, kBlack);
  ExpectPixel(img, 35, 45, kBlack);
}

TEST_F(GlDraw, BackFaceCullingDropsCounterClockwiseTriangles) {
  AppendClear(list, {0, 0, kSize, kSize}, Color::Black(), true, true);
  DrawBatch culled = Screen();
  culled.cullBackFaces = true;
  // The two triangles mirror each other about the middle of the image, which reverses the winding:
  // this one goes up the left edge and back down to the centre, clockwise on screen.
  const DrawVertex clockwise[3] = {
      {{-1, -1, 0}, {1, 0, 0, 1}, {}}, {{-1, 1, 0}, {1, 0, 0, 1}, {}}, {{0, -1, 0}, {1, 0, 0, 1}, {}}};
  const DrawVertex counter[3] = {
      {{1, -1, 0}, {0, 1, 0, 1}, {}}, {{1, 1, 0}, {0, 1, 0, 1}, {}}, {{0, -1, 0}, {0, 1, 0, 1}, {}}};
  AppendTriangles(list, culled, clockwise, 3);
  AppendTriangles(list, culled, counter, 3);
  // Without culling the same back face shows (UI and sprites rely on it).
  DrawBatch open = Screen();
  const DrawVertex counterTop[3] = {
      {{1, 1, 0}, {0, 0, 1, 1}, {}}, {{0.2f, 1, 0}, {0, 0, 1, 1}, {}}, {{1, 0.2f, 0}, {0, 0, 1, 1}, {}}};
  AppendTriangles(list, open, counterTop, 3);
  const PixelImage img = Render();
  ExpectPixel(img, 6, 10, kRed);
  ExpectPixel(img, 58, 10, kBlack);
  ExpectPixel(img, 60, 60, kBlue);
}

TEST(HeadlessPlatform, RecordsFramesAndKeepsAFixedClockWithoutGl) {
  headless::HeadlessOptions o;
  o.framebufferPixels = {300, 200};
  o.frameSeconds = 0.25;
  headless::HeadlessPlatform p(o);
  EXPECT_FALSE(p.HasGl());
  EXPECT_EQ(p.FramebufferPixels(), (Vec2i{300, 200}));
  DrawList list;
  list.framebufferPixels = {300, 200};
  AppendClear(list, {0, 0, 300, 200}, Color::Black(), true, true);
  DrawBatch tex;
  // Just a number: no texture is added to the list, and the record still counts the batch as
  // textured.
  tex.texture = 3;
  DrawVertex v[6] = {};
  AppendTriangles(list, tex, v, 6);
  DrawBatch opaque;
  opaque.blend = BlendMode::Opaque;
  AppendTriangles(list, opaque, v, 3);
  EXPECT_DOUBLE_EQ(p.TimeSeconds(), 0.0);
  p.Present(list);
  p.Present(list);
  // Each Present moves the clock on by frameSeconds, so two make 2 * 0.25 = 0.5. The counts below
  // describe the last frame alone: 6 + 3 = 9 vertices, not the 18 of both.
  EXPECT_DOUBLE_EQ(p.TimeSeconds(), 0.5);
  EXPECT_EQ(p.FramesPresented(), 2u);
  EXPECT_EQ(p.LastFrame().batches, 2u);
  EXPECT_EQ(p.LastFrame().vertices, 9u);
  EXPECT_EQ(p.LastFrame().texturedBatches, 1u);
  EXPECT_EQ(p.LastFrame().blendedBatches, 1u);
  ASSERT_EQ(p.LastFrame().clears.size(), 1u);
  PixelImage img;
  EXPECT_FALSE(p.ReadPixels(img)) << "no pixels without GL";
  EXPECT_TRUE(img.Empty());
  std::string error;
  EXPECT_FALSE(p.WriteScreenshot(std::string(IAIDO_BINARY_DIR) + "/never.png", &error));
  EXPECT_NE(error.find("no offscreen GL"), std::string::npos) << error;

  // Scripted input arrives with the next pump, in order; a quit event is remembered.
  Input input;
  p.Queue(InputEvent::Down(0, {10, 20}));
  p.Queue(InputEvent::QuitRequest());
  // Pumping hands the queued touch to the input, and BeginFrame then makes it part of the frame,
  // so the touch is read only after both. The quit request is asked of the platform instead.
  p.PumpEvents(input);
  input.BeginFrame(0);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{10, 20}));
  EXPECT_TRUE(p.QuitRequested());
}

TEST(Png, WritesWhatWasGivenAndRefusesEmptyImages) {
  PixelImage img;
  std::string error;
  EXPECT_FALSE(WritePng(std::string(IAIDO_BINARY_DIR) + "/empty.png", img, &error));
  EXPECT_FALSE(error.empty());
  img.width = 3;
  img.height = 2;
  // 3 * 2 pixels of four bytes each make 24.
  img.rgba.assign(24, 200);
  const std::string path = std::string(IAIDO_BINARY_DIR) + "/png-test.png";
  ASSERT_TRUE(WritePng(path, img, &error)) << error;
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char header[24] = {};
  ASSERT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
  std::fclose(f);
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  // A PNG has 8 signature bytes, then 4 for the chunk's length and 4 for its type, so the width
  // fills bytes 16 to 19 and the height 20 to 23. Both put the high byte first, which leaves small
  // values in bytes 19 and 23.
  EXPECT_EQ(header[19], 3) << "width in the header";
  EXPECT_EQ(header[23], 2) << "height in the header";
  std::remove(path.c_str());
  // The image is the one just written successfully, so the refusal here comes from the path.
  EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", img, &error));
}

}  // namespace
}  // namespace iaido
