#pragma once
// A block of text inside its rectangle. fontSize is the em height in canvas units (reference
// pixels); on screen the text is laid out at its pixel size, so it stays crisp at any scale.
// With autoSize the size is the largest whole size from maxFontSize down to minFontSize at which
// the text fits the rectangle (minFontSize when nothing fits). Text that does not fit overflows;
// it is never cut.

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextShaper.h"

namespace iaido::ui {

class TextLabel : public Graphic {
 public:
  std::string text;
  float fontSize = 36;
  TextAlign align = TextAlign::Center;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
  bool wrap = true;
  float lineSpacing = 1;
  bool autoSize = false;
  float minFontSize = 10;
  float maxFontSize = 72;
  TextShaperPtr shaper;  // null: DefaultTextShaper()
  // An outline drawn under the glyphs, outlineWidth canvas units wide (0: none). Its alpha is
  // multiplied by the text's, so a label faded out takes its outline with it.
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;

  TextLabel() { raycastTarget = false; }

  // The font size (canvas units) the label is drawn at inside a rectangle of that size.
  float ResolvedFontSize(Vec2 rectSize) const;
  // The text laid out in rect (canvas units), in canvas units.
  TextLayout LayoutIn(Rect rect, float pixelsPerUnit = 1) const;

  void Populate(UiMesh& mesh, Rect rect, Color tint, float pixelsPerUnit) const override;
  // The layout the label was last drawn with (canvas units), null before its first one.
  const TextLayout* LastLayout() const { return cache_.valid ? &cache_.layout : nullptr; }

 private:
  const TextShaper& Shaper() const;
  // LayoutIn without the copy: the cached layout, refreshed when anything it depends on changed.
  const TextLayout& CachedLayout(Rect rect, float pixelsPerUnit) const;
  TextLayoutOptions Options(float sizePixels) const;
  mutable TextShaperPtr fallback_;
  // The last layout, reused while nothing it depends on changed.
  // Glyph coordinates change when the font's atlas grows, so the atlas version is part of it.
  struct Cache {
    TextShaperPtr shaper;
    uint32_t atlasVersion = 0;
    std::string text;
    Rect rect;
    float pixelsPerUnit = 0;
    float fontSize = 0, minFontSize = 0, maxFontSize = 0, lineSpacing = 0;
    TextAlign align{};
    TextVerticalAlign verticalAlign{};
    bool wrap = false, autoSize = false, valid = false;
    TextLayout layout;
  };
  mutable Cache cache_;
};

}  // namespace iaido::ui
