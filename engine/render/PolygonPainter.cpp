#include "engine/render/PolygonPainter.h"

#include <algorithm>
#include <cmath>

namespace iaido {

namespace {
constexpr float kSampleOffsets[2] = {0.25f, 0.75f};
}

PolygonPainter::PolygonPainter(int sizePixels)
    : size_(std::max(sizePixels, 1)),
      premultiplied_(static_cast<size_t>(size_) * static_cast<size_t>(size_) * 4, 0.0f),
      hits_(static_cast<size_t>(size_), 0) {}

void PolygonPainter::FillAll(const std::vector<PolygonShape>& shapes) {
  for (const PolygonShape& s : shapes) Fill(s);
}

void PolygonPainter::Fill(const PolygonShape& shape) {
  const std::vector<Vec2>& poly = shape.points;
  if (poly.size() < 3) return;
  const float size = static_cast<float>(size_);
  for (int y = 0; y < size_; ++y) {
    // The pixels this row's crossings reach; every sample outside them has an even count.
    int xLo = size_, xHi = -1;
    for (float oy : kSampleOffsets) {
      const float py = (static_cast<float>(y) + oy) / size;
      // Where this sample row crosses the outline: an edge counts when its ends lie on either
      // side of the row (the lower end inclusive), which keeps shared vertices from counting twice.
      crossings_.clear();
      for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > py) != (b.y > py)) crossings_.push_back((b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x);
      }
      if (crossings_.empty()) continue;
      std::sort(crossings_.begin(), crossings_.end());
      const size_t count = crossings_.size();
      const int from = std::clamp(static_cast<int>(std::floor(crossings_.front() * size)) - 1, 0, size_ - 1);
      const int to = std::clamp(static_cast<int>(std::ceil(crossings_.back() * size)) + 1, 0, size_ - 1);
      if (from > to) continue;
      if (xHi < xLo)
        std::fill(hits_.begin() + from, hits_.begin() + to + 1, uint8_t{0});
      else {
        // Clear only the pixels this sample row adds to the span already in use.
        for (int x = from; x < xLo; ++x) hits_[static_cast<size_t>(x)] = 0;
        for (int x = xHi + 1; x <= to; ++x) hits_[static_cast<size_t>(x)] = 0;
      }
      xLo = std::min(xLo, from);
      xHi = std::max(xHi, to);
      for (float ox : kSampleOffsets) {
        // A sample is inside when an odd number of crossings lie to its right.
        size_t passed = 0;
        for (int x = from; x <= to; ++x) {
          const float px = (static_cast<float>(x) + ox) / size;
          while (passed < count && !(px < crossings_[passed])) ++passed;
          if ((count - passed) % 2 == 1) ++hits_[static_cast<size_t>(x)];
        }
      }
    }
    if (xHi < xLo) continue;
    float* row = &premultiplied_[static_cast<size_t>(y) * static_cast<size_t>(size_) * 4];
    for (int x = xLo; x <= xHi; ++x) {
      const int hits = hits_[static_cast<size_t>(x)];
      if (hits == 0) continue;
      float* out = row + static_cast<size_t>(x) * 4;
      const float a = shape.color.a * static_cast<float>(hits) / 4.0f;
      out[0] = shape.color.r * a + out[0] * (1 - a);
      out[1] = shape.color.g * a + out[1] * (1 - a);
      out[2] = shape.color.b * a + out[2] * (1 - a);
      out[3] = a + out[3] * (1 - a);
    }
  }
}

std::vector<uint8_t> PolygonPainter::StraightRgba() const {
  std::vector<uint8_t> rgba(premultiplied_.size());
  for (size_t i = 0; i < premultiplied_.size(); i += 4) {
    const float a = premultiplied_[i + 3];
    for (size_t c = 0; c < 3; ++c)
      rgba[i + c] =
          static_cast<uint8_t>(std::lround(std::clamp(a > 0 ? premultiplied_[i + c] / a : 0.0f, 0.0f, 1.0f) * 255.0f));
    rgba[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
  }
  return rgba;
}

}  // namespace iaido
