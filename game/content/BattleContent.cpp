#include "game/content/BattleContent.h"

#include "engine/animation/AnimationJson.h"
#include "game/content/ContentError.h"

namespace iaido::content {

namespace {
DeathMessageDef ParseMessage(const nlohmann::json& j, std::string_view file, const std::string& ptr) {
  JsonObjectReader r(j, file, ptr);
  DeathMessageDef m;
  m.text = r.String("text");
  m.color = r.ColorValue("color");
  r.Finish();
  return m;
}
}  // namespace

BattleValues ParseBattleValues(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  BattleValues v;
  {
    JsonObjectReader c(r.Object("camera"), file, "/camera");
    v.cameraEuler = c.Vector3("euler");
    v.cameraDistance = c.PositiveFloat("distance");
    v.cameraOrthographicSize = c.PositiveFloat("orthographicSize");
    v.cameraFlightSeconds = c.PositiveFloat("flightSeconds");
    v.cameraFlightZoom = c.PositiveFloat("flightZoom");
    v.background = c.ColorValue("background");
    c.Finish();
  }
  {
    JsonObjectReader g(r.Object("ground"), file, "/ground");
    v.groundRadius = g.PositiveFloat("radius");
    v.groundColor = g.ColorValue("color");
    g.Finish();
  }
  {
    JsonObjectReader l(r.Object("lanes"), file, "/lanes");
    v.laneLength = l.PositiveFloat("length");
    v.laneWidth = l.PositiveFloat("width");
    v.laneColor = l.ColorValue("color");
    l.Finish();
  }
  v.spawnPosWidth = r.Float("spawnPosWidth");
  v.spawnPosHeight = r.Float("spawnPosHeight");
  v.levelKillCount = r.Int("levelKillCount");
  if (v.levelKillCount < 1) r.Fail("levelKillCount", "a whole number >= 1");
  v.powerTimerThreshold = r.PositiveFloat("powerTimerThreshold");
  v.recoverytime = r.Float("recoverytime");
  {
    JsonObjectReader w(r.Object("swipe"), file, "/swipe");
    v.swipeMinimumDistance = w.Float("minimumDistance");
    if (!(v.swipeMinimumDistance >= 0)) w.Fail("minimumDistance", "a distance in pixels, 0 or more");
    v.swipeDirectionThreshold = w.Float("directionThreshold");
    if (!(v.swipeDirectionThreshold > 0 && v.swipeDirectionThreshold < 1))
      w.Fail("directionThreshold", "a cosine between 0 and 1");
    w.Finish();
  }
  const auto& colors = r.Array("colorArray");
  if (colors.empty()) r.Fail("colorArray", "at least one colour");
  for (size_t i = 0; i < colors.size(); ++i)
    v.colorArray.push_back(ParseColor(colors[i], file, "/colorArray/" + std::to_string(i)));
  {
    JsonObjectReader m(r.Object("deathMessages"), file, "/deathMessages");
    v.wrongway = ParseMessage(m.Object("wrongway"), file, "/deathMessages/wrongway");
    v.late = ParseMessage(m.Object("late"), file, "/deathMessages/late");
    v.early = ParseMessage(m.Object("early"), file, "/deathMessages/early");
    v.warningSeconds = m.PositiveFloat("warningSeconds");
    v.speedlineCount = m.Int("speedlines");
    if (v.speedlineCount < 0 || v.speedlineCount > 200) m.Fail("speedlines", "a count from 0 to 200");
    m.Finish();
  }
  {
    JsonObjectReader p(r.Object("pauseMenu"), file, "/pauseMenu");
    v.pauseTitle = p.String("title");
    v.resumeCaption = p.String("resume");
    p.Finish();
  }
  r.Finish();
  return v;
}

SamuraiDef ParseSamuraiDef(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  SamuraiDef s;
  const auto& skins = r.Array("skins");
  if (skins.empty()) r.Fail("skins", "at least one skin");
  for (size_t i = 0; i < skins.size(); ++i) {
    JsonObjectReader k(skins[i], file, "/skins/" + std::to_string(i));
    s.skinArray.push_back(k.ColorValue("body"));
    s.outlineArray.push_back(k.ColorValue("outline"));
    k.Finish();
  }
  const auto& weapons = r.Array("weapons");
  if (weapons.empty()) r.Fail("weapons", "at least one weapon colour");
  for (size_t i = 0; i < weapons.size(); ++i)
    s.weaponSkinArray.push_back(ParseColor(weapons[i], file, "/weapons/" + std::to_string(i)));
  s.look = ParseFigureLook(r.Object("look"), file, "/look");
  s.controller = r.String("controller");
  r.Finish();
  return s;
}

std::string DefaultContentDir() { return IAIDO_CONTENT_DIR; }

std::shared_ptr<const BattleContent> LoadBattleContent(const std::string& contentDir) {
  auto out = std::make_shared<BattleContent>();
  auto read = [&](const char* name) { return ReadContentFile(contentDir + "/" + name, std::string("content/") + name); };
  out->enemies = ParseEnemyContent(read("enemies.json"), "content/enemies.json");
  out->figure = ParseFigureDef(read("battle-figures.json"), "content/battle-figures.json");
  out->samurai = ParseSamuraiDef(read("samurai.json"), "content/samurai.json");
  out->battle = ParseBattleValues(read("battle.json"), "content/battle.json");
  out->battle.palette = LoadPalette(contentDir);
  out->layout = LoadLayout(contentDir);
  for (const char* name : {"battle-fx-animation.json", "enemies-animation.json", "samurai-animation.json"})
    ParseAnimationLibraryInto(out->animation, read(name), std::string("content/") + name);

  for (const char* weapon : {"katana", "odachi", "spear", "kunai", "twin"})
    if (!out->figure.weapons.count(weapon))
      throw ContentError("content/battle-figures.json", "/weapons", std::string("a shape list for \"") + weapon + "\"");
  for (size_t i = 0; i < out->enemies.templates.size(); ++i) {
    const EnemyDef& d = out->enemies.templates[i];
    const std::string ptr = "/templates/" + std::to_string(i);
    if (!out->animation.FindController(d.controller))
      throw ContentError("content/enemies.json", ptr + "/controller", "a controller of enemies-animation.json");
    if (!out->figure.headgear.count(d.look.headgear) && d.look.headgear != "none")
      throw ContentError("content/enemies.json", ptr + "/look/headgear", "a headgear of battle-figures.json");
  }
  if (!out->animation.FindController(out->samurai.controller))
    throw ContentError("content/samurai.json", "/controller", "a controller of samurai-animation.json");
  return out;
}

}  // namespace iaido::content
