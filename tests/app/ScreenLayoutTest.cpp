// Every screen at the four sizes, once it has settled: no two controls or labels overlap, and
// every one lies inside the safe area (48 reference pixels from each side, out of the top 96 and
// the bottom 64, which phones cover with notches, status bars and gesture bars).
//
// What a screen shows is what is drawn after its topmost dimming shade (a graphic over the whole
// screen): the screen beneath a dialog is out of play. A label inside a button is that button's
// caption. A label is judged by its ink (its glyphs' bounds), not by the box it may fill.

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "tests/app/ScreenTour.h"

namespace iaido::app {
namespace {

struct Shown {
  std::string what;                   // "button NAME" or "label 'TEXT'"
  Rect rect;                          // screen pixels
  Rect whole;                         // screen pixels, all of it, mask or not
  const ui::Button* owner = nullptr;  // the button itself, or the button a caption belongs to
  bool isButton = false;
};

std::string PathOf(const SceneObject& o) {
  std::string path = o.Name();
  for (const SceneObject* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

const ui::Button* ButtonAbove(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (const auto* b = p->GetComponent<ui::Button>(); b && b->IsActiveAndEnabled()) return b;
  return nullptr;
}

// One is the other or holds it.
bool Within(const ui::Button& a, const ui::Button& b) {
  for (const SceneObject* p = &a.Object(); p; p = p->Parent())
    if (p == &b.Object()) return true;
  for (const SceneObject* p = &b.Object(); p; p = p->Parent())
    if (p == &a.Object()) return true;
  return false;
}

bool Overlap(Rect a, Rect b, float slack) {
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
         b.y + slack < a.y + a.height;
}

std::string Describe(Rect r) {
  std::ostringstream s;
  s << "[" << static_cast<int>(r.x) << ", " << static_cast<int>(r.y) << " " << static_cast<int>(r.width) << "x"
    << static_cast<int>(r.height) << "]";
  return s.str();
}

// The controls and labels a settled screen shows, with their screen rectangles.
std::vector<Shown> WhatTheScreenShows(Application& app, Vec2i size, float scale, std::vector<std::string>& covered) {
  const float panelArea = 144 * 144 * scale * scale;
  const std::vector<UiSystem::DrawItem>& items = app.Ui().DrawnItems();
  const size_t first = testing::FirstShownItem(items, size);
  std::vector<Shown> shown;
  std::vector<const ui::Button*> buttons;
  for (size_t i = first; i < items.size(); ++i) {
    const UiSystem::DrawItem& item = items[i];
    if (item.tint.a < 0.05f) continue;
    const SceneObject& o = item.graphic->Object();
    auto clip = [&](Rect r) { return item.clipped ? ui::Intersect(r, item.clip) : r; };
    if (const auto* label = dynamic_cast<const ui::TextLabel*>(item.graphic)) {
      const TextLayout* layout = label->LastLayout();
      if (!layout || layout->glyphs.empty()) continue;
      Rect ink = layout->glyphs[0].rect;
      for (const GlyphQuad& g : layout->glyphs) {
        const float x1 = std::max(ink.x + ink.width, g.rect.x + g.rect.width);
        const float y1 = std::max(ink.y + ink.height, g.rect.y + g.rect.height);
        ink.x = std::min(ink.x, g.rect.x);
        ink.y = std::min(ink.y, g.rect.y);
        ink.width = x1 - ink.x;
        ink.height = y1 - ink.y;
      }
      const Rect r = clip(ui::TransformBounds(item.toScreen, ink));
      if (r.width <= 0 || r.height <= 0) continue;
      shown.push_back({"label '" + label->text + "' (" + PathOf(o) + ")", r, r, ButtonAbove(o), false});
    }
    // A card or panel drawn over a control that is not its own hides part of it.
    if (!dynamic_cast<const ui::TextLabel*>(item.graphic) && item.tint.a >= 0.5f && !ButtonAbove(o)) {
      const Rect r = clip(ui::TransformBounds(item.toScreen, item.rect));
      if (r.width * r.height >= panelArea)
        for (const Shown& s : shown)
          if (s.isButton && Overlap(r, s.rect, 2 * scale))
            covered.push_back("panel " + PathOf(o) + " at " + Describe(r) + " is drawn over " + s.what);
    }
    if (const ui::Button* b = ButtonAbove(o);
        b && std::find(buttons.begin(), buttons.end(), b) == buttons.end() && b->interactable) {
      buttons.push_back(b);
      const auto* t = b->Object().GetComponent<ui::RectTransform>();
      const Rect r = clip(t->ScreenRect());
      if (r.width > 0 && r.height > 0) shown.push_back({"button " + PathOf(b->Object()), r, t->ScreenRect(), b, true});
    }
  }
  return shown;
}

TEST(ScreenLayout, NoControlsOrLabelsOverlapAndAllSitInTheSafeArea) {
  for (const Vec2i size : testing::ScreenSizes())
    for (const testing::ScreenVisit& visit : testing::AllScreens())
      testing::Visit(visit, size, 90, nullptr, [&](Application& app) {
        const std::string where = visit.name + " at " + std::to_string(size.x) + "x" + std::to_string(size.y) + ": ";
        const float scale = std::min(static_cast<float>(size.x) / ui::Canvas::kReferenceResolution.x,
                                     static_cast<float>(size.y) / ui::Canvas::kReferenceResolution.y);
        const Rect safe{48 * scale, 64 * scale, static_cast<float>(size.x) - 96 * scale,
                        static_cast<float>(size.y) - 160 * scale};
        std::vector<std::string> covered;
        const std::vector<Shown> shown = WhatTheScreenShows(app, size, scale, covered);
        for (const std::string& c : covered) ADD_FAILURE() << where << c;
        for (size_t i = 0; i < shown.size(); ++i) {
          const Shown& a = shown[i];
          const Rect r = a.rect;
          EXPECT_TRUE(r.x >= safe.x - 1 && r.y >= safe.y - 1 && r.x + r.width <= safe.x + safe.width + 1 &&
                      r.y + r.height <= safe.y + safe.height + 1)
              << where << a.what << " at " << Describe(r) << " leaves the safe area " << Describe(safe);
          // A finger's worth: 144 reference pixels (48 dp on a phone) on the short side.
          if (a.isButton) {
            EXPECT_GE(std::min(a.whole.width, a.whole.height), 144 * scale - 1)
                << where << a.what << " at " << Describe(a.whole) << " is too small to touch";
          }
          for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& b = shown[j];
            // A caption sits on its own button, and two captions of one button may stack (a price
            // under its word); a card that is a button holds its own buttons and their captions.
            if (a.owner != nullptr && b.owner != nullptr && Within(*a.owner, *b.owner)) continue;
            EXPECT_FALSE(Overlap(a.rect, b.rect, 2 * scale)) << where << a.what << " at " << Describe(a.rect)
                                                             << " overlaps " << b.what << " at " << Describe(b.rect);
          }
        }
      });
}

}  // namespace
}  // namespace iaido::app
