// The shop's catalogue and preview stage as content: the shipped files hold a sound shop, and a
// mistake stops the start with the file and the place.

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

#include "game/content/AchievementsDef.h"
#include "game/content/CatalogueDef.h"
#include "game/content/ContentError.h"
#include "game/content/LooksDef.h"

namespace iaido {
namespace {

// Points at the source tree's own content, so these tests judge the shipped files rather than a
// copy made for testing.
const std::string kContent = std::string(IAIDO_SOURCE_DIR) + "/content";

TEST(Catalogue, TheShippedShopHoldsEightLooksOfEachKindFirstOneFree) {
  const content::CatalogueDef c = content::LoadCatalogue(kContent);
  // Shared by all four kinds, so an itemID must be unique across the whole shop, not just within
  // its own list.
  std::set<int> ids;
  for (int kind = 1; kind <= 4; ++kind) {
    const auto& list = c.Kind(kind);
    // Asserted rather than expected, because list[0] is read next and an empty list would have no
    // such element.
    ASSERT_GE(list.size(), 8u) << kind;
    EXPECT_EQ(list[0].cost, 0) << kind;
    for (size_t k = 0; k < list.size(); ++k) {
      EXPECT_EQ(list[k].targetArrayIndex, static_cast<int>(k));
      EXPECT_EQ(list[k].cardType, kind);
      EXPECT_TRUE(ids.insert(list[k].itemID).second) << list[k].itemID;
      // The first look has no predecessor to compare with; equal neighbouring prices pass.
      if (k > 0) {
        EXPECT_GE(list[k].cost, list[k - 1].cost) << "dearer further down: " << list[k].itemName;
      }
    }
  }
  // Unlike the first look of each kind, no power may be free: a price of 0 fails here.
  for (int price : c.activeCosts) EXPECT_GT(price, 0);
  for (int price : c.passiveCosts) EXPECT_GT(price, 0);
  EXPECT_EQ(c.active[0].name, "Kunai");
  EXPECT_NO_THROW(content::LoadShopStage(kContent));
}

// Buying any look of a kind for crystals counts for that kind's "Unlock a new ..." card; the free
// first look (owned from the start) counts for nothing.
TEST(Catalogue, EveryLookForSaleCountsForItsKindsUnlockCard) {
  const content::CatalogueDef c = content::LoadCatalogue(kContent);
  const content::AchievementsDef awards = content::LoadAchievementsDef(kContent);
  std::set<int> cardsUsed;
  for (int kind = 1; kind <= 4; ++kind) {
    const auto& list = c.Kind(kind);
    // The second look supplies the kind's card number, since the first is free and carries 0.
    // Every priced look below is then held to this one.
    const int card = list[1].connectedAchievement;
    ASSERT_GT(card, 0) << kind;
    // Both bounds are asserted before the card number is used as an index, as a failed assertion
    // leaves the test.
    ASSERT_LT(static_cast<size_t>(card), awards.cards.size()) << kind;
    EXPECT_TRUE(awards.cards[static_cast<size_t>(card)].isUnlock) << awards.cards[static_cast<size_t>(card)].title_text;
    EXPECT_TRUE(cardsUsed.insert(card).second) << "one unlock card per kind: " << card;
    for (const content::CatalogueEntry& e : list)
      EXPECT_EQ(e.connectedAchievement, e.cost > 0 ? card : 0) << e.itemName;
  }
}

TEST(Catalogue, AMistakeNamesTheFileAndThePlace) {
  // Parsed once and never changed; each case edits its own copy, so exactly one mistake is present
  // at a time.
  const nlohmann::json shipped = nlohmann::json::parse(std::ifstream(kContent + "/catalogue.json"));
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> change;
    const char* pointer;
  } cases[] = {
      {"a priced first look", [](nlohmann::json& j) { j["weapons"][0]["cost"] = 5; }, "/weapons/0/cost"},
      {"a look out of its place", [](nlohmann::json& j) { j["skins"][3]["targetArrayIndex"] = 4; },
       "/skins/3/targetArrayIndex"},
      {"an id given twice", [](nlohmann::json& j) { j["shrineStyles"][2]["itemID"] = j["skins"][1]["itemID"]; },
       "/shrineStyles/2/itemID"},
      {"too few looks",
       [](nlohmann::json& j) {
         // Erasing from the eighth entry on leaves seven looks, one below the minimum of eight.
         // The error names the list itself, since no single entry is at fault.
         auto& bases = j["shrineBases"];
         bases.erase(bases.begin() + 7, bases.end());
       },
       "/shrineBases"},
      {"a negative price", [](nlohmann::json& j) { j["skins"][2]["cost"] = -1; }, "/skins/2/cost"},
      {"a colour that is none", [](nlohmann::json& j) { j["skins"][2]["cardColor"] = "gold"; }, "/skins/2/cardColor"},
      {"a misspelt key", [](nlohmann::json& j) { j["skins"][1]["prize"] = 3; }, "/skins/1/prize"},
      {"three active prices", [](nlohmann::json& j) { j["powers"]["activeCosts"].erase(3); }, "/powers/activeCosts"},
      {"a price that is not whole", [](nlohmann::json& j) { j["powers"]["passiveCosts"][1] = 2.5; },
       "/powers/passiveCosts/1"},
      {"a power without a name", [](nlohmann::json& j) { j["powers"]["passive"][2]["name"] = ""; },
       "/powers/passive/2/name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json j = shipped;
    c.change(j);
    try {
      // The changed JSON is parsed directly, and the path passed here is the name the error must
      // report back. Any exception other than ContentError escapes the catch and fails the test
      // too.
      content::ParseCatalogue(j, "content/catalogue.json");
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "content/catalogue.json");
      EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
    }
  }
}

TEST(Catalogue, EveryLookItSellsIsOneTheLooksHold) {
  const content::CatalogueDef catalogue = content::LoadCatalogue(kContent);
  // Not const, because the second half of the test shortens it after the shipped pair has passed.
  content::LooksDef looks = content::LoadLooks(kContent);
  EXPECT_NO_THROW(content::CheckCatalogueLooks(catalogue, looks, "content/catalogue.json"));
  // Leaves one style fewer than the catalogue sells, so only the last catalogue entry points past
  // the end. With eight styles on sale, the looks keep indices 0 to 6 and the error must name
  // /shrineStyles/7/targetArrayIndex.
  looks.shrineStyles.resize(catalogue.Kind(4).size() - 1);
  try {
    content::CheckCatalogueLooks(catalogue, looks, "content/catalogue.json");
    ADD_FAILURE() << "accepted a style the looks lack";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.Pointer(), "/shrineStyles/" + std::to_string(catalogue.Kind(4).size() - 1) + "/targetArrayIndex");
  }
}

}  // namespace
}  // namespace iaido
