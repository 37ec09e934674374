#pragma once
// The game's five colours (content/palette.json). Everything the scenes colour comes from here.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace iaido::content {

struct Palette {
  Color ink, paper, vermilion, gold, indigo;
  // The menu's level box: ring colours (one per five levels) and the five inner colours. Empty
  // when the file has no "level" group.
  std::vector<Color> levelRing, levelInner;
};

Palette ParsePalette(const nlohmann::json& j, std::string_view file);
// Reads palette.json from a content folder; throws ContentError naming the file and the key.
Palette LoadPalette(const std::string& contentDir);

}  // namespace iaido::content
