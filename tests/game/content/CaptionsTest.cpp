/*
 * Checks that captions parsed from JSON are looked up by slash-separated paths, and that a refused
 * file or a missing caption throws an error carrying the file name and a JSON pointer.
 */
#include "game/content/Captions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "game/content/ContentError.h"

namespace iaido {
namespace {

TEST(Captions, ReadByPathThroughNestedGroupsAndNotesAreSkipped) {
  const content::Captions c = content::Captions::Parse(
      nlohmann::json::parse(R"({"_about": "notes", "runEnd": {"results": {"menu": "MENU", "_why": "x"}}})"),
      "content/captions.json");
  EXPECT_EQ(c["runEnd/results/menu"], "MENU");
  // Both underscore keys, one at the top and one inside a group, are left out, so only the menu
  // caption counts.
  EXPECT_EQ(c.Size(), 1u);
}

TEST(Captions, AMistakeOrAMissingCaptionNamesTheFileAndThePlace) {
  struct Case {
    const char* json;
    const char* asked;  // null: the file itself is refused
    const char* pointer;
  };
  // Kept in a named string because the table below holds only its c_str() pointer.
  const std::string tooLong = R"({"a": {"b": ")" + std::string(201, 'x') + R"("}})";
  const Case cases[] = {
      {R"({"a": {"b": 3}})", nullptr, "/a/b"}, {R"({"a": {"b": ""}})", nullptr, "/a/b"},
      {tooLong.c_str(), nullptr, "/a/b"},      {R"([1, 2])", nullptr, "/"},
      {R"({"a": {"b": "B"}})", "a/c", "/a/c"},
  };
  for (const Case& k : cases) {
    try {
      const content::Captions c = content::Captions::Parse(nlohmann::json::parse(k.json), "content/captions.json");
      // Reached only if parsing succeeded: "a/c" parses, then throws here with "/a/c".
      if (k.asked) (void)c[k.asked];
      ADD_FAILURE() << k.json;
    } catch (const content::ContentError& e) {
      EXPECT_EQ(e.File(), "content/captions.json") << k.json;
      EXPECT_EQ(e.Pointer(), k.pointer) << k.json << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace iaido
