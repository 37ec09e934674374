/*
 * Turns the enemy list into EnemyDef records, checking each template as it is read. A template's
 * place in the list decides its wave and whether it must be a boss, so reordering the content
 * changes both. ParseFigureLook handles the nested look with its own reader. The first failed
 * check throws, so callers get the whole list or nothing.
 */
#include "game/content/EnemyDef.h"

#include <nlohmann/json.hpp>
#include <set>

#include "game/content/ContentError.h"

namespace iaido::content {

namespace {
// A name added to either set also belongs in the matching Fail message in ParseFigureLook.
const std::set<std::string> kWeapons{"katana", "odachi", "spear", "kunai", "twin"};
const std::set<std::string> kHeadgear{"none", "kasa", "helmet", "hood", "horns", "crown"};
// The shortest phase or clip a template may time: one frame and a little.
constexpr float kMinPhaseSeconds = 0.02f;
}  // namespace

FigureLook ParseFigureLook(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  JsonObjectReader r(j, file, pointer);
  FigureLook look;
  // The struct's own default is the fallback, so a look without a weapon becomes "katana" and
  // passes the check below.
  look.weapon = r.String("weapon", look.weapon);
  if (!kWeapons.count(look.weapon)) r.Fail("weapon", "katana, odachi, spear, kunai or twin");
  look.headgear = r.String("headgear", look.headgear);
  if (!kHeadgear.count(look.headgear)) r.Fail("headgear", "none, kasa, helmet, hood, horns or crown");
  look.robe = r.ColorValue("robe");
  look.trim = r.ColorValue("trim");
  look.skin = r.ColorValue("skin");
  look.weaponColor = r.ColorValue("weaponColor");
  look.sash = r.ColorValue("sash");
  look.scale = r.Float("scale", 1, 0.01f, 100);
  r.Finish();
  return look;
}

EnemyContent ParseEnemyContent(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader root(j, file, "");
  EnemyContent out;
  const nlohmann::json& list = root.Array("templates", 600);
  // "templates" is the one key taken from the root, so stray top-level keys are refused before any
  // template is read.
  root.Finish();
  if (list.size() < 12 || list.size() % 6 != 0)
    throw ContentError(std::string(file), "/templates", "a multiple of six templates, at least two waves");
  std::set<std::string> names;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string ptr = "/templates/" + std::to_string(i);
    JsonObjectReader r(list[i], file, ptr);
    EnemyDef d;
    d.name = r.String("name");
    // insert reports false for a name already in the set, so the error points at the later of two
    // duplicates.
    if (!names.insert(d.name).second) r.Fail("name", "a name no other template uses");
    // Integer division groups by six: indexes 0 to 5 give wave 1, and index 11 gives 11 / 6 + 1 =
    // 2.
    d.wave = static_cast<int>(i / 6) + 1;
    d.boss = r.Bool("boss", false);
    // The flag has to agree with the position. Left out it reads as false, so every sixth template
    // must state true.
    if (d.boss != (i % 6 == 5))
      r.Fail("boss",
             i % 6 == 5 ? "true: the sixth of a wave is its boss" : "false: only the sixth of a wave is a boss");
    d.title = r.String("title", d.boss ? "" : std::string());
    if (d.boss && d.title.empty()) r.Fail("title", "the boss's title");
    d.enemyType = r.Int("enemyType", 1, 1000);
    d.controller = r.String("controller");
    // Phases and clip lengths are seconds; a phase longer than a minute is no fight.
    d.ta = r.Float("ta", kMinPhaseSeconds, kMaxContentSeconds);
    d.ts = r.Float("ts", kMinPhaseSeconds, kMaxContentSeconds);
    d.tp = r.Float("tp", kMinPhaseSeconds, kMaxContentSeconds);
    // A second, stricter floor: 0.1 is above kMinPhaseSeconds but still too short for a perfect
    // window.
    if (d.tp < kMinPerfectWindowSeconds) r.Fail("tp", "a perfect window of at least 0.15 s");
    d.t_an_a = r.Float("t_an_a", kMinPhaseSeconds, kMaxContentSeconds);
    d.t_an_s = r.Float("t_an_s", kMinPhaseSeconds, kMaxContentSeconds);
    d.t_an_p = r.Float("t_an_p", kMinPhaseSeconds, kMaxContentSeconds);
    d.enemyVelocity = r.Vector3("enemyVelocity", {}, kWorldLimit);
    d.shadowPosY = r.Float("shadowPosY", d.shadowPosY, -kWorldLimit, kWorldLimit);
    d.resetAnimName = r.String("resetAnimName", d.resetAnimName);
    d.resetAnimPercent = r.Float("resetAnimPercent", 0, 0, 1);
    if (r.Has("indicator")) {
      // The nested object gets its own reader and Finish, because r only notes that "indicator"
      // itself was read.
      JsonObjectReader ind(r.Object("indicator"), file, ptr + "/indicator");
      d.indicatorTs = ind.Float("ts", kMinPhaseSeconds, kMaxContentSeconds);
      d.indicatorTp = ind.Float("tp", kMinPhaseSeconds, kMaxContentSeconds);
      ind.Finish();
    } else {
      // Without an indicator the marker follows the attack's own timing, so ts and tp must be read
      // before this point.
      d.indicatorTs = d.ts;
      d.indicatorTp = d.tp;
    }
    d.look = ParseFigureLook(r.Object("look"), file, ptr + "/look");
    r.Finish();
    out.templates.push_back(std::move(d));
  }
  return out;
}

}  // namespace iaido::content
