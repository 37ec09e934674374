// The shop's card pictures: every look's picture and every power's, drawn from the models on the
// CPU the first time a card shows them. Prints the time to draw the whole set and per kind, the
// pixels they keep (the textures), the painter's scratch at that size, and what making every
// card's sprite costs before any is shown. With --sheet FILE.png it also
// writes every picture side by side on a grey sheet, one row per kind, to look at.
//
//   bench_item_pictures [--sheet FILE.png]

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Timing.h"
#include "game/content/BattleContent.h"
#include "game/scenes/ItemModels.h"

namespace {

using namespace iaido;
using bench::Median;
using bench::MsSince;
using bench::WallClock;

struct Row {
  const char* name;
  std::vector<PixelImage> pictures;
  std::vector<double> ms;
};

std::vector<Row> DrawAll(const content::BattleContent& c) {
  std::vector<Row> rows;
  const char* names[] = {"skins", "weapons", "shrine bases", "shrine styles"};
  for (int kind = scenes::kSkinCard; kind <= scenes::kShrineStyleCard; ++kind) {
    Row row{names[kind - 1], {}, {}};
    for (int i = 0; i < scenes::ItemLookCount(c, kind); ++i) {
      const auto start = WallClock::now();
      row.pictures.push_back(scenes::PaintItemPicture(c, kind, i));
      row.ms.push_back(MsSince(start));
    }
    rows.push_back(std::move(row));
  }
  for (auto [group, name, types] :
       {std::tuple{scenes::PowerGroup::Active, "active powers", scenes::kActivePowerTypes},
        std::tuple{scenes::PowerGroup::Passive, "passive powers", scenes::kPassivePowerTypes}}) {
    Row row{name, {}, {}};
    for (int t = 0; t <= types; ++t) {
      const auto start = WallClock::now();
      row.pictures.push_back(scenes::PaintPowerPicture(c, group, t));
      row.ms.push_back(MsSince(start));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Every picture over a mid grey (the cards' colours vary), a gap between them.
bool WriteSheet(const std::vector<Row>& rows, int size, const std::string& path) {
  const int gap = 8;
  size_t columns = 0;
  for (const Row& r : rows) columns = std::max(columns, r.pictures.size());
  PixelImage sheet;
  sheet.width = static_cast<int>(columns) * (size + gap) + gap;
  sheet.height = static_cast<int>(rows.size()) * (size + gap) + gap;
  sheet.rgba.assign(static_cast<size_t>(sheet.width * sheet.height * 4), 0);
  for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
    sheet.rgba[i] = sheet.rgba[i + 1] = sheet.rgba[i + 2] = 0x8c;
    sheet.rgba[i + 3] = 255;
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t k = 0; k < rows[r].pictures.size(); ++k) {
      const PixelImage& p = rows[r].pictures[k];
      if (p.Empty()) continue;
      const int ox = gap + static_cast<int>(k) * (size + gap);
      // Rows run bottom first: the first kind sits at the top of the sheet.
      const int oy = sheet.height - (static_cast<int>(r) + 1) * (size + gap);
      // A card-sized square behind each picture, a little lighter than the sheet.
      for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
          uint8_t* d = &sheet.rgba[static_cast<size_t>(((oy + y) * sheet.width + ox + x) * 4)];
          const uint8_t* s = &p.rgba[static_cast<size_t>((y * p.width + x) * 4)];
          const float a = static_cast<float>(s[3]) / 255.0f;
          for (int ch = 0; ch < 3; ++ch)
            d[ch] = static_cast<uint8_t>(static_cast<float>(s[ch]) * a + static_cast<float>(0xa8) * (1 - a) + 0.5f);
        }
      }
    }
  }
  std::string error;
  if (!WritePng(path, sheet, &error)) {
    std::printf("bench_item_pictures: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sheet;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--sheet") == 0) sheet = argv[i + 1];
  const auto loadStart = WallClock::now();
  const auto content = content::LoadBattleContent(IAIDO_CONTENT_DIR);
  const double loadMs = MsSince(loadStart);
  const int size = content->pictures.sizePixels, samples = content->pictures.samples;

  constexpr int kRuns = 5;
  std::vector<double> totals;
  std::vector<Row> rows;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = WallClock::now();
    rows = DrawAll(*content);
    totals.push_back(MsSince(start));
  }
  size_t pictures = 0, bytes = 0;
  std::printf("bench_item_pictures: %d px pictures, %dx%d samples per pixel, %d runs (content read once: %.1f ms)\n",
              size, samples, samples, kRuns, loadMs);
  for (const Row& r : rows) {
    size_t rowBytes = 0;
    for (const PixelImage& p : r.pictures) rowBytes += p.rgba.size();
    pictures += r.pictures.size();
    bytes += rowBytes;
    std::printf("  %-15s %2zu pictures  median %6.2f ms each, slowest %6.2f ms\n", r.name, r.pictures.size(),
                Median(r.ms), bench::Percentile(r.ms, 1.0));
  }
  const size_t scratch = static_cast<size_t>(size * samples) * static_cast<size_t>(size * samples) * (16 + 4);
  std::printf("all %zu pictures  median %7.2f ms per set\n", pictures, Median(totals));
  std::printf("memory: %.2f MB of pictures kept (RGBA8), %.2f MB painter scratch while one is drawn\n",
              static_cast<double>(bytes) / (1024.0 * 1024.0), static_cast<double>(scratch) / (1024.0 * 1024.0));
  // What the shop's build pays: every card's sprite made, none of its pixels drawn yet (they are
  // drawn by the first frame that shows the card).
  {
    scenes::ItemPictures& cards = scenes::ItemPicturesFor(IAIDO_CONTENT_DIR);
    cards.Item(0, 0);  // no such kind: reads the content (the game has it by then), makes nothing
    const auto start = WallClock::now();
    size_t sprites = 0;
    for (int kind = scenes::kSkinCard; kind <= scenes::kShrineStyleCard; ++kind)
      for (int i = 0; i < scenes::ItemLookCount(*content, kind); ++i) sprites += cards.Item(kind, i) != nullptr;
    for (int t = 0; t <= scenes::kActivePowerTypes; ++t)
      sprites += cards.Power(scenes::PowerGroup::Active, t) != nullptr;
    for (int t = 0; t <= scenes::kPassivePowerTypes; ++t)
      sprites += cards.Power(scenes::PowerGroup::Passive, t) != nullptr;
    std::printf("the shop's build: %zu card sprites made in %.3f ms (pixels drawn on first display)\n", sprites,
                MsSince(start));
  }
  if (!sheet.empty() && WriteSheet(rows, size, sheet)) std::printf("sheet written: %s\n", sheet.c_str());
  return 0;
}
