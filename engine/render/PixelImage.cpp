/*
 * Converts colours to bytes, reads and compares pixels, and saves images as PNG. Rows are stored
 * bottom first, so the writer flips them into a temporary copy and leaves the image unchanged.
 */
#include "engine/render/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Math.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace iaido {

Rgba8 Rgba8::From(Color c) {
  // Clamped first so the byte cannot wrap; 0.5 gives 127.5, which rounds to 128.
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Rgba8 PixelImage::At(int x, int y) const {
  // No bounds check: in an image 4 wide, pixel (1, 2) starts at byte 36.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

int ChannelDistance(Rgba8 a, Rgba8 b) {
  int d = std::abs(a.r - b.r);
  d = std::max(d, std::abs(a.g - b.g));
  d = std::max(d, std::abs(a.b - b.b));
  return std::max(d, std::abs(a.a - b.a));
}

bool WritePng(const std::string& path, const PixelImage& image, std::string* error) {
  // A buffer shorter than the dimensions claim is refused too, since the row copy would read past
  // its end.
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    if (error) *error = "cannot write " + path + ": the image is empty";
    return false;
  }
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> topFirst(image.rgba.size());
  // With height 3, output row 0 comes from stored row 2.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.rgba.data() + static_cast<size_t>(image.height - 1 - y) * row, row,
                topFirst.data() + static_cast<size_t>(y) * row);
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, topFirst.data(), static_cast<int>(row))) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace iaido
