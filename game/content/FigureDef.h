#pragma once
// The blocky figures of the battle (content/battle-figures.json): one rig of named parts shared by the
// samurai and every enemy, so that one set of clips poses them all, plus the weapon and headgear
// shapes a look picks from. Parsed once and immutable.
//
// A part's shapes name a material slot; a figure's renderers get the look's colours in slot
// order: robe, trim (the hakama), skin, weapon, sash, ink, collar.

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace iaido::content {

enum class MaterialSlot : int { Robe = 0, Trim = 1, Skin = 2, Weapon = 3, Sash = 4, Ink = 5, Collar = 6 };
inline constexpr int kMaterialSlotCount = 7;

struct FigurePartDef {
  std::string name;    // unique in the rig; clips address it by its path of names
  std::string parent;  // "" for a child of the figure's root
  Vec3 position{};
  Vec3 eulerDegrees{};
  std::vector<MeshPartDef> shapes;  // material = a MaterialSlot
};

struct FigureDef {
  std::vector<FigurePartDef> rig;  // parents come before their children
  std::string bodyPart;            // the part that carries the body mesh (and the headgear)
  std::string weaponPart;          // the part that carries the weapon's shapes
  std::map<std::string, std::vector<MeshPartDef>> weapons;
  std::map<std::string, std::vector<MeshPartDef>> headgear;
  // The samurai's body differs by gender number: extra shapes added to the body part.
  std::vector<std::vector<MeshPartDef>> genderBodies;

  const FigurePartDef* Find(std::string_view name) const;
  // "Body/ArmR": the part's path from the figure's root.
  std::string PathOf(std::string_view name) const;
};

FigureDef ParseFigureDef(const nlohmann::json& j, std::string_view file);
std::vector<MeshPartDef> ParseShapes(const nlohmann::json& j, std::string_view file, const std::string& pointer);

}  // namespace iaido::content
