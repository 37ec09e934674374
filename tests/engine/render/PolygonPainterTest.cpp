#include "engine/render/PolygonPainter.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace iaido {
namespace {

// The slow, obvious painter: every sample of every pixel tested against every edge of every shape.
// The scanline painter must give the same bytes.
bool InsideByRayCast(const std::vector<Vec2>& poly, Vec2 p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

std::vector<uint8_t> PaintBySamples(const std::vector<PolygonShape>& shapes, int size) {
  std::vector<float> px(static_cast<size_t>(size * size * 4), 0.0f);
  const float offsets[2] = {0.25f, 0.75f};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float* out = &px[static_cast<size_t>((y * size + x) * 4)];
      for (const PolygonShape& s : shapes) {
        int hits = 0;
        for (float oy : offsets)
          for (float ox : offsets)
            if (InsideByRayCast(s.points, {(static_cast<float>(x) + ox) / static_cast<float>(size),
                                           (static_cast<float>(y) + oy) / static_cast<float>(size)}))
              ++hits;
        if (hits == 0) continue;
        const float a = s.color.a * static_cast<float>(hits) / 4.0f;
        out[0] = s.color.r * a + out[0] * (1 - a);
        out[1] = s.color.g * a + out[1] * (1 - a);
        out[2] = s.color.b * a + out[2] * (1 - a);
        out[3] = a + out[3] * (1 - a);
      }
    }
  }
  std::vector<uint8_t> rgba(px.size());
  for (size_t i = 0; i < px.size(); i += 4) {
    const float a = px[i + 3];
    for (size_t c = 0; c < 3; ++c)
      rgba[i + c] = static_cast<uint8_t>(std::lround(std::clamp(a > 0 ? px[i + c] / a : 0.0f, 0.0f, 1.0f) * 255.0f));
    rgba[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
  }
  return rgba;
}

const Color kInk = Color::Hex(0x1b1b24);
const Color kGold = Color::Hex(0xd9a441);
const Color kRed = Color::Hex(0xd8432e);

struct Picture {
  const char* name;
  int size;
  std::vector<PolygonShape> shapes;
};

TEST(PolygonPainter, PaintsTheSameBytesAsTestingEverySample) {
  const std::vector<Picture> pictures = {
      {"triangle", 32, {{kRed, {{0.1f, 0.1f}, {0.9f, 0.2f}, {0.5f, 0.95f}}}}},
      // Concave: a chevron and a five-point star drawn as one outline that crosses itself, where
      // the even-odd rule leaves the middle empty.
      {"chevron", 40, {{kInk, {{0.1f, 0.9f}, {0.5f, 0.5f}, {0.9f, 0.9f}, {0.9f, 0.6f}, {0.5f, 0.1f}, {0.1f, 0.6f}}}}},
      {"self-crossing star",
       48,
       {{kGold, {{0.5f, 0.95f}, {0.79f, 0.1f}, {0.05f, 0.62f}, {0.95f, 0.62f}, {0.21f, 0.1f}}}}},
      // Vertices and horizontal edges exactly on sample rows and columns (0.25 / 8, 0.75 / 8 ...).
      {"edges on samples",
       8,
       {{kRed, {{0.03125f, 0.09375f}, {0.96875f, 0.09375f}, {0.96875f, 0.90625f}, {0.03125f, 0.90625f}}}}},
      {"diamond through sample points",
       16,
       {{kInk, {{0.5f, 0.015625f}, {0.984375f, 0.5f}, {0.5f, 0.984375f}, {0.015625f, 0.5f}}}}},
      // Overlapping translucent shapes, and shapes reaching past the square.
      {"layers",
       64,
       {{kInk, {{-0.2f, -0.1f}, {1.3f, -0.1f}, {1.3f, 0.4f}, {-0.2f, 0.4f}}},
        {kGold.WithAlpha(0.5f), {{0.2f, 0.1f}, {0.8f, 0.1f}, {0.8f, 0.9f}}},
        {kRed.WithAlpha(0.75f), {{0.0f, 0.5f}, {1.0f, 0.45f}, {0.6f, 1.0f}, {0.55f, 0.3f}, {0.3f, 0.95f}}}}},
      // A band so steep that one pixel row's two sample rows cover columns apart, painted after a
      // shape that covers those columns: nothing of the first may leak into the gap.
      {"steep band after a wide shape",
       8,
       {{kInk.WithAlpha(0.5f), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {kRed, {{0.05f, 0}, {0.15f, 0}, {0.95f, 0.25f}, {0.85f, 0.25f}}}}},
      {"sliver thinner than a pixel", 24, {{kRed, {{0.1f, 0.5f}, {0.9f, 0.51f}, {0.9f, 0.515f}}}}},
      {"one pixel", 1, {{kGold, {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.6f, 0.8f}}}}},
  };
  for (const Picture& pic : pictures) {
    PolygonPainter painter(pic.size);
    painter.FillAll(pic.shapes);
    const std::vector<uint8_t> got = painter.StraightRgba();
    const std::vector<uint8_t> want = PaintBySamples(pic.shapes, pic.size);
    ASSERT_EQ(got.size(), want.size()) << pic.name;
    size_t first = 0;
    while (first < got.size() && got[first] == want[first]) ++first;
    EXPECT_EQ(first, got.size()) << pic.name << ": first difference at byte " << first << " (pixel "
                                 << first / 4 % static_cast<size_t>(pic.size) << ", "
                                 << first / 4 / static_cast<size_t>(pic.size) << ")";
  }
}

TEST(PolygonPainter, CoverageFollowsTheShape) {
  // The lower half of a 4x4 picture, split between pixel rows: rows 0 and 1 are solid, rows 2 and
  // 3 empty; a right half split through pixel column 1's middle covers half of that column.
  PolygonPainter painter(4);
  painter.Fill({kRed, {{0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}}});
  painter.Fill({kInk, {{0.375f, 0}, {1, 0}, {1, 1}, {0.375f, 1}}});
  const std::vector<uint8_t> rgba = painter.StraightRgba();
  auto alpha = [&](int x, int y) { return rgba[static_cast<size_t>((y * 4 + x) * 4 + 3)]; };
  auto red = [&](int x, int y) { return rgba[static_cast<size_t>((y * 4 + x) * 4)]; };
  EXPECT_EQ(alpha(0, 0), 255);
  EXPECT_EQ(red(0, 0), 0xd8);   // only the first shape
  EXPECT_EQ(red(3, 0), 0x1b);   // the second shape covers it whole
  EXPECT_EQ(alpha(0, 3), 0);    // nothing up there
  EXPECT_EQ(alpha(1, 3), 128);  // half of column 1's samples
  EXPECT_EQ(alpha(2, 3), 255);
}

TEST(PolygonPainter, ShapesWithTooFewPointsPaintNothing) {
  PolygonPainter painter(8);
  painter.Fill({kRed, {}});
  painter.Fill({kRed, {{0, 0}, {1, 1}}});
  const std::vector<uint8_t> rgba = painter.StraightRgba();
  EXPECT_TRUE(std::all_of(rgba.begin(), rgba.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace iaido
