#pragma once
// A TrueType font: glyph atlases baked on demand per pixel-size bucket (so text stays crisp at any
// screen size), measuring, and laying out UTF-8 strings into glyph quads.
//
// Layout works in pixels, y up. Sizes are the font's em height in pixels on screen; the atlas of
// the nearest bucket at or above the size is used and scaled down slightly. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace iaido {

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };

struct TextLayoutOptions {
  float sizePixels = 32.0f;
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  // Break lines at spaces (or inside a word longer than a line) to fit the box width.
  bool wrap = false;
  float lineSpacing = 1.0f;  // multiplies the font's natural line height
};

struct GlyphQuad {
  Rect rect;  // pixels, y up
  Rect uv;    // atlas coordinates, v up
  uint32_t codepoint = 0;
  int line = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;  // drawable glyphs only (no quads for spaces)
  std::vector<float> lineWidths;  // pixels, one per line
  float lineHeightPixels = 0;
  Vec2 sizePixels;  // widest line x all lines
  // Owned by the font; valid while the font lives. The uv are valid for the atlas as it was
  // when the layout was made: lay the text out again when the atlas's size changes.
  const TextureData* atlas = nullptr;

  int LineCount() const { return static_cast<int>(lineWidths.size()); }
};

class Font {
  struct Key {};
  struct Impl;

 public:
  // Use FromFile, FromMemory or Default.
  Font(Key, std::unique_ptr<Impl> impl, std::string name);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Null (with a logged error) when the file is missing or is not a font.
  static std::shared_ptr<Font> FromFile(const std::string& path);
  static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> ttfBytes, std::string name = {});
  // The game's display font: the first of DefaultFontPaths() that loads; null when none does.
  // Loaded once and kept.
  static std::shared_ptr<Font> Default();
  // Where the display font is looked for, in order: $IAIDO_FONT, the shipped copy next to the
  // content, then the system's installed fonts.
  static std::vector<std::string> DefaultFontPaths();

  const std::string& Name() const { return name_; }

  // Vertical metrics at a size, pixels.
  float AscentPixels(float sizePixels) const;
  float DescentPixels(float sizePixels) const;  // negative: below the baseline
  float LineHeightPixels(float sizePixels) const;

  // Advance width of one line of text (line breaks are ignored), pixels.
  float MeasureWidth(std::string_view utf8, float sizePixels) const;
  // Size of the laid-out block; wrapping applies when wrapWidthPixels > 0.
  Vec2 Measure(std::string_view utf8, const TextLayoutOptions& options, float wrapWidthPixels = 0) const;

  // Lays the text out inside box (pixels, y up) by the options. Lines break at '\n' and, when
  // wrapping, where the box width runs out. Text may overflow the box; it is never cut.
  TextLayout Layout(std::string_view utf8, Rect box, const TextLayoutOptions& options) const;
  // Layout into `out`, reusing its buffers: allocates nothing once they (and the font's own
  // scratch) have grown to the text's length.
  void LayoutInto(std::string_view utf8, Rect box, const TextLayoutOptions& options, TextLayout& out) const;

  // The atlas used for a size: the bucket at or above it, baked on first use.
  const TextureData& AtlasFor(float sizePixels) const;
  // The bucket a size falls in (the size its atlas is baked at).
  static float BucketSize(float sizePixels);

  // Appends two triangles per glyph to out, each corner taken through transform (layout pixels,
  // z = 0 -> the batch's space), all in one colour.
  static void AppendQuads(const TextLayout& layout, Color color, const Mat4& transform, std::vector<DrawVertex>& out);

 private:
  std::unique_ptr<Impl> impl_;
  std::string name_;
};

using FontPtr = std::shared_ptr<Font>;

// Decodes one code point from utf8 at index (advancing it); malformed bytes decode as U+FFFD.
uint32_t NextCodepoint(std::string_view utf8, size_t& index);

}  // namespace iaido
