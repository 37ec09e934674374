/*
 * Checks turning UTF-8 text into positioned glyph quads, from single bytes up to the pixels behind
 * each quad. Decoding, bucket choice and the rejection of bad font data are tested without an
 * installed font, while the layout tests share a fixture that loads the default font and skips
 * when there is none. Layout picks an atlas by text size and may bake missing glyphs into it, so
 * the atlas test has to read the version counter before it lays anything out. Positions are in
 * pixels with y pointing up, so a box's y is its bottom edge.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace iaido {
namespace {

TEST(Utf8, DecodesAndReplacesMalformedInput) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> codepoints;
  };
  // Two and three byte sequences that are complete but forbidden (overlong, surrogate) give one
  // replacement for the whole sequence. In the last case 0xE2 is replaced alone, 0x28 is then read
  // as '(' and the leftover 0xA1 is replaced in its turn.
  const Case cases[] = {
      {"Az", {'A', 'z'}},
      {"\xC3\xA9", {0xE9}},             // é
      {"\xE2\x80\x94", {0x2014}},       // em dash
      {"\xF0\x9F\x97\xA1", {0x1F5E1}},  // four bytes
      {"\xC3", {0xFFFD}},               // cut short
      {"\xC0\xAF", {0xFFFD}},           // overlong '/'
      {"\xED\xA0\x80", {0xFFFD}},       // a surrogate
      {"\xFF"
       "a",
       {0xFFFD, 'a'}},                          // not a lead byte
      {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // a bad continuation is not swallowed
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // NextCodepoint moves i forward itself. It must consume at least one byte even on malformed
    // input, or this loop would never end.
    size_t i = 0;
    while (i < c.bytes.size()) got.push_back(NextCodepoint(c.bytes, i));
    EXPECT_EQ(got, c.codepoints) << c.bytes;
  }
}

TEST(FontBuckets, CoverEverySizeFromAboveAndGrow) {
  float last = 0;
  for (float size = 1; size <= 300; size += 0.5f) {
    const float b = Font::BucketSize(size);
    EXPECT_GE(b, last) << size;
    // Up to 256 the bucket may not be smaller than the text, so glyphs are never enlarged: size
    // 100 needs a bucket from 100 to 133. Beyond that only the order is checked, which lets the
    // buckets stop growing.
    if (size <= 256) {
      EXPECT_GE(b, size);
      EXPECT_LE(b, size * 1.25f + 8) << "a bucket far above the size would blur the text";
    }
    last = b;
  }
}

class FontLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::Default();
    // A skip in SetUp keeps the test body from running, so the tests below use font without a null
    // check.
    if (!font) GTEST_SKIP() << "no display font installed (fonts-lato or fonts-dejavu-core)";
  }
  TextLayoutOptions Options(float size) {
    TextLayoutOptions o;
    o.sizePixels = size;
    return o;
  }
  FontPtr font;
};

TEST_F(FontLayout, MeasuresWithAdvancesThatScaleWithSize) {
  EXPECT_FLOAT_EQ(font->MeasureWidth("", 32), 0.0f);
  const float w32 = font->MeasureWidth("Strike", 32);
  const float w64 = font->MeasureWidth("Strike", 64);
  EXPECT_GT(w32, 32.0f);
  // By the bucket limits above, size 32 gets a bucket of at most 48 and size 64 one of at least
  // 64. The widths must therefore scale exactly although the two sizes use different buckets.
  EXPECT_NEAR(w64, 2 * w32, 1e-3f);
  EXPECT_GT(font->MeasureWidth("WWW", 32), font->MeasureWidth("iii", 32));
  // A space takes room; a line break does not.
  EXPECT_GT(font->MeasureWidth("a b", 32), font->MeasureWidth("ab", 32));
  EXPECT_GT(font->AscentPixels(40), 0);
  // Descent is negative, measured down from the baseline, so ascent minus descent is the full
  // height of the text.
  EXPECT_LT(font->DescentPixels(40), 0);
  EXPECT_GE(font->LineHeightPixels(40) + 1e-3f, font->AscentPixels(40) - font->DescentPixels(40));
}

TEST_F(FontLayout, BreaksLinesAtNewlinesAndToFitTheBox) {
  const TextLayoutOptions o = Options(30);
  const float wordW = font->MeasureWidth("gamma", 30);
  const float spaceW = font->MeasureWidth(" ", 30);

  TextLayout oneLine = font->Layout("gamma gamma gamma", {0, 0, 0, 0}, o);
  EXPECT_EQ(oneLine.LineCount(), 1) << "no wrapping unless asked";

  TextLayout broken = font->Layout("gamma\ngamma", {0, 0, 0, 0}, o);
  EXPECT_EQ(broken.LineCount(), 2);

  TextLayoutOptions wrap = o;
  wrap.wrap = true;
  const float boxW = 2 * wordW + spaceW + 1;  // two words fit, three do not
  TextLayout wrapped = font->Layout("gamma gamma gamma gamma gamma", {0, 0, boxW, 100}, wrap);
  // Five words at two to a line give lines of 2, 2 and 1.
  ASSERT_EQ(wrapped.LineCount(), 3);
  for (float w : wrapped.lineWidths) EXPECT_LE(w, boxW);
  EXPECT_NEAR(wrapped.lineWidths[2], wordW, 1e-3f) << "trailing and leading spaces are not counted";
  // A quad can reach slightly past its advance, hence the two pixels on top of the line width
  // limit.
  for (const GlyphQuad& g : wrapped.glyphs) EXPECT_LE(g.rect.x + g.rect.width, boxW + 2);

  // A word longer than the line is broken inside itself rather than left sticking out.
  TextLayout longWord = font->Layout("abcdefghijklmnopqrstuvwxyz", {0, 0, 120, 0}, wrap);
  EXPECT_GT(longWord.LineCount(), 1);
  for (float w : longWord.lineWidths) EXPECT_LE(w, 120.0f);
  EXPECT_EQ(longWord.glyphs.size(), 26u) << "no letter is lost at a break";

  const Vec2 measured = font->Measure("gamma gamma gamma gamma gamma", wrap, boxW);
  EXPECT_NEAR(measured.x, wrapped.sizePixels.x, 1e-3f);
  EXPECT_NEAR(measured.y, wrapped.sizePixels.y, 1e-3f);
  // Three lines against one differ by exactly two line heights.
  EXPECT_NEAR(measured.y - font->Measure("gamma", wrap, boxW).y, 2 * wrapped.lineHeightPixels, 1e-3f);
}

TEST_F(FontLayout, LayingOutIntoAnOldLayoutLeavesNothingOfTheOldText) {
  TextLayoutOptions wrap = Options(30);
  wrap.wrap = true;
  wrap.align = TextAlign::Center;
  // Reused from long to short and back: every field is the fresh layout's, none left over.
  TextLayout reused;
  // The order matters: the short and empty texts follow a long one, so glyphs or line widths that
  // were not cleared would show up as a wrong count.
  for (const char* text : {"gamma gamma gamma gamma gamma", "12", "", "a\nb\nc", "gamma gamma gamma gamma gamma"}) {
    const TextLayout fresh = font->Layout(text, {10, 20, 200, 300}, wrap);
    font->LayoutInto(text, {10, 20, 200, 300}, wrap, reused);
    // Stops here on a mismatch, since the loop below indexes both glyph lists by the same i.
    ASSERT_EQ(reused.glyphs.size(), fresh.glyphs.size()) << text;
    for (size_t i = 0; i < fresh.glyphs.size(); ++i) {
      EXPECT_EQ(reused.glyphs[i].codepoint, fresh.glyphs[i].codepoint) << text;
      EXPECT_EQ(reused.glyphs[i].line, fresh.glyphs[i].line) << text;
      EXPECT_FLOAT_EQ(reused.glyphs[i].rect.x, fresh.glyphs[i].rect.x) << text;
      EXPECT_FLOAT_EQ(reused.glyphs[i].uv.y, fresh.glyphs[i].uv.y) << text;
    }
    EXPECT_EQ(reused.lineWidths, fresh.lineWidths) << text;
    EXPECT_FLOAT_EQ(reused.sizePixels.y, fresh.sizePixels.y) << text;
    EXPECT_EQ(reused.atlas, fresh.atlas);
  }
}

TEST_F(FontLayout, AlignsInsideTheBox) {
  const Rect box{100, 200, 400, 300};
  struct Case {
    TextAlign h;
    TextVerticalAlign v;
  };
  const Case cases[] = {{TextAlign::Left, TextVerticalAlign::Top},
                        {TextAlign::Center, TextVerticalAlign::Middle},
                        {TextAlign::Right, TextVerticalAlign::Bottom}};
  for (const Case& c : cases) {
    TextLayoutOptions o = Options(40);
    o.align = c.h;
    o.verticalAlign = c.v;
    const TextLayout t = font->Layout("Hit", box, o);
    ASSERT_EQ(t.glyphs.size(), 3u);
    // The bounds start inside out, so the first glyph sets all four.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const GlyphQuad& g : t.glyphs) {
      x0 = std::min(x0, g.rect.x);
      x1 = std::max(x1, g.rect.x + g.rect.width);
      y0 = std::min(y0, g.rect.y);
      y1 = std::max(y1, g.rect.y + g.rect.height);
    }
    const float slack = 6;  // side bearings
    if (c.h == TextAlign::Left) {
      EXPECT_NEAR(x0, box.x, slack);
    }
    if (c.h == TextAlign::Center) {
      EXPECT_NEAR((x0 + x1) / 2, box.x + box.width / 2, slack);
    }
    if (c.h == TextAlign::Right) {
      EXPECT_NEAR(x1, box.x + box.width, slack);
    }
    // Capitals reach close to the ascent line and sit on the baseline.
    const float top = box.y + box.height;
    if (c.v == TextVerticalAlign::Top) {
      EXPECT_LE(y1, top + 1);
      EXPECT_GT(y1, top - font->AscentPixels(40) * 0.5f);
    }
    if (c.v == TextVerticalAlign::Middle) {
      // The line is centred with its room for descenders, which "Hit" leaves empty, so the ink's
      // own middle is off by some pixels.
      EXPECT_NEAR((y0 + y1) / 2, box.y + box.height / 2, 12);
    }
    if (c.v == TextVerticalAlign::Bottom) {
      // Subtracting the negative descent puts the baseline above the box's bottom edge at 200,
      // leaving room for descenders.
      EXPECT_NEAR(y0, box.y - font->DescentPixels(40), 2);
    }
  }
}

TEST_F(FontLayout, GlyphsComeFromBakedPixelsOfTheAtlas) {
  // Held by reference, so the version and pixels read later are those after baking.
  const TextureData& atlas = font->AtlasFor(48);
  const uint32_t before = atlas.version;
  const TextLayout t = font->Layout("A\xC3\xA9", {0, 0, 0, 0}, Options(48));  // "Aé": é is not baked up front
  ASSERT_EQ(t.atlas, &atlas);
  ASSERT_EQ(t.glyphs.size(), 2u);
  EXPECT_GT(atlas.version, before) << "a new glyph changes the atlas";
  EXPECT_EQ(atlas.rgba.size(), static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height) * 4);
  for (const GlyphQuad& g : t.glyphs) {
    // These are asserts because the uv rectangle is used below to index the pixel array.
    ASSERT_GE(g.uv.x, 0);
    ASSERT_GE(g.uv.y, 0);
    ASSERT_LE(g.uv.x + g.uv.width, 1);
    ASSERT_LE(g.uv.y + g.uv.height, 1);
    // Some coverage inside the glyph's rectangle, and near-square pixel mapping at the bucket size.
    const int x0 = static_cast<int>(g.uv.x * static_cast<float>(atlas.width));
    const int y0 = static_cast<int>(g.uv.y * static_cast<float>(atlas.height));
    const int w = static_cast<int>(g.uv.width * static_cast<float>(atlas.width));
    const int h = static_cast<int>(g.uv.height * static_cast<float>(atlas.height));
    int covered = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (atlas.rgba[(static_cast<size_t>(y) * static_cast<size_t>(atlas.width) + static_cast<size_t>(x)) * 4 + 3] >
            128)
          ++covered;
    // Counts pixels with alpha above 128; a 32 by 40 glyph needs more than 160 of them, so a blank
    // or misplaced rectangle fails.
    EXPECT_GT(covered, w * h / 8) << "glyph " << g.codepoint;
    EXPECT_NEAR(g.rect.width, static_cast<float>(w), 1.0f);
  }
  // The same text again bakes nothing new.
  const uint32_t after = atlas.version;
  font->Layout("A\xC3\xA9", {0, 0, 0, 0}, Options(48));
  EXPECT_EQ(atlas.version, after);
  // A size in another bucket has its own atlas.
  EXPECT_NE(&font->AtlasFor(12), &atlas);
  // Code points the font lacks still lay out (as a replacement), and spaces make no quads.
  const TextLayout odd = font->Layout("\xEE\x80\x80 x", {0, 0, 0, 0}, Options(48));
  // Three code points go in, U+E000, a space and x, and the space adds no quad.
  EXPECT_EQ(odd.glyphs.size(), 2u);
}

// Bad input is reported as a null pointer, for a missing file as well as for junk or empty bytes.
TEST(FontLoading, RejectsFilesThatAreNotFonts) {
  EXPECT_EQ(Font::FromFile("/nonexistent/font.ttf"), nullptr);
  EXPECT_EQ(Font::FromMemory({1, 2, 3, 4, 5, 6, 7, 8}, "junk"), nullptr);
  EXPECT_EQ(Font::FromMemory({}, "empty"), nullptr);
  EXPECT_FALSE(Font::DefaultFontPaths().empty());
}

}  // namespace
}  // namespace iaido
