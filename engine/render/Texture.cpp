/*
 * Creates textures with unique ids, either with their pixels at once or with a callback that
 * EnsurePixels runs when they are first needed. The soft disc and the vertical fade are white
 * pictures whose shape lies in the alpha channel alone.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace iaido {

// Starts at 1 because 0 stands for no texture, as in Sprite::Texture.
TextureId AllocateTextureId() {
  static TextureId next = 1;
  return next++;
}

TexturePtr MakeTexture(int width, int height, std::vector<uint8_t> rgba, bool linearFilter) {
  auto t = std::make_shared<TextureData>();
  t->id = AllocateTextureId();
  t->width = width;
  t->height = height;
  t->rgba = std::move(rgba);
  // Short data is filled up with opaque white, and extra bytes are cut off.
  t->rgba.resize(static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)) * 4, 255);
  t->version = 1;
  t->linearFilter = linearFilter;
  return t;
}

TexturePtr MakeTextureOnDemand(int width, int height, std::function<std::vector<uint8_t>()> draw, bool linearFilter) {
  auto t = std::make_shared<TextureData>();
  t->id = AllocateTextureId();
  t->width = std::max(0, width);
  t->height = std::max(0, height);
  t->version = 0;
  t->linearFilter = linearFilter;
  t->drawPixels = std::move(draw);
  return t;
}

void EnsurePixels(const TextureData& texture) {
  if (!texture.drawPixels) return;
  // Textures are made only through the functions above, never as const objects: the pixels are
  // the part of a shared texture that is still to come.
  auto& t = const_cast<TextureData&>(texture);
  // Clears the callback before running it, so the pixels are drawn once and later calls return
  // early.
  std::vector<uint8_t> rgba = std::exchange(t.drawPixels, nullptr)();
  rgba.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
  t.rgba = std::move(rgba);
  ++t.version;
}

TexturePtr MakeSoftDiscTexture(int sizePixels, float softness) {
  const int n = std::max(2, sizePixels);
  std::vector<uint8_t> px(static_cast<size_t>(n) * static_cast<size_t>(n) * 4, 255);
  const float radius = static_cast<float>(n) * 0.5f;
  // The lower limit keeps a softness of 0 from dividing by zero.
  const float fade = std::max(1e-3f, math::Clamp01(softness)) * radius;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = static_cast<float>(x) + 0.5f - radius;
      float dy = static_cast<float>(y) + 0.5f - radius;
      float d = std::sqrt(dx * dx + dy * dy);
      // With 4 pixels and softness 1, pixel (1, 1) lies 0.71 from the centre, giving 0.65,
      // smoothed to 0.71 and stored as 182.
      float a = math::Clamp01((radius - d) / fade);
      a = a * a * (3 - 2 * a);  // smoothstep: no visible rim
      px[(static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<uint8_t>(std::lround(a * 255.0f));
    }
  return MakeTexture(n, n, std::move(px), true);
}

TexturePtr MakeVerticalFadeTexture(int heightPixels) {
  const int n = std::max(2, heightPixels);
  std::vector<uint8_t> px(static_cast<size_t>(n) * 2 * 4, 255);
  for (int y = 0; y < n; ++y) {
    // Runs from 0 in row 0 to 1 in the last row; having at least two rows keeps the divisor above
    // zero.
    float a = static_cast<float>(y) / static_cast<float>(n - 1);
    a = a * a * (3 - 2 * a);
    for (int x = 0; x < 2; ++x)
      px[(static_cast<size_t>(y) * 2 + static_cast<size_t>(x)) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
  }
  return MakeTexture(2, n, std::move(px), true);
}

}  // namespace iaido
