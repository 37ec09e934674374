#pragma once
// The store controller: starts the four cosmetic lists once the profile is loaded and fills the
// summary cards of the equipped looks; and runs the powers store, two screens (active and passive
// powers) where powers are bought for crystals and one of each group is equipped for the next
// run. Two quick-access buttons per group (the main menu's and the results screen's) show the
// equipped power's picture.
//
// Power type t (active 1..4, passive 1..3) is entry t - 1 of the counts and prices and entry t of
// the pictures; picture 0 is the one for nothing equipped.
// A power card's children: 1 the equipped marker, 5 the buy button with the price label as its
// child 0, 6 the owned-count label. A quick-access button shows its picture in the image of its
// child 0 and, when it has one, the power's name in the label of its child 1.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "game/shop/StoreItem.h"

namespace iaido {

class References;

class DataManagerScript;
class MainMenuManager;
class ShopListScript;
class StoreItemDisplay;

class StoreManager : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr int kActiveKinds = 4;
  static constexpr int kPassiveKinds = 3;
  static constexpr float kPopInSeconds = 0.2f;
  static constexpr float kPopInFromScale = 0.5f;
  static constexpr const char* kNotEnoughCrystals = "Not enough crystals";
  static constexpr const char* kNoneOwned = "You don't have this item. Add it before equipping.";

  // ---- Fields, in order ----
  MainMenuManager* mainMenuMgr = nullptr;
  DataManagerScript* dataMgr = nullptr;
  StoreItemDisplay* charSkin = nullptr;
  StoreItemDisplay* charWeapon = nullptr;
  StoreItemDisplay* shrineSkin = nullptr;
  StoreItemDisplay* shrineStyle = nullptr;
  std::vector<StoreItem> charSkinArray;
  std::vector<StoreItem> charWeaponArray;
  std::vector<StoreItem> shrineSkinArray;
  std::vector<StoreItem> shrineStyleArray;
  ShopListScript* charSkinShop = nullptr;
  ShopListScript* weaponShop = nullptr;
  ShopListScript* shrineSkinShop = nullptr;
  ShopListScript* shrineStyleShop = nullptr;
  SceneObject* activeConsumablesScreen = nullptr;  // child 1 the panel that pops in
  SceneObject* passiveConsumablesScreen = nullptr;
  std::array<SceneObject*, kActiveKinds> activeConsumableItems{};
  std::array<SceneObject*, kPassiveKinds> passiveConsumableItems{};
  std::array<int32_t, kActiveKinds> activeConsumableCosts{};
  std::array<int32_t, kPassiveKinds> passiveConsumableCosts{};
  std::array<SpritePtr, kActiveKinds + 1> activeConsumableItemArt{};
  std::array<SpritePtr, kPassiveKinds + 1> passiveConsumableItemArt{};
  // The names the quick-access buttons print beside the pictures (entry 0: nothing equipped).
  std::array<std::string, kActiveKinds + 1> activeConsumableItemNames{};
  std::array<std::string, kPassiveKinds + 1> passiveConsumableItemNames{};
  SceneObject* activeConsumableMainMenuBtn = nullptr;
  SceneObject* passiveConsumableMainMenuBtn = nullptr;
  SceneObject* activeConsumableEndScreenBtn = nullptr;
  SceneObject* passiveConsumableEndScreenBtn = nullptr;

  // ---- Operations ----
  // The cosmetic lists, in order: skins, weapons, shrine bases, shrine styles.
  void SetupStoreLists();
  // The summary cards take the equipped looks' entries and lose their buttons; cards already
  // shown redraw.
  void SetupStoreDisplay();
  void ShowConsumablesActive();
  void CloseConsumablesActive();
  void ShowConsumablesPassive();
  void CloseConsumablesPassive();
  void PurchaseActiveConsumable(int32_t type);
  void PurchasePassiveConsumable(int32_t type);
  // Equips the type, or unequips it when it is already equipped; refused with none owned.
  void SetActiveConsumable(int32_t type);
  void SetPassiveConsumable(int32_t type);
  void UpdateActiveObjectDisplay();
  void UpdatePassiveObjectDisplay();

 protected:
  void OnStart() override;

 private:
  // What the two groups differ in.
  struct Group {
    SceneObject* screen;
    SceneObject* const* cards;
    const int32_t* costs;
    const SpritePtr* art;
    const std::string* names;
    std::vector<int32_t>& counts;
    int32_t& equipped;
    SceneObject* menuBtn;
    SceneObject* endBtn;
    int kinds;
  };
  Group Active();
  Group Passive();
  void UpdateDisplay(const Group& g);
  void Purchase(const Group& g, int32_t type);
  void SetConsumable(const Group& g, int32_t type);
  void ShowScreen(SceneObject* screen);
  static void ShowPicture(const Group& g, int k);
};

}  // namespace iaido
