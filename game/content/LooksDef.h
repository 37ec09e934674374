#pragma once
// The looks the shop sells, by index in their kind (content/looks.json): the samurai's skins
// (cloth colours and a headgear), its weapons (the blade's shape and colours), the shrine's base
// materials and the decorations on its top. The battle samurai, the shop's preview figure and
// every shrine read these same looks, so an item looks the same everywhere. Index 0 of each kind
// is the look a new player starts with; an index a kind does not hold (a damaged save) shows
// index 0. Parsed once and immutable; the meshes are built once at load.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"
#include "game/content/ShrineDef.h"

namespace iaido::content {

// Coloured pieces drawn as one mesh: piece k's shapes use material k of `colors`.
struct PieceMesh {
  MeshPtr mesh;  // null when there are no pieces
  std::vector<Color> colors;
};

struct SkinLook {
  std::string name;
  Color robe, hakama, trim, sash, skin;  // trim: the collar; skin: face and hands
  std::vector<ColoredShapes> headgear;   // in the body's space; empty for a bare head
  PieceMesh headgearMesh;
};

struct WeaponLook {
  std::string name;
  std::vector<ColoredShapes> pieces;  // in the weapon part's space: grip at the origin, blade up +y
  PieceMesh solidMesh;                // the lit pieces
  PieceMesh glowMesh;                 // the glowing pieces, drawn unlit
};

struct ShrineBaseLook {
  std::string name;
  Color base, plinth, pillar, accent;  // accent: the slab's foot, the plinth's and the pillars' caps
};

struct LooksDef {
  std::vector<SkinLook> skins;
  std::vector<WeaponLook> weapons;
  std::vector<ShrineBaseLook> shrineBases;
  std::vector<ShrineStyleDef> shrineStyles;

  // How many looks the shop's item kind holds (1 skins, 2 weapons, 3 shrine bases, 4 shrine
  // styles; 0 for any other kind): a catalogue entry's look index must be below it.
  size_t CountOf(int cardType) const;
};

// Each kind holds at least this many looks: the shop lists eight or more of every kind.
inline constexpr size_t kMinLooksPerKind = 8;
inline constexpr size_t kMaxLooksPerKind = 256;

// Entry `index` of a kind, or entry 0 when the kind has no such entry; null only for an empty list.
template <class T>
const T* LookOrDefault(const std::vector<T>& looks, int index) {
  if (looks.empty()) return nullptr;
  const bool held = index >= 0 && static_cast<size_t>(index) < looks.size();
  return &looks[held ? static_cast<size_t>(index) : 0];
}

PieceMesh MeshOfPieces(const std::vector<ColoredShapes>& pieces, bool glow, const std::string& name);

LooksDef ParseLooksDef(const nlohmann::json& j, std::string_view file);
// content/looks.json of a content folder; throws ContentError naming the file and the place.
LooksDef LoadLooks(const std::string& contentDir);

}  // namespace iaido::content
