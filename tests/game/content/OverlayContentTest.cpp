/*
 * Loads the tutorial cards, the rewards and the palette as shipped, then feeds each parser small
 * faulty documents and checks the ContentError that comes back. The second test reads no file: the
 * file names it passes in are there only to be found again in the error. What a case pins down is
 * the place blamed, so a parser that checks its members in another order can fail here while still
 * refusing the document.
 */
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"
#include "game/content/Palette.h"
#include "game/content/RewardContent.h"
#include "game/content/TutorialContent.h"

namespace iaido {
namespace {

const std::string kContent = std::string(IAIDO_SOURCE_DIR) + "/content";

TEST(OverlayContent, TheShippedFilesLoad) {
  const content::TutorialContent tutorials = content::LoadTutorialContent(kContent);
  // Asserted rather than expected, because cards[0] is read next and must exist.
  ASSERT_EQ(tutorials.cards.size(), content::TutorialContent::kCardCount);
  EXPECT_FALSE(tutorials.cards[0].picture.empty());
  const content::RewardContent rewards = content::LoadRewardContent(kContent);
  ASSERT_EQ(rewards.rewards.size(), content::RewardContent::kRewardCount);
  EXPECT_TRUE(rewards.controller);
  for (const content::RewardDef& r : rewards.rewards) EXPECT_FALSE(r.shapes.empty()) << r.text;
  // The one vermilion of the game.
  EXPECT_EQ(content::LoadPalette(kContent).vermilion.r, Color::Hex(0xd8432e).r);
}

TEST(OverlayContent, AMistakeNamesTheFileAndThePlace) {
  using Parse = std::function<void(const nlohmann::json&)>;
  // The wrappers drop the parsed result and give the three parsers one signature, so that one
  // table can hold them all.
  const Parse tutorials = [](const nlohmann::json& j) { content::ParseTutorialContent(j, "content/tutorials.json"); };
  const Parse rewards = [](const nlohmann::json& j) { content::ParseRewardContent(j, "content/rewards.json"); };
  const Parse palette = [](const nlohmann::json& j) { content::ParsePalette(j, "content/palette.json"); };
  const std::string card = R"({"title": "t", "body": "b"})";
  // The count of cards is right here, which leaves the absent dismiss text as the mistake to
  // report.
  const std::string sixCards = "[" + card + "," + card + "," + card + "," + card + "," + card + "," + card + "]";
  // Six cards, the last with the given picture.
  auto withPicture = [&](const std::string& picture) {
    // The picture goes on the sixth card, hence /cards/5 in the expected pointers. Two points are
    // too few and the list is blamed; among three, the one with a single coordinate is blamed by
    // its index, 1.
    return R"({"dismiss": "ok", "cards": [)" + card + "," + card + "," + card + "," + card + "," + card +
           R"(, {"title": "t", "body": "b", "picture": )" + picture + "}]}";
  };
  struct Case {
    Parse parse;
    std::string json;
    const char* file;
    const char* pointer;
  };
  // The rewards document has an empty animation and an empty list of rewards; the animation is the
  // one that must be reported.
  const Case cases[] = {
      {tutorials, R"({"dismiss": "Got it", "cards": [{"title": "t", "body": "b"}]})", "content/tutorials.json",
       "/cards"},
      {tutorials, R"({"cards": )" + sixCards + "}", "content/tutorials.json", "/dismiss"},
      {tutorials, withPicture(R"([{"color": "#000000", "points": [[0, 0], [1, 1]]}])"), "content/tutorials.json",
       "/cards/5/picture/0/points"},
      {tutorials, withPicture(R"([{"color": "#000000", "points": [[0, 0], [1], [1, 1]]}])"), "content/tutorials.json",
       "/cards/5/picture/0/points/1"},
      {rewards, R"({"heading": "h", "prompt": "p", "animation": {}, "rewards": []})", "content/rewards.json",
       "/animation"},
      {palette, R"({"ink": "#1b1b24", "paper": "#f2ead8", "gold": "#d9a441", "indigo": "#2e3f7f"})",
       "content/palette.json", "/vermilion"},
      {palette,
       R"({"ink": "#1b1b24", "paper": "#f2ead8", "vermilion": "#d8432e", "gold": "#d9a441", "indigo": "#2e3f7f", "teal": "#00ffff"})",
       "content/palette.json", "/teal"},
  };
  for (const Case& c : cases) {
    try {
      c.parse(nlohmann::json::parse(c.json));
      ADD_FAILURE() << c.json;
    } catch (const content::ContentError& e) {
      EXPECT_EQ(e.File(), c.file) << c.json;
      EXPECT_EQ(e.Pointer(), c.pointer) << c.json << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace iaido
