/*
 * Reads the tutorial cards from JSON through object readers that carry the file name and JSON
 * path.
 */
#include "game/content/TutorialContent.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"

namespace iaido::content {

TutorialContent ParseTutorialContent(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  r.String("_about", "");
  TutorialContent t;
  t.dismiss = r.String("dismiss");
  const nlohmann::json& cards = r.Array("cards");
  // Checked before the loop, as callers rely on exactly kCardCount cards.
  if (cards.size() != TutorialContent::kCardCount) r.Fail("cards", "six cards");
  for (size_t i = 0; i < cards.size(); ++i) {
    // The second card gets "/cards/1" and its picture "/cards/1/picture".
    const std::string at = "/cards/" + std::to_string(i);
    JsonObjectReader c(cards[i], file, at);
    TutorialCardDef card{c.String("title"), c.String("body"), {}};
    // Without the key, the card keeps the empty picture it was built with.
    if (c.Has("picture")) card.picture = ParsePicture(c.Array("picture"), file, at + "/picture");
    c.Finish();
    t.cards.push_back(std::move(card));
  }
  r.Finish();
  return t;
}

TutorialContent LoadTutorialContent(const std::string& contentDir) {
  const std::string file = contentDir + "/tutorials.json";
  return ParseTutorialContent(ReadContentFile(file), file);
}

}  // namespace iaido::content
