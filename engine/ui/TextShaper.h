#pragma once
// Lays text out for labels. The default shaper is the game's display font; a fixed-advance
// shaper measures without any font file (tests, and a machine with no font installed).

#include <memory>
#include <string_view>

#include "engine/render/Font.h"

namespace iaido::ui {

class TextShaper {
 public:
  virtual ~TextShaper() = default;
  // As Font::Layout: pixels, y up, inside box; may overflow, never cut.
  virtual TextLayout Layout(std::string_view utf8, Rect box, const TextLayoutOptions& options) const = 0;
  // The same layout written into `out`; a shaper that can reuse out's buffers does.
  virtual void LayoutInto(std::string_view utf8, Rect box, const TextLayoutOptions& options, TextLayout& out) const {
    out = Layout(utf8, box, options);
  }
  // The laid-out block's size; wraps when wrapWidthPixels > 0.
  virtual Vec2 Measure(std::string_view utf8, const TextLayoutOptions& options, float wrapWidthPixels) const = 0;
};

using TextShaperPtr = std::shared_ptr<const TextShaper>;

// Every code point advances half the size, lines are 1.2 sizes apart (ascent 0.8, descent 0.2),
// glyph quads are the advance box with no texture. Breaks and alignment follow Font::Layout.
class FixedAdvanceShaper final : public TextShaper {
 public:
  TextLayout Layout(std::string_view utf8, Rect box, const TextLayoutOptions& options) const override;
  Vec2 Measure(std::string_view utf8, const TextLayoutOptions& options, float wrapWidthPixels) const override;
};

// Text in a TrueType font.
class FontShaper final : public TextShaper {
 public:
  explicit FontShaper(FontPtr font) : font_(std::move(font)) {}
  const FontPtr& GetFont() const { return font_; }
  TextLayout Layout(std::string_view utf8, Rect box, const TextLayoutOptions& options) const override {
    return font_->Layout(utf8, box, options);
  }
  void LayoutInto(std::string_view utf8, Rect box, const TextLayoutOptions& options, TextLayout& out) const override {
    font_->LayoutInto(utf8, box, options, out);
  }
  Vec2 Measure(std::string_view utf8, const TextLayoutOptions& options, float wrapWidthPixels) const override {
    return font_->Measure(utf8, options, wrapWidthPixels);
  }

 private:
  FontPtr font_;  // never null
};

// The shaper labels use when they name none: the one last set, or else, on first use, the game's
// display font (Font::Default()), or a FixedAdvanceShaper when no font can be loaded.
TextShaperPtr DefaultTextShaper();
// Null goes back to the display font (or the fixed-advance shaper).
void SetDefaultTextShaper(TextShaperPtr shaper);

}  // namespace iaido::ui
