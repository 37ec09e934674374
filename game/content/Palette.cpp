#include "game/content/Palette.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"

namespace iaido::content {

Palette ParsePalette(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader p(j, file, "");
  p.String("_about", "");
  Palette palette{p.ColorValue("ink"), p.ColorValue("paper"), p.ColorValue("vermilion"), p.ColorValue("gold"),
                  p.ColorValue("indigo")};
  p.Finish();
  return palette;
}

Palette LoadPalette(const std::string& contentDir) {
  const std::string file = contentDir + "/palette.json";
  return ParsePalette(ReadContentFile(file), file);
}

}  // namespace iaido::content
