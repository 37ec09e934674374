#pragma once
// The models the shop's card pictures are drawn from, and the drawing of one picture. Every
// look's model is built here and nowhere else: a skin is the samurai figure in its rest pose
// wearing the skin (and the first weapon), a weapon is its blade and hilt, a shrine base is the
// shrine's base, plinth and pillars in the base's material, a style is its decoration, a power
// is its projectile's head (active) or a shield (passive). Built the way the battle and the
// shrines build them, so a picture shows the look the game shows.

#include <vector>

#include "engine/render/MeshPainter.h"
#include "engine/render/PixelImage.h"
#include "game/content/BattleContent.h"
#include "game/scenes/ItemPictures.h"

namespace iaido::scenes {

// Card types of the shop's four kinds of look.
inline constexpr int kSkinCard = 1, kWeaponCard = 2, kShrineBaseCard = 3, kShrineStyleCard = 4;
// Power types: active 1 kunai, 2 shuriken, 3 bomb, 4 lightning; passive 1 to 3; 0 nothing.
inline constexpr int kActivePowerTypes = 4, kPassivePowerTypes = 3;

// How many looks of a kind there are to draw (0 for an unknown card type).
int ItemLookCount(const content::BattleContent& c, int cardType);

// The meshes of look `index` of a kind, as placed for its picture (empty when there is none).
std::vector<PaintedMesh> ItemModel(const content::BattleContent& c, int cardType, int index);
// The meshes of a power's picture; type 0 is the empty slot of nothing equipped.
std::vector<PaintedMesh> PowerModel(const content::BattleContent& c, PowerGroup group, int type);

// Whether there is a picture to draw: a look the kind holds, a power type of the group (or 0).
bool HasItemPicture(const content::BattleContent& c, int cardType, int index);
bool HasPowerPicture(PowerGroup group, int type);

// One picture, drawn as content/item-pictures.json says (empty when there is no such look).
PixelImage PaintItemPicture(const content::BattleContent& c, int cardType, int index);
PixelImage PaintPowerPicture(const content::BattleContent& c, PowerGroup group, int type);

}  // namespace iaido::scenes
