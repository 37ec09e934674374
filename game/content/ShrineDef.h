#pragma once
// The shrine statue as content defines it (content/shrine.json): the statue's colours, the
// shapes of its base parts, pillar bases and pillar blocks, where the crystal holders, the
// pillars, the decoration and the two labels sit, the crystal models (one per enemy kind modulo
// six; the sixth is the bosses'), the style decorations and the base materials. The figures are
// the battle's rig (battle-figures.json) in its rest pose; the weapon materials are the samurai's
// weapon colours (samurai.json). Parsed once and immutable.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "game/content/EnemyDef.h"

namespace iaido::content {

// Shapes drawn in one colour.
struct ColoredShapes {
  Color color;
  std::vector<MeshPartDef> shapes;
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
  FigureLook statue;  // the figures' colours (the weapon's is replaced by the shrine's weapon)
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
  std::vector<ShrineStyleDef> styles;  // four or more
  std::vector<Color> baseMaterials;    // four or more
};

inline constexpr size_t kShrineCrystalModels = 6;
inline constexpr size_t kShrineMinStyles = 4;
inline constexpr size_t kShrineMinBaseMaterials = 4;

ShrineDef ParseShrineDef(const nlohmann::json& j, std::string_view file);

}  // namespace iaido::content
