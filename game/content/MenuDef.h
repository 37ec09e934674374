#pragma once
// The main menu's scenery as content defines it (content/menu.json): the four backgrounds, one
// drawn at random each time the menu is built, and the breathing smudges behind the level box
// and the play button, and the menu's music. Parsed once per scene build and immutable.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "game/content/Palette.h"
#include "game/content/PictureDef.h"

namespace iaido::content {

struct SmudgeDef {
  Color color;
  float timeSeconds = 3;  // half a breath
  float delaySeconds = 0;
  float alphaMult = 1;
};

// The menu's music: a loop of music.json, its volume on the music bus and its fades.
struct MenuMusicDef {
  std::string track = "menu";
  float volume = 0.7f;
  float fadeInSeconds = 1.5f;
  float fadeOutSeconds = 0.8f;
};

struct MenuDef {
  static constexpr size_t kBackgrounds = 4;
  static constexpr size_t kSmudges = 4;
  std::vector<PictureDef> backgrounds;  // kBackgrounds
  std::vector<SmudgeDef> smudges;       // kSmudges; the rectangles are layout's menu/smudge0..3
  MenuMusicDef music;
};

// Smudge colours name palette colours ("ink", "paper", "vermilion", "gold", "indigo").
MenuDef ParseMenuDef(const nlohmann::json& j, std::string_view file, const Palette& palette);
// Reads menu.json from a content folder; throws ContentError naming the file and the place.
MenuDef LoadMenuDef(const std::string& contentDir, const Palette& palette);

}  // namespace iaido::content
