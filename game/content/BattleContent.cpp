/*
 * Loads the battle's content folder into one BattleContent and checks the names that link its
 * files. LoadBattleContent parses file after file, merges the animation files into one library and
 * then compares weapons, headgear and controllers, which can't be done until both sides of each
 * link are loaded. ParseBattleValues takes battle.json section by section, checking ranges as it
 * reads. A failed check throws, so a caller receives complete content or none.
 */
#include "game/content/BattleContent.h"

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationJson.h"
#include "game/content/ContentError.h"

namespace iaido::content {

namespace {
// Shared by the three death messages; ptr is the message's place in the file, so an error tells
// which of them is wrong.
DeathMessageDef ParseMessage(const nlohmann::json& j, std::string_view file, const std::string& ptr) {
  JsonObjectReader r(j, file, ptr);
  DeathMessageDef m;
  m.text = r.String("text");
  m.color = r.ColorValue("color");
  r.Finish();
  return m;
}
}  // namespace

// Each nested object gets a reader of its own, built with that object's path, and is closed with
// Finish before the next one starts. The root reader is finished last, after all its sections have
// been asked for. The palette is not set here, as it comes from another file.
BattleValues ParseBattleValues(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  BattleValues v;
  {
    JsonObjectReader c(r.Object("camera"), file, "/camera");
    v.cameraEuler = c.Vector3("euler", 360);
    v.cameraDistance = c.Float("distance", 0.1f, kWorldLimit);
    v.cameraHalfWidth = c.Float("halfWidth", 0.1f, kWorldLimit);
    v.cameraMinHalfHeight = c.Float("minHalfHeight", 0.1f, kWorldLimit);
    // A fraction of the screen's height, kept off both edges: 0.05 leaves the feet just above the
    // bottom and 0.95 just below the top.
    v.cameraSamuraiHeight = c.Float("samuraiHeight", 0.05f, 0.95f);
    v.cameraFlightSeconds = c.Float("flightSeconds", 0.01f, 10);
    v.cameraFlightFromHalfWidth = c.Float("flightFromHalfWidth", 0.1f, kWorldLimit);
    v.background = c.ColorValue("background");
    v.cameraSkyline = c.Float("skyline", 0, kWorldLimit);
    v.cameraHudClearance = c.Float("hudClearance", 0, 0.5f);
    c.Finish();
  }
  {
    JsonObjectReader k(r.Object("sky"), file, "/sky");
    v.sky.color = k.ColorValue("color");
    v.sky.fadeFrom = k.Float("fadeFrom", -kWorldLimit, kWorldLimit);
    v.sky.fadeTo = k.Float("fadeTo", -kWorldLimit, kWorldLimit);
    // The alpha climbs between these two heights, so they need a span between them. Equal values,
    // such as 6 and 6, are refused as well as reversed ones.
    if (v.sky.fadeTo <= v.sky.fadeFrom) k.Fail("fadeTo", "a height above fadeFrom");
    v.sky.depth = k.Float("depth", -kWorldLimit, kWorldLimit);
    k.Finish();
  }
  {
    JsonObjectReader a(r.Object("ambience"), file, "/ambience");
    AmbienceDef& d = v.ambience;
    // A few dozen at most: they must never compete with the enemies.
    d.petals = a.Int("petals", 0, 48);
    // The opacity has its own key and replaces whatever alpha the colour carries.
    d.color = a.ColorValue("color").WithAlpha(a.Float("alpha", 0, 1));
    d.size.x = a.Float("width", 0.01f, 2);
    d.size.y = a.Float("height", 0.01f, 2);
    d.fallSpeed = a.Float("fallSpeed", 0.01f, 10);
    d.sway = a.Float("sway", 0, 10);
    // The range starts at 0 and ends at 2^30, which fits both a signed and an unsigned 32-bit
    // number, so the cast keeps the value.
    d.seed = static_cast<uint32_t>(a.Int("seed", 0, 1 << 30));
    d.laneReach = a.Float("laneReach", 0, kWorldLimit);
    d.laneTop = a.Float("laneTop", 0, kWorldLimit);
    d.laneBelow = a.Float("laneBelow", 0, kWorldLimit);
    d.skyFrom = a.Float("skyFrom", -kWorldLimit, kWorldLimit);
    d.skyDepth = a.Float("skyDepth", -kWorldLimit, kWorldLimit);
    d.frontDepth = a.Float("frontDepth", -kWorldLimit, kWorldLimit);
    a.Finish();
  }
  {
    JsonObjectReader t(r.Object("captions"), file, "/captions");
    v.perfectCaption = t.String("perfect");
    v.bossFightCaption = t.String("bossFight");
    v.giantWaveCaption = t.String("giantWave");
    v.bossKillCaption = t.String("bossKill");
    t.Finish();
  }
  {
    JsonObjectReader g(r.Object("ground"), file, "/ground");
    v.groundRadius = g.Float("radius", 0.1f, kWorldLimit);
    v.groundColor = g.ColorValue("color");
    g.Finish();
  }
  {
    JsonObjectReader l(r.Object("lanes"), file, "/lanes");
    v.laneLength = l.Float("length", 0.1f, kWorldLimit);
    v.laneWidth = l.Float("width", 0.01f, kWorldLimit);
    v.laneColor = l.ColorValue("color");
    l.Finish();
  }
  v.spawnPosWidth = r.Float("spawnPosWidth", -kWorldLimit, kWorldLimit);
  v.spawnPosHeight = r.Float("spawnPosHeight", -kWorldLimit, kWorldLimit);
  v.levelKillCount = r.Int("levelKillCount", 1, 1000);
  v.powerTimerThreshold = r.Float("powerTimerThreshold", 0.1f, 1000);
  v.recoverytime = r.Float("recoverytime", 0, kMaxContentSeconds);
  {
    JsonObjectReader w(r.Object("swipe"), file, "/swipe");
    // Pixels: a stroke longer than any screen could never strike.
    v.swipeMinimumDistance = w.Float("minimumDistance", 0, 10000);
    // This is a cosine, so a higher value is stricter: 0.8 accepts strokes within about 37 degrees
    // of a diagonal, 0.99 within about 8. The limit stays below 1 because no stroke could beat a
    // cosine of 1.
    v.swipeDirectionThreshold = w.Float("directionThreshold", 0.01f, 0.99f);
    w.Finish();
  }
  const auto& colors = r.Array("colorArray", 256);
  // An empty list would leave the perfect counter without a colour to pick.
  if (colors.empty()) r.Fail("colorArray", "at least one colour");
  for (size_t i = 0; i < colors.size(); ++i)
    v.colorArray.push_back(ParseColor(colors[i], file, "/colorArray/" + std::to_string(i)));
  {
    JsonObjectReader m(r.Object("deathMessages"), file, "/deathMessages");
    v.wrongway = ParseMessage(m.Object("wrongway"), file, "/deathMessages/wrongway");
    v.late = ParseMessage(m.Object("late"), file, "/deathMessages/late");
    v.early = ParseMessage(m.Object("early"), file, "/deathMessages/early");
    v.warningSeconds = m.Float("warningSeconds", 0.01f, kMaxContentSeconds);
    v.speedlineCount = m.Int("speedlines", 0, 200);
    m.Finish();
  }
  {
    JsonObjectReader p(r.Object("pauseMenu"), file, "/pauseMenu");
    v.pauseTitle = p.String("title");
    v.resumeCaption = p.String("resume");
    p.Finish();
  }
  {
    JsonObjectReader w(r.Object("powers"), file, "/powers");
    const auto& icons = w.Array("icons", 4);
    // Icons are looked up by power code minus 1, so a shorter list would leave a power without its
    // picture.
    if (icons.size() != 4) w.Fail("icons", "one icon for each of the four active powers");
    for (size_t i = 0; i < icons.size(); ++i) {
      const std::string at = "/powers/icons/" + std::to_string(i);
      // The rows are plain nested arrays without a reader, so the checks here and below throw
      // directly with a path built by hand. The type is tested first, before the size is taken as
      // a number of rows.
      if (!icons[i].is_array() || icons[i].empty() || icons[i].size() > 64)
        throw ContentError(std::string(file), at, "1 to 64 rows of palette letters");
      std::vector<std::string> rows;
      for (size_t y = 0; y < icons[i].size(); ++y) {
        const auto& row = icons[i][y];
        const std::string rowAt = at + "/" + std::to_string(y);
        if (!row.is_string()) throw ContentError(std::string(file), rowAt, "a row of palette letters");
        const std::string text = row.get<std::string>();
        // The first row is compared with its own length, which passes and avoids touching rows[0]
        // while the list is empty; it then sets the width for the rest. If the first icon starts
        // with 8 letters and its third row has 7, the error names /powers/icons/0/2.
        if (text.size() != (rows.empty() ? text.size() : rows[0].size()) || text.empty() || text.size() > 64)
          throw ContentError(std::string(file), rowAt, "a row as long as the first, 1 to 64 letters");
        // Finds the first character outside the allowed set, so one stray letter or a space
        // rejects the row. A new palette letter for icons has to be added both here and in the
        // message.
        if (text.find_first_not_of(".kpvgi") != std::string::npos)
          throw ContentError(std::string(file), rowAt, "letters k, p, v, g, i or '.'");
        rows.push_back(text);
      }
      v.powers.icons.push_back(std::move(rows));
    }
    const auto& tints = w.Array("pickupColors", 2);
    // Tints are found by pickup type minus 1, so both must be present and their order matters.
    if (tints.size() != 2) w.Fail("pickupColors", "a tint for each of the two pickup kinds");
    for (size_t i = 0; i < tints.size(); ++i)
      v.powers.pickupColors.push_back(ParseColor(tints[i], file, "/powers/pickupColors/" + std::to_string(i)));
    v.powers.shieldIcons = w.Int("shieldIcons", 1, 10);
    v.powers.shieldBubble = w.String("shieldBubble");
    v.powers.aimCaption = w.String("aimCaption");
    v.powers.meterColor = w.ColorValue("meterColor");
    w.Finish();
  }
  {
    JsonObjectReader s(r.Object("setting"), file, "/setting");
    const auto& slots = s.Array("colors", 6);
    // The position of a colour is its material slot, so the order in the file carries meaning and
    // none can be left out.
    if (slots.size() != 6) s.Fail("colors", "six colours, one per material slot");
    for (size_t i = 0; i < slots.size(); ++i)
      v.settingColors.push_back(ParseColor(slots[i], file, "/setting/colors/" + std::to_string(i)));
    v.settingShapes = ParseShapes(s.Array("shapes", 256), file, "/setting/shapes");
    s.Finish();
  }
  r.Finish();
  return v;
}

// The controller is taken as a bare name here; whether it exists is checked in LoadBattleContent,
// once the animation library is filled.
SamuraiDef ParseSamuraiDef(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  SamuraiDef s;
  s.look = ParseFigureLook(r.Object("look"), file, "/look");
  s.controller = r.String("controller");
  r.Finish();
  return s;
}

// The path is fixed when the program is compiled. To use another folder, pass it to
// LoadBattleContent instead.
std::string DefaultContentDir() { return IAIDO_CONTENT_DIR; }

// Fills a mutable object and returns it as a pointer to const, so those who share it can read it
// but not change it through that pointer. If a loader throws halfway, the partly filled object is
// released with the local pointer.
std::shared_ptr<const BattleContent> LoadBattleContent(const std::string& contentDir) {
  auto out = std::make_shared<BattleContent>();
  // Errors name the file where it really is, so a --content-dir mistake points at the right folder.
  auto path = [&](const char* name) { return contentDir + "/" + name; };
  out->enemies = ParseEnemyContent(ReadContentFile(path("enemies.json")), path("enemies.json"));
  out->figure = ParseFigureDef(ReadContentFile(path("battle-figures.json")), path("battle-figures.json"));
  out->samurai = ParseSamuraiDef(ReadContentFile(path("samurai.json")), path("samurai.json"));
  out->battle = ParseBattleValues(ReadContentFile(path("battle.json")), path("battle.json"));
  // Must follow the line above: that assignment replaces the whole of battle, and a palette stored
  // earlier would be lost.
  out->battle.palette = LoadPalette(contentDir);
  out->layout = LoadLayout(contentDir);
  out->captions = LoadCaptions(contentDir);
  out->shrine = ParseShrineDef(ReadContentFile(path("shrine.json")), path("shrine.json"));
  out->looks = LoadLooks(contentDir);
  out->pictures = ParseItemPictureDef(ReadContentFile(path("item-pictures.json")), path("item-pictures.json"));
  // All four files add to the same library, so a controller lookup below searches them together.
  // An error still names the single file being read.
  for (const char* name :
       {"battle-fx-animation.json", "enemies-animation.json", "samurai-animation.json", "ui-animation.json"})
    ParseAnimationLibraryInto(out->animation, ReadContentFile(path(name)), path(name));

  // These five shape lists must exist whether or not an enemy template uses them. A missing one is
  // reported against battle-figures.json, where it has to be added.
  for (const char* weapon : {"katana", "odachi", "spear", "kunai", "twin"})
    if (!out->figure.weapons.count(weapon))
      throw ContentError(path("battle-figures.json"), "/weapons", std::string("a shape list for \"") + weapon + "\"");
  // Templates name controllers and headgear that live in other files. Errors point at the template
  // in enemies.json, since that is where the unmatched name is written.
  for (size_t i = 0; i < out->enemies.templates.size(); ++i) {
    const EnemyDef& d = out->enemies.templates[i];
    const std::string ptr = "/templates/" + std::to_string(i);
    if (!out->animation.FindController(d.controller))
      throw ContentError(path("enemies.json"), ptr + "/controller", "a controller of enemies-animation.json");
    // "none" is accepted without an entry in the figures file; other names must have one.
    if (!out->figure.headgear.count(d.look.headgear) && d.look.headgear != "none")
      throw ContentError(path("enemies.json"), ptr + "/look/headgear", "a headgear of battle-figures.json");
  }
  if (!out->animation.FindController(out->samurai.controller))
    throw ContentError(path("samurai.json"), "/controller", "a controller of samurai-animation.json");
  return out;
}

}  // namespace iaido::content
