#include "game/content/BattleContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/animation/AnimationContentCheck.h"
#include "game/battle/AttackIndicatorScript.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/FX_Script.h"
#include "game/content/ContentError.h"
#include "game/player/OneTimeFX.h"
#include "game/player/PlayerObjectControl.h"
#include "game/player/PowerObject.h"
#include "game/player/RangedProjectileScript.h"
#include "game/ui/PopupScript.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido {
namespace {

const content::BattleContent& Content() {
  static auto c = content::LoadBattleContent(std::string(IAIDO_SOURCE_DIR) + "/content");
  return *c;
}

TEST(BattleContent, EighteenTemplatesInThreeWavesWithTheirBosses) {
  const auto& t = Content().enemies.templates;
  ASSERT_EQ(t.size(), 18u);
  const char* bosses[] = {"The Golden Samurai", "The Bloody Spear", "The Crimson Assassin"};
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].boss, i % 6 == 5) << t[i].name;
    EXPECT_EQ(t[i].wave, static_cast<int>(i / 6) + 1);
    if (t[i].boss) {
      EXPECT_EQ(t[i].title, bosses[i / 6]);
    }
  }
}

TEST(BattleContent, TimingsHardenAndPerfectWindowsStayHittable) {
  const auto& t = Content().enemies.templates;
  for (const auto& d : t) EXPECT_GE(d.tp, content::kMinPerfectWindowSeconds) << d.name;
  // Each wave is quicker than the one before, slot by slot and as a whole. A boss's approach runs
  // to the exchange that can kill it, through the guarded ones before it: later bosses fight more
  // of those, so theirs are compared by their windows.
  for (size_t i = 6; i < t.size(); ++i) {
    if (!t[i].boss) {
      EXPECT_LE(t[i].ta, t[i - 6].ta) << t[i].name;
    }
    EXPECT_LE(t[i].ts, t[i - 6].ts) << t[i].name;
    EXPECT_LE(t[i].tp, t[i - 6].tp) << t[i].name;
  }
  auto waveTotal = [&](size_t w) {
    float s = 0;
    for (size_t i = w * 6; i < w * 6 + 6; ++i) s += (t[i].boss ? 0 : t[i].ta) + t[i].ts + t[i].tp;
    return s;
  };
  EXPECT_GT(waveTotal(0), waveTotal(1));
  EXPECT_GT(waveTotal(1), waveTotal(2));
}

TEST(BattleContent, EveryClipEventNamesARegisteredOperation) {
  testing::BattleTestWorld world;
  std::set<std::string> ops;
  SceneObject& o = world.scene->CreateObject("probe");
  auto collect = [&](const AnimationEventReceiver& r) {
    for (const std::string& name : r.RegisteredEventNames()) ops.insert(name);
  };
  collect(o.AddComponent<EnemyRoughScript>());
  collect(o.AddComponent<PlayerObjectControl>());
  collect(o.AddComponent<FX_Script>());
  collect(o.AddComponent<PopupScript>());
  collect(o.AddComponent<PowerObject>());
  collect(o.AddComponent<RangedProjectileScript>());
  collect(o.AddComponent<OneTimeFX>());
  const std::vector<std::string> faults = CheckAnimationContent(Content().animation, ops);
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST(BattleContent, EnemyClipsDriveTheStatesStrikeResolutionReads) {
  // Each enemy controller's clips set states 2 and 3, open the kill window and strike.
  const auto& lib = Content().animation;
  for (const char* name : {"Swordsman", "Feinter", "Thrower", "BossGolden", "BossSpear", "BossAssassin"}) {
    auto ctrl = lib.FindController(name);
    ASSERT_NE(ctrl, nullptr) << name;
    std::set<std::string> calls;
    std::set<float> states;
    bool opensKillWindow = false;
    for (const StateDef& s : ctrl->layers[0].states) {
      if (!s.clip) continue;
      // A kill may land while the attack ring shows: every death puts it out.
      if (s.name.rfind("Death", 0) == 0) {
        bool ringOut = false;
        for (const AnimationEventDef& e : s.clip->events)
          ringOut = ringOut || (e.operation == "AttackIndicatorState" && e.arg.Int() == 0);
        EXPECT_TRUE(ringOut) << name << " " << s.name;
      }
      for (const AnimationEventDef& e : s.clip->events) {
        calls.insert(e.operation);
        if (e.operation == "SetEnemyState") states.insert(e.arg.Float());
        if (e.operation == "SetKillable" && e.arg.Int() == 1) opensKillWindow = true;
      }
    }
    EXPECT_TRUE(states.count(2.0f) && states.count(3.0f)) << name;
    EXPECT_TRUE(opensKillWindow) << name;
    EXPECT_TRUE(calls.count("KillPlayer")) << name;
    if (std::string(name) == "Feinter") {
      EXPECT_TRUE(calls.count("AttackTriggerRoll") && calls.count("AggroKillPlayer") && states.count(6.0f));
    }
    if (std::string(name) == "Thrower") {
      EXPECT_TRUE(calls.count("EnemyReload"));
    }
    if (std::string(name).rfind("Boss", 0) == 0) {
      EXPECT_TRUE(calls.count("SwitchDirection") && calls.count("BlinkSmokeFX"));
    }
  }
}

// Where the enemy loader refuses `j` (the pointer its error names, after checking it names the
// file too), or "accepted".
std::string RefusedAt(const nlohmann::json& j) {
  try {
    content::ParseEnemyContent(j, "content/enemies.json");
  } catch (const content::ContentError& e) {
    EXPECT_EQ(e.File(), "content/enemies.json") << e.what();
    return e.Pointer();
  }
  return "accepted";
}

TEST(BattleContent, LoaderErrorsNameFileAndPlace) {
  struct Case {
    const char* json;
    const char* pointer;
  } cases[] = {
      {R"({"templates": 3})", "/templates"},
      {R"({"templates": []})", "/templates"},
      {R"({"templates": [], "extra": 1})", "/extra"},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusedAt(nlohmann::json::parse(c.json)), c.pointer) << c.json;
  // A perfect window below the floor is refused where it stands.
  nlohmann::json j = nlohmann::json::parse(R"({"templates": []})");
  auto good = nlohmann::json::parse(R"({"name": "a", "enemyType": 1, "controller": "Swordsman", "ta": 1, "ts": 0.5,
      "tp": 0.3, "t_an_a": 1, "t_an_s": 0.5, "t_an_p": 0.3,
      "look": {"robe": "#000000", "trim": "#000000", "skin": "#000000", "weaponColor": "#000000", "sash": "#000000"}})");
  for (int i = 0; i < 12; ++i) {
    auto t = good;
    t["name"] = "e" + std::to_string(i);
    if (i % 6 == 5) {
      t["boss"] = true;
      t["title"] = "boss";
    }
    j["templates"].push_back(t);
  }
  EXPECT_NO_THROW(content::ParseEnemyContent(j, "content/enemies.json"));
  // Notes for people ("_" keys) are skipped at any depth; a misspelt key beside them is not.
  j["_generated"] = "written by a tool";
  j["templates"][2]["_why"] = "a note";
  EXPECT_NO_THROW(content::ParseEnemyContent(j, "content/enemies.json"));
  j["templates"][2]["tpp"] = 0.3;
  EXPECT_EQ(RefusedAt(j), "/templates/2/tpp");
  j["templates"][2].erase("tpp");
  j["templates"][3]["tp"] = 0.1;
  EXPECT_EQ(RefusedAt(j), "/templates/3/tp");
  j["templates"][3]["tp"] = 0.3;
  j["templates"][4]["boss"] = true;
  EXPECT_THROW(content::ParseEnemyContent(j, "content/enemies.json"), content::ContentError);
}

}  // namespace
}  // namespace iaido
