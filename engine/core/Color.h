/*
 * A plain colour value with compile-time arithmetic; operations return new colours and do not
 * clamp channels.
 */
#pragma once
#include <cstdint>

namespace iaido {

// Linear RGBA, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float rIn, float gIn, float bIn, float aIn = 1) : r(rIn), g(gIn), b(bIn), a(aIn) {}
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha is left alone, whereas operator* multiplies it too.
  constexpr Color Scaled(float s) const { return {r * s, g * s, b * s, a}; }
  constexpr bool operator==(const Color&) const = default;
  // t is not limited: 0.5 gives the midpoint, 2 overshoots y.
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  // From 0xRRGGBB (alpha 1) or a byte quadruple.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
    // 0xff8000 gives 255/255 = 1, 128/255 = about 0.502, and 0. Bits above the low 24 are ignored.
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace iaido
