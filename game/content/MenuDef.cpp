/*
 * Builds the menu's scenery from JSON: exactly four pictures, exactly four smudges and the music
 * settings. Smudge colours are looked up by name in the palette during parsing, so the palette has
 * to be loaded first. The result holds copies of those colours and keeps no tie to the palette.
 */
#include "game/content/MenuDef.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"

namespace iaido::content {

MenuDef ParseMenuDef(const nlohmann::json& j, std::string_view file, const Palette& palette) {
  JsonObjectReader r(j, file, "");
  MenuDef def;
  const nlohmann::json& backgrounds = r.Array("backgrounds", MenuDef::kBackgrounds);
  // The limit given to Array stops a fifth picture; this test stops a list that is too short.
  if (backgrounds.size() != MenuDef::kBackgrounds) r.Fail("backgrounds", "4 pictures");
  for (size_t i = 0; i < backgrounds.size(); ++i) {
    const std::string ptr = r.PointerOf("backgrounds") + "/" + std::to_string(i);
    // ParsePicture accepts an empty list, so a background without shapes has to be refused here.
    // The error points at the picture itself, such as "/backgrounds/2".
    if (!backgrounds[i].is_array() || backgrounds[i].empty())
      throw ContentError(std::string(file), ptr, "a picture: a list of shapes");
    def.backgrounds.push_back(ParsePicture(backgrounds[i], file, ptr));
  }
  const nlohmann::json& smudges = r.Array("smudges", MenuDef::kSmudges);
  if (smudges.size() != MenuDef::kSmudges) r.Fail("smudges", "4 smudges");
  for (size_t i = 0; i < smudges.size(); ++i) {
    JsonObjectReader s(smudges[i], file, r.PointerOf("smudges") + "/" + std::to_string(i));
    SmudgeDef smudge;
    const std::string name = s.String("color");
    // The names are matched exactly, including case. A colour added to this table also belongs in
    // the error text below, which lists the names by hand.
    const std::pair<const char*, Color> named[] = {{"ink", palette.ink},
                                                   {"paper", palette.paper},
                                                   {"vermilion", palette.vermilion},
                                                   {"gold", palette.gold},
                                                   {"indigo", palette.indigo}};
    bool found = false;
    for (const auto& [key, color] : named) {
      if (name == key) {
        smudge.color = color;
        found = true;
      }
    }
    if (!found) s.Fail("color", "one of ink, paper, vermilion, gold, indigo");
    // Here the two numbers are the bounds. In the calls with three numbers the first is the
    // default, so a smudge without "delay" starts at 0 and one without "alphaMult" uses 1.
    smudge.timeSeconds = s.Float("time", 0.4f, 60);
    smudge.delaySeconds = s.Float("delay", 0, 0, 60);
    smudge.alphaMult = s.Float("alphaMult", 1, 0, 1.25f);
    s.Finish();
    def.smudges.push_back(smudge);
  }
  {
    // These reads replace all four starting values of MenuMusicDef, so those apply only to a
    // definition that was not parsed.
    JsonObjectReader m(r.Object("music"), file, r.PointerOf("music"));
    def.music.track = m.String("track");
    def.music.volume = m.Float("volume", 0, 1);
    def.music.fadeInSeconds = m.Float("fadeIn", 0, 10);
    def.music.fadeOutSeconds = m.Float("fadeOut", 0, 10);
    m.Finish();
  }
  r.Finish();
  return def;
}

MenuDef LoadMenuDef(const std::string& contentDir, const Palette& palette) {
  const std::string file = contentDir + "/menu.json";
  return ParseMenuDef(ReadContentFile(file), file, palette);
}

}  // namespace iaido::content
