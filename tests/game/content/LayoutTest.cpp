/*
 * Parses small layouts written inline and checks what the reader makes of them. Nested JSON groups
 * become slash-separated paths such as "hud/lp", each leading to a rectangle or to a word picked
 * from a list. Errors surface at two moments: Parse rejects malformed rectangles, while a missing
 * rectangle or an unknown word is reported only when it is asked for. Both kinds carry the file
 * and a JSON pointer.
 */
#include "game/content/Layout.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"

namespace iaido {
namespace {

TEST(Layout, ReadsRectanglesInNestedGroupsWithTheirDefaults) {
  const auto j = nlohmann::json::parse(R"({
    "_about": "notes are skipped",
    "hud": {
      "lp": {"anchor": [0.5, 1], "at": [0, -150], "size": [700, 130], "font": 96},
      "bars": {"top": {"from": [0, 0.79], "to": [1, 1], "size": [0, 0]}},
      "plain": {"size": [10, 20]}
    }})");
  const content::Layout layout = content::Layout::Parse(j, "content/layout.json");
  // Counts rectangles only: lp, bars/top and plain, but neither the groups around them nor the
  // note.
  EXPECT_EQ(layout.Size(), 3u);
  // A single "anchor" fills both anchorMin and anchorMax, while "from" and "to" set them
  // separately and let a rectangle stretch with its parent.
  const ui::Placement& lp = layout["hud/lp"];
  EXPECT_EQ(lp.anchorMin.x, 0.5f);
  EXPECT_EQ(lp.anchorMax.y, 1.0f);
  EXPECT_EQ(lp.position.y, -150.0f);
  EXPECT_EQ(lp.size.x, 700.0f);
  EXPECT_EQ(lp.fontSize, 96.0f);
  const ui::Placement& top = layout["hud/bars/top"];
  EXPECT_EQ(top.anchorMin.y, 0.79f);
  EXPECT_EQ(top.anchorMax.x, 1.0f);
  EXPECT_EQ(top.size.x, 0.0f);
  // Without an anchor a rectangle hangs from its parent's centre, unmoved, and sets no font.
  const ui::Placement& plain = layout["hud/plain"];
  EXPECT_EQ(plain.anchorMin.x, 0.5f);
  EXPECT_EQ(plain.anchorMax.y, 0.5f);
  EXPECT_EQ(plain.position.x, 0.0f);
  EXPECT_EQ(plain.fontSize, 0.0f);
}

TEST(Layout, AMistakeNamesTheFileAndThePlace) {
  struct Case {
    const char* json;
    const char* pointer;
  };
  // An object counts as a rectangle once it has a "size". "anchor" and the pair "from" and "to"
  // exclude each other, and a font of 0 is refused when written out, although 0 is also what an
  // absent font reads as.
  const Case cases[] = {
      {R"({"a": {"size": [1]}})", "/a/size"},
      {R"({"a": {"size": [-1, 2]}})", "/a/size"},
      {R"({"a": {"size": [1, 2], "anchr": [0, 0]}})", "/a/anchr"},
      {R"({"a": {"size": [1, 2], "anchor": [0, 0], "from": [0, 0], "to": [1, 1]}})", "/a/anchor"},
      {R"({"a": {"size": [1, 2], "at": "left"}})", "/a/at"},
      {R"({"a": {"size": [1, 2], "font": 0}})", "/a/font"},
      // A rectangle that lost its size reads as a group, and its fields as misplaced values.
      {R"({"g": {"lp": {"anchor": [0.5, 1]}}})", "/g/lp/anchor"},
      {R"([1, 2])", "/"},
  };
  for (const Case& c : cases) {
    try {
      content::Layout::Parse(nlohmann::json::parse(c.json), "content/layout.json");
      ADD_FAILURE() << c.json;
    } catch (const content::ContentError& e) {
      EXPECT_EQ(e.File(), "content/layout.json") << c.json;
      EXPECT_EQ(e.Pointer(), c.pointer) << c.json << ": " << e.what();
    }
  }
}

// Indexing never returns an empty placement for an unknown path; it throws, with the path itself
// as the pointer. Has() is the way to ask without an exception.
TEST(Layout, ARectangleTheFileLacksIsAnErrorAtItsPointer) {
  const content::Layout layout =
      content::Layout::Parse(nlohmann::json::parse(R"({"hud": {"lp": {"size": [1, 1]}}})"), "content/layout.json");
  EXPECT_TRUE(layout.Has("hud/lp"));
  try {
    (void)layout["hud/perfect"];
    ADD_FAILURE();
  } catch (const content::ContentError& e) {
    EXPECT_EQ(e.File(), "content/layout.json");
    EXPECT_EQ(e.Pointer(), "/hud/perfect");
  }
}

TEST(Layout, AChoiceIsOneOfItsWordsOrItsFallbackWhenAbsent) {
  // "diagonal" passes the parser because the permitted words are known only to the caller of
  // Choice().
  const content::Layout layout = content::Layout::Parse(
      nlohmann::json::parse(R"({"shop": {"listScroll": "horizontal", "odd": "diagonal", "list": {"size": [1, 1]}}})"),
      "content/layout.json");
  EXPECT_EQ(layout.Choice("shop/listScroll", {"vertical", "horizontal"}, "vertical"), "horizontal");
  // The fallback covers an absent key only; a word that is present but not permitted throws, so a
  // typing mistake cannot pass for the default.
  EXPECT_EQ(layout.Choice("shop/gridScroll", {"vertical", "horizontal"}, "vertical"), "vertical");
  EXPECT_TRUE(layout.Has("shop/list"));
  try {
    (void)layout.Choice("shop/odd", {"vertical", "horizontal"}, "vertical");
    ADD_FAILURE();
  } catch (const content::ContentError& e) {
    EXPECT_EQ(e.File(), "content/layout.json");
    EXPECT_EQ(e.Pointer(), "/shop/odd");
    // The message has to list the accepted words, so whoever edits the file can see what to write.
    EXPECT_NE(std::string(e.what()).find("\"horizontal\""), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace iaido
