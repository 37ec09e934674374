// The achievement cards' content: the shipped file, and the mistakes it is checked for.

#include "game/content/AchievementsDef.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

#include "game/content/ContentError.h"
#include "game/progress/AchievementCard.h"

namespace iaido {
namespace {

const std::string kContent = std::string(IAIDO_SOURCE_DIR) + "/content";

// Reads the file anew on each call, so a case can spoil its copy without affecting the next.
nlohmann::json ShippedJson() { return ReadContentFile(kContent + "/achievements.json"); }

TEST(AchievementsContent, TheShippedCardsCoverTheCountersAndTheShopsKinds) {
  const content::AchievementsDef def = content::LoadAchievementsDef(kContent);
  ASSERT_GE(def.cards.size(), 12u);
  std::set<int32_t> ids, tracked;
  int unlocks = 0;
  for (const content::AchievementCardDef& c : def.cards) {
    ids.insert(c.cardID);
    // Level 0 has a colour too: a card with maxCardLevel 3 needs four.
    EXPECT_EQ(c.cardColorArray.size(), static_cast<size_t>(c.maxCardLevel) + 1) << c.title_text;
    if (c.isUnlock) {
      ++unlocks;
      EXPECT_GT(c.cardID, 0) << "a shop item's connected achievement 0 means none";
    } else {
      // Only counting cards add a counter; an unlock card's trackingVariable must not make a
      // counter look covered.
      tracked.insert(c.trackingVariable);
    }
  }
  // A repeated id would make the set smaller than the list. With ids counted from 0, a largest id
  // of size - 1 then leaves no gaps: twelve cards hold exactly 0 to 11.
  EXPECT_EQ(ids.size(), def.cards.size());
  EXPECT_EQ(*ids.rbegin(), static_cast<int32_t>(def.cards.size()) - 1);
  EXPECT_EQ(unlocks, 4) << "one per kind of look: skins, weapons, shrine bases, shrine styles";
  for (int counter = 0; counter <= 11; ++counter) EXPECT_TRUE(tracked.count(counter)) << "counter " << counter;
  EXPECT_FALSE(def.crystalPicture.empty());
}

// Each case breaks one rule in the otherwise valid shipped file, so the error raised can only come
// from that rule.
TEST(AchievementsContent, AMistakeNamesTheFileAndThePlace) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    const char* pointer;
    const char* expected;  // part of the message
  } cases[] = {
      {"two cards with one id", [](nlohmann::json& j) { j["cards"][1]["cardID"] = 0; }, "/cards/1/cardID",
       "a cardID of its own"},
      {"an id past the cards", [](nlohmann::json& j) { j["cards"][0]["cardID"] = 999; }, "/cards/0/cardID",
       "a whole number from 0 to"},
      {"a title without its ?", [](nlohmann::json& j) { j["cards"][0]["title_text"] = "Earn LP"; },
       "/cards/0/title_text", "one \"?\""},
      {"a title with two", [](nlohmann::json& j) { j["cards"][0]["title_text"] = "Earn ? LP in ? runs"; },
       "/cards/0/title_text", "one \"?\""},
      {"an unlock title with one",
       [](nlohmann::json& j) {
         for (auto& c : j["cards"])
           if (c.value("isUnlock", false)) c["title_text"] = "Unlock ? skins";
       },
       "/title_text", "without \"?\""},
      {"an unlock card at 0",
       [](nlohmann::json& j) {
         // Swaps ids with the first card, whose id is 0, instead of just writing 0, since a
         // duplicate id would break a second rule. If the unlock card had id 8, it gets 0 and the
         // first card gets 8. The loop stops after one swap because another would produce a second
         // 0.
         const nlohmann::json first = j["cards"][0];
         for (auto& c : j["cards"])
           if (c.value("isUnlock", false)) {
             const int id = c["cardID"];
             c["cardID"] = 0;
             j["cards"][0] = first;
             j["cards"][0]["cardID"] = id;
             break;
           }
       },
       "/cardID", "above 0"},
      {"a colour short", [](nlohmann::json& j) { j["cards"][0]["cardColorArray"].erase(0); }, "/cards/0/cardColorArray",
       "one per level"},
      {"a counter past the table", [](nlohmann::json& j) { j["cards"][0]["trackingVariable"] = 32; },
       "/cards/0/trackingVariable", "from 0 to 31"},
      {"a milestone of 0", [](nlohmann::json& j) { j["cards"][0]["firstMilestone"] = 0; }, "/cards/0/firstMilestone",
       "from 1"},
      {"a misspelt key", [](nlohmann::json& j) { j["cards"][0]["maxLevel"] = 3; }, "/cards/0", "maxLevel"},
      {"no cards", [](nlohmann::json& j) { j["cards"] = nlohmann::json::array(); }, "/cards", "at least one card"},
  };
  for (const Case& c : cases) {
    nlohmann::json j = ShippedJson();
    c.spoil(j);
    try {
      content::ParseAchievementsDef(j, "content/achievements.json");
      // Reached only when the parser accepts the mistake; it records the failure without leaving
      // the loop, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "content/achievements.json") << c.what;
      // Compares part of the pointer because the unlock cases change whichever card has isUnlock,
      // and its position in the file is not fixed here.
      EXPECT_NE(e.Pointer().find(c.pointer), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace iaido
