#pragma once
// The shop's catalogue (content/catalogue.json): the four lists of looks for sale, in display
// order, and the powers' prices, names and card texts. Parsed once and immutable.
//
// Checked at start-up: every list holds kMinEntries or more entries; entry k of a list is look k
// of its kind (targetArrayIndex k), so a card's place in its list is the look it shows; the first
// entry of every list costs nothing (a new player starts with it equipped); item ids are unique
// across all four lists.

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace iaido::content {

struct LooksDef;

struct CatalogueEntry {
  int itemID = 0;
  std::string itemName;
  int cardType = 0;  // 1 skin, 2 weapon, 3 shrine base, 4 shrine style (from its list)
  int cost = 0;
  int levelRequirement = 1;
  Color cardColor;
  int targetArrayIndex = 0;
  int connectedAchievement = 0;  // achievement slot an unlock sets to 1; 0 none
};

struct PowerOffer {
  std::string name;
  std::string text;
};

struct CatalogueDef {
  static constexpr size_t kKinds = 4;
  static constexpr size_t kMinEntries = 8;
  static constexpr size_t kMaxEntries = 64;
  static constexpr int kMaxCost = 1000000;
  static constexpr int kMaxLevel = 1000;
  static constexpr int kMaxAchievementSlot = 1000;
  static constexpr size_t kActivePowers = 4;
  static constexpr size_t kPassivePowers = 3;

  // lists[cardType - 1]: skins, weapons, shrine bases, shrine styles.
  std::array<std::vector<CatalogueEntry>, kKinds> lists;
  std::array<int, kActivePowers> activeCosts{};
  std::array<int, kPassivePowers> passiveCosts{};
  std::array<PowerOffer, kActivePowers> active;
  std::array<PowerOffer, kPassivePowers> passive;

  const std::vector<CatalogueEntry>& Kind(int cardType) const { return lists.at(static_cast<size_t>(cardType - 1)); }
};

// The shop's preview stage (content/shop.json): a samurai and a shrine standing apart from the
// battle, seen by the shop's own camera, which moves between a view of each.
struct ShopStageDef {
  Vec3 origin{};
  Vec3 character{};
  float characterYaw = 180;
  Vec3 shrine{};
  float shrineYaw = 180;
  float shrineScale = 1;
  Vec3 characterView{};
  Vec3 shrineView{};
  float shiftSeconds = 0.6f;
  Vec3 cameraEuler{};
  float cameraDistance = 40;
  float orthographicSize = 4;
  float cameraLift = 0;
  Color background;
};

// The keys of the four lists in the file, by cardType - 1.
inline constexpr std::array<const char*, CatalogueDef::kKinds> kCatalogueListKeys = {"skins", "weapons", "shrineBases",
                                                                                     "shrineStyles"};

CatalogueDef ParseCatalogue(const nlohmann::json& j, std::string_view file);
// Reads catalogue.json from a content folder; throws ContentError naming the file and the place.
CatalogueDef LoadCatalogue(const std::string& contentDir);

// Fails unless every entry's look index is one looks.json holds for its kind, with the entry's
// place in `file`.
void CheckCatalogueLooks(const CatalogueDef& catalogue, const LooksDef& looks, std::string_view file);

ShopStageDef ParseShopStage(const nlohmann::json& j, std::string_view file);
// Reads shop.json from a content folder; throws ContentError naming the file and the place.
ShopStageDef LoadShopStage(const std::string& contentDir);

}  // namespace iaido::content
