#pragma once
// Paints filled polygons into a square RGBA picture: the flat art of cards and reward pictures.
// Shapes are given in the unit square (0..1 on both axes; row 0 of the picture is y = 0) and
// painted in order, each over the ones before. Every pixel takes four samples, at the quarter
// points of its square, so edges are anti-aliased; a sample is inside a shape by the even-odd rule.
// Each sample row is filled from its sorted edge crossings (a scanline fill), so the cost grows with
// the picture's area and the shapes' edges, not with their product.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace iaido {

struct PolygonShape {
  Color color;
  std::vector<Vec2> points;  // at least three, in the unit square
};

class PolygonPainter {
 public:
  // A transparent picture of sizePixels x sizePixels (sizePixels >= 1).
  explicit PolygonPainter(int sizePixels);

  // Paints one shape over what is there (a shape of fewer than three points paints nothing).
  void Fill(const PolygonShape& shape);
  void FillAll(const std::vector<PolygonShape>& shapes);

  int SizePixels() const { return size_; }
  // The picture as 8-bit RGBA, straight (not premultiplied) alpha, row 0 first.
  std::vector<uint8_t> StraightRgba() const;

 private:
  int size_;
  std::vector<float> premultiplied_;  // RGBA per pixel
  std::vector<float> crossings_;      // scratch: one sample row's edge crossings
  std::vector<uint8_t> hits_;         // scratch: one pixel row's samples inside the shape
};

}  // namespace iaido
