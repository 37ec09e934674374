/*
 * Provides the default shaper and a shaper that needs no font file. FixedAdvanceShaper decodes
 * UTF-8, breaks it into lines by character count and places equal boxes for the glyphs; Measure
 * runs the same layout, so the two agree on size. The default shaper sits in one static slot that
 * is filled on first use and can be replaced.
 */
#include "engine/ui/TextShaper.h"

#include <algorithm>
#include <string>
#include <vector>

namespace iaido::ui {

namespace {

// A function-local static is built on first call, so it does not depend on the order in which
// other globals are initialised.
TextShaperPtr& DefaultSlot() {
  static TextShaperPtr shaper;
  return shaper;
}

TextShaperPtr DisplayFontOrFixed() {
  if (FontPtr font = Font::Default()) return std::make_shared<FontShaper>(std::move(font));
  return std::make_shared<FixedAdvanceShaper>();
}

constexpr float kAdvance = 0.5f;
constexpr float kAscent = 0.8f;
constexpr float kLineHeight = 1.2f;

// One code point from utf8 at index (advancing it); malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(std::string_view utf8, size_t& index) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(utf8[i]); };
  uint8_t lead = byte(index);
  // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that cannot
  // start a sequence.
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  // Also catches a sequence cut off by the end of the text, before any byte past the end is read.
  // Just one byte is skipped, so decoding resumes at the next.
  if (extra < 0 || index + static_cast<size_t>(extra) >= utf8.size() + (extra == 0 ? 1 : 0)) {
    ++index;
    return extra == 0 ? lead : 0xFFFD;
  }
  // Keeps the payload bits of the lead byte. For C3 A9 that leaves 3, and the loop adds 29 hex to
  // give U+00E9.
  uint32_t cp = extra == 0 ? lead : static_cast<uint32_t>(lead & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    uint8_t next = byte(index + static_cast<size_t>(k));
    if ((next & 0xC0) != 0x80) {
      ++index;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3Fu);
  }
  index += static_cast<size_t>(extra) + 1;
  return cp;
}

struct Line {
  std::vector<uint32_t> codepoints;
};

// Splits into lines at '\n' and, when wrapping, at the last space that keeps a line inside
// maxChars (a word longer than a line is broken inside). Trailing spaces at a wrap are dropped.
std::vector<Line> BreakLines(std::string_view utf8, bool wrap, size_t maxChars) {
  // Starts with one line, so empty text still has the height of a line.
  std::vector<Line> lines(1);
  size_t index = 0;
  while (index < utf8.size()) {
    uint32_t cp = DecodeUtf8(utf8, index);
    if (cp == '\r') continue;
    if (cp == '\n') {
      lines.emplace_back();
      continue;
    }
    // This reference dies when lines grows, so each branch that adds a line continues without
    // touching it again.
    Line& line = lines.back();
    if (wrap && maxChars > 0 && line.codepoints.size() >= maxChars) {
      if (cp == ' ') {
        lines.emplace_back();
        continue;
      }
      auto space = std::find(line.codepoints.rbegin(), line.codepoints.rend(), uint32_t{' '});
      Line next;
      // With maxChars 4, "ab cde" fills up at "ab c"; when d arrives, c moves down and the lines
      // become "ab" and "cde". Without a space the full line stays and the new character starts
      // the next.
      if (space != line.codepoints.rend()) {
        auto cut = space.base();  // just after the space
        next.codepoints.assign(cut, line.codepoints.end());
        // Starts one before cut so the space goes too. The tail must be copied first, as this
        // erases it.
        line.codepoints.erase(cut - 1, line.codepoints.end());
      }
      next.codepoints.push_back(cp);
      lines.push_back(std::move(next));
      continue;
    }
    line.codepoints.push_back(cp);
  }
  return lines;
}

// Returns 0 for no limit, otherwise at least 1 so that a very narrow box still takes a character
// per line. The small addend keeps an exact fit from rounding down.
size_t MaxChars(const TextLayoutOptions& options, float wrapWidthPixels) {
  float advance = kAdvance * options.sizePixels;
  if (!options.wrap || wrapWidthPixels <= 0 || advance <= 0) return 0;
  return std::max<size_t>(1, static_cast<size_t>(wrapWidthPixels / advance + 1e-4f));
}

}  // namespace

TextLayout FixedAdvanceShaper::Layout(std::string_view utf8, Rect box, const TextLayoutOptions& options) const {
  TextLayout out;
  float size = options.sizePixels;
  float advance = kAdvance * size;
  out.lineHeightPixels = kLineHeight * size * options.lineSpacing;
  std::vector<Line> lines = BreakLines(utf8, options.wrap, MaxChars(options, box.width));
  float widest = 0;
  for (const Line& line : lines) {
    float w = advance * static_cast<float>(line.codepoints.size());
    out.lineWidths.push_back(w);
    widest = std::max(widest, w);
  }
  float blockHeight = out.lineHeightPixels * static_cast<float>(lines.size());
  out.sizePixels = {widest, blockHeight};
  float top = box.y + box.height;
  // Y points up and top is the block's upper edge: a block 24 high in a box 100 high starts 62
  // above the box's bottom and ends at 38.
  if (options.verticalAlign == TextVerticalAlign::Middle) top = box.y + (box.height + blockHeight) * 0.5f;
  if (options.verticalAlign == TextVerticalAlign::Bottom) top = box.y + blockHeight;
  for (size_t i = 0; i < lines.size(); ++i) {
    float x = box.x;
    if (options.align == TextAlign::Center) x = box.x + (box.width - out.lineWidths[i]) * 0.5f;
    if (options.align == TextAlign::Right) x = box.x + box.width - out.lineWidths[i];
    float lineTop = top - out.lineHeightPixels * static_cast<float>(i);
    float baseline = lineTop - kAscent * size;
    for (uint32_t cp : lines[i].codepoints) {
      // Spaces move x on but produce no quad.
      if (cp != ' ') {
        out.glyphs.push_back(
            GlyphQuad{{x, baseline - 0.2f * size, advance, size}, {0, 0, 0, 0}, cp, static_cast<int>(i)});
      }
      x += advance;
    }
  }
  return out;
}

// Alignment and the zero box height shift the glyphs but not the block's size, so they do not
// matter here.
Vec2 FixedAdvanceShaper::Measure(std::string_view utf8, const TextLayoutOptions& options, float wrapWidthPixels) const {
  TextLayout layout = Layout(utf8, {0, 0, wrapWidthPixels, 0}, options);
  return layout.sizePixels;
}

TextShaperPtr DefaultTextShaper() {
  TextShaperPtr& slot = DefaultSlot();
  if (!slot) slot = DisplayFontOrFixed();
  return slot;
}

// Clearing the slot makes the next DefaultTextShaper call choose again; holders of the old shaper
// keep it alive.
void SetDefaultTextShaper(TextShaperPtr shaper) { DefaultSlot() = std::move(shaper); }

}  // namespace iaido::ui
