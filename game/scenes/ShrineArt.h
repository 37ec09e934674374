#pragma once
// The shrine statue as the scene holds it: the object tree the shrine builder addresses by child
// index, built from content/shrine.json, with the builder component on its root and every
// reference and array wired. Place a shrine by creating an object where it should stand and
// calling BuildShrine on it (or instantiate ShrineTemplate); then drive it through the
// component's operations (PostRunShrineSetup on the results screen, BasicShrineSetup on a stand).

#include <cstdint>
#include <memory>

#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"

namespace iaido {
class ShrineSetupScript;
}

namespace iaido::scenes {

// Children of `root`, in this order:
//   0 "CrystalHolders" (Holder0 .. Holder3), 1 "Base", 2 "FemaleFigure", 3 "MaleFigure",
//   4 "Pillars" (bases and blocks), 5 "Plinth", 6 "Decoration" (style 0 until a build).
// Each figure is the battle rig in its rest pose: child 0 its footing, 1 the body, 2 the weapon.
// The two labels ("#N", "N LP") sit on the plinth's and the base's front faces (-z).
// The shrine starts in the first look of every kind (the decoration: `style`'s), as a new
// player's shrine looks.
ShrineSetupScript& BuildShrine(Scene& scene, SceneObject& root, const content::BattleContent& content,
                               int32_t style = 0);

// A shrine in a given look, indices into looks.json (one a kind does not hold shows its first):
// for previews and item pictures. Labels stay empty and no crystals are stacked. The look is
// applied at once; the builder's fields are reset again if the scene activates the shrine later
// (its creation), the statue's look stays.
struct ShrineLook {
  int32_t gender = 0;
  int32_t skin = 0;
  int32_t weapon = 0;
  int32_t base = 0;
  int32_t style = 0;
};
ShrineSetupScript& BuildShrineWithLook(Scene& scene, SceneObject& root, const content::BattleContent& content,
                                       const ShrineLook& look);

Template ShrineTemplate(std::shared_ptr<const content::BattleContent> content);

}  // namespace iaido::scenes
