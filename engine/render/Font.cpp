/*
 * Turns UTF-8 text into positioned, textured quads, using stb_truetype for metrics and glyph
 * bitmaps. Text is decoded to code points, broken into lines, and each visible glyph is baked into
 * an atlas chosen by size; quads get their texture coordinates after that, because baking can
 * change the atlas height. Atlases, metrics and scratch buffers live in Impl and change even in
 * const methods, so calls on one font must not overlap. Font units are scaled by the exact text
 * size for spacing, while bitmaps come from the nearest size bucket and are stretched to fit.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace iaido {

namespace {

// Stands in both for malformed UTF-8 and for characters the font lacks.
constexpr uint32_t kReplacement = 0xFFFD;
constexpr int kPad = 2;          // empty pixels around each glyph so linear filtering never bleeds
constexpr int kMaxAtlas = 4096;  // pixels per side
// Must stay ascending: BucketSize takes the first entry that is large enough.
constexpr float kBuckets[] = {8,  9,  10, 11, 12, 13, 14, 16, 18,  20,  22,  24,  26,  28,  32,  36,  40, 44,
                              48, 54, 60, 66, 72, 80, 88, 96, 108, 120, 136, 152, 170, 192, 216, 240, 256};

int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

struct BakedGlyph {
  int x = 0, y = 0, w = 0, h = 0;  // atlas pixels, y from the top
  int boxX0 = 0, boxY0 = 0;        // bitmap box relative to the pen at the baseline, y down
  bool baked = false;
};

// One atlas for one size step. coverage is the master copy of the pixels; the texture is derived
// from it with the rows flipped.
struct Bucket {
  float size = 0;
  float scale = 0;  // font units -> pixels at size
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width * height, top row first
  TexturePtr texture;
  // By glyph index, one entry per glyph of the font from the start: baking a glyph the first
  // time it shows allocates nothing (and the entries never move).
  std::vector<BakedGlyph> glyphs;
  // Packing cursor: where the next glyph goes on the current shelf, and the tallest glyph on that
  // shelf so far.
  int shelfX = kPad, shelfY = kPad, shelfH = 0;
};

struct GlyphMetrics {
  int glyph = 0;
  int advance = 0;  // font units
};

// The width is measured without the trailing spaces, so centred and right-aligned lines are not
// shifted by them.
struct Line {
  size_t start = 0, end = 0;  // code point range, trailing spaces excluded
  float width = 0;
};

}  // namespace

struct Font::Impl {
  // stb_truetype reads the font from these bytes without copying them, so they must stay unchanged
  // as long as info is used.
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  float emScalePerPixel = 0;  // font units -> pixels for a 1-pixel em
  // Latin-1 in a table, so the common text never allocates as new characters show; the rest in
  // a map.
  mutable std::array<GlyphMetrics, 256> latinMetrics{};
  mutable std::array<bool, 256> latinKnown{};
  mutable std::unordered_map<uint32_t, GlyphMetrics> metrics;
  mutable std::map<float, std::unique_ptr<Bucket>> buckets;

  // Looks up a glyph and its advance once per code point, and stores the fallback's metrics under
  // the missing character too, so the fallback search is not repeated.
  const GlyphMetrics& Metrics(uint32_t cp) const {
    if (cp < latinKnown.size() && latinKnown[cp]) return latinMetrics[cp];
    if (cp >= latinKnown.size())
      if (auto it = metrics.find(cp); it != metrics.end()) return it->second;
    GlyphMetrics m;
    m.glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // The recursion is at most one level deep, since both fallback characters are excluded here. A
    // font without '?' ends up with glyph 0, the font's own missing-glyph shape.
    if (m.glyph == 0 && cp != kReplacement && cp != '?') {
      m = Metrics(stbtt_FindGlyphIndex(&info, static_cast<int>(kReplacement)) ? kReplacement : '?');
    } else {
      int lsb = 0;
      stbtt_GetGlyphHMetrics(&info, m.glyph, &m.advance, &lsb);
    }
    if (cp < latinKnown.size()) {
      latinKnown[cp] = true;
      return latinMetrics[cp] = m;
    }
    return metrics.emplace(cp, m).first->second;
  }

  // The pen movement from cp to next, including kerning. Pass 0 for next at the end of a run.
  float Advance(uint32_t cp, uint32_t next, float sizePixels) const {
    const GlyphMetrics& a = Metrics(cp);
    float units = static_cast<float>(a.advance);
    if (next != 0 && next != '\n')
      units += static_cast<float>(stbtt_GetGlyphKernAdvance(&info, a.glyph, Metrics(next).glyph));
    return units * emScalePerPixel * sizePixels;
  }

  // Rebuilds the whole texture from coverage. Colour is white everywhere and only alpha carries
  // the glyph shape, so the vertex colour decides the text colour.
  void Regenerate(Bucket& b) const {
    TextureData& t = *b.texture;
    t.width = b.width;
    t.height = b.height;
    t.rgba.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height) * 4, 255);
    for (int y = 0; y < b.height; ++y) UploadRow(b, y, 0, b.width);
    ++t.version;
  }

  // Copies one span of coverage into alpha, flipping the row because textures are stored bottom
  // first. In an atlas 64 rows high, coverage row 0 lands in texture row 63.
  static void UploadRow(Bucket& b, int coverageRow, int x0, int x1) {
    uint8_t* dst =
        b.texture->rgba.data() + (static_cast<size_t>(b.height - 1 - coverageRow) * static_cast<size_t>(b.width)) * 4;
    const uint8_t* src = b.coverage.data() + static_cast<size_t>(coverageRow) * static_cast<size_t>(b.width);
    for (int x = x0; x < x1; ++x) dst[static_cast<size_t>(x) * 4 + 3] = src[x];
  }

  Bucket& BucketFor(float sizePixels) const {
    const float size = BucketSize(sizePixels);
    auto it = buckets.find(size);
    if (it != buckets.end()) return *it->second;
    auto b = std::make_unique<Bucket>();
    b->size = size;
    b->scale = emScalePerPixel * size;
    // Size 24 asks for 240 pixels and gets 256, with a height of 64. Width is fixed from here on;
    // only the height grows.
    b->width = std::min(kMaxAtlas, NextPow2(std::max(128, static_cast<int>(size * (size <= 48 ? 10 : 4)))));
    b->height = std::max(64, b->width / 4);
    b->coverage.assign(static_cast<size_t>(b->width) * static_cast<size_t>(b->height), 0);
    b->glyphs.resize(static_cast<size_t>(std::max(1, info.numGlyphs)));
    b->texture = MakeTexture(b->width, b->height, {}, true);
    Regenerate(*b);
    // The bucket is on the heap, so this reference stays valid after the owning pointer moves into
    // the map.
    Bucket& ref = *b;
    buckets.emplace(size, std::move(b));
    // Small sizes are common in labels: bake the printable ASCII up front so the atlas settles
    // at once. Large sizes (titles) bake only the glyphs they use, keeping their atlases small.
    if (size <= 48)
      for (uint32_t cp = 33; cp < 127; ++cp) Bake(ref, Metrics(cp).glyph);
    return ref;
  }

  // Bakes a glyph into the bucket's atlas if it is not there yet; returns null when the atlas is full.
  const BakedGlyph* Bake(Bucket& b, int glyph) const {
    if (glyph < 0 || static_cast<size_t>(glyph) >= b.glyphs.size()) return nullptr;
    if (b.glyphs[static_cast<size_t>(glyph)].baked) return &b.glyphs[static_cast<size_t>(glyph)];
    BakedGlyph g;
    g.baked = true;
    int x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyph, b.scale, b.scale, &g.boxX0, &g.boxY0, &x1, &y1);
    g.w = std::max(0, x1 - g.boxX0);
    g.h = std::max(0, y1 - g.boxY0);
    // A glyph without pixels, such as a space, is recorded as baked but takes no atlas room.
    if (g.w > 0 && g.h > 0) {
      // In a 128 pixel wide atlas with shelfX at 110, a glyph 20 wide would need 132, so it starts
      // a new shelf below the tallest glyph of this one.
      if (b.shelfX + g.w + kPad > b.width) {  // next shelf
        b.shelfY += b.shelfH + kPad;
        b.shelfX = kPad;
        b.shelfH = 0;
      }
      if (g.w + 2 * kPad > b.width) return nullptr;
      bool grew = false;
      while (b.shelfY + g.h + kPad > b.height) {
        if (b.height >= kMaxAtlas) return nullptr;
        b.height *= 2;
        // The width is unchanged, so existing rows keep their offsets and the new empty rows
        // follow them. Glyph positions therefore stay valid.
        b.coverage.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height), 0);
        grew = true;
      }
      g.x = b.shelfX;
      g.y = b.shelfY;
      b.shelfX += g.w + kPad;
      b.shelfH = std::max(b.shelfH, g.h);
      // With the atlas width as stride, the bitmap is drawn straight into its place.
      stbtt_MakeGlyphBitmap(
          &info, b.coverage.data() + static_cast<size_t>(g.y) * static_cast<size_t>(b.width) + static_cast<size_t>(g.x),
          g.w, g.h, b.width, b.scale, b.scale, glyph);
      // After growth each texture row has a new index, because rows count from the bottom:
      // coverage row 0 moves from row 63 to row 127 when 64 doubles to 128. Otherwise updating the
      // glyph's own rows is enough.
      if (grew) {
        Regenerate(b);
      } else {
        for (int y = g.y; y < g.y + g.h; ++y) UploadRow(b, y, g.x, g.x + g.w);
        ++b.texture->version;
      }
    }
    return &(b.glyphs[static_cast<size_t>(glyph)] = g);
  }

  // Into `lines` (cleared first), so the caller's buffer is reused.
  void BreakLines(const std::vector<uint32_t>& cps, float sizePixels, float wrapWidth, std::vector<Line>& lines) const {
    lines.clear();
    auto advanceAt = [&](size_t i) { return Advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, sizePixels); };
    // Measured afresh rather than taken from the running width, which includes trailing spaces and
    // kerning against the character after the break.
    auto widthOf = [&](size_t s, size_t e) {
      while (e > s && cps[e - 1] == ' ') --e;
      float w = 0;
      for (size_t i = s; i < e; ++i) w += Advance(cps[i], i + 1 < e ? cps[i + 1] : 0, sizePixels);
      return w;
    };
    auto push = [&](size_t s, size_t e) {
      size_t end = e;
      while (end > s && cps[end - 1] == ' ') --end;
      lines.push_back({s, end, widthOf(s, end)});
    };
    size_t start = 0;
    size_t lastSpace = SIZE_MAX;
    float width = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
      const uint32_t c = cps[i];
      if (c == '\n') {
        push(start, i);
        start = i + 1;
        width = 0;
        lastSpace = SIZE_MAX;
        continue;
      }
      const float adv = advanceAt(i);
      // Spaces never cause a break, so they may hang past the edge. Requiring i > start puts at
      // least one character on each line, even in a box narrower than a glyph. The small tolerance
      // keeps rounding from wrapping text that fits exactly.
      if (wrapWidth > 0 && c != ' ' && i > start && width + adv > wrapWidth + 0.01f) {
        if (lastSpace != SIZE_MAX && lastSpace > start) {
          push(start, lastSpace);
          start = lastSpace + 1;
        } else {
          push(start, i);
          start = i;
        }
        while (start < i && cps[start] == ' ') ++start;
        lastSpace = SIZE_MAX;
        width = 0;
        // Characters after the break already belong to the new line, so their width is counted
        // again before c is added.
        for (size_t k = start; k < i; ++k) width += advanceAt(k);
      }
      if (c == ' ') lastSpace = i;
      width += adv;
    }
    // Runs even for empty text, so there is at least one line and callers can use lines.size() - 1
    // without wrapping around.
    push(start, cps.size());
  }

  // Scratch for Layout and Measure, kept between calls so laying text out allocates nothing once
  // the buffers have grown to the longest text.
  struct PendingGlyph {
    const BakedGlyph* g;
    float pen, baseline;
    uint32_t cp;
    int line;
  };
  mutable std::vector<uint32_t> scratchCodepoints;
  mutable std::vector<Line> scratchLines;
  mutable std::vector<PendingGlyph> scratchPending;
};

// Decodes one code point at i and moves i past it; i must be below s.size(). The bytes E2 82 AC
// give 0x2, then 0x82, then 0x20AC. Malformed input still consumes at least one byte, so a
// decoding loop always ends.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = byte(i++);
  if (c < 0x80) return c;
  int extra = 0;
  uint32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1Fu;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0Fu;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07u;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so it is decoded on its own next: C3 41 gives the
    // replacement character and then 'A'.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (byte(i++) & 0x3Fu);
  }
  // The smallest value allowed for each number of continuation bytes. It rejects overlong forms:
  // C0 80 decodes to 0, which is below 0x80.
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

namespace {
void Decode(std::string_view utf8, std::vector<uint32_t>& out) {
  out.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t cp = NextCodepoint(utf8, i);
    // Dropping '\r' makes a Windows line ending count as a single break.
    if (cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    out.push_back(cp);
  }
}
}  // namespace

Font::Font(Key, std::unique_ptr<Impl> impl, std::string name) : impl_(std::move(impl)), name_(std::move(name)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, std::string name) {
  auto impl = std::make_unique<Impl>();
  // Must happen before stbtt_InitFont, which keeps a pointer into this buffer.
  impl->data = std::move(bytes);
  // Room for a long paragraph up front: a longer text than any before it shows mid-play.
  impl->scratchCodepoints.reserve(512);
  impl->scratchLines.reserve(32);
  impl->scratchPending.reserve(512);
  if (impl->data.empty()) {
    Log::Error("font " + name + ": no data");
    return nullptr;
  }
  // Index 0 picks the first face when the data is a font collection.
  const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
    Log::Error("font " + name + ": not a TrueType or OpenType font");
    return nullptr;
  }
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  // The scale for a 1 pixel em, so multiplying it by any text size gives the scale for that size.
  impl->emScalePerPixel = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
  return std::make_shared<Font>(Key{}, std::move(impl), std::move(name));
}

std::shared_ptr<Font> Font::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("font " + path + ": cannot open the file");
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromMemory(std::move(bytes), path);
}

// Candidates in order of preference, with the environment variable first. The relative paths
// depend on the working directory.
std::vector<std::string> Font::DefaultFontPaths() {
  std::vector<std::string> paths;
  if (const char* env = std::getenv("IAIDO_FONT"); env && *env) paths.emplace_back(env);
  paths.emplace_back("fonts/Lato-Bold.ttf");
  paths.emplace_back("content/fonts/Lato-Bold.ttf");
  paths.emplace_back("/usr/share/fonts/truetype/lato/Lato-Bold.ttf");
  paths.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  paths.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return paths;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  // The search runs once per process. A failure is remembered too, so a font installed later is
  // not noticed until a restart.
  static bool tried = false;
  if (!tried) {
    tried = true;
    for (const std::string& p : DefaultFontPaths()) {
      // Probing first skips absent candidates without the error FromFile would log. A file that
      // exists but cannot be parsed is logged, and the search goes on.
      std::ifstream probe(p, std::ios::binary);
      if (!probe) continue;
      probe.close();
      if ((font = FromFile(p))) break;
    }
    if (!font) Log::Error("no display font found: install fonts-lato or set IAIDO_FONT");
  }
  return font;
}

// Rounds up so glyphs are normally shrunk, not enlarged: 50 uses bucket 54. Sizes above 256 use
// the 256 bucket and are stretched.
float Font::BucketSize(float sizePixels) {
  for (float b : kBuckets)
    if (b >= sizePixels - 1e-3f) return b;
  return kBuckets[std::size(kBuckets) - 1];
}

float Font::AscentPixels(float size) const { return static_cast<float>(impl_->ascent) * impl_->emScalePerPixel * size; }
float Font::DescentPixels(float size) const {
  return static_cast<float>(impl_->descent) * impl_->emScalePerPixel * size;
}
float Font::LineHeightPixels(float size) const {
  // Descent is normally negative in font files, so subtracting it adds the part below the
  // baseline.
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->emScalePerPixel * size;
}

// Treats the text as one run: newlines add no width but do not start a new line either, and
// trailing spaces count, unlike in Measure.
float Font::MeasureWidth(std::string_view utf8, float sizePixels) const {
  std::vector<uint32_t>& cps = impl_->scratchCodepoints;
  Decode(utf8, cps);
  float w = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] == '\n') continue;
    w += impl_->Advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, sizePixels);
  }
  return w;
}

Vec2 Font::Measure(std::string_view utf8, const TextLayoutOptions& options, float wrapWidthPixels) const {
  std::vector<uint32_t>& cps = impl_->scratchCodepoints;
  std::vector<Line>& lines = impl_->scratchLines;
  Decode(utf8, cps);
  impl_->BreakLines(cps, options.sizePixels, options.wrap ? wrapWidthPixels : 0, lines);
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  const float lineH = LineHeightPixels(options.sizePixels) * options.lineSpacing;
  // The last line adds only its ascent and descent, not a full line step. Three lines with a step
  // of 30, ascent 20 and descent -5 are 2 * 30 + 25 = 85 high.
  const float blockH = static_cast<float>(lines.size() - 1) * lineH + AscentPixels(options.sizePixels) -
                       DescentPixels(options.sizePixels);
  return {w, blockH};
}

const TextureData& Font::AtlasFor(float sizePixels) const { return *impl_->BucketFor(sizePixels).texture; }

TextLayout Font::Layout(std::string_view utf8, Rect box, const TextLayoutOptions& options) const {
  TextLayout out;
  LayoutInto(utf8, box, options, out);
  return out;
}

// Places glyphs in two passes: the first bakes them and records pen positions, the second builds
// quads against the final atlas size. The vectors in out are cleared but keep their capacity, so
// reusing one layout avoids allocations.
void Font::LayoutInto(std::string_view utf8, Rect box, const TextLayoutOptions& options, TextLayout& out) const {
  out.glyphs.clear();
  out.lineWidths.clear();
  const float size = std::max(1.0f, options.sizePixels);
  Bucket& bucket = impl_->BucketFor(size);
  // The font's bucket owns this texture, so the layout must not be used after the font is gone.
  out.atlas = bucket.texture.get();
  std::vector<uint32_t>& cps = impl_->scratchCodepoints;
  std::vector<Line>& lines = impl_->scratchLines;
  Decode(utf8, cps);
  impl_->BreakLines(cps, size, options.wrap ? box.width : 0, lines);
  const float ascent = AscentPixels(size);
  const float descent = DescentPixels(size);
  out.lineHeightPixels = LineHeightPixels(size) * options.lineSpacing;
  const float blockH = static_cast<float>(lines.size() - 1) * out.lineHeightPixels + ascent - descent;
  float top = box.y + box.height;
  // y points up and top is the block's upper edge. A block 40 high in a box from 0 to 100 starts
  // at 70 and ends at 30.
  if (options.verticalAlign == TextVerticalAlign::Middle) top = box.y + (box.height + blockH) * 0.5f;
  if (options.verticalAlign == TextVerticalAlign::Bottom) top = box.y + blockH;
  // Stretches bucket pixels to the requested size: 50 from bucket 54 gives about 0.93. Advances
  // use the exact size and do not need it.
  const float k = size / bucket.size;

  std::vector<Impl::PendingGlyph>& pending = impl_->scratchPending;
  pending.clear();
  float widest = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    out.lineWidths.push_back(line.width);
    widest = std::max(widest, line.width);
    float pen = box.x;
    if (options.align == TextAlign::Center) pen = box.x + (box.width - line.width) * 0.5f;
    if (options.align == TextAlign::Right) pen = box.x + box.width - line.width;
    const float baseline = top - ascent - static_cast<float>(li) * out.lineHeightPixels;
    for (size_t i = line.start; i < line.end; ++i) {
      const uint32_t cp = cps[i];
      if (cp != ' ') {
        // A glyph that is empty or has no room in the atlas is left out, but the pen still
        // advances, so the rest of the line keeps its place.
        if (const BakedGlyph* g = impl_->Bake(bucket, impl_->Metrics(cp).glyph); g && g->w > 0)
          pending.push_back({g, pen, baseline, cp, static_cast<int>(li)});
      }
      pen += impl_->Advance(cp, i + 1 < line.end ? cps[i + 1] : 0, size);
    }
  }
  // Texture coordinates once every glyph is baked: baking may have grown the atlas.
  const float aw = static_cast<float>(bucket.width), ah = static_cast<float>(bucket.height);
  out.glyphs.reserve(pending.size());
  for (const Impl::PendingGlyph& p : pending) {
    GlyphQuad q;
    // The glyph box counts down from the baseline while the layout counts up. With boxY0 -18,
    // height 20 and baseline 100 at scale 1, the quad runs from 98 to 118.
    q.rect = {p.pen + static_cast<float>(p.g->boxX0) * k, p.baseline - static_cast<float>(p.g->boxY0 + p.g->h) * k,
              static_cast<float>(p.g->w) * k, static_cast<float>(p.g->h) * k};
    // Atlas rows count from the top but v counts from the bottom: a glyph at y 2, 20 high, in a 64
    // pixel atlas has its lower edge at 1 - 22 / 64, about 0.66.
    q.uv = {static_cast<float>(p.g->x) / aw, 1.0f - static_cast<float>(p.g->y + p.g->h) / ah,
            static_cast<float>(p.g->w) / aw, static_cast<float>(p.g->h) / ah};
    q.codepoint = p.cp;
    q.line = p.line;
    out.glyphs.push_back(q);
  }
  out.sizePixels = {widest, blockH};
}

// Writes plain triangles, six vertices per glyph in the same corner order as AppendQuad. The
// caller must draw them with the layout's atlas and add them to a batch's vertex count.
void Font::AppendQuads(const TextLayout& layout, Color color, const Mat4& transform, std::vector<DrawVertex>& out) {
  out.reserve(out.size() + layout.glyphs.size() * 6);
  for (const GlyphQuad& g : layout.glyphs) {
    const Rect& r = g.rect;
    const Vec3 p0 = transform.TransformPoint({r.x, r.y, 0});
    const Vec3 p1 = transform.TransformPoint({r.x + r.width, r.y, 0});
    const Vec3 p2 = transform.TransformPoint({r.x + r.width, r.y + r.height, 0});
    const Vec3 p3 = transform.TransformPoint({r.x, r.y + r.height, 0});
    const Vec2 t0{g.uv.x, g.uv.y}, t1{g.uv.x + g.uv.width, g.uv.y}, t2{g.uv.x + g.uv.width, g.uv.y + g.uv.height},
        t3{g.uv.x, g.uv.y + g.uv.height};
    out.push_back({p0, color, t0});
    out.push_back({p1, color, t1});
    out.push_back({p2, color, t2});
    out.push_back({p0, color, t0});
    out.push_back({p2, color, t2});
    out.push_back({p3, color, t3});
  }
}

}  // namespace iaido
