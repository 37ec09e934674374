#pragma once
// A block of RGBA8 pixels, rows bottom first (the way GL reads them back), and a PNG writer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace iaido {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
  static Rgba8 From(Color c);
};

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, row 0 at the bottom

  bool Empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the bottom; both must be inside the image.
  Rgba8 At(int x, int y) const;
};

// Largest per-channel difference between two pixels (0..255).
int ChannelDistance(Rgba8 a, Rgba8 b);

// Writes the image as a PNG (top row first, as viewers expect). False with a message in error
// when the image is empty or the file cannot be written.
bool WritePng(const std::string& path, const PixelImage& image, std::string* error = nullptr);

}  // namespace iaido
