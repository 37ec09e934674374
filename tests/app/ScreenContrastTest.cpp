// Every text of every settled screen stands out from what is behind it: at least 4.5:1 (3:1 for
// text of 48 reference pixels and more), the contrast of the colours on screen. Each screen is
// drawn twice, with its text and without (every label made transparent): where a glyph covers
// its pixels fully the first picture has the text's colour and the second what lies behind it.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/render/PixelImage.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "tests/app/ScreenTour.h"

namespace iaido::app {
namespace {

float Luminance(Rgba8 c) {
  auto channel = [](uint8_t v) {
    const float s = static_cast<float>(v) / 255.0f;
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

float Contrast(Rgba8 a, Rgba8 b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

PixelImage Draw(Application& app) {
  DrawList list;
  app.GetRenderer().BuildFrame(*app.Scenes().ActiveScene(), list);
  app.GetPlatform()->Present(list);
  PixelImage out;
  EXPECT_TRUE(app.GetPlatform()->ReadPixels(out));
  return out;
}

bool UnderDisabledButton(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (const auto* b = p->GetComponent<ui::Button>(); b && !b->interactable) return true;
  return false;
}

struct Judged {
  const ui::TextLabel* label;
  std::vector<Rect> glyphs;  // screen pixels
  float sizeUnits;
};

TEST(ScreenContrast, EveryTextStandsOutFromWhatIsBehindIt) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const Vec2i size{540, 960};
  for (const testing::ScreenVisit& visit : testing::AllScreens())
    testing::Visit(
        visit, size, 90, nullptr,
        [&](Application& app) {
          // The labels the screen shows above its topmost shade, as the layout check sees them.
          const std::vector<UiSystem::DrawItem>& items = app.Ui().DrawnItems();
          std::vector<Judged> judged;
          std::vector<ui::TextLabel*> all;
          const size_t first = testing::FirstShownItem(items, size);
          for (size_t i = 0; i < items.size(); ++i) {
            const UiSystem::DrawItem& item = items[i];
            const auto* label = dynamic_cast<const ui::TextLabel*>(item.graphic);
            if (!label) continue;
            all.push_back(const_cast<ui::TextLabel*>(label));
            if (i < first) continue;
            const TextLayout* layout = label->LastLayout();
            if (!layout || item.tint.a < 0.2f || UnderDisabledButton(label->Object())) continue;
            Judged j{label, {}, label->ResolvedFontSize({item.rect.width, item.rect.height})};
            for (const GlyphQuad& g : layout->glyphs) {
              Rect r = ui::TransformBounds(item.toScreen, g.rect);
              if (item.clipped) r = ui::Intersect(r, item.clip);
              if (r.width > 0 && r.height > 0) j.glyphs.push_back(r);
            }
            if (!j.glyphs.empty()) judged.push_back(std::move(j));
          }
          const PixelImage with = Draw(app);
          std::vector<float> alphas;
          for (ui::TextLabel* l : all) {
            alphas.push_back(l->color.a);
            l->color.a = 0;
          }
          const PixelImage without = Draw(app);
          for (size_t i = 0; i < all.size(); ++i) all[i]->color.a = alphas[i];
          ASSERT_EQ(with.width, size.x);
          for (const Judged& j : judged) {
            // The glyph pixels the text changes most are the ones it covers fully.
            struct Sample {
              float change, contrast;
            };
            std::vector<Sample> samples;
            for (const Rect& r : j.glyphs)
              for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(size.y, static_cast<int>(r.y + r.height));
                   ++y)
                for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(size.x, static_cast<int>(r.x + r.width));
                     ++x) {
                  const Rgba8 a = with.At(x, y), b = without.At(x, y);
                  samples.push_back(
                      {std::fabs(Luminance(a) - Luminance(b)) + ChannelDistance(a, b) / 2550.0f, Contrast(a, b)});
                }
            if (samples.size() < 20) continue;
            std::sort(samples.begin(), samples.end(),
                      [](const Sample& a, const Sample& b) { return a.change < b.change; });
            const float contrast = samples[samples.size() * 95 / 100].contrast;
            const float needed = j.sizeUnits >= 48 ? 3.0f : 4.5f;
            EXPECT_GE(contrast, needed) << visit.name << ": '" << j.label->text << "' (" << j.label->Object().Name()
                                        << ", " << j.sizeUnits << " px) stands at " << contrast
                                        << ":1 against what is behind it";
          }
        },
        true);
}

}  // namespace
}  // namespace iaido::app
