/*
 * Builds enemy objects and animator controllers entirely in code, so a GameManager can run a
 * battle without loading assets. MakeController turns names into a ControllerDef, and the
 * controller functions below it keep one shared definition apiece in a function static.
 * BuildTestEnemy creates the objects under the root it is given, attaches those controllers and
 * then points EnemyRoughScript at the pieces. TestEnemyList holds the enemy definitions, and
 * InstallInto hands GameManager one template per definition whose builder calls BuildTestEnemy.
 */
#pragma once
// Bare enemy templates for the battle's tests: the hierarchy the enemy expects (body pivot,
// bones, state marker with its four looks, hit confirmations) and an animator with the enemy's
// parameters and empty states, so triggers and parameters can be read back. No art, no clips.

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/ControllerDef.h"
#include "engine/core/Hash.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/BattleSound.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/FX_Script.h"
#include "game/battle/GameManager.h"
#include "game/content/EnemyDef.h"

namespace iaido::testing {

// Puts the states into a single layer with no transitions or motions set. Either list may be
// empty, which gives a controller without parameters or without states.
inline std::shared_ptr<const ControllerDef> MakeController(std::vector<std::pair<const char*, ParameterType>> params,
                                                           std::vector<const char*> states) {
  auto def = std::make_shared<ControllerDef>();
  def->name = "test";
  for (auto& [name, type] : params) {
    ParameterDef p;
    p.name = name;
    p.hash = HashName(name);
    p.type = type;
    def->parameters.push_back(p);
  }
  LayerDef layer;
  layer.name = "Base Layer";
  for (const char* s : states) {
    StateDef st;
    st.name = s;
    st.nameHash = HashName(s);
    // A state is hashed twice, by its short name and by its layer path: "Idle" also gets the hash
    // of "Base Layer.Idle". The prefix is written out here, so it has to change together with
    // layer.name.
    st.fullPathHash = HashName(std::string("Base Layer.") + s);
    layer.states.push_back(st);
  }
  def->layers.push_back(layer);
  return def;
}

inline std::shared_ptr<const ControllerDef> EnemyTestController() {
  static auto def = MakeController({{"EnemyDir", ParameterType::Float},
                                    {"EnemyState", ParameterType::Float},
                                    {"Speed_Swing", ParameterType::Float},
                                    {"Speed_Perfect", ParameterType::Float},
                                    {"Speed_Approach", ParameterType::Float},
                                    {"Enemy_Dead", ParameterType::Bool},
                                    {"SwingHit_Trigger", ParameterType::Trigger},
                                    {"PerfectHit_Trigger", ParameterType::Trigger},
                                    {"AttackTrigger", ParameterType::Trigger},
                                    {"Zap_Trigger", ParameterType::Trigger},
                                    {"AggroHit_Trigger", ParameterType::Trigger}},
                                   {"New State", "Approach", "Reload"});
  return def;
}

// The parameters the battle sets on the samurai's animator.
inline std::vector<std::pair<const char*, ParameterType>> SamuraiTestParameters() {
  return {{"Player_dir", ParameterType::Float},       {"Enemy_Type", ParameterType::Float},
          {"Player_State", ParameterType::Float},     {"SwingTrigger", ParameterType::Trigger},
          {"PerfectTrigger", ParameterType::Trigger}, {"AggroDeathTrigger", ParameterType::Trigger},
          {"DeathTrigger", ParameterType::Trigger},   {"TauntTrigger", ParameterType::Trigger},
          {"Randomizer", ParameterType::Float},       {"Gender", ParameterType::Float}};
}

// The samurai's parameters with only its menu and idle states: enough for the battle to drive it.
inline std::shared_ptr<const ControllerDef> SamuraiTestController() {
  static auto def = MakeController(SamuraiTestParameters(), {"Menu_Idle", "Idle"});
  return def;
}

// With no parameters there is no trigger to set, so a hit confirmation has to be played by its
// state name.
inline std::shared_ptr<const ControllerDef> ConfirmTestController() {
  static auto def = MakeController({}, {"Idle", "AttackConfirmAnimation"});
  return def;
}

// The script is added before the children exist and its pointers are filled in at the end, so they
// cannot be relied on at the moment AddComponent returns.
inline void BuildTestEnemy(SceneObject& root, const content::EnemyDef& def) {
  Scene& scene = root.OwnerScene();
  SceneObject& self = scene.CreateObject("Enemy", &root);
  self.AddComponent<Animator>(EnemyTestController());
  auto& enemy = self.AddComponent<EnemyRoughScript>();
  enemy.TakeKindAndTimings(def);
  SceneObject& pivot = scene.CreateObject("Pivot", &self);
  SceneObject& body = scene.CreateObject("Body", &pivot);
  // The body sits 3 units out from the pivot, so turning the pivot carries it around the enemy on
  // a circle of that radius. The head follows as its child, 1.6 above it.
  body.SetLocalPosition({0, 0, 3});
  SceneObject& head = scene.CreateObject("Head", &body);
  head.SetLocalPosition({0, 1.6f, 0});
  SceneObject& marker = scene.CreateObject("Marker", &self);
  // Look0 starts active and the other three inactive, so one look shows until the battle picks
  // another.
  for (int i = 0; i < 4; ++i) scene.CreateObject("Look" + std::to_string(i), &marker).SetActive(i == 0);
  SceneObject& confirm = scene.CreateObject("HitConfirm", &self);
  for (int i = 0; i < 3; ++i)
    scene.CreateObject("Confirm" + std::to_string(i), &confirm).AddComponent<Animator>(ConfirmTestController());
  SceneObject& shadow = scene.CreateObject("Shadow", &self);
  enemy.enemyObject = &pivot;
  enemy.baseBone = &body;
  enemy.headBone = &head;
  enemy.bloodOrigin = &head;
  enemy.stateIndicator = &marker;
  enemy.hitConfirmationAnimation = &confirm;
  enemy.shadow = &shadow;
  // Its effects and sound: stand-ins that play nothing anyone looks at.
  auto fx = [&](const char* name) {
    // The script sits on a child of an inactive root, so the effect stays inactive in the
    // hierarchy until that root is switched on. The enemy gets the child's script, not the root.
    SceneObject& fxRoot = scene.CreateObject(name, &self);
    FX_Script& f = scene.CreateObject("Play", &fxRoot).AddComponent<FX_Script>();
    fxRoot.SetActive(false);
    return &f;
  };
  enemy.bloodsplatter = fx("Blood");
  enemy.swingFX1 = fx("Swing1");
  enemy.swingFX2 = fx("Swing2");
  enemy.sparkFX = fx("Spark");
  enemy.zapFX = fx("Zap");
  // Static because the enemies are given its address: it has to outlive the scenes they belong to.
  static NullBattleSound silence;
  enemy.audioManager = &silence;
}

// 18 templates (three waves of six) with the given approach and swing durations.
struct TestEnemyList {
  std::vector<content::EnemyDef> defs;
  explicit TestEnemyList(int count = 18, float ta = 1.0f, float ts = 0.5f, float tp = 0.3f) {
    defs.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      auto& d = defs[static_cast<size_t>(i)];
      d.name = "enemy " + std::to_string(i);
      // The sixth of each wave is the boss, and the types run from 1 to 6 again in the next wave:
      // index 7 gets type 2, index 11 is a boss of type 6.
      d.boss = i % 6 == 5;
      d.enemyType = 1 + i % 6;
      d.ta = ta;
      d.ts = ts;
      d.tp = tp;
    }
  }
  // Replaces whatever enemies gm had. The entries and their builders point into defs instead of
  // copying, so this list must stay alive, and defs must not be resized, while gm can still build
  // from them.
  void InstallInto(GameManager& gm) const {
    gm.enemyArray.clear();
    for (const auto& d : defs) {
      const content::EnemyDef* def = &d;
      gm.enemyArray.push_back({def, Template{d.name, [def](SceneObject& root) { BuildTestEnemy(root, *def); }}});
    }
  }
};

}  // namespace iaido::testing
