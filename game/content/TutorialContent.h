#pragma once
// The six tutorial cards (content/tutorials.json): title, body, an optional picture, and the
// caption of the one dismiss button.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/PictureDef.h"

namespace iaido::content {

struct TutorialCardDef {
  std::string title, body;
  PictureDef picture;  // empty: the card has none
};

struct TutorialContent {
  static constexpr size_t kCardCount = 6;
  std::string dismiss;
  std::vector<TutorialCardDef> cards;  // kCardCount, card 1 first
};

TutorialContent ParseTutorialContent(const nlohmann::json& j, std::string_view file);
// Reads tutorials.json from a content folder; throws ContentError on a bad file.
TutorialContent LoadTutorialContent(const std::string& contentDir);

}  // namespace iaido::content
