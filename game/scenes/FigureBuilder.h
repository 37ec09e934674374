#pragma once
// Builds the blocky figures of the battle from content: the rig's parts as objects with flat
// shaded meshes, coloured by a look.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"

namespace iaido::scenes {

// A look's colours in material-slot order (robe, trim, skin, weapon, sash, ink, collar).
std::vector<Color> LookColors(const content::FigureLook& look, Color ink);

struct FigureParts {
  std::map<std::string, SceneObject*> parts;
  SceneObject* Part(const std::string& name) const {
    auto it = parts.find(name);
    return it == parts.end() ? nullptr : it->second;
  }
};

// Adds the rig under `root` in rig order (the body part becomes root's next child, the weapon
// the one after). The body part also gets `extraBody` (hair, headgear) and the weapon part the
// look's weapon shapes.
FigureParts BuildFigure(Scene& scene, SceneObject& root, const content::FigureDef& figure,
                        const content::FigureLook& look, const std::vector<MeshPartDef>& extraBody, Color ink);

// The samurai in its rest pose wearing skin `skin` and weapon `weapon` of looks.json (an index a
// kind does not hold shows its first look), with the body of gender number `gender`: a "Figure"
// object under `parent` with its ground shadow (child 0), body (child 1) and weapon (child 2), the
// battle samurai's order. For the shop's preview and the item pictures.
SceneObject& BuildSkinnedFigure(Scene& scene, SceneObject& parent, const content::BattleContent& content, int32_t skin,
                                int32_t weapon, int32_t gender = 0);

// A mesh of the body part's shapes plus extra ones.
MeshPtr BodyMesh(const content::FigureDef& figure, const std::vector<MeshPartDef>& extra);

}  // namespace iaido::scenes
