#pragma once
// One list of the shop (skins, weapons, shrine bases or shrine styles): its children are its
// cards, in display order, card p showing look p. It reconciles the cards with the profile's
// stored statuses, keeps one card equipped, and previews looks on the shop's character (skins,
// weapons) or preview shrine (bases, styles).

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/shop/StoreItem.h"

namespace iaido {

class References;

class PlayerObjectControl;
class ShopButton;
class ShrineSetupScript;
class StoreItemDisplay;

class ShopListScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr int32_t kNoneEquipped = 100;

  // ---- Fields, in order ----
  PlayerObjectControl* player = nullptr;  // the shop's character
  ShopButton* unlockBtn = nullptr;
  int32_t selectedListItem = 0;
  ShrineSetupScript* shopShrine = nullptr;  // the shop's preview shrine
  int32_t equippedItemPos = kNoneEquipped;
  StoreItem equippedItem;

  // ---- Operations ----
  // Copies the stored statuses onto the cards, adding ids met for the first time with code 0;
  // gives the first card its free unlock when nothing is equipped; then UpdateVisuals.
  void LoadShopData();
  // Every equipped card but the one at equippedItemPos goes back to owned (and is stored so);
  // every card but that one is redrawn.
  void UpdateVisuals();
  void SetPlayerSkin(int32_t id);
  void SetPlayerWeapon(int32_t id);
  void SetShrineBase(int32_t id);
  void SetShrineStyle(int32_t id);

  // The card at child position p, or null.
  StoreItemDisplay* Card(int p) const;
};

// Where an item id sits in the profile's shopDataID, or -1.
int ShopDataIndexOf(int32_t id);

}  // namespace iaido
