/*
 * Reads the shop's two content files, the catalogue of looks and powers and the preview stage.
 * ParseCatalogue walks the four lists in cardType order, has ParseEntry check each entry on its
 * own, then applies the rules that need the entry's place or the other entries, and leaves prices
 * and offers to ParsePowers. CheckCatalogueLooks is a separate step for the caller to run once
 * both the catalogue and the looks are loaded; LoadCatalogue does not call it.
 */
#include "game/content/CatalogueDef.h"

#include <map>
#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"
#include "game/content/LooksDef.h"

using iaido::JsonValueReader;
using iaido::RangeText;

namespace iaido::content {

namespace {

// cardType is given by the list the entry stands in and is not read from the file, so an entry
// cannot contradict its list.
CatalogueEntry ParseEntry(const nlohmann::json& j, std::string_view file, const std::string& at, int cardType) {
  JsonObjectReader r(j, file, at);
  CatalogueEntry e;
  e.cardType = cardType;
  e.itemID = r.Int("itemID", 1, 1 << 30);
  e.itemName = r.String("itemName");
  if (e.itemName.empty()) r.Fail("itemName", "a name to show on the card");
  e.cost = r.Int("cost", 0, CatalogueDef::kMaxCost);
  e.levelRequirement = r.Int("levelRequirement", 1, CatalogueDef::kMaxLevel);
  e.cardColor = r.ColorValue("cardColor");
  // Only the range is checked here; ParseCatalogue knows the entry's position and compares the
  // two.
  e.targetArrayIndex = r.Int("targetArrayIndex", 0, static_cast<int>(CatalogueDef::kMaxEntries) - 1);
  e.connectedAchievement = r.Int("connectedAchievement", 0, CatalogueDef::kMaxAchievementSlot);
  r.Finish();
  return e;
}

// One body serves both the four active and the three passive powers. N is deduced from the two
// output arrays, which must agree, so prices and offers cannot differ in number. The arrays are
// filled in place; if an entry throws halfway, the caller's half-filled definition is dropped with
// it.
template <size_t N>
void ParsePowers(JsonObjectReader& r, const char* costsKey, const char* offersKey, std::array<int, N>& costs,
                 std::array<PowerOffer, N>& offers) {
  const std::string what = std::to_string(N) + " entries, one per power type";
  const nlohmann::json& c = r.Array(costsKey);
  // This has to precede the loop: nlohmann does not check the bounds when a const array is
  // indexed, so a short list would be read past its end.
  if (c.size() != N) r.Fail(costsKey, what);
  // Prices are bare numbers without keys, so they go through a value reader, with each entry's
  // pointer built by hand.
  const JsonValueReader v(r.File());
  for (size_t k = 0; k < N; ++k) {
    const std::string at = r.PointerOf(costsKey) + "/" + std::to_string(k);
    costs[k] = v.Whole(c[k], at);
    if (costs[k] < 0 || costs[k] > CatalogueDef::kMaxCost)
      v.Fail(at, "a price in crystals, " + RangeText(0, CatalogueDef::kMaxCost));
  }
  const nlohmann::json& o = r.Array(offersKey);
  if (o.size() != N) r.Fail(offersKey, what);
  for (size_t k = 0; k < N; ++k) {
    JsonObjectReader p(o[k], r.File(), r.PointerOf(offersKey) + "/" + std::to_string(k));
    offers[k].name = p.String("name");
    if (offers[k].name.empty()) p.Fail("name", "the power's name");
    // The text may be left out and is then empty, unlike the name above.
    offers[k].text = p.String("text", "");
    p.Finish();
  }
}

}  // namespace

CatalogueDef ParseCatalogue(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  CatalogueDef def;
  std::map<int, std::string> seen;  // item id -> where it was first given
  // kind counts from 0 and cardType from 1, hence the + 1 below: kind 2 reads "shrineBases" and
  // gives its entries cardType 3.
  for (size_t kind = 0; kind < CatalogueDef::kKinds; ++kind) {
    const char* key = kCatalogueListKeys[kind];
    const nlohmann::json& list = r.Array(key, CatalogueDef::kMaxEntries);
    if (list.size() < CatalogueDef::kMinEntries)
      r.Fail(key, "at least " + std::to_string(CatalogueDef::kMinEntries) + " entries");
    for (size_t k = 0; k < list.size(); ++k) {
      const std::string at = r.PointerOf(key) + "/" + std::to_string(k);
      CatalogueEntry e = ParseEntry(list[k], file, at, static_cast<int>(kind) + 1);
      // The third entry (k = 2) must say 2. Inserting an entry in the middle of a list therefore
      // means renumbering all those after it.
      if (e.targetArrayIndex != static_cast<int>(k))
        throw ContentError(
            std::string(file), at + "/targetArrayIndex",
            "the entry's place in its list, " + std::to_string(k) + " (a card shows the look of its place)");
      if (k == 0 && e.cost != 0)
        throw ContentError(std::string(file), at + "/cost",
                           "0: the first look of a list is every player's to start with");
      // emplace leaves the map alone when the id is already there and returns the earlier element,
      // so it->second is where the id was first given. The map outlives the loop over the kinds,
      // which is what makes ids unique across all four lists.
      if (auto [it, fresh] = seen.emplace(e.itemID, at); !fresh)
        throw ContentError(std::string(file), at + "/itemID", "an id no other item has (" + it->second + " has it)");
      def.lists[kind].push_back(std::move(e));
    }
  }
  JsonObjectReader powers(r.Object("powers"), file, r.PointerOf("powers"));
  ParsePowers(powers, "activeCosts", "active", def.activeCosts, def.active);
  ParsePowers(powers, "passiveCosts", "passive", def.passiveCosts, def.passive);
  powers.Finish();
  r.Finish();
  return def;
}

CatalogueDef LoadCatalogue(const std::string& contentDir) {
  const std::string file = contentDir + "/catalogue.json";
  return ParseCatalogue(ReadContentFile(file), file);
}

void CheckCatalogueLooks(const CatalogueDef& catalogue, const LooksDef& looks, std::string_view file) {
  for (size_t kind = 0; kind < CatalogueDef::kKinds; ++kind) {
    // A count, so the highest index allowed is one less: with 8 looks held, 7 passes and 8 fails.
    const size_t held = looks.CountOf(static_cast<int>(kind) + 1);
    const auto& list = catalogue.lists[kind];
    // The cast to unsigned relies on ParseEntry having refused negative indexes. Since
    // ParseCatalogue ties each index to its place, the check amounts to no list being longer than
    // the looks of its kind.
    for (size_t k = 0; k < list.size(); ++k)
      if (static_cast<size_t>(list[k].targetArrayIndex) >= held)
        throw ContentError(std::string(file),
                           "/" + std::string(kCatalogueListKeys[kind]) + "/" + std::to_string(k) + "/targetArrayIndex",
                           "a look that looks.json holds (its " + std::string(kCatalogueListKeys[kind]) + " has " +
                               std::to_string(held) + ")");
  }
}

// The camera's object is nested inside "stage", and the three readers are finished from the
// innermost outwards.
ShopStageDef ParseShopStage(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader top(j, file, "");
  JsonObjectReader r(top.Object("stage"), file, top.PointerOf("stage"));
  ShopStageDef d;
  d.origin = r.Vector3("origin", kWorldLimit);
  d.character = r.Vector3("character", kWorldLimit);
  d.characterYaw = r.Float("characterYaw", -360, 360);
  d.shrine = r.Vector3("shrine", kWorldLimit);
  d.shrineYaw = r.Float("shrineYaw", -360, 360);
  // The lower limit keeps the scale above 0, so the shrine can be neither flattened to nothing nor
  // mirrored.
  d.shrineScale = r.Float("shrineScale", 0.01f, 100);
  d.characterView = r.Vector3("characterView", kWorldLimit);
  d.shrineView = r.Vector3("shrineView", kWorldLimit);
  // 0 is accepted, so code using this duration cannot divide by it unchecked.
  d.shiftSeconds = r.Float("shiftSeconds", 0, kMaxContentSeconds);
  JsonObjectReader c(r.Object("camera"), file, r.PointerOf("camera"));
  d.cameraEuler = c.Vector3("euler", 360);
  d.cameraDistance = c.Float("distance", 0.1f, kWorldLimit);
  d.orthographicSize = c.Float("orthographicSize", 0.1f, kWorldLimit);
  d.cameraLift = c.Float("lift", -kWorldLimit, kWorldLimit);
  d.background = c.ColorValue("background");
  c.Finish();
  r.Finish();
  top.Finish();
  return d;
}

ShopStageDef LoadShopStage(const std::string& contentDir) {
  const std::string file = contentDir + "/shop.json";
  return ParseShopStage(ReadContentFile(file), file);
}

}  // namespace iaido::content
