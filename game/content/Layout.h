#pragma once
// Where the scenes' UI rectangles sit (content/layout.json), in reference pixels of the 1080x1920
// canvas. The file is a tree of groups; an object with a "size" is one rectangle:
//   {"anchor": [x, y], "at": [x, y], "size": [w, h], "font": px}
// or, spanning part of its parent, {"from": [x, y], "to": [x, y], "size": [w, h]}. "anchor"
// defaults to the parent's centre and "at" to no offset; "font" is for text only.
// A rectangle is addressed by its JSON pointer without the leading slash: "battleUi/lp".
// A string in a group is a choice the screen reads (how a list scrolls): "shop/listScroll".

#include <initializer_list>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/ui/UiBuilder.h"

namespace iaido::content {

class Layout {
 public:
  // The rectangle at path; throws ContentError (the file, "/" + path, "a layout rectangle") when
  // the file has none. The scenes are built once at start-up, so a missing one stops the start.
  const ui::Placement& operator[](const std::string& path) const;
  bool Has(const std::string& path) const { return rects_.count(path) != 0; }
  // The choice at path, one of allowed; fallback when the file has none. Throws ContentError
  // (the file, "/" + path, the allowed words) for any other word.
  std::string Choice(const std::string& path, std::initializer_list<std::string_view> allowed,
                     std::string_view fallback) const;
  size_t Size() const { return rects_.size(); }

  static Layout Parse(const nlohmann::json& j, std::string_view file);

 private:
  void ReadGroup(const nlohmann::json& j, const std::string& pointer);
  std::string file_;
  std::map<std::string, ui::Placement> rects_;
  std::map<std::string, std::string> choices_;
};

// Reads layout.json from a content folder; throws ContentError on a bad file.
Layout LoadLayout(const std::string& contentDir);

}  // namespace iaido::content
