#pragma once
// One card of a shop list (or a summary card of the equipped looks). A card is locked (0), owned
// (2) or equipped (3); 1 counts as not owned for unlocking. Unlocking spends the item's price and
// equips it at once; equipping an owned item is free. Either previews the look on the list's
// character or shrine, writes the look into the profile's equipped field of its kind and saves.
//
// The card's parent object carries its list (ShopListScript); its place among the parent's
// children must equal its item's targetArrayIndex. The scene sets item, itemID and
// itemConnectedPos when it builds the card, so the list can reconcile a card that has not been
// shown yet; the card fills its face when it is first created.

#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "game/shop/StoreItem.h"

namespace iaido {

class References;

class DataManagerScript;
class MainMenuManager;
class ShopListScript;
namespace ui {
class Image;
class TextLabel;
}  // namespace ui

class StoreItemDisplay : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  // Status codes.
  static constexpr int32_t kLocked = 0;
  static constexpr int32_t kNotOwned = 1;
  static constexpr int32_t kOwned = 2;
  static constexpr int32_t kEquipped = 3;
  static constexpr const char* kNotEnoughCrystals = "Not enough crystals";

  // ---- Fields, in order ----
  DataManagerScript* dataMgr = nullptr;
  MainMenuManager* mainMenuMgr = nullptr;
  StoreItem item;
  SceneObject* unlockBtn = nullptr;
  SceneObject* equipBtn = nullptr;  // its image takes equipColor / equippedColor
  ui::Image* art = nullptr;
  ui::Image* cardBG = nullptr;
  ui::TextLabel* description = nullptr;
  ui::TextLabel* cost = nullptr;
  ui::TextLabel* levelReq = nullptr;
  ui::TextLabel* equipBtnText = nullptr;
  // What the equip button says for an owned card and for the worn one (the scene's captions).
  std::string equipCaption = "Equip", equippedCaption = "Equipped";
  int32_t connectedAchievement = 0;  // achievement slot set to 1 on unlock; 0 none
  int32_t itemStatus = kLocked;
  int32_t itemID = 0;
  int32_t defaultItemStatus = kLocked;  // the settled code, shown and stored
  int32_t itemConnectedPos = 0;         // the item's targetArrayIndex
  Color equippedColor = Color::White();
  Color equipColor = Color::White();
  Color cardColorEquipped = Color::White();

  // ---- Operations ----
  void UnlockItem();
  void EquipItem();
  void PressItem();
  void UpdateItemStatus(int32_t i) { itemStatus = i; }
  void DeselectItem() { itemStatus = defaultItemStatus; }
  // The free first unlock a list gives its first card: unlocks when affordable, silently.
  void SetupItemUnlock();
  void UpdateVisuals();
  // Summary cards: no buttons and no level line, now and in every later redraw.
  void SetToDisplayMode();
  void SetItem(const StoreItem& val) { item = val; }
  // The item's picture, name, price and level line on the card's face (its creation does it).
  void ShowItem();

  ShopListScript* List() const;

 protected:
  void OnCreate() override;

 private:
  bool Affordable() const;
  // Unlocks and equips; the caller has checked Affordable.
  void Unlock();
  // Status 3 on the card and in the stored lists, and the look into the profile's equipped field.
  void EquipStep();
  void ShowFace(bool locked);
  bool displayMode_ = false;
};

}  // namespace iaido
