// The overlays' pictures: the tutorial cards' (192 px) and the rewards' (128 px), painted from the
// shapes in content as the game scene does once at start-up. Prints the time to paint the whole
// set, and per picture size.

#include <cstdio>
#include <string>
#include <vector>

#include "bench/Timing.h"
#include "engine/render/PolygonPainter.h"
#include "game/content/RewardContent.h"
#include "game/content/TutorialContent.h"

namespace {

using namespace iaido;
using bench::Median;
using bench::MsSince;
using bench::WallClock;

// Paints every picture once; returns milliseconds and keeps the pixels alive so none is skipped.
double PaintAll(const std::vector<const content::PictureDef*>& pictures, int size, size_t& bytes) {
  const auto start = WallClock::now();
  for (const content::PictureDef* p : pictures) {
    PolygonPainter painter(size);
    painter.FillAll(*p);
    bytes += painter.StraightRgba().size();
  }
  return MsSince(start);
}

}  // namespace

int main() {
  const std::string dir = IAIDO_CONTENT_DIR;
  const content::TutorialContent tutorials = content::LoadTutorialContent(dir);
  const content::RewardContent rewards = content::LoadRewardContent(dir);
  std::vector<const content::PictureDef*> cards, items;
  size_t shapes = 0;
  for (const auto& c : tutorials.cards)
    if (!c.picture.empty()) cards.push_back(&c.picture), shapes += c.picture.size();
  for (const auto& r : rewards.rewards) items.push_back(&r.shapes), shapes += r.shapes.size();

  constexpr int kRuns = 30;
  std::vector<double> cardMs, itemMs, totalMs;
  size_t bytes = 0;
  for (int i = 0; i < kRuns; ++i) {
    const double c = PaintAll(cards, 192, bytes);
    const double r = PaintAll(items, 128, bytes);
    cardMs.push_back(c);
    itemMs.push_back(r);
    totalMs.push_back(c + r);
  }
  std::printf("bench_overlay_art: %zu card pictures at 192 px, %zu reward pictures at 128 px, %zu shapes, %d runs\n",
              cards.size(), items.size(), shapes, kRuns);
  std::printf("cards    median %7.3f ms\n", Median(cardMs));
  std::printf("rewards  median %7.3f ms\n", Median(itemMs));
  std::printf("all      median %7.3f ms   (%zu bytes painted)\n", Median(totalMs), bytes);
  return 0;
}
