#pragma once
// Puts a shop look on a blocky samurai figure: the battle samurai, a shrine's statue and the
// shop's preview figure all wear their skin and weapon through these, so an item looks the same
// everywhere. A figure is an object whose child 1 is the body part (its arms and legs below it)
// and child 2 the weapon part, as the rig builds them.
//
// A skin recolours every renderer of the body (robe, hakama, face, sash, collar; the ink stays)
// and sets the headgear: a "Headgear" child of the body, made on first use. A weapon replaces the
// weapon part's mesh and colours and sets its "Glow" child (the glowing pieces, unlit). The body's
// own mesh (the gender's) is left alone.

#include "engine/core/Color.h"
#include "engine/scene/SceneObject.h"
#include "game/content/LooksDef.h"

namespace iaido {

// A skin's colours in the figure's material-slot order (robe, trim, skin, weapon, sash, ink,
// collar); the body has no weapon-coloured part, so that slot repeats the sash.
std::vector<Color> SkinColors(const content::SkinLook& look, Color ink);

void DressSkin(SceneObject& figure, const content::SkinLook& look);
void DressWeapon(SceneObject& figure, const content::WeaponLook& look);

inline constexpr const char* kHeadgearObject = "Headgear";
inline constexpr const char* kGlowObject = "Glow";

}  // namespace iaido
