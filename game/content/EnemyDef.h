#pragma once
// Enemy templates as content defines them (content/enemies.json), parsed once and immutable.
// The list runs in waves of six; the sixth of each wave is the wave's boss.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace iaido::content {

// How a figure is dressed: colours from the palette, a weapon and a headgear shape.
struct FigureLook {
  std::string weapon = "katana";  // katana | odachi | spear | kunai | twin
  std::string headgear = "none";  // none | kasa | helmet | hood | horns | crown
  Color robe, trim, skin, weaponColor, sash;
  float scale = 1;
};

struct EnemyDef {
  std::string name;
  std::string title;       // bosses: the name the boss overlay shows
  int wave = 1;            // 1-based
  bool boss = false;       // the sixth of its wave
  int enemyType = 1;       // kind, handed to the samurai's animation and recorded as the killer's
  std::string controller;  // animation controller in content/enemies-animation.json
  // Durations of the approach, swing window and perfect window, and the natural lengths of the
  // clips that play them.
  float ta = 1, ts = 0.5f, tp = 0.3f;
  float t_an_a = 1, t_an_s = 0.5f, t_an_p = 0.3f;
  Vec3 enemyVelocity{};
  float shadowPosY = 0.02f;
  std::string resetAnimName = "Approach";
  float resetAnimPercent = 0;
  float indicatorTs = 0.5f, indicatorTp = 0.3f;  // the attack marker's phases
  FigureLook look;
};

struct EnemyContent {
  std::vector<EnemyDef> templates;
};

// The shortest perfect window content may give an enemy, before the session modifier.
inline constexpr float kMinPerfectWindowSeconds = 0.15f;

// Parses and checks the templates: a multiple of six, at least two waves, the boss sixth in each
// wave, unique names, perfect windows of at least kMinPerfectWindowSeconds.
EnemyContent ParseEnemyContent(const nlohmann::json& j, std::string_view file);
FigureLook ParseFigureLook(const nlohmann::json& j, std::string_view file, const std::string& pointer);

}  // namespace iaido::content
