#pragma once
// Builds the blocky figures of the battle from content: the rig's parts as objects with flat
// shaded meshes, coloured by a look.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"

namespace iaido::scenes {

// A look's colours in material-slot order (robe, trim, skin, weapon, sash, ink).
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

// A mesh of the body part's shapes plus extra ones.
MeshPtr BodyMesh(const content::FigureDef& figure, const std::vector<MeshPartDef>& extra);

}  // namespace iaido::scenes
