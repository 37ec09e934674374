/*
 * Exercises CheckAnimationContent, which returns a list of messages, empty for sound content. It
 * takes either a whole library or separate lists of clips and controllers, plus the set of
 * registered operation names. Some tests go through the JSON loader, others build definitions by
 * hand, because the loader refuses broken references before the check could see them.
 */
#include "engine/animation/AnimationContentCheck.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "tests/engine/animation/AnimationTestSupport.h"

namespace iaido {
namespace {

using testing::LibraryFrom;

// The operations a component registers are the check's input, as at start-up.
std::set<std::string> RegisteredBy(const AnimationEventReceiver& receiver) {
  // The names are kept in a local so that begin and end come from the same container; the set also
  // merges repeated names.
  std::vector<std::string> names = receiver.RegisteredEventNames();
  return {names.begin(), names.end()};
}

TEST(AnimationContentCheck, ReportsEventsNobodyRegistered) {
  AnimationLibrary lib = LibraryFrom(R"({
    "clips": [
      { "name": "Ronin_Attack", "length": 1, "events": [
        { "time": 0.25, "operation": "SetKillable", "int": 1 }, { "time": 1, "operation": "KilPlayer" } ] },
      { "name": "Ronin_Idle", "length": 1, "events": [ { "time": 0, "operation": "SetKillable", "int": 0 } ] } ],
    "controllers": [] })");
  testing::EventLog enemy({"SetKillable", "KillPlayer"});
  std::vector<std::string> errors = CheckAnimationContent(lib, RegisteredBy(enemy));
  ASSERT_EQ(errors.size(), 1u);
  // Events are numbered from 0, so the misspelt second event is event 1. SetKillable is used by
  // both clips and is registered, so it raises nothing.
  EXPECT_EQ(errors[0], "clip \"Ronin_Attack\": event 1 at 1 s calls \"KilPlayer\", which no component registers");

  enemy.RegisterEvent("KilPlayer", [](const AnimationEventArg&) {});
  EXPECT_TRUE(CheckAnimationContent(lib, RegisteredBy(enemy)).empty());
}

TEST(AnimationContentCheck, ChecksClipsReachedOnlyThroughAController) {
  auto clip = std::make_shared<ClipDef>();
  clip->name = "Loose";
  clip->events.push_back(AnimationEventDef{0.5f, "Unknown", 0, {}});
  auto controller = std::make_shared<ControllerDef>();
  controller->name = "Fx";
  LayerDef layer;
  layer.name = "L";
  StateDef state;
  state.name = "S";
  state.clip = clip;
  layer.states.push_back(state);
  controller->layers.push_back(layer);
  // The clip list is empty, so the check has to reach "Loose" through the controller's state. No
  // operation is registered either, which makes "Unknown" the fault to find.
  std::vector<std::string> errors = CheckAnimationContent({}, {controller}, {});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("clip \"Loose\""), std::string::npos);
}

// Definitions built in code skip the loader's checks; the content check still catches them.
TEST(AnimationContentCheck, ReportsBrokenReferencesOfControllersBuiltInCode) {
  auto c = std::make_shared<ControllerDef>();
  c->name = "Handmade";
  c->parameters.push_back(ParameterDef{"Go", 1, ParameterType::Bool, 0});
  LayerDef layer;
  layer.name = "Base Layer";
  // The layer will hold one state, so 3 is out of range.
  layer.defaultState = 3;
  StateDef s;
  s.name = "Idle";
  s.speedParameterName = "Speed_Idle";
  TransitionDef toGhost;
  toGhost.toName = "Ghost";
  // With an exit time this transition could fire, so its one fault is the unknown target.
  toGhost.hasExitTime = true;
  TransitionDef badCondition;
  badCondition.to = 0;
  badCondition.toName = "Idle";
  badCondition.conditions.push_back(ConditionDef{"Nope", -1, ConditionMode::True, 0});
  // "Go" exists but is a bool, while Greater compares numbers.
  badCondition.conditions.push_back(ConditionDef{"Go", 0, ConditionMode::Greater, 1});
  TransitionDef never;
  never.to = 0;
  never.toName = "Idle";
  s.transitions = {toGhost, badCondition};
  layer.states.push_back(s);
  layer.anyStateTransitions.push_back(never);
  c->layers.push_back(layer);

  std::vector<std::string> errors = CheckAnimationContent({}, {c}, {});
  std::vector<std::string> expected = {
      "controller \"Handmade\": layer \"Base Layer\": its default state is not one of its states",
      "controller \"Handmade\": layer \"Base Layer\": any-state transition 0 has neither conditions nor an exit time",
      "controller \"Handmade\": layer \"Base Layer\": state \"Idle\" takes its speed from unknown parameter \"Speed_Idle\"",
      "controller \"Handmade\": layer \"Base Layer\": state \"Idle\": transition 0 leads to unknown state \"Ghost\"",
      "controller \"Handmade\": layer \"Base Layer\": state \"Idle\": transition 1 tests unknown parameter \"Nope\"",
      "controller \"Handmade\": layer \"Base Layer\": state \"Idle\": transition 1 tests parameter \"Go\" with a condition of another type",
  };
  // Compares order as well as text: the layer's default state, its any-state transitions, then the
  // state with its speed parameter before its transitions. A check that walks the controller in
  // another order fails here.
  EXPECT_EQ(errors, expected);
}

TEST(AnimationContentCheck, SoundContentPasses) {
  AnimationLibrary lib = LibraryFrom(R"({
    "clips": [ { "name": "Idle", "length": 1, "events": [ { "time": 0, "operation": "SetPlayerControl" } ] } ],
    "controllers": [ { "name": "Samurai", "parameters": [ { "name": "SwingTrigger", "type": "trigger" } ],
      "layers": [ { "name": "Base Layer", "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Swing" } ],
        "anyState": [ { "to": "Swing", "conditions": [ { "parameter": "SwingTrigger", "mode": "trigger" } ] } ] } ] } ] })");
  // Swing has no clip, which is allowed, and its condition tests a trigger parameter in trigger
  // mode, as the types require.
  EXPECT_TRUE(CheckAnimationContent(lib, {"SetPlayerControl"}).empty());
}

}  // namespace
}  // namespace iaido
