// The cosmetic shop's lists and cards and the powers store: reconciling the stored statuses,
// unlocking and equipping, buying and equipping powers, and what the profile file holds after.

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/menu/MainMenuManager.h"
#include "game/shop/ShopListScript.h"
#include "game/shop/StoreItemDisplay.h"
#include "game/shop/StoreManager.h"
#include "game/ui/PopupScript.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/progress/ProgressTestKit.h"

namespace iaido {
namespace {

using DM = DataManagerScript;
// Within each pair the two colours differ, so a check can tell which was applied: kCardColor or
// kEquippedCard on a card's background, kEquipColor or kEquippedColor on its button.
constexpr Color kCardColor{0.2f, 0.4f, 0.6f, 1};
constexpr Color kEquippedCard{0.9f, 0.7f, 0.2f, 1};
constexpr Color kEquipColor{0.1f, 0.2f, 0.5f, 1};
constexpr Color kEquippedColor{0.1f, 0.1f, 0.1f, 1};

struct Item {
  int32_t id;
  int32_t cost;
  int32_t level = 1;
  int32_t achievement = 0;
};

// The fixture joins a scene holding the menu, popup and store to the profile manager. The profile
// lives in static fields of DM, so a check right after an action reads memory, and the same check
// after Restart reads what was saved. Tests usually call StartWith, build their lists, act on a
// card or the store, then call Restart. A list's card type picks the profile field it drives: 1
// playerSkin, 2 playerWeapon, 3 shrinBaseMaterial, 4 shrineStyle.
class ShopTest : public test::ProgressTest {
 protected:
  testing::BattleTestWorld world;
  // These pointers refer to components inside the world's scene; the fixture does not own them.
  MainMenuManager* menu = nullptr;
  ui::TextLabel* popupText = nullptr;
  ui::TextLabel* crystalText = nullptr;
  StoreManager* store = nullptr;

  void SetUp() override {
    test::ProgressTest::SetUp();
    Scene& s = *world.scene;
    menu = &s.CreateObject("Menu").AddComponent<MainMenuManager>();
    SceneObject& popup = s.CreateObject("Popup");
    popup.AddComponent<ui::RectTransform>();
    menu->popupAlertBox = &popup.AddComponent<PopupScript>();
    popupText = Label("PopupText");
    menu->popupAlertBox->message = popupText;
    crystalText = Label("Crystals");
    menu->crystalText = crystalText;
    store = &s.CreateObject("Store").AddComponent<StoreManager>();
    store->mainMenuMgr = menu;
    store->dataMgr = &manager_;
    // These hooks let the manager reach the store while loading a profile. They read the store's
    // list pointers when they run, so lists assigned after SetUp are still seen, but only by loads
    // that come later.
    manager_.setupStoreLists = [this] { store->SetupStoreLists(); };
    manager_.setupStoreDisplay = [this] { store->SetupStoreDisplay(); };
  }

  // Each label gets an object of its own, added under the parent if one is given. That is why a
  // label made under an empty object can be read back as its Child(0).
  ui::TextLabel* Label(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& o = world.scene->CreateObject(name, parent);
    o.AddComponent<ui::RectTransform>();
    return &o.AddComponent<ui::TextLabel>();
  }

  // A list of cards of one kind, card k showing look k. In a running scene its cards fill
  // themselves at once (as when the shop is first shown).
  ShopListScript& List(int cardType, const std::vector<Item>& items) {
    Scene& s = *world.scene;
    SceneObject& listObject = s.CreateObject("List" + std::to_string(cardType));
    // The list stays inactive until all its cards are wired. In a running scene activation makes
    // the cards fill themselves, and a card filling too early would lack its manager, labels and
    // buttons.
    listObject.SetActive(false);
    listObject.AddComponent<ui::RectTransform>();
    auto& list = listObject.AddComponent<ShopListScript>();
    for (size_t k = 0; k < items.size(); ++k) {
      SceneObject& card = s.CreateObject("Card" + std::to_string(items[k].id), &listObject);
      card.AddComponent<ui::RectTransform>();
      auto& d = card.AddComponent<StoreItemDisplay>();
      d.cardBG = &card.AddComponent<ui::Image>();
      StoreItem item;
      item.itemID = items[k].id;
      item.cost = items[k].cost;
      item.levelRequirement = items[k].level;
      item.cardType = cardType;
      item.cardColor = kCardColor;
      // The position in the list doubles as the look number written to the profile: unlocking the
      // second weapon card, k = 1, sets playerWeapon to 1.
      item.targetArrayIndex = static_cast<int32_t>(k);
      item.itemName = "Item " + std::to_string(items[k].id);
      d.SetItem(item);
      d.itemID = item.itemID;
      d.itemConnectedPos = item.targetArrayIndex;
      d.connectedAchievement = items[k].achievement;
      d.dataMgr = &manager_;
      d.mainMenuMgr = menu;
      d.unlockBtn = &s.CreateObject("Unlock", &card);
      d.equipBtn = &s.CreateObject("Equip", &card);
      d.equipBtn->AddComponent<ui::RectTransform>();
      d.equipBtn->AddComponent<ui::Image>();
      d.equipBtnText = Label("Caption", d.equipBtn);
      d.cost = Label("Cost", &card);
      d.levelReq = Label("Level", &card);
      d.description = Label("Name", &card);
      d.equipColor = kEquipColor;
      d.equippedColor = kEquippedColor;
      d.cardColorEquipped = kEquippedCard;
    }
    // From here the cards may run, so everything they use has to be set above this line.
    listObject.SetActive(true);
    return list;
  }
  // The four lists, as the store starts them.
  void Lists(const std::vector<Item>& skins, const std::vector<Item>& weapons = {{201, 0}, {202, 10}},
             const std::vector<Item>& bases = {{301, 0}, {302, 10}},
             const std::vector<Item>& styles = {{401, 0}, {402, 10}}) {
    // The number passed to each List must match the store field it is assigned to, because it
    // decides which look of the profile the cards change. By default the other lists hold one free
    // look and one at 10 crystals.
    store->charSkinShop = &List(1, skins);
    store->weaponShop = &List(2, weapons);
    store->shrineSkinShop = &List(3, bases);
    store->shrineStyleShop = &List(4, styles);
  }
  StoreItemDisplay& Card(ShopListScript& list, int p) { return *list.Card(p); }
  // The stored status of an item id, or -1.
  static int32_t Stored(int32_t id) {
    // Ids and statuses are parallel arrays, so the index found for the id also selects its status.
    // The codes seen in these tests are 0 locked, 2 owned and 3 equipped, so -1 cannot be mistaken
    // for one of them.
    const int k = ShopDataIndexOf(id);
    return k < 0 ? -1 : DM::shopDataStatus[static_cast<size_t>(k)];
  }
  // The profile as the next scene load reads it back from the file.
  void Restart() {
    // Clearing the statics first makes the later checks meaningful: a value changed in memory but
    // never saved would otherwise still be there and pass.
    DM::ResetStatics();
    DataManagerScript fresh;
    Wire(fresh);
    fresh.LoadData();
  }
  // A profile on disk with these crystals and shop lists, loaded as at scene creation.
  void StartWith(int32_t crystals, std::vector<int32_t> ids = {}, std::vector<int32_t> codes = {}) {
    // The reset keeps looks, powers and statuses of an earlier case out of the file. After saving,
    // the statics are cleared and loaded again, so the test starts from what the file gives back.
    // The ids and codes pair up by position and need equal lengths; leaving both empty makes a
    // profile that knows no card yet.
    manager_.ResetData();
    DM::totalCrystal = crystals;
    DM::playerLevel = 1;
    DM::shopDataID = std::move(ids);
    DM::shopDataStatus = std::move(codes);
    manager_.SaveData();
    DM::ResetStatics();
    manager_.LoadData();
  }
  std::string Caption(ShopListScript& list, int p) { return Card(list, p).equipBtnText->text; }
};

TEST_F(ShopTest, FreshProfileAddsEveryCardAndGivesEachListItsFreeFirstLook) {
  DM::playerSkin = 5;  // left over in memory; the reset and the free unlock set it
  // The lists must exist before LoadData here, because the load itself reaches them through the
  // store hook.
  Lists({{101, 0}, {102, 60}, {103, 90}});
  manager_.LoadData();  // no profile file: a reset, then the store's lists
  // Ids are appended list by list, 3 + 2 + 2 + 2 = 9. In each list the free first look becomes 3
  // and the others stay 0, which gives the status row below.
  EXPECT_EQ(DM::shopDataID, (std::vector<int32_t>{101, 102, 103, 201, 202, 301, 302, 401, 402}));
  EXPECT_EQ(DM::shopDataStatus, (std::vector<int32_t>{3, 0, 0, 3, 0, 3, 0, 3, 0}));
  EXPECT_EQ(DM::playerSkin, 0);
  EXPECT_EQ(store->charSkinShop->equippedItemPos, 0);

  // The cards fill themselves when first shown, each reconciling its list again: nothing is
  // added twice and the free look stays equipped, for nothing.
  world.scene->EndBuild();
  // The first frame lets the cards fill themselves, so captions, buttons and colours can be
  // checked only after it.
  world.Frame();
  EXPECT_EQ(DM::shopDataID.size(), 9u);
  EXPECT_EQ(DM::totalCrystal, 0);
  EXPECT_EQ(Card(*store->charSkinShop, 0).defaultItemStatus, StoreItemDisplay::kEquipped);
  EXPECT_EQ(Caption(*store->charSkinShop, 0), "Equipped");
  EXPECT_FALSE(Card(*store->charSkinShop, 0).unlockBtn->ActiveSelf());
  EXPECT_TRUE(Card(*store->charSkinShop, 1).unlockBtn->ActiveSelf());
  EXPECT_EQ(Card(*store->charSkinShop, 1).levelReq->text, "Lvl 1");
  EXPECT_EQ(Card(*store->charSkinShop, 2).cost->text, "90");
  EXPECT_EQ(Card(*store->charSkinShop, 0).cardBG->color, kEquippedCard);
  EXPECT_EQ(Card(*store->charSkinShop, 1).cardBG->color, kCardColor);

  Restart();
  EXPECT_EQ(DM::shopDataStatus, (std::vector<int32_t>{3, 0, 0, 3, 0, 3, 0, 3, 0})) << "saved with the free looks";
}

// The cases sit on both sides of the price of 10: 9 crystals leave the look locked and the total
// untouched, while 10 buy it and leave 0.
TEST_F(ShopTest, AFirstLookWithAPriceIsUnlockedOnlyWhenAffordable) {
  struct Case {
    int32_t crystals;
    int32_t expectedStatus;
    int32_t crystalsAfter;
  } cases[] = {
      {0, StoreItemDisplay::kLocked, 0}, {9, StoreItemDisplay::kLocked, 9}, {10, StoreItemDisplay::kEquipped, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.crystals);
    StartWith(c.crystals);
    ShopListScript& list = List(1, {{101, 10}, {102, 20}});
    // The scene is not running in this test, so the cards do not load by themselves and the list
    // is reconciled by a direct call. The profile starts without ids, so this call also adds both
    // cards.
    list.LoadShopData();
    EXPECT_EQ(Stored(101), c.expectedStatus);
    EXPECT_EQ(DM::totalCrystal, c.crystalsAfter);
    EXPECT_EQ(list.equippedItemPos,
              c.expectedStatus == StoreItemDisplay::kEquipped ? 0 : ShopListScript::kNoneEquipped);
  }
}

TEST_F(ShopTest, UnlockSpendsThePriceEquipsAndSavesOrRefusesWithAPopup) {
  struct Case {
    const char* name;
    int32_t crystals;
    int32_t level;  // the item's level line; the player is level 1
    bool active;
    bool unlocked;
    const char* popup;
  } cases[] = {
      {"exactly the price", 60, 1, true, true, ""},
      {"more than the price", 100, 1, true, true, ""},
      {"a level line above the player's level", 60, 9, true, true, ""},
      {"one crystal short", 59, 1, true, false, "Not enough crystals"},
      {"one short on a hidden card", 59, 1, false, false, ""},
  };
  // The scene is started before the loop, so each list built inside it fills its cards as soon as
  // it is activated.
  world.scene->EndBuild();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one popup label; without clearing it, a message from an earlier case could
    // be taken for this one's.
    popupText->text.clear();
    StartWith(c.crystals, {101, 102}, {3, 0});
    ShopListScript& list = List(2, {{101, 0}, {102, 60, c.level}});
    StoreItemDisplay& b = Card(list, 1);
    // A refused unlock raises the popup only when the card is showing. The hidden case has the
    // same 59 crystals and is refused as well, but silently.
    b.Object().SetActive(c.active);
    world.Frame();
    b.UnlockItem();
    EXPECT_EQ(popupText->text, c.popup);
    if (c.unlocked) {
      EXPECT_EQ(DM::totalCrystal, c.crystals - 60);
      EXPECT_EQ(DM::playerWeapon, 1);
      EXPECT_EQ(b.defaultItemStatus, StoreItemDisplay::kEquipped);
      EXPECT_EQ(Card(list, 0).defaultItemStatus, StoreItemDisplay::kOwned);
      // The total in the profile drops at once, while the label counts towards it over time, so
      // the label is read only after a second of frames.
      world.RunSeconds(1);
      EXPECT_EQ(crystalText->text, std::to_string(c.crystals - 60)) << "the counter counts down to the new total";
      Restart();
      EXPECT_EQ(DM::totalCrystal, c.crystals - 60);
      EXPECT_EQ(DM::shopDataStatus, (std::vector<int32_t>{2, 3}));
      EXPECT_EQ(DM::playerWeapon, 1);
    } else {
      EXPECT_EQ(DM::totalCrystal, c.crystals);
      EXPECT_EQ(b.defaultItemStatus, StoreItemDisplay::kLocked);
      EXPECT_EQ(DM::shopDataStatus, (std::vector<int32_t>{3, 0}));
    }
    // Lists of earlier cases stay in the scene; hiding this one keeps its cards from running
    // during the next case's frames.
    list.Object().SetActive(false);
  }
}

TEST_F(ShopTest, EquippingBAfterALeavesAOwnedAndBEquippedOnCardsAndOnDisk) {
  // Base 301 starts equipped, 302 owned and 303 locked. Equipping 302 costs nothing, so zero
  // crystals are enough, and the statuses go from 3, 2, 0 to 2, 3, 0.
  StartWith(0, {301, 302, 303}, {3, 2, 0});
  Lists({{101, 0}}, {{201, 0}}, {{301, 0}, {302, 40}, {303, 70}}, {{401, 0}});
  // StartWith loaded the profile before these lists existed, so the store has to reconcile them
  // here. This also adds the cards of the other three lists, which is why the checks below look
  // statuses up by id instead of comparing the whole array.
  store->SetupStoreLists();
  world.scene->EndBuild();
  world.Frame();
  ShopListScript& bases = *store->shrineSkinShop;
  Card(bases, 1).EquipItem();
  EXPECT_EQ(Caption(bases, 0), "Equip");
  EXPECT_EQ(Caption(bases, 1), "Equipped");
  EXPECT_EQ(Card(bases, 0).equipBtn->GetComponent<ui::Image>()->color, kEquipColor);
  EXPECT_EQ(Card(bases, 1).equipBtn->GetComponent<ui::Image>()->color, kEquippedColor);
  EXPECT_TRUE(Card(bases, 2).unlockBtn->ActiveSelf()) << "the locked card stays locked";
  EXPECT_EQ(bases.selectedListItem, 1) << "previewed on the shop's shrine";
  EXPECT_EQ(DM::shrinBaseMaterial, 1);
  Restart();
  EXPECT_EQ(Stored(301), 2);
  EXPECT_EQ(Stored(302), 3);
  EXPECT_EQ(Stored(303), 0);
  EXPECT_EQ(DM::shrinBaseMaterial, 1);
}

TEST_F(ShopTest, TwoStoredEquippedCardsKeepTheLaterOne) {
  // Positions 0 and 2 are both stored as equipped. Reconciling keeps position 2 and lowers 401 to
  // owned, so the statuses end as 2, 0, 3.
  StartWith(0, {401, 402, 403}, {3, 0, 3});
  ShopListScript& styles = List(4, {{401, 0}, {402, 40}, {403, 70}});
  styles.LoadShopData();
  EXPECT_EQ(styles.equippedItemPos, 2);
  EXPECT_EQ(Stored(401), 2);
  EXPECT_EQ(Stored(403), 3);
  // When the cards are first shown the equipped one equips itself, and its look is the profile's.
  world.scene->EndBuild();
  world.Frame();
  EXPECT_EQ(DM::shrineStyle, 2);
  EXPECT_EQ(Caption(styles, 0), "Equip");
  Restart();
  EXPECT_EQ(DM::shopDataStatus, (std::vector<int32_t>{2, 0, 3}));
}

TEST_F(ShopTest, UnlockingSetsTheConnectedAchievementSlot) {
  struct Case {
    int32_t slot;
    std::vector<int32_t> expected;
  } cases[] = {{0, {0, 0, 0, 0}}, {2, {0, 0, 1, 0}}, {9, {0, 0, 0, 0}}};  // 9: past the cards, left alone
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // This sets how many achievement slots the profile has, so it comes before StartWith resets
    // and loads it. With four slots, 2 is a valid index and 9 lies outside.
    achievementCards = 4;
    StartWith(50);
    ShopListScript& list = List(1, {{101, 0}, {102, 50, 1, c.slot}});
    // The free first look is taken here at no cost, which leaves the full 50 crystals for the
    // second card, priced at exactly 50.
    list.LoadShopData();
    Card(list, 1).UnlockItem();
    EXPECT_EQ(DM::achievementArray, c.expected);
    Restart();
    EXPECT_EQ(DM::achievementArray, c.expected) << "saved with the unlock";
  }
}

TEST_F(ShopTest, SummaryCardsShowTheEquippedLooksWithoutButtons) {
  StartWith(0);
  // The weapon number indexes charWeaponArray, so 1 picks the second entry, Nodachi.
  DM::playerWeapon = 1;
  SceneObject& o = world.scene->CreateObject("Worn");
  auto& summary = o.AddComponent<StoreItemDisplay>();
  // Only the two buttons and the name are wired. Cost, level, caption and background stay unset,
  // so showing a summary card must not depend on them.
  summary.unlockBtn = &world.scene->CreateObject("Unlock", &o);
  summary.equipBtn = &world.scene->CreateObject("Equip", &o);
  summary.description = Label("Name", &o);
  store->charWeapon = &summary;
  StoreItem a, b;
  a.itemName = "Katana";
  b.itemName = "Nodachi";
  store->charWeaponArray = {a, b};
  // The first call comes before the scene starts and the second after the card has been shown;
  // both orders must leave the right name and hidden buttons.
  store->SetupStoreDisplay();
  world.scene->EndBuild();
  world.Frame();
  EXPECT_EQ(summary.description->text, "Nodachi");
  EXPECT_FALSE(summary.unlockBtn->ActiveSelf());
  EXPECT_FALSE(summary.equipBtn->ActiveSelf());
  // Once shown, the card follows the next equip.
  DM::playerWeapon = 0;
  store->SetupStoreDisplay();
  EXPECT_EQ(summary.description->text, "Katana");
  EXPECT_FALSE(summary.unlockBtn->ActiveSelf());
}

// ---- The powers store ----

class PowersStoreTest : public ShopTest {
 protected:
  // Entry k is the equipped marker of power type k + 1, so at most one of them should be showing.
  std::vector<SceneObject*> markers;
  SceneObject* menuButton = nullptr;
  SpritePtr none = std::make_shared<Sprite>();
  SpritePtr kunai = std::make_shared<Sprite>();

  void SetUp() override {
    ShopTest::SetUp();
    Scene& s = *world.scene;
    // Costs are indexed by type - 1, but art by the type itself, with entry 0 for nothing
    // equipped. Four powers therefore need four costs and five pictures: type 2 costs 20 and shows
    // art[2].
    store->activeConsumableCosts = {15, 20, 30, 40};
    store->passiveConsumableCosts = {10, 15, 25};
    store->activeConsumableItemArt = {none, kunai, std::make_shared<Sprite>(), std::make_shared<Sprite>(),
                                      std::make_shared<Sprite>()};
    SceneObject& screen = s.CreateObject("ActiveScreen");
    s.CreateObject("Shade", &screen);
    // The panel has to be the second child, since the opening test reads the scale of Child(1).
    s.CreateObject("Panel", &screen);
    screen.SetActive(false);
    store->activeConsumablesScreen = &screen;
    for (int k = 0; k < 4; ++k) {
      SceneObject& card = s.CreateObject("Power" + std::to_string(k + 1));
      // The store finds a card's parts by child position, so their order matters: 1 is the
      // equipped marker, 5 holds the price label as its own first child, and 6 is the count text.
      // The remaining parts only fill the places between.
      for (int c = 0; c < 7; ++c) s.CreateObject("Part" + std::to_string(c), &card);
      card.Child(1)->SetActive(false);
      Label("Price", card.Child(5));
      card.Child(6)->AddComponent<ui::TextLabel>();
      markers.push_back(card.Child(1));
      store->activeConsumableItems[static_cast<size_t>(k)] = &card;
    }
    menuButton = &s.CreateObject("QuickButton");
    s.CreateObject("Picture", menuButton).AddComponent<ui::Image>();
    store->activeConsumableMainMenuBtn = menuButton;
  }
  const SpritePtr& Picture() const { return menuButton->Child(0)->GetComponent<ui::Image>()->sprite; }
  std::vector<bool> Markers() const {
    std::vector<bool> shown;
    for (SceneObject* m : markers) shown.push_back(m->ActiveSelf());
    return shown;
  }
};

TEST_F(PowersStoreTest, BuyingWithExactlyThePriceSucceedsAndTheFirstPurchaseEquips) {
  StartWith(20);
  // Type 2 costs 20, so 20 - 20 leaves 0. The count goes to index 1, and since nothing was
  // equipped before, type 2 is equipped too.
  store->PurchaseActiveConsumable(2);
  EXPECT_EQ(DM::totalCrystal, 0);
  EXPECT_EQ(DM::activePowerCount, (std::vector<int32_t>{0, 1, 0, 0}));
  EXPECT_EQ(DM::equippedPowerActive, 2);
  EXPECT_EQ(Markers(), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(Picture(), store->activeConsumableItemArt[2]);
  EXPECT_EQ(store->activeConsumableItems[1]->Child(6)->GetComponent<ui::TextLabel>()->text, "x 1");
  // The price of a card that was not bought is filled in as well, so it is not only the purchased
  // card that gets drawn.
  EXPECT_EQ(store->activeConsumableItems[3]->Child(5)->Child(0)->GetComponent<ui::TextLabel>()->text, "40");

  store->PurchaseActiveConsumable(1);  // no crystals left
  EXPECT_EQ(popupText->text, "Not enough crystals");
  EXPECT_EQ(DM::activePowerCount, (std::vector<int32_t>{0, 1, 0, 0}));
  Restart();
  EXPECT_EQ(DM::totalCrystal, 0);
  EXPECT_EQ(DM::activePowerCount, (std::vector<int32_t>{0, 1, 0, 0}));
  EXPECT_EQ(DM::equippedPowerActive, 2);
}

// A power count at its limit takes no more: the purchase neither wraps the count nor charges.
TEST_F(PowersStoreTest, APowerCountAtItsLimitIsNeitherRaisedNorCharged) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t count, countAfter, crystalsAfter;
  } cases[] = {{0, 1, 85}, {kMax - 1, kMax, 85}, {kMax, kMax, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    StartWith(100);
    DM::activePowerCount = {c.count, 0, 0, 0};
    store->PurchaseActiveConsumable(1);
    EXPECT_EQ(DM::activePowerCount[0], c.countAfter);
    EXPECT_EQ(DM::totalCrystal, c.crystalsAfter);
  }
}

TEST_F(PowersStoreTest, LaterPurchasesKeepTheEquippedType) {
  StartWith(100);
  store->PurchaseActiveConsumable(1);
  store->PurchaseActiveConsumable(3);
  store->PurchaseActiveConsumable(3);
  // Type 1 was equipped by the first purchase and is still owned, so buying type 3 twice raises
  // only its count.
  EXPECT_EQ(DM::equippedPowerActive, 1);
  EXPECT_EQ(DM::activePowerCount, (std::vector<int32_t>{1, 0, 2, 0}));
  EXPECT_EQ(DM::totalCrystal, 100 - 15 - 30 - 30);
  EXPECT_EQ(Markers(), (std::vector<bool>{true, false, false, false}));
}

// An equipped power the battle used up counts as none equipped when a purchase decides whether
// to equip: the power bought takes its place instead of sitting unused behind an empty button.
TEST_F(PowersStoreTest, APurchaseEquipsItsPowerWhenTheEquippedOneIsUsedUp) {
  struct Case {
    const char* name;
    std::vector<int32_t> counts;
    int32_t equipped;
    int32_t buy;
    int32_t equippedAfter;
    std::vector<bool> markers;
  } cases[] = {
      {"the equipped kunai used up", {0, 0, 0, 0}, 1, 3, 3, {false, false, true, false}},
      {"the equipped kunai still owned", {1, 0, 0, 0}, 1, 3, 1, {true, false, false, false}},
      {"the used-up type bought again", {0, 0, 0, 0}, 4, 4, 4, {false, false, false, true}},
      {"an equipped type past the list (a damaged save)", {0, 0, 0, 0}, 7, 2, 2, {false, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith(100);
    // The markers are shared by all cases, so each case starts with them hidden and then redraws
    // from its own counts.
    for (SceneObject* m : markers) m->SetActive(false);
    DM::activePowerCount = c.counts;
    DM::equippedPowerActive = c.equipped;
    store->UpdateActiveObjectDisplay();
    store->PurchaseActiveConsumable(c.buy);
    EXPECT_EQ(DM::equippedPowerActive, c.equippedAfter);
    EXPECT_EQ(Markers(), c.markers);
    Restart();
    EXPECT_EQ(DM::equippedPowerActive, c.equippedAfter) << "and saved";
  }
  // The passive group the same way.
  StartWith(100);
  // Passive type 2 is equipped with none left, so buying type 1 for 10 crystals puts type 1 in its
  // place.
  DM::passivePowerCount = {0, 0, 0};
  DM::equippedPowerPassive = 2;
  store->PurchasePassiveConsumable(1);
  EXPECT_EQ(DM::equippedPowerPassive, 1);
}

TEST_F(PowersStoreTest, EquipPressesSwitchUnequipAndAreSaved) {
  StartWith(0);
  DM::activePowerCount = {1, 0, 2, 0};
  // The steps build on each other: the third press unequips only because the second equipped type
  // 1. The last asks for type 2, whose count is 0, so it is refused with a message and the
  // equipped type stays 0.
  struct Step {
    int32_t press;
    int32_t equipped;
    std::vector<bool> markers;
    const char* popup;
  } steps[] = {
      {3, 3, {false, false, true, false}, ""},
      {1, 1, {true, false, false, false}, ""},
      {1, 0, {false, false, false, false}, ""},  // a second press on the equipped type unequips it
      {2, 0, {false, false, false, false}, "You don't have this item. Add it before equipping."},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.press);
    popupText->text.clear();
    store->SetActiveConsumable(s.press);
    EXPECT_EQ(DM::equippedPowerActive, s.equipped);
    EXPECT_EQ(Markers(), s.markers);
    EXPECT_EQ(popupText->text, s.popup);
    EXPECT_EQ(Picture(), store->activeConsumableItemArt[static_cast<size_t>(s.equipped)]);
    const std::vector<int32_t> counts = DM::activePowerCount;
    Restart();
    EXPECT_EQ(DM::equippedPowerActive, s.equipped) << "the file holds the choice, unequipping too";
    // Restart replaced the counts with those of the file; putting them back gives the next press
    // the same owned powers.
    DM::activePowerCount = counts;
  }
}

TEST_F(PowersStoreTest, RedrawShowsNoMarkerForAnEquippedTypeWithNoneLeft) {
  StartWith(0);
  DM::activePowerCount = {0, 0, 0, 0};
  DM::equippedPowerActive = 4;
  store->UpdateActiveObjectDisplay();
  EXPECT_EQ(Markers(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(Picture(), none);
  // The marker returns once one is owned again, without another equip press. So the redraw only
  // hides a used-up type and leaves the equipped choice itself alone.
  DM::activePowerCount = {0, 0, 0, 1};
  store->UpdateActiveObjectDisplay();
  EXPECT_EQ(Markers(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(PowersStoreTest, PassivePowersAreBoughtAndEquippedTheSameWay) {
  StartWith(25);
  // Passive type 3 costs 25 and is counted at index 2. Pressing equip on it afterwards unequips
  // it, while the bought one stays in the count.
  store->PurchasePassiveConsumable(3);
  EXPECT_EQ(DM::totalCrystal, 0);
  EXPECT_EQ(DM::passivePowerCount, (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(DM::equippedPowerPassive, 3);
  store->SetPassiveConsumable(3);
  EXPECT_EQ(DM::equippedPowerPassive, 0);
  Restart();
  EXPECT_EQ(DM::passivePowerCount, (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(DM::equippedPowerPassive, 0);
}

TEST_F(PowersStoreTest, TheScreenSpringsInFromHalfSize) {
  world.scene->EndBuild();
  store->ShowConsumablesActive();
  SceneObject& panel = *store->activeConsumablesScreen->Child(1);
  EXPECT_TRUE(store->activeConsumablesScreen->ActiveSelf());
  EXPECT_FLOAT_EQ(panel.LocalScale().x, 0.5f);
  // The peak is recorded because the scale settles at exactly 1, so the final value alone would
  // not show whether the spring went past it.
  float largest = 0;
  for (int i = 0; i < 20; ++i) {
    world.Frame();
    largest = std::max(largest, panel.LocalScale().x);
  }
  EXPECT_GT(largest, 1.0f) << "the spring overshoots";
  EXPECT_FLOAT_EQ(panel.LocalScale().x, 1.0f);
  // Closing hides the screen at once; no frame has to run in between.
  store->CloseConsumablesActive();
  EXPECT_FALSE(store->activeConsumablesScreen->ActiveSelf());
}

}  // namespace
}  // namespace iaido
