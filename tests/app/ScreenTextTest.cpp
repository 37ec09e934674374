// Every screen's text, frame by frame as it opens: each glyph drawn shows the same pixels as that
// glyph shows once the screen has settled. A text laid out against an atlas that then grew in the
// same frame samples other glyphs' pixels (scrambled captions for a frame).

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UiSystem.h"
#include "tests/app/ScreenTour.h"

namespace iaido::app {
namespace {

// The atlas pixels (coverage) a glyph quad samples, top row first.
std::vector<uint8_t> Sampled(const TextureData& atlas, Rect uv) {
  const int x0 = static_cast<int>(uv.x * static_cast<float>(atlas.width) + 0.5f);
  const int y0 = static_cast<int>(uv.y * static_cast<float>(atlas.height) + 0.5f);
  const int w = static_cast<int>(uv.width * static_cast<float>(atlas.width) + 0.5f);
  const int h = static_cast<int>(uv.height * static_cast<float>(atlas.height) + 0.5f);
  std::vector<uint8_t> out;
  if (x0 < 0 || y0 < 0 || x0 + w > atlas.width || y0 + h > atlas.height) return {1, 2, 3};  // off the atlas
  out.reserve(static_cast<size_t>(w * h) + 2);
  out.push_back(static_cast<uint8_t>(w));
  out.push_back(static_cast<uint8_t>(h));
  for (int y = y0 + h - 1; y >= y0; --y)
    for (int x = x0; x < x0 + w; ++x)
      out.push_back(
          atlas.rgba[(static_cast<size_t>(y) * static_cast<size_t>(atlas.width) + static_cast<size_t>(x)) * 4 + 3]);
  return out;
}

struct Seen {
  std::vector<uint8_t> pixels;
  int frame;
  std::string text;
};
using GlyphKey = std::pair<const TextureData*, uint32_t>;

void Collect(Application& app, int frame, std::map<GlyphKey, std::vector<Seen>>& seen) {
  for (const UiSystem::DrawItem& item : app.Ui().DrawnItems()) {
    const auto* label = dynamic_cast<const ui::TextLabel*>(item.graphic);
    if (!label || item.tint.a <= 0) continue;
    const TextLayout* layout = label->LastLayout();
    if (!layout || !layout->atlas) continue;
    for (const GlyphQuad& g : layout->glyphs)
      seen[{layout->atlas, g.codepoint}].push_back({Sampled(*layout->atlas, g.uv), frame, label->text});
  }
}

TEST(ScreenText, EveryFramesGlyphsShowTheSettledScreensPixels) {
  const FontPtr display = Font::Default();
  if (!display) GTEST_SKIP() << "no display font installed";
  for (const Vec2i size : {Vec2i{1536, 2048}, Vec2i{540, 960}})
    for (const testing::ScreenVisit& visit : testing::AllScreens()) {
      // A font of the visit's own, its atlases empty, so they grow while the screen opens.
      ui::SetDefaultTextShaper(std::make_shared<ui::FontShaper>(Font::FromFile(display->Name())));
      std::map<GlyphKey, std::vector<Seen>> seen;
      testing::Visit(
          visit, size, 45, [&](Application& app, int frame) { Collect(app, frame, seen); },
          [&](Application& app) { Collect(app, 1000, seen); });
      ui::SetDefaultTextShaper(nullptr);
      for (const auto& [key, all] : seen) {
        const Seen& settled = all.back();
        for (const Seen& s : all)
          EXPECT_EQ(s.pixels, settled.pixels)
              << visit.name << " at " << size.x << "x" << size.y << ": '" << s.text << "' frame " << s.frame
              << " draws its U+" << std::hex << key.second << " from other pixels than frame " << std::dec
              << settled.frame << " ('" << settled.text << "')";
      }
    }
}

}  // namespace
}  // namespace iaido::app
