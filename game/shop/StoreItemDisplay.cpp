/*
 * Runs one shop card: its look, its lock state, and the steps of previewing, equipping and buying.
 * PressItem previews a look through the parent list, EquipItem writes it to the profile and saves,
 * and Unlock pays first and then equips. itemStatus is the working status, while defaultItemStatus
 * is the settled one that drawing follows and PressItem restores. Card and list call each other,
 * so the list's equippedItemPos must be updated before it redraws its cards.
 */
#include "game/shop/StoreItemDisplay.h"

#include "engine/core/Log.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/menu/MainMenuManager.h"
#include "game/progress/DataManagerScript.h"
#include "game/shop/ShopListScript.h"

namespace iaido {

using DM = DataManagerScript;

// Null for a card whose parent is not a shop list; callers then skip the list's part of the work.
ShopListScript* StoreItemDisplay::List() const {
  SceneObject* parent = Object().Parent();
  return parent ? parent->GetComponent<ShopListScript>() : nullptr;
}

void StoreItemDisplay::ShowItem() {
  if (art) {
    art->sprite = item.art;
    art->color = item.cardColor;
  }
  if (description) description->text = item.itemName;
  if (cost) cost->text = std::to_string(item.cost);
  if (levelReq) levelReq->text = "Lvl " + std::to_string(item.levelRequirement);
}

void StoreItemDisplay::OnCreate() {
  ShowItem();
  // The id and look index are set before the list loads, because LoadShopData finds the stored
  // status by itemID and may unlock this card at once. The locked status stands if the id is new
  // to the profile.
  itemID = item.itemID;
  itemStatus = kLocked;
  itemConnectedPos = item.targetArrayIndex;
  if (ShopListScript* list = List()) {
    list->LoadShopData();
    if (itemStatus == kEquipped) {
      defaultItemStatus = kEquipped;
      // Applies the stored look again, so the preview and the profile's look index agree with the
      // equipped status.
      EquipItem();
    }
  }
  UpdateVisuals();
}

// Exactly enough is enough: 200 crystals buy a card costing 200. The status must pass too,
// whatever the balance.
bool StoreItemDisplay::Affordable() const { return DM::totalCrystal >= item.cost && itemStatus <= kNotOwned; }

// Changes the profile in memory only; EquipItem does the saving. The settled status is set along
// with the working one because PressItem later copies it back over itemStatus.
void StoreItemDisplay::EquipStep() {
  defaultItemStatus = kEquipped;
  itemStatus = kEquipped;
  const int k = ShopDataIndexOf(itemID);
  if (k >= 0 && static_cast<size_t>(k) < DM::shopDataStatus.size())
    DM::shopDataStatus[static_cast<size_t>(k)] = kEquipped;
  switch (item.cardType) {
    case 1: DM::playerSkin = itemConnectedPos; break;
    case 2: DM::playerWeapon = itemConnectedPos; break;
    case 3: DM::shrinBaseMaterial = itemConnectedPos; break;
    case 4: DM::shrineStyle = itemConnectedPos; break;
    default: break;
  }
}

void StoreItemDisplay::EquipItem() {
  EquipStep();
  PressItem();
  if (ShopListScript* list = List()) {
    // The look index serves as the card's position in the list, so the cards must be in look
    // order. Setting it before the list's UpdateVisuals makes that call skip this card and demote
    // the one worn before.
    list->equippedItemPos = itemConnectedPos;
    list->equippedItem = item;
    list->UpdateVisuals();
  }
  UpdateVisuals();
  // Saved last, so the file holds both the new equipped status and the old card's return to owned.
  if (dataMgr) dataMgr->SaveData();
}

// Shows the look without equipping it. An unknown card type inside a list returns early and leaves
// itemStatus alone.
void StoreItemDisplay::PressItem() {
  ShopListScript* list = List();
  if (list) {
    switch (item.cardType) {
      case 1: list->SetPlayerSkin(itemConnectedPos); break;
      case 2: list->SetPlayerWeapon(itemConnectedPos); break;
      case 3: list->SetShrineBase(itemConnectedPos); break;
      case 4: list->SetShrineStyle(itemConnectedPos); break;
      default: return;
    }
  }
  itemStatus = defaultItemStatus;
}

void StoreItemDisplay::Unlock() {
  EquipStep();
  if (ShopListScript* list = List()) {
    list->equippedItemPos = itemConnectedPos;
    list->equippedItem = item;
    list->UpdateVisuals();
  }
  DM::totalCrystal -= item.cost;
  // Zero means that no achievement is tied to this item.
  if (connectedAchievement != 0) {
    // A slot past the profile's cards (content out of step with the achievements) is left alone.
    if (connectedAchievement > 0 && static_cast<size_t>(connectedAchievement) < DM::achievementArray.size())
      DM::achievementArray[static_cast<size_t>(connectedAchievement)] = 1;
    else
      Log::Warning("shop: item " + std::to_string(itemID) + " names achievement " +
                   std::to_string(connectedAchievement) + ", which the profile does not hold");
  }
  // Equipping saves the profile, with the price paid and the achievement slot already in it.
  EquipItem();
  UpdateVisuals();
  if (mainMenuMgr)
    mainMenuMgr->TweenCrystalValue(static_cast<float>(DM::totalCrystal + item.cost),
                                   static_cast<float>(DM::totalCrystal));
}

void StoreItemDisplay::UnlockItem() {
  if (Affordable()) {
    GameTrace::Report("purchase", {{"cost", item.cost}});
    Unlock();
    return;
  }
  // A refused purchase on a hidden card ends quietly, with no popup or trace.
  if (!Object().ActiveInHierarchy()) return;
  GameTrace::Report("notEnoughCrystals");
  if (mainMenuMgr) mainMenuMgr->PlayPopup(kNotEnoughCrystals);
  Log::Info(std::string(kNotEnoughCrystals) + " " + std::to_string(itemID + itemConnectedPos));
}

// The list's own route to an unlock: no purchase is traced, and a failure shows no popup.
void StoreItemDisplay::SetupItemUnlock() {
  if (Affordable()) Unlock();
}

void StoreItemDisplay::ShowFace(bool locked) {
  // A summary card stays a display when it is redrawn (its creation redraws it after the store
  // has put it in display mode).
  if (unlockBtn) unlockBtn->SetActive(locked && !displayMode_);
  if (cost) cost->Object().SetActive(locked);
  if (levelReq) levelReq->Object().SetActive(locked && !displayMode_);
  if (equipBtn) equipBtn->SetActive(!locked && !displayMode_);
}

// Follows defaultItemStatus, so a preview does not alter the face. A status outside the three
// cases leaves the card as drawn, background included.
void StoreItemDisplay::UpdateVisuals() {
  const bool equipped = defaultItemStatus == kEquipped;
  switch (defaultItemStatus) {
    case kLocked: ShowFace(true); break;
    case kOwned:
    case kEquipped: {
      ShowFace(false);
      if (equipBtnText) equipBtnText->text = equipped ? equippedCaption : equipCaption;
      if (equipBtn)
        if (auto* face = equipBtn->GetComponent<ui::Image>()) face->color = equipped ? equippedColor : equipColor;
      break;
    }
    default: return;
  }
  if (cardBG) cardBG->color = equipped ? cardColorEquipped : item.cardColor;
}

void StoreItemDisplay::SetToDisplayMode() {
  // The flag has to be kept as well as hiding the parts, since later redraws through ShowFace
  // would bring the buttons back.
  displayMode_ = true;
  if (unlockBtn) unlockBtn->SetActive(false);
  if (equipBtn) equipBtn->SetActive(false);
  if (levelReq) levelReq->Object().SetActive(false);
}

void StoreItemDisplay::DeclareReferences(References& r) const {
  r.Required("dataMgr", dataMgr);
  r.Required("mainMenuMgr", mainMenuMgr);
  r.Required("art", art);
  r.Required("cardBG", cardBG);
  r.Required("description", description);
  // A summary card (outside a list) shows only the worn look's picture and name.
  if (!List()) return;
  r.Required("unlockBtn", unlockBtn);
  r.Required("equipBtn", equipBtn);
  r.Required("cost", cost);
  r.Required("levelReq", levelReq);
  r.Required("equipBtnText", equipBtnText);
}

}  // namespace iaido
