/*
 * Sells and equips consumable powers for two groups through one set of routines, and gives the
 * summary cards the looks being worn. Active and Passive bundle a group's scene objects and prices
 * with references into the profile's static counts and equipped field, so a write through a bundle
 * changes the profile itself. The public calls pick a bundle and pass it to Purchase,
 * SetConsumable or UpdateDisplay. OnStart draws both groups from the profile; later changes redraw
 * what they touch and then save.
 */
#include "game/shop/StoreManager.h"

#include <limits>

#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/menu/MainMenuManager.h"
#include "game/progress/DataManagerScript.h"
#include "game/shop/ShopListScript.h"
#include "game/shop/StoreItemDisplay.h"

namespace iaido {

using DM = DataManagerScript;

namespace {

ui::TextLabel* LabelOf(SceneObject* o) { return o ? o->GetComponent<ui::TextLabel>() : nullptr; }

SceneObject* ChildOf(SceneObject* o, int index) { return o ? o->Child(index) : nullptr; }

// Missing pieces are skipped one by one, so a button without a name label still takes its picture.
void SetButtonPicture(SceneObject* button, const SpritePtr& art, const std::string& name) {
  if (auto* image = ChildOf(button, 0) ? ChildOf(button, 0)->GetComponent<ui::Image>() : nullptr) image->sprite = art;
  if (auto* label = LabelOf(ChildOf(button, 1))) label->text = name;
}

// The stored counts are padded when the profile loads; a profile never loaded (tests, a scene
// without its data store) is padded here so a type always has its count.
std::vector<int32_t>& Counts(std::vector<int32_t>& counts, int kinds) {
  // Padding only adds zeros at the end: {3, 1} with four kinds becomes {3, 1, 0, 0}, while a
  // vector that is already long enough is left alone.
  if (counts.size() < static_cast<size_t>(kinds)) counts.resize(static_cast<size_t>(kinds), 0);
  return counts;
}

}  // namespace

// The entries fill Group by position, so their order must match the struct's. The two buttons have
// the same type, and swapping them would still compile. Counts pads the vector while the bundle is
// built, so the routines can index it by type without checking its size.
StoreManager::Group StoreManager::Active() {
  return {activeConsumablesScreen,          activeConsumableItems.data(),
          activeConsumableCosts.data(),     activeConsumableItemArt.data(),
          activeConsumableItemNames.data(), Counts(DM::activePowerCount, kActiveKinds),
          DM::equippedPowerActive,          activeConsumableMainMenuBtn,
          activeConsumableEndScreenBtn,     kActiveKinds};
}

StoreManager::Group StoreManager::Passive() {
  return {passiveConsumablesScreen,          passiveConsumableItems.data(),
          passiveConsumableCosts.data(),     passiveConsumableItemArt.data(),
          passiveConsumableItemNames.data(), Counts(DM::passivePowerCount, kPassiveKinds),
          DM::equippedPowerPassive,          passiveConsumableMainMenuBtn,
          passiveConsumableEndScreenBtn,     kPassiveKinds};
}

void StoreManager::OnStart() {
  UpdateActiveObjectDisplay();
  UpdatePassiveObjectDisplay();
}

void StoreManager::SetupStoreLists() {
  for (ShopListScript* list : {charSkinShop, weaponShop, shrineSkinShop, shrineStyleShop})
    if (list) list->LoadShopData();
}

// Each card goes with its own catalogue and the profile index into that catalogue. A mixed-up pair
// would still pass the range check whenever the index fits, and would show a look of another kind.
void StoreManager::SetupStoreDisplay() {
  const auto show = [](StoreItemDisplay* card, const std::vector<StoreItem>& items, int32_t index) {
    if (!card) return;
    // A look index the catalogue does not hold (a damaged profile) keeps the card as it was.
    if (index >= 0 && static_cast<size_t>(index) < items.size()) card->SetItem(items[static_cast<size_t>(index)]);
    card->SetToDisplayMode();
    // A card already on screen shows the new look at once (the shop calls this after each
    // unlock and equip, so the summary follows what is worn).
    if (card->Created()) {
      card->ShowItem();
      card->UpdateVisuals();
    }
  };
  show(charSkin, charSkinArray, DM::playerSkin);
  show(charWeapon, charWeaponArray, DM::playerWeapon);
  show(shrineSkin, shrineSkinArray, DM::shrinBaseMaterial);
  show(shrineStyle, shrineStyleArray, DM::shrineStyle);
}

void StoreManager::ShowPicture(const Group& g, int k) {
  SetButtonPicture(g.menuBtn, g.art[k], g.names[k]);
  SetButtonPicture(g.endBtn, g.art[k], g.names[k]);
}

// Begins with picture 0 and replaces it only when the equipped power has at least one left, so a
// used-up power looks like nothing equipped although its number stays in the profile. Markers are
// only switched on here; SetConsumable switches the others off.
void StoreManager::UpdateDisplay(const Group& g) {
  ShowPicture(g, 0);
  for (int k = 0; k < g.kinds; ++k) {
    SceneObject* card = g.cards[k];
    if (!card) continue;
    if (auto* price = LabelOf(ChildOf(ChildOf(card, 5), 0))) price->text = std::to_string(g.costs[k]);
    if (auto* count = LabelOf(ChildOf(card, 6))) count->text = "x " + std::to_string(g.counts[static_cast<size_t>(k)]);
    // Types count from 1 and k from 0: equipped 3 matches k = 2 and shows picture 3. Equipped 0
    // gives -1 and matches no card.
    if (k == g.equipped - 1 && g.counts[static_cast<size_t>(k)] >= 1) {
      if (SceneObject* marker = ChildOf(card, 1)) marker->SetActive(true);
      ShowPicture(g, k + 1);
    }
  }
}

// Types outside the group's range are ignored, and a type with a count of zero is refused before
// anything changes.
void StoreManager::SetConsumable(const Group& g, int32_t type) {
  if (type < 1 || type > g.kinds) return;
  if (g.counts[static_cast<size_t>(type - 1)] == 0) {
    mainMenuMgr->PlayPopup(kNoneOwned);
    return;
  }
  // The bundle is const but its equipped member is a reference, so this writes the profile field.
  // With 2 equipped, choosing 2 gives 0 and choosing 3 gives 3.
  g.equipped = g.equipped == type ? 0 : type;
  // Picture 0 goes in first because after an unequip no type matches in the loop, and the buttons
  // must then show nothing equipped.
  ShowPicture(g, 0);
  for (int k = 0; k < g.kinds; ++k) {
    SceneObject* marker = ChildOf(g.cards[k], 1);
    if (k + 1 == g.equipped) {
      if (marker) marker->SetActive(true);
      ShowPicture(g, k + 1);
    } else if (marker) {
      marker->SetActive(false);
    }
  }
  // Unequipping is saved as equipping is: the next scene load reads what the player chose.
  dataMgr->SaveData();
}

// Both refusals, too few crystals and a full count, return before the count or the balance is
// touched, so a purchase happens whole or not at all.
void StoreManager::Purchase(const Group& g, int32_t type) {
  if (type < 1 || type > g.kinds) return;
  const int32_t price = g.costs[type - 1];
  if (DM::totalCrystal < price) {
    GameTrace::Report("notEnoughCrystals");
    mainMenuMgr->PlayPopup(kNotEnoughCrystals);
    return;
  }
  // A count at its limit takes no more: nothing is bought and nothing is charged.
  int32_t& count = g.counts[static_cast<size_t>(type - 1)];
  if (count == std::numeric_limits<int32_t>::max()) return;
  GameTrace::Report("purchase", {{"cost", price}});
  count += 1;
  // Must run before the balance is reduced, since it works out both ends from the old total: with
  // 500 crystals and a price of 120 it runs from 500 to 380. After the subtraction it would run
  // from 380 to 260.
  mainMenuMgr->TweenCrystalValue(static_cast<float>(DM::totalCrystal), static_cast<float>(DM::totalCrystal - price));
  DM::totalCrystal -= price;
  // Redraws after the count is raised, so the card shows the new number.
  UpdateDisplay(g);
  // An equipped power with none left (used up in the battle) counts as none equipped: the one
  // just bought takes its place rather than sitting unused behind an empty button.
  const bool equippedOwned =
      g.equipped >= 1 && g.equipped <= g.kinds && g.counts[static_cast<size_t>(g.equipped - 1)] >= 1;
  // The field is cleared first because SetConsumable toggles. If type 2 is equipped with none left
  // and another 2 is bought, calling it with the field still at 2 would unequip the new power
  // instead of equipping it.
  if (!equippedOwned) {
    g.equipped = 0;
    SetConsumable(g, type);
  }
  // SetConsumable saves too, but it is skipped while an owned power is equipped; this call saves
  // the purchase in that case.
  dataMgr->SaveData();
}

// The panel is set to half size before the screen is activated, so it does not appear at full size
// first, and each opening plays the pop-in from the start. A screen without a child 1 opens with
// no animation.
void StoreManager::ShowScreen(SceneObject* screen) {
  if (!screen) return;
  if (SceneObject* panel = screen->Child(1)) {
    const float from = kPopInFromScale;
    panel->SetLocalScale({from, from, from});
    Engine().tweens->Scale(*panel, {1, 1, 1}, kPopInSeconds).Ease(Ease::Spring);
  }
  screen->SetActive(true);
}

void StoreManager::ShowConsumablesActive() { ShowScreen(activeConsumablesScreen); }
void StoreManager::CloseConsumablesActive() {
  if (activeConsumablesScreen) activeConsumablesScreen->SetActive(false);
}
void StoreManager::ShowConsumablesPassive() { ShowScreen(passiveConsumablesScreen); }
void StoreManager::CloseConsumablesPassive() {
  if (passiveConsumablesScreen) passiveConsumablesScreen->SetActive(false);
}
// Types are passed on unchecked; Purchase and SetConsumable test them against their own group, so
// 4 is valid for active powers and ignored for passive ones.
void StoreManager::PurchaseActiveConsumable(int32_t type) { Purchase(Active(), type); }
void StoreManager::PurchasePassiveConsumable(int32_t type) { Purchase(Passive(), type); }
void StoreManager::SetActiveConsumable(int32_t type) { SetConsumable(Active(), type); }
void StoreManager::SetPassiveConsumable(int32_t type) { SetConsumable(Passive(), type); }
void StoreManager::UpdateActiveObjectDisplay() { UpdateDisplay(Active()); }
void StoreManager::UpdatePassiveObjectDisplay() { UpdateDisplay(Passive()); }

void StoreManager::DeclareReferences(References& r) const {
  r.Required("mainMenuMgr", mainMenuMgr);
  r.Required("dataMgr", dataMgr);
  r.Required("charSkin", charSkin);
  r.Required("charWeapon", charWeapon);
  r.Required("shrineSkin", shrineSkin);
  r.Required("shrineStyle", shrineStyle);
  r.Required("charSkinShop", charSkinShop);
  r.Required("weaponShop", weaponShop);
  r.Required("shrineSkinShop", shrineSkinShop);
  r.Required("shrineStyleShop", shrineStyleShop);
  r.Required("activeConsumablesScreen", activeConsumablesScreen);
  r.Required("passiveConsumablesScreen", passiveConsumablesScreen);
  r.Required("activeConsumableItems", activeConsumableItems);
  r.Required("passiveConsumableItems", passiveConsumableItems);
  r.Required("activeConsumableMainMenuBtn", activeConsumableMainMenuBtn);
  r.Required("passiveConsumableMainMenuBtn", passiveConsumableMainMenuBtn);
  r.Required("activeConsumableEndScreenBtn", activeConsumableEndScreenBtn);
  r.Required("passiveConsumableEndScreenBtn", passiveConsumableEndScreenBtn);
}

}  // namespace iaido
