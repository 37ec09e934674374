/*
 * Turns a label's text into textured quads. Populate asks CachedLayout for the glyphs, which
 * reuses the last layout while its inputs are unchanged and otherwise resolves the font size, has
 * the shaper lay the text out in pixels and scales the result back to canvas units. The methods
 * are const, but they write the mutable cache_ and fallback_, so two threads must not use one
 * label at once. A layout returned by reference lasts until the next refresh.
 */
#include "engine/ui/TextLabel.h"

#include <cmath>
#include <utility>

namespace iaido::ui {

const TextShaper& TextLabel::Shaper() const {
  if (shaper) return *shaper;
  // Fetched again on each call, so a newly set default reaches the label. The member also keeps
  // the shaper alive while callers use the returned reference.
  fallback_ = DefaultTextShaper();
  return *fallback_;
}

TextLayoutOptions TextLabel::Options(float sizePixels) const {
  TextLayoutOptions options;
  options.sizePixels = sizePixels;
  options.align = align;
  options.verticalAlign = verticalAlign;
  options.wrap = wrap;
  options.lineSpacing = lineSpacing;
  return options;
}

float TextLabel::ResolvedFontSize(Vec2 rectSize) const {
  if (!autoSize) return fontSize;
  const TextShaper& s = Shaper();
  auto fits = [&](float size) {
    // A wrap width of 0 measures unwrapped lines. The small tolerance in the comparison keeps
    // float rounding from rejecting an exact fit.
    Vec2 m = s.Measure(text, Options(size), wrap ? rectSize.x : 0);
    return m.x <= rectSize.x + 1e-3f && m.y <= rectSize.y + 1e-3f;
  };
  int lo = static_cast<int>(std::ceil(minFontSize));
  int hi = static_cast<int>(std::floor(maxFontSize));
  // No whole size lies in the range: 10.2 to 10.8 gives lo 11 and hi 10.
  if (hi < lo) return minFontSize;
  if (!fits(static_cast<float>(lo))) return static_cast<float>(lo);
  // Largest fitting whole size: fitting only gets easier as the size shrinks.
  while (lo < hi) {
    // Rounds up so that mid is above lo. With lo 10 and hi 11 it tries 11; rounding down would try
    // 10 again and never end.
    int mid = lo + (hi - lo + 1) / 2;
    if (fits(static_cast<float>(mid))) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return static_cast<float>(lo);
}

TextLayout TextLabel::LayoutIn(Rect rect, float pixelsPerUnit) const { return CachedLayout(rect, pixelsPerUnit); }

const TextLayout& TextLabel::CachedLayout(Rect rect, float pixelsPerUnit) const {
  // Must run before owner is taken, because it is what fills fallback_.
  const TextShaper& s = Shaper();
  TextShaperPtr owner = shaper ? shaper : fallback_;
  Cache& c = cache_;
  bool atlasSame = c.layout.atlas == nullptr || c.layout.atlas->version == c.atlasVersion;
  if (c.valid && atlasSame && c.shaper == owner && c.text == text && c.rect == rect &&
      c.pixelsPerUnit == pixelsPerUnit && c.fontSize == fontSize && c.minFontSize == minFontSize &&
      c.maxFontSize == maxFontSize && c.lineSpacing == lineSpacing && c.align == align &&
      c.verticalAlign == verticalAlign && c.wrap == wrap && c.autoSize == autoSize) {
    return c.layout;
  }
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  float size = ResolvedFontSize({rect.width, rect.height});
  Rect box{rect.x * ppu, rect.y * ppu, rect.width * ppu, rect.height * ppu};
  // Into the cache's own buffers: a label whose text changes every frame allocates nothing.
  c.valid = false;
  // The buffers are overwritten in place, so the entry stays invalid until all its keys are stored
  // below.
  TextLayout& layout = c.layout;
  s.LayoutInto(text, box, Options(size * ppu), layout);
  // Back from pixels to canvas units: at 2 pixels per unit a glyph at pixel 50 ends up at 25.
  if (ppu != 1) {
    float inv = 1.0f / ppu;
    for (GlyphQuad& g : layout.glyphs) {
      g.rect = {g.rect.x * inv, g.rect.y * inv, g.rect.width * inv, g.rect.height * inv};
    }
    for (float& w : layout.lineWidths) w *= inv;
    layout.lineHeightPixels *= inv;
    layout.sizePixels = layout.sizePixels * inv;
  }
  c.shaper = owner;
  c.atlasVersion = layout.atlas != nullptr ? layout.atlas->version : 0;
  c.text.assign(text);
  c.rect = rect;
  c.pixelsPerUnit = pixelsPerUnit;
  c.fontSize = fontSize;
  c.minFontSize = minFontSize;
  c.maxFontSize = maxFontSize;
  c.lineSpacing = lineSpacing;
  c.align = align;
  c.verticalAlign = verticalAlign;
  c.wrap = wrap;
  c.autoSize = autoSize;
  c.valid = true;
  return c.layout;
}

void TextLabel::Populate(UiMesh& mesh, Rect rect, Color tint, float pixelsPerUnit) const {
  if (text.empty()) return;
  const TextLayout& layout = CachedLayout(rect, pixelsPerUnit);
  mesh.texture = layout.atlas;
  // Eight shifted copies of the whole text go in before the fill, so no glyph's outline covers its
  // neighbour. The factor on the diagonals keeps them at the same distance as the straight
  // offsets.
  if (outlineWidth > 0 && outlineColor.a > 0 && tint.a > 0) {
    Color edge = outlineColor;
    edge.a *= tint.a;
    const float w = outlineWidth, d = outlineWidth * 0.7071f;
    const Vec2 offsets[] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (const Vec2 o : offsets)
      for (const GlyphQuad& g : layout.glyphs) {
        Rect r = g.rect;
        r.x += o.x;
        r.y += o.y;
        mesh.AddQuad(r, g.uv, edge);
      }
  }
  for (const GlyphQuad& g : layout.glyphs) mesh.AddQuad(g.rect, g.uv, tint);
}

}  // namespace iaido::ui
