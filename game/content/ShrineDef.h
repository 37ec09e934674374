#pragma once
// The shrine statue as content defines it (content/shrine.json): the shapes of its base parts,
// pillar bases and pillar blocks, where the crystal holders, the pillars, the decoration and the
// two labels sit, and the crystal models (one per enemy kind modulo six; the sixth is the
// bosses'). The figures are the battle's rig (battle-figures.json) in its rest pose; the skins,
// weapons, base materials and decorations a shrine can wear are the shop's looks (looks.json).
// A part's shapes in the "trim" material take the base material's accent colour. Parsed once and
// immutable.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "game/content/EnemyDef.h"

namespace iaido::content {

// Shapes drawn in one colour; a glowing piece is drawn unlit, as bright as its colour.
struct ColoredShapes {
  Color color;
  std::vector<MeshPartDef> shapes;
  bool glow = false;
};

struct ShrineStyleDef {
  std::string name;
  std::vector<ColoredShapes> pieces;
};

struct ShrineLabelDef {
  Vec3 position{};
  float size = 0.2f;  // em height in world units
};

struct ShrineDef {
  Vec3 figurePosition{};
  Vec3 figureEuler{};                // the rig faces +z; the shrine's front (its labels) is -z
  std::vector<MeshPartDef> footing;  // under each figure's feet, in ink
  std::vector<MeshPartDef> base, plinth, pillarBase, pillarBlock;
  std::vector<Vec3> holders;  // four: 0, 1 (right stack), 2 (left stack), 3
  Vec3 pillarBaseLeft{}, pillarBaseRight{};
  Color labelOnLightBase, labelOnDarkBase;  // the labels' colour on a light or a dark base
  ShrineLabelDef idLabel, lpLabel;
  std::vector<ColoredShapes> crystals;  // six or more
  Vec3 decorationPosition{};
};

inline constexpr size_t kShrineCrystalModels = 6;

ShrineDef ParseShrineDef(const nlohmann::json& j, std::string_view file);
// {"color": ..., "shapes": [...], "glow": false}: at least one shape.
ColoredShapes ParseColoredShapes(const nlohmann::json& j, std::string_view file, const std::string& pointer);

}  // namespace iaido::content
