/*
 * Matches a list's cards with the item statuses stored in the profile and passes look changes to
 * the preview. LoadShopData copies stored statuses onto the cards and finds the equipped one;
 * UpdateVisuals then demotes the others. The cards call back into the list when pressed, equipped
 * or unlocked, and set equippedItemPos before asking for a redraw. The profile's id and status
 * lists are shared by the shop's lists and paired by index.
 */
#include "game/shop/ShopListScript.h"

#include <algorithm>

#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/DataManagerScript.h"
#include "game/shop/StoreItemDisplay.h"
#include "game/shrines/ShrineSetupScript.h"

namespace iaido {

using DM = DataManagerScript;

int ShopDataIndexOf(int32_t id) {
  const auto it = std::find(DM::shopDataID.begin(), DM::shopDataID.end(), id);
  return it == DM::shopDataID.end() ? -1 : static_cast<int>(it - DM::shopDataID.begin());
}

StoreItemDisplay* ShopListScript::Card(int p) const {
  SceneObject* child = Object().Child(p);
  return child ? child->GetComponent<StoreItemDisplay>() : nullptr;
}

void ShopListScript::LoadShopData() {
  // Cleared first, so the check after the loop reflects this load and not an earlier one.
  equippedItemPos = kNoneEquipped;
  for (int p = 0; p < Object().ChildCount(); ++p) {
    StoreItemDisplay* c = Card(p);
    if (!c) continue;
    const int k = ShopDataIndexOf(c->itemID);
    if (k < 0) {
      // The id and its status are appended together to keep the two lists paired. The card itself
      // keeps the status it already had.
      DM::shopDataID.push_back(c->itemID);
      DM::shopDataStatus.push_back(StoreItemDisplay::kLocked);
      continue;
    }
    // The load pairs the two lists; a status list cut short counts as locked.
    const int32_t code =
        static_cast<size_t>(k) < DM::shopDataStatus.size() ? DM::shopDataStatus[static_cast<size_t>(k)] : 0;
    c->itemStatus = code;
    if (code == StoreItemDisplay::kEquipped) {
      // If several cards are stored as equipped, the last one wins here and UpdateVisuals returns
      // the others to owned.
      equippedItemPos = p;
      equippedItem = c->item;
    }
    c->defaultItemStatus = code;
    c->UpdateVisuals();
  }
  if (equippedItemPos == kNoneEquipped)
    if (StoreItemDisplay* first = Card(0)) first->SetupItemUnlock();
  UpdateVisuals();
}

void ShopListScript::UpdateVisuals() {
  for (int p = 0; p < Object().ChildCount(); ++p) {
    // The equipped card is left for its own code to redraw. A caller must therefore move
    // equippedItemPos first, or the previously equipped card would be skipped and stay equipped.
    if (p == equippedItemPos) continue;
    StoreItemDisplay* c = Card(p);
    if (!c) continue;
    if (c->itemStatus == StoreItemDisplay::kEquipped) {
      c->defaultItemStatus = StoreItemDisplay::kOwned;
      const int k = ShopDataIndexOf(c->itemID);
      if (k >= 0 && static_cast<size_t>(k) < DM::shopDataStatus.size())
        DM::shopDataStatus[static_cast<size_t>(k)] = StoreItemDisplay::kOwned;
    }
    // Drops a card's temporary status in favour of its settled one.
    c->itemStatus = c->defaultItemStatus;
    c->UpdateVisuals();
  }
}

// Changes the preview and the list's selection; the worn skin in the profile is written by the
// card's equip step instead.
void ShopListScript::SetPlayerSkin(int32_t id) {
  if (player) player->UpdatePlayerMaterial(id);
  selectedListItem = id;
}

void ShopListScript::SetPlayerWeapon(int32_t id) {
  if (player) player->UpdatePlayerWeapon(id);
  selectedListItem = id;
}

void ShopListScript::SetShrineBase(int32_t id) {
  if (shopShrine) shopShrine->UpdateBaseMaterial(id);
  selectedListItem = id;
}

void ShopListScript::SetShrineStyle(int32_t id) {
  if (shopShrine) shopShrine->UpdateShrineStyle(id);
  selectedListItem = id;
}

void ShopListScript::DeclareReferences(References& r) const {
  // A list previews its looks on the shop's character (skins, weapons) or on its shrine (bases,
  // styles): one of the two.
  r.Optional("player", player, "the shrine lists preview on the shop's shrine");
  r.Optional("shopShrine", shopShrine, "the character lists preview on the shop's character");
  r.Required("player or shopShrine", player != nullptr || shopShrine != nullptr);
}

}  // namespace iaido
