/*
 * Reads the five named colours, then an optional "level" group with two colour lists. Without the
 * group both lists stay empty, and code that uses them must allow for that.
 */
#include "game/content/Palette.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"

namespace iaido::content {

Palette ParsePalette(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader p(j, file, "");
  // The value is dropped; the read only marks the note as known, so that Finish does not report
  // it.
  p.String("_about", "");
  // The values fill the struct by position, so their order must match the declaration in Palette.
  // All five have the same type, and a swapped pair would still compile.
  Palette palette{p.ColorValue("ink"),
                  p.ColorValue("paper"),
                  p.ColorValue("vermilion"),
                  p.ColorValue("gold"),
                  p.ColorValue("indigo"),
                  {},
                  {}};
  if (p.Has("level")) {
    JsonObjectReader level(p.Object("level"), file, p.PointerOf("level"));
    level.String("_about", "");
    auto colors = [&](const char* key, size_t min, size_t max) {
      const nlohmann::json& a = level.Array(key, max);
      // Only a short list fails here. Equal bounds give an exact message: four inner colours
      // produce "5 colours".
      if (a.size() < min)
        level.Fail(key, min == max ? std::to_string(min) + " colours" : "at least " + std::to_string(min) + " colours");
      std::vector<Color> out;
      for (size_t i = 0; i < a.size(); ++i)
        out.push_back(ParseColor(a[i], file, level.PointerOf(key) + "/" + std::to_string(i)));
      return out;
    };
    // Once the group exists both lists are needed: an empty ring or an inner list of any length
    // but five is an error.
    palette.levelRing = colors("ring", 1, 64);
    palette.levelInner = colors("inner", 5, 5);
    level.Finish();
  }
  p.Finish();
  return palette;
}

Palette LoadPalette(const std::string& contentDir) {
  const std::string file = contentDir + "/palette.json";
  return ParsePalette(ReadContentFile(file), file);
}

}  // namespace iaido::content
