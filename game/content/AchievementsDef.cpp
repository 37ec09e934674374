/*
 * Turns achievements.json into an AchievementsDef, or throws at the first value that breaks a
 * rule. LoadAchievementsDef reads the file and ParseAchievementsDef takes the shared look first,
 * then hands each entry of "cards" to ParseCard. ParseCard checks a card by itself; the caller
 * then checks the cardIDs against each other, which needs the total number of cards.
 */
#include "game/content/AchievementsDef.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"

namespace iaido::content {

namespace {

constexpr int kMaxCards = 256;
constexpr int kMaxLevels = 100;

AchievementCardDef ParseCard(const nlohmann::json& j, std::string_view file, const std::string& at, int cardCount) {
  JsonObjectReader r(j, file, at);
  AchievementCardDef c;
  // The bound is the number of cards, so with 12 cards the ids run from 0 to 11. The caller relies
  // on this range when it indexes by cardID.
  c.cardID = r.Int("cardID", 0, cardCount - 1);
  c.isUnlock = r.Bool("isUnlock", false);
  c.title_text = r.String("title_text");
  if (c.title_text.empty()) r.Fail("title_text", "a title");
  const auto marks = std::count(c.title_text.begin(), c.title_text.end(), '?');
  c.firstReward = r.Int("firstReward", 0, 100000);
  // An unlock card takes its counter, milestone and highest level from constants, and both
  // multipliers stay 0. These keys are not read for it.
  if (c.isUnlock) {
    if (marks != 0) r.Fail("title_text", "an unlock card's title without \"?\" (it is shown as written)");
    if (c.cardID == 0) r.Fail("cardID", "an unlock card's cardID above 0 (a shop item's 0 means no achievement)");
    c.trackingVariable = AchievementsDef::kFollowedCardEntry;
    c.firstMilestone = AchievementsDef::kUnlockMilestone;
    c.maxCardLevel = AchievementsDef::kUnlockMaxLevel;
  } else {
    if (marks != 1) r.Fail("title_text", "a title with one \"?\" where the milestone goes");
    // The upper bound is 31, so a levelled card may name the followed-card entry too.
    c.trackingVariable = r.Int("trackingVariable", 0, AchievementsDef::kTrackedCounters - 1);
    c.firstMilestone = r.Int("firstMilestone", 1, 1000000000);
    c.milestoneMultiplier = r.Float("milestoneMultiplier", 0, 100);
    c.rewardMultiplier = r.Float("rewardMultiplier", 0, 100);
    c.maxCardLevel = r.Int("maxCardLevel", 1, kMaxLevels);
  }
  const nlohmann::json& colors = r.Array("cardColorArray");
  // Levels count from 0 up to and including the highest, hence the extra colour: an unlock card,
  // with highest level 2, needs three. maxCardLevel must be set by either branch before this
  // point.
  const auto wanted = static_cast<size_t>(c.maxCardLevel) + 1;
  if (colors.size() != wanted) {
    r.Fail("cardColorArray",
           std::to_string(wanted) + " colours, one per level from 0 to " + std::to_string(c.maxCardLevel));
  }
  for (size_t i = 0; i < colors.size(); ++i) {
    c.cardColorArray.push_back(ParseColor(colors[i], file, r.PointerOf("cardColorArray") + "/" + std::to_string(i)));
  }
  r.Finish();
  return c;
}

}  // namespace

AchievementsDef ParseAchievementsDef(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  r.String("_about", "");
  AchievementsDef d;
  d.heading = r.String("heading");
  d.claimCaption = r.String("claimCaption");
  d.backCaption = r.String("backCaption");
  d.barRunning = r.ColorValue("barRunning");
  d.barReached = r.ColorValue("barReached");
  d.barBack = r.ColorValue("barBack");
  d.crystal = r.ColorValue("crystal");
  d.crystalDimmed = r.ColorValue("crystalDimmed");
  d.reward = r.ColorValue("reward");
  d.rewardDimmed = r.ColorValue("rewardDimmed");
  d.claimFace = r.ColorValue("claimFace");
  d.claimDisabledTint = r.ColorValue("claimDisabledTint");
  d.levelBadge = r.ColorValue("levelBadge");
  d.flash = r.ColorValue("flash");
  d.crystalPicture = ParsePicture(r.Array("crystalPicture"), file, r.PointerOf("crystalPicture"));
  const nlohmann::json& cards = r.Array("cards", kMaxCards);
  if (cards.empty()) r.Fail("cards", "at least one card");
  const int n = static_cast<int>(cards.size());
  // Indexed by cardID, this holds the position of the card that took the id, or -1 while it is
  // free. As n cards have ids within 0 to n - 1, ruling out repeats also proves that no id is
  // missing.
  std::vector<int> seenAt(cards.size(), -1);
  for (int i = 0; i < n; ++i) {
    const std::string at = "/cards/" + std::to_string(i);
    AchievementCardDef c = ParseCard(cards[static_cast<size_t>(i)], file, at, n);
    // A reference, so that the assignment after the check marks the id as taken. If cards 0 and 3
    // both have id 2, the second finds 0 here and the error points at /cards/3/cardID.
    int& first = seenAt[static_cast<size_t>(c.cardID)];
    if (first >= 0) {
      throw ContentError(std::string(file), at + "/cardID",
                         "a cardID of its own (" + std::to_string(c.cardID) + " is also card " + std::to_string(first) +
                             "'s); the cards' ids are 0 to " + std::to_string(n - 1) + ", each once");
    }
    first = i;
    // Cards keep the order of the file, so a position in this list need not equal the cardID.
    d.cards.push_back(std::move(c));
  }
  r.Finish();
  return d;
}

AchievementsDef LoadAchievementsDef(const std::string& contentDir) {
  const std::string file = contentDir + "/achievements.json";
  return ParseAchievementsDef(ReadContentFile(file), file);
}

}  // namespace iaido::content
