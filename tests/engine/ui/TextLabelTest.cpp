/*
 * Checks line breaking, alignment, automatic sizing and drawing of text labels. Most tests use
 * FixedAdvanceShaper, whose characters are half the font size wide and whose lines are 1.2 times
 * the font size high, so expected numbers can be worked out by hand. The layout and sizing tests
 * call the label directly; the drawing tests go through UiFixture and inspect the resulting
 * DrawList. The final test uses a real font and is skipped where none is available.
 */
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace iaido::ui {
namespace {

using testing::UiFixture;

// Remembers the sizes it was asked to lay out at.
class RecordingShaper final : public TextShaper {
 public:
  // Mutable because Layout is const yet has to record each call.
  mutable std::vector<float> layoutSizes;
  TextLayout Layout(std::string_view utf8, Rect box, const TextLayoutOptions& options) const override {
    layoutSizes.push_back(options.sizePixels);
    return inner_.Layout(utf8, box, options);
  }
  // Passes through unrecorded, so sizes that are merely measured do not appear in layoutSizes.
  Vec2 Measure(std::string_view utf8, const TextLayoutOptions& options, float wrapWidthPixels) const override {
    return inner_.Measure(utf8, options, wrapWidthPixels);
  }

 private:
  FixedAdvanceShaper inner_;
};

TEST(TextLabel, WrapsAtSpacesAndAlignsEachLine) {
  EngineContext ctx;
  Scene scene(ctx, 0, "t");
  TextLabel& label = scene.CreateObject("l").AddComponent<TextLabel>();
  label.shaper = std::make_shared<FixedAdvanceShaper>();
  label.text = "Not Rnough Crystals";
  label.fontSize = 20;  // 10 units a character
  label.align = TextAlign::Right;
  label.verticalAlign = TextVerticalAlign::Top;
  TextLayout layout = label.LayoutIn({0, 0, 120, 200});
  // "Not Rnough" is 10 characters, 100 units; adding " Crystals" would make 190, past the 120
  // available. The assert also guards the indexing of lineWidths below.
  ASSERT_EQ(layout.LineCount(), 2) << "12 characters a line: \"Not Rnough\" / \"Crystals\"";
  EXPECT_FLOAT_EQ(layout.lineWidths[0], 100);
  EXPECT_FLOAT_EQ(layout.lineWidths[1], 80);
  // The 100-unit line ends at the right edge of the 120-unit box, so it starts at 20.
  EXPECT_FLOAT_EQ(layout.glyphs.front().rect.x, 20) << "right aligned";
  EXPECT_GT(layout.glyphs.front().rect.y, layout.glyphs.back().rect.y) << "second line below";
  EXPECT_LE(layout.glyphs.front().rect.y + layout.glyphs.front().rect.height, 200 + 1e-3f);

  label.wrap = false;
  EXPECT_EQ(label.LayoutIn({0, 0, 120, 200}).LineCount(), 1) << "without wrapping it overflows";
  // Wrapping is still off here, so the second line can only come from the line break.
  label.text = "x\n25";
  EXPECT_EQ(label.LayoutIn({0, 0, 120, 200}).LineCount(), 2) << "line breaks always break";
}

TEST(TextLabel, AutoSizePicksTheLargestSizeThatFits) {
  EngineContext ctx;
  Scene scene(ctx, 0, "t");
  TextLabel& label = scene.CreateObject("l").AddComponent<TextLabel>();
  label.shaper = std::make_shared<FixedAdvanceShaper>();
  label.text = "1234567890";  // width 5 x size
  label.wrap = false;
  label.autoSize = true;
  label.minFontSize = 10;
  label.maxFontSize = 80;
  // The smaller of the two limits wins: the width allows 300 / 5 = 60, the height 100 / 1.2 =
  // 83.3.
  EXPECT_FLOAT_EQ(label.ResolvedFontSize({300, 100}), 60) << "width-bound: 10 x 0.5 x 60 = 300";
  EXPECT_FLOAT_EQ(label.ResolvedFontSize({1000, 60}), 50) << "height-bound: 1.2 x 50 = 60";
  EXPECT_FLOAT_EQ(label.ResolvedFontSize({2000, 2000}), 80) << "capped at the maximum";
  // The minimum holds even though the text then overflows: at size 10 it is 50 units wide in a box
  // of 10.
  EXPECT_FLOAT_EQ(label.ResolvedFontSize({10, 10}), 10) << "nothing fits: the minimum";
  label.autoSize = false;
  label.fontSize = 36;
  EXPECT_FLOAT_EQ(label.ResolvedFontSize({10, 10}), 36);
}

TEST(TextLabel, IsLaidOutAtItsSizeOnScreen) {
  UiFixture ui({540, 960});
  SceneObject& o = ui.Box("caption", {0, 0, 500, 100});
  TextLabel& label = o.AddComponent<TextLabel>();
  auto shaper = std::make_shared<RecordingShaper>();
  label.shaper = shaper;
  label.text = "PLAY";
  label.fontSize = 40;
  label.color = Color(0, 0, 0, 0.5f);
  DrawList list = ui.Draw();
  ASSERT_FALSE(shaper->layoutSizes.empty());
  // Laying out at 40 and shrinking the result would put the glyphs in the same place, so only the
  // recorded size can tell the two apart.
  EXPECT_FLOAT_EQ(shaper->layoutSizes.back(), 20) << "40 reference pixels at half scale";
  ASSERT_EQ(list.vertices.size(), 24u) << "four glyphs";
  // Centred in the 250x50 pixel box: the four 10-pixel advances span 105..145.
  float minX = 1e9f, maxX = -1e9f;
  for (const DrawVertex& v : list.vertices) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    EXPECT_FLOAT_EQ(v.color.a, 0.5f);
  }
  // Four advances of 10 pixels leave 250 - 40 = 210 pixels, split evenly into 105 on each side.
  EXPECT_NEAR(minX, 105, 1e-3f);
  EXPECT_NEAR(maxX, 145, 1e-3f);
  // Goes through the AlphaTarget interface to show that it changes the label's own color.
  static_cast<AlphaTarget&>(label).SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(label.color.a, 0.25f);
}

}  // namespace
}  // namespace iaido::ui

namespace iaido::ui {
namespace {

TEST(TextLabel, DisplayFontDrawsFromItsAtlas) {
  FontPtr font = Font::Default();
  // Whether a font is found depends on the machine, so its absence skips the test instead of
  // failing it.
  if (!font) GTEST_SKIP() << "no display font on this machine";
  testing::UiFixture ui({540, 960});
  TextLabel& label = ui.Box("caption", {0, 0, 1000, 200}).AddComponent<TextLabel>();
  label.shaper = std::make_shared<FontShaper>(font);
  label.text = "LP 991";
  label.fontSize = 80;
  DrawList list = ui.Draw();
  // Exactly one batch means all the glyphs share one texture; the assert also guards the indexing
  // below.
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_NE(list.batches[0].texture, 0u);
  ASSERT_EQ(list.textures.size(), 1u) << "the atlas is handed to the backend";
  EXPECT_EQ(list.textures[0]->id, list.batches[0].texture);
  EXPECT_EQ(list.vertices.size(), 5u * 6u) << "five glyphs, the space draws nothing";
  for (const DrawVertex& v : list.vertices) {
    // The 1000x200 box is 500x100 pixels at half scale, and no glyph quad may reach outside it.
    EXPECT_GE(v.position.x, 0);
    EXPECT_LE(v.position.x, 500);
    EXPECT_GE(v.position.y, 0);
    EXPECT_LE(v.position.y, 100);
  }
}

}  // namespace
}  // namespace iaido::ui
