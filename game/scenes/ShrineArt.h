#pragma once
// The shrine statue as the scene holds it: the object tree the shrine builder addresses by child
// index, built from content/shrine.json, with the builder component on its root and every
// reference and array wired. Place a shrine by creating an object where it should stand and
// calling BuildShrine on it (or instantiate ShrineTemplate); then drive it through the
// component's operations (PostRunShrineSetup on the results screen, BasicShrineSetup on a stand).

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
ShrineSetupScript& BuildShrine(Scene& scene, SceneObject& root, const content::BattleContent& content);

Template ShrineTemplate(std::shared_ptr<const content::BattleContent> content);

}  // namespace iaido::scenes
