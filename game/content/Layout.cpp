/*
 * Flattens a tree of JSON groups into two maps, one of rectangles and one of words, both keyed by
 * the slash-joined path. Parse stores the file name before it starts the recursive ReadGroup,
 * because errors from the walk and from later lookups quote it. ReadGroup decides what a value is,
 * and ReadRect turns a rectangle's keys into a placement. After that the maps are only read:
 * operator[] throws for a path without a rectangle, while Choice falls back for a path without a
 * word.
 */
#include "game/content/Layout.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"

namespace iaido::content {

namespace {

// Positions and sizes are in the canvas's reference pixels; anchors are fractions of the parent.
constexpr float kLayoutLimitPixels = 10000.0f;

// The key decides the range: "anchor", "from" and "to" must lie in 0 to 1, other pairs within
// 10000 pixels either way. So "at": [-40, 20] passes while "anchor": [-0.1, 0] is refused with a
// place ending in "/anchor/0".
Vec2 ReadPair(JsonObjectReader& r, const char* key, const nlohmann::json& j, std::string_view file,
              const std::string& pointer) {
  const nlohmann::json& v = j.at(key);
  // The size is checked before v[0] and v[1], since indexing a const JSON array past its end is
  // undefined.
  if (!v.is_array() || v.size() != 2) r.Fail(key, "[x, y]");
  // The string_view wrappers make == compare the text; two plain char pointers would compare
  // addresses.
  const bool fraction =
      std::string_view(key) == "anchor" || std::string_view(key) == "from" || std::string_view(key) == "to";
  const float limit = fraction ? 1.0f : kLayoutLimitPixels;
  const float low = fraction ? 0.0f : -kLayoutLimitPixels;
  const std::string at = pointer + "/" + key;
  return {ContentNumber(v[0], file, at + "/0", low, limit), ContentNumber(v[1], file, at + "/1", low, limit)};
}

ui::Placement ReadRect(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  JsonObjectReader r(j, file, pointer);
  // Mark the keys as read through the reader so that Finish reports a misspelt one.
  auto pair = [&](const char* key) {
    r.Array(key, 2);
    return ReadPair(r, key, j, file, pointer);
  };
  ui::Placement p;
  p.size = pair("size");
  // ReadPair lets a pixel value go down to -10000, so a negative size has to be stopped here. Zero
  // passes.
  if (p.size.x < 0 || p.size.y < 0) r.Fail("size", "a width and a height of 0 or more");
  if (r.Has("anchor")) {
    if (r.Has("from") || r.Has("to")) r.Fail("anchor", "either \"anchor\" or \"from\" and \"to\", not both");
    // One point serves as both corners of the anchor: [0.5, 1] sets minimum and maximum to (0.5,
    // 1).
    p.anchorMin = p.anchorMax = pair("anchor");
  } else if (r.Has("from") || r.Has("to")) {
    // Either key alone leads here and both are then read, so a "from" without its "to" is an error
    // and not a half-set span.
    p.anchorMin = pair("from");
    p.anchorMax = pair("to");
  }
  if (r.Has("at")) p.position = pair("at");
  p.fontSize = r.Float("font", 0, 0, 1000);
  // An absent font leaves fontSize at 0. A written 0 is refused, so 0 in a placement can only mean
  // that no font was given.
  if (r.Has("font") && !(p.fontSize > 0)) r.Fail("font", "a font size > 0");
  r.Finish();
  return p;
}

}  // namespace

// Calls itself for whatever is neither a rectangle nor a word, so a stray number or array is
// caught by the object check at the top of the next call, with its own place in the message.
void Layout::ReadGroup(const nlohmann::json& j, const std::string& pointer) {
  if (!j.is_object())
    throw ContentError(file_, pointer.empty() ? "/" : pointer,
                       "a rectangle (an object with a \"size\"), a choice (a word) or a group of them");
  for (auto it = j.begin(); it != j.end(); ++it) {
    // A name starting with an underscore is skipped with everything below it, so a note in a group
    // may hold a value of any type.
    if (!it.key().empty() && it.key()[0] == '_') continue;
    const std::string at = pointer + "/" + it.key();
    // Having "size" is what makes an object a rectangle, so no group can have a member of that
    // name. The pointer "/battleUi/lp" loses its first character to become the map key.
    if (it.value().is_object() && it.value().contains("size"))
      rects_[at.substr(1)] = ReadRect(it.value(), file_, at);
    else if (it.value().is_string())
      choices_[at.substr(1)] = it.value().get<std::string>();
    else
      ReadGroup(it.value(), at);
  }
}

Layout Layout::Parse(const nlohmann::json& j, std::string_view file) {
  Layout layout;
  layout.file_ = std::string(file);
  layout.ReadGroup(j, "");
  return layout;
}

// The reference points into this Layout's map and is valid only as long as the Layout lives.
const ui::Placement& Layout::operator[](const std::string& path) const {
  auto it = rects_.find(path);
  if (it == rects_.end()) throw ContentError(file_, "/" + path, "a layout rectangle");
  return it->second;
}

// The fallback is returned as given, without a check against the allowed words. The path of a
// rectangle also gets the fallback, since only the map of words is searched.
std::string Layout::Choice(const std::string& path, std::initializer_list<std::string_view> allowed,
                           std::string_view fallback) const {
  auto it = choices_.find(path);
  if (it == choices_.end()) return std::string(fallback);
  std::string words;
  for (std::string_view a : allowed) {
    if (a == it->second) return it->second;
    // The error text grows while the search runs: for the words a and b it ends as "a" or "b", the
    // first word getting no " or " before it.
    words += (words.empty() ? "\"" : " or \"") + std::string(a) + "\"";
  }
  throw ContentError(file_, "/" + path, words);
}

Layout LoadLayout(const std::string& contentDir) {
  const std::string file = contentDir + "/layout.json";
  return Layout::Parse(ReadContentFile(file), file);
}

}  // namespace iaido::content
