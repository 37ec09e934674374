/*
 * Runs state machines described in JSON for counted frames of fixed length and checks which state
 * they reach, how far it has played and which clip events fired on the way. A test turns its
 * controller into a library, puts an animated object on it, writes parameters, calls Frames(count,
 * seconds) and reads state and log afterwards. The library is declared before the object, because
 * the object is built from a controller found in it. Expected positions follow from the clip
 * lengths: normalizedTime is the time played divided by the length, so 0.1 s of a 0.25 s clip
 * reads 0.4.
 */
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "tests/engine/animation/AnimationTestSupport.h"
#include "tests/support/CaseName.h"

namespace iaido {
namespace {

using testing::AnimatedObject;
using testing::LibraryFrom;

// An enemy in miniature: waits in an empty state until "EnemyState" rises, approaches, swings at
// a speed from "Speed_Swing" and strikes, each clip handing over at its end; a swing hit from any
// state sends it to its death.
constexpr const char* kEnemy = R"({
  "clips": [
    { "name": "Approach", "length": 0.5,
      "events": [ { "time": 0, "operation": "ApproachStart" }, { "time": 0.5, "operation": "ApproachEnd" } ] },
    { "name": "Swing", "length": 0.25,
      "events": [ { "time": 0, "operation": "SwingStart" }, { "time": 0.25, "operation": "SwingEnd" } ] },
    { "name": "Strike", "length": 0.5,
      "events": [ { "time": 0, "operation": "StrikeStart" }, { "time": 0.25, "operation": "StrikeMiddle" },
                  { "time": 0.5, "operation": "KillPlayer" } ] },
    { "name": "Die", "length": 1, "events": [ { "time": 0, "operation": "Dead" } ] }
  ],
  "controllers": [ { "name": "Enemy",
    "parameters": [ { "name": "EnemyState", "type": "float" },
                    { "name": "Speed_Swing", "type": "float", "default": 1 },
                    { "name": "SwingHit_Trigger", "type": "trigger" },
                    { "name": "AttackTrigger", "type": "trigger" } ],
    "layers": [ { "name": "Base Layer", "default": "New State",
      "states": [
        { "name": "New State",
          "transitions": [ { "to": "Approach", "conditions": [ { "parameter": "EnemyState", "mode": "greater", "value": 0.5 } ] } ] },
        { "name": "Approach", "clip": "Approach", "transitions": [ { "to": "Swing", "exitTime": 1 } ] },
        { "name": "Swing", "clip": "Swing", "speedParameter": "Speed_Swing",
          "transitions": [ { "to": "Strike", "exitTime": 1 } ] },
        { "name": "Strike", "clip": "Strike",
          "transitions": [ { "to": "Swing", "conditions": [ { "parameter": "AttackTrigger", "mode": "trigger" } ] } ] },
        { "name": "Die", "clip": "Die" } ],
      "anyState": [ { "to": "Die", "conditions": [ { "parameter": "SwingHit_Trigger", "mode": "trigger" } ] } ] } ] } ] })";

// Holds the name of each operation the clips in kEnemy fire, so the comparisons of whole call
// lists below see them all. An event added to the JSON needs its name here too.
const std::vector<std::string> kEnemyOps = {"ApproachStart", "ApproachEnd",  "SwingStart", "SwingEnd",
                                            "StrikeStart",   "StrikeMiddle", "KillPlayer", "Dead"};

// GoogleTest builds a new fixture for each test, so parameters start at their defaults and the log
// starts empty.
class EnemyController : public ::testing::Test {
 protected:
  AnimationLibrary lib = LibraryFrom(kEnemy);
  // Declared after lib because its initializer looks the controller up there; swapping the two
  // members would read lib before it is built.
  AnimatedObject enemy{lib.FindController("Enemy"), kEnemyOps};
  // Gives the live log, not the calls since the last look: each comparison has to list everything
  // fired since the test began.
  const std::vector<std::string>& Calls() { return enemy.Log().calls; }
};

TEST_F(EnemyController, WaitsInItsEmptyStateUntilTheConditionHolds) {
  // 2.5 s in a state without a clip: there is no event to fire and no exit time to reach, so the
  // condition alone holds the state.
  enemy.Frames(20, 0.125f);
  EXPECT_TRUE(enemy.InState("New State"));
  EXPECT_TRUE(Calls().empty());
  enemy.Anim().SetFloat("EnemyState", 0.5f);
  enemy.Frames(1, 0.125f);
  EXPECT_TRUE(enemy.InState("New State")) << "greater is strict";
  enemy.Anim().SetFloat("EnemyState", 1);
  enemy.Frames(1, 0.125f);
  EXPECT_TRUE(enemy.InState("Approach"));
  // The condition is tested before the frame's time is spent, so all 0.125 s go to the new state:
  // 0.125 / 0.5 = 0.25.
  EXPECT_FLOAT_EQ(enemy.Anim().CurrentStateInfo().normalizedTime, 0.25f)
      << "the frame that switches plays the new state";
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ApproachStart"}));
}

TEST_F(EnemyController, ClipEndsHandOverWithTheRestOfTheFrame) {
  enemy.Anim().SetFloat("EnemyState", 1);
  enemy.Frames(6, 0.1f);  // 0.6 s: the approach (0.5 s) and 0.1 s of the swing
  EXPECT_TRUE(enemy.InState("Swing"));
  // 0.1 s into a clip of 0.25 s is 0.4. The tolerance is there because 0.1f has no exact binary
  // form and its error adds up over the frames.
  EXPECT_NEAR(enemy.Anim().CurrentStateInfo().normalizedTime, 0.4f, 1e-4f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ApproachStart", "ApproachEnd", "SwingStart"}));
  enemy.Frames(2, 0.1f);  // the swing ends at 0.75 s
  EXPECT_TRUE(enemy.InState("Strike"));
  // 0.8 s have passed and the swing ended at 0.75 s, so 0.05 s are left for the strike: 0.05 / 0.5
  // = 0.1.
  EXPECT_NEAR(enemy.Anim().CurrentStateInfo().normalizedTime, 0.1f, 1e-4f);
  // One more second takes the strike to 1.05 s, about twice its length. Its only way out needs
  // AttackTrigger, which nobody sets, so it stays, and the event at its very end must fire once,
  // not again in each later frame.
  enemy.Frames(10, 0.1f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ApproachStart", "ApproachEnd", "SwingStart", "SwingEnd", "StrikeStart",
                                               "StrikeMiddle", "KillPlayer"}));
  EXPECT_TRUE(enemy.InState("Strike")) << "a clip that does not loop holds at its end";
  EXPECT_GT(enemy.Anim().CurrentStateInfo().normalizedTime, 1.0f);
}

// One frame can cross several states. Each clip's end passes the unspent time on, and events of
// clips that start and finish within the frame still fire, in playing order.
TEST_F(EnemyController, AFastFramePlaysAWholeChainInOrder) {
  enemy.Anim().SetFloat("EnemyState", 1);
  enemy.Anim().SetFloat("Speed_Swing", 40);
  // 0.5 s of approach, 0.25 / 40 s of swing, the rest of the frame in the strike.
  enemy.Frames(1, 0.6f);
  EXPECT_TRUE(enemy.InState("Strike"));
  // The swing takes 0.25 / 40 = 0.00625 s, which leaves 0.09375 s for the strike, or 0.1875 of its
  // length. That is short of its event at 0.25 s, so StrikeMiddle is absent from the list below.
  EXPECT_NEAR(enemy.Anim().CurrentStateInfo().normalizedTime, (0.6 - 0.5 - 0.25 / 40) / 0.5, 1e-4);
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"ApproachStart", "ApproachEnd", "SwingStart", "SwingEnd", "StrikeStart"}));
}

TEST_F(EnemyController, SpeedParameterIsReadEachFrame) {
  enemy.Anim().SetFloat("EnemyState", 1);
  // Four frames of 0.125 s use up the 0.5 s approach exactly. These steps are exact in binary,
  // which is why this test can compare without a wide tolerance.
  enemy.Frames(4, 0.125f);
  enemy.Frames(1, 0.0625f);  // a quarter into the swing
  ASSERT_TRUE(enemy.InState("Swing"));
  enemy.Anim().SetFloat("Speed_Swing", 2);
  // The state info shows the new speed at once, before another frame has run.
  EXPECT_FLOAT_EQ(enemy.Anim().CurrentStateInfo().speed, 2);
  enemy.Frames(1, 0.0625f);
  // At speed 2 the frame plays 0.125 s of a 0.25 s clip and adds 0.5 to the 0.25 already there.
  // Progress made at the old speed is not rescaled.
  EXPECT_FLOAT_EQ(enemy.Anim().CurrentStateInfo().normalizedTime, 0.75f);
  enemy.Anim().SetFloat("Speed_Swing", 0.5f);
  enemy.Frames(1, 0.0625f);
  // At half speed the same frame adds only 0.125: 0.75 + 0.125 = 0.875.
  EXPECT_FLOAT_EQ(enemy.Anim().CurrentStateInfo().normalizedTime, 0.875f);
}

TEST_F(EnemyController, TriggerIsConsumedByTheTransitionItFires) {
  enemy.Anim().SetFloat("EnemyState", 1);
  enemy.Frames(1, 0.125f);
  enemy.Anim().SetTrigger("SwingHit_Trigger");
  // A trigger reads as true through GetBool from the moment it is set until a transition takes it
  // or it is reset.
  EXPECT_TRUE(enemy.Anim().GetBool("SwingHit_Trigger"));
  enemy.Frames(1, 0.125f);
  EXPECT_TRUE(enemy.InState("Die"));
  EXPECT_FALSE(enemy.Anim().GetBool("SwingHit_Trigger"));
  EXPECT_EQ(enemy.Log().Count("Dead"), 1u);

  // Already dying: the any-state transition may not restart the state, so the trigger waits.
  enemy.Anim().SetTrigger("SwingHit_Trigger");
  enemy.Frames(3, 0.125f);
  EXPECT_TRUE(enemy.InState("Die"));
  // The frame that entered the state and the three since make 4 * 0.125 = 0.5 s of a one-second
  // clip. A restart in the first of the three would give 0.375 here and a second "Dead".
  EXPECT_FLOAT_EQ(enemy.Anim().CurrentStateInfo().normalizedTime, 0.5f);
  EXPECT_EQ(enemy.Log().Count("Dead"), 1u);
  EXPECT_TRUE(enemy.Anim().GetBool("SwingHit_Trigger"));
  // With no transition able to take it, the trigger would stay set; a reset is the other way to
  // clear it.
  enemy.Anim().ResetTrigger("SwingHit_Trigger");
  EXPECT_FALSE(enemy.Anim().GetBool("SwingHit_Trigger"));
}

TEST_F(EnemyController, TriggerSetEarlyWaitsForTheStateThatTestsIt) {
  enemy.Anim().SetFloat("EnemyState", 1);
  // Parameters can be addressed by hash as well as by name, and both reach the same one.
  enemy.Anim().SetTrigger(HashName("AttackTrigger"));
  // Approach and swing end with the sixth frame; the trigger is only tested in the strike, which
  // is entered (and its entry event fires) and left for the swing at once.
  enemy.Frames(6, 0.125f);
  EXPECT_TRUE(enemy.InState("Swing"));
  EXPECT_FALSE(enemy.Anim().GetBool(HashName("AttackTrigger")));
  EXPECT_EQ(enemy.Log().Count("StrikeStart"), 1u);
  // The first start comes after the approach, the second after the strike hands back. The frames
  // end just as that second swing begins, since 6 * 0.125 = 0.5 + 0.25.
  EXPECT_EQ(enemy.Log().Count("SwingStart"), 2u);
}

TEST_F(EnemyController, ParameterWritesAreCheckedAgainstTheDefinition) {
  // Has to exist before the first bad write, or that warning would not be captured.
  LogCapture logs;
  // EnemyState is declared as a float, so the integer setter is refused and the value keeps its
  // default of 0.
  enemy.Anim().SetInteger("EnemyState", 3);
  // No parameter has this name. It is written twice, and read once below, to show that repeated
  // use still gives a single warning.
  enemy.Anim().SetFloat("EnemyStat", 3);
  enemy.Anim().SetFloat("EnemyStat", 4);
  EXPECT_EQ(enemy.Anim().GetFloat("EnemyState"), 0.0f) << "the wrong setter changes nothing";
  EXPECT_EQ(enemy.Anim().GetFloat("EnemyStat"), 0.0f);
  EXPECT_TRUE(logs.Contains("\"EnemyState\""));
  EXPECT_TRUE(logs.Contains("\"EnemyStat\""));
  size_t warnings = 0;
  // The closing quote in the search text keeps lines about "EnemyState" out of the count, as that
  // name begins with the same letters.
  for (const auto& l : logs.Lines()) warnings += l.text.find("EnemyStat\"") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1u) << "a missing parameter is reported once, not every frame";
  enemy.Anim().SetFloat(HashName("EnemyState"), 2.5f);
  EXPECT_EQ(enemy.Anim().GetFloat("EnemyState"), 2.5f);
  // Reading a float parameter as an integer is allowed and drops the fraction: 2.5 reads as 2.
  EXPECT_EQ(enemy.Anim().GetInteger("EnemyState"), 2);
}

// One condition on one parameter, from state "A" to state "B".
struct ConditionCase {
  // Must be "float", "int" or "bool": it goes into the JSON as it stands and also selects the
  // setter in the test.
  const char* type;
  const char* mode;
  const char* value;  // JSON, or "" for none
  // One float serves all three types; integer cases are cast, so they should use whole numbers.
  float set;          // the parameter's value (bools: 0 or 1)
  bool taken;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ConditionCase. A case prints as "float greater 1.5 with 2.1".
void PrintTo(const ConditionCase& c, std::ostream* os) {
  *os << c.type << " " << c.mode << " " << c.value << " with " << c.set;
}

class Conditions : public ::testing::TestWithParam<ConditionCase> {};

// Builds a controller of two states for each case, sets the parameter, runs one frame and looks
// whether it moved. No default state is named, so the actor starts in "A", the first one listed.
TEST_P(Conditions, DecideTheTransition) {
  const ConditionCase c = GetParam();
  // The operand goes in unquoted to become a JSON number: "1.5" turns into , "value": 1.5 while an
  // empty text leaves the key out, as the bool modes take no operand.
  std::string value = *c.value ? std::string(R"(, "value": )") + c.value : std::string();
  AnimationLibrary lib = LibraryFrom(std::string(R"({ "controllers": [ { "name": "C",
    "parameters": [ { "name": "P", "type": ")") +
                                     c.type + R"(" } ],
    "layers": [ { "name": "Base Layer", "states": [
      { "name": "A", "transitions": [ { "to": "B", "conditions": [
        { "parameter": "P", "mode": ")" +
                                     c.mode + "\"" + value + R"( } ] } ] },
      { "name": "B" } ] } ] } ] })");
  AnimatedObject actor(lib.FindController("C"), {});
  std::string type = c.type;
  if (type == "float") actor.Anim().SetFloat("P", c.set);
  if (type == "int") actor.Anim().SetInteger("P", static_cast<int32_t>(c.set));
  if (type == "bool") actor.Anim().SetBool("P", c.set != 0);
  actor.Frames(1, 0.1f);
  EXPECT_EQ(actor.InState("B"), c.taken);
}

// Greater and less are also tried with a value equal to the operand, which must not pass. The
// equals cases on 2.1 rely on the number parsed from JSON matching the float literal.
INSTANTIATE_TEST_SUITE_P(
    Modes, Conditions,
    ::testing::Values(
        ConditionCase{"float", "greater", "1.5", 2.1f, true}, ConditionCase{"float", "greater", "1.5", 1.5f, false},
        ConditionCase{"float", "less", "2.5", 2.1f, true}, ConditionCase{"float", "less", "2.5", 2.5f, false},
        ConditionCase{"float", "equals", "2.1", 2.1f, true}, ConditionCase{"float", "equals", "2.1", 2.0f, false},
        ConditionCase{"float", "notEqual", "2.1", 2.1f, false}, ConditionCase{"float", "notEqual", "2.1", 3, true},
        ConditionCase{"int", "greater", "2", 3, true}, ConditionCase{"int", "greater", "2", 2, false},
        ConditionCase{"int", "less", "-1", -2, true}, ConditionCase{"int", "equals", "4", 4, true},
        ConditionCase{"int", "equals", "4", 5, false}, ConditionCase{"int", "notEqual", "4", 4, false},
        ConditionCase{"bool", "true", "", 1, true}, ConditionCase{"bool", "true", "", 0, false},
        ConditionCase{"bool", "false", "", 0, true}, ConditionCase{"bool", "false", "", 1, false}),
    iaido::testing::ByPrintedCase());

// Idle lasts one second, so seconds played and normalized time are the same number. Each of its
// two transitions needs both its exit time and its own bool, which lets a test pick one by setting
// Go or Late.
constexpr const char* kLooping = R"({
  "clips": [ { "name": "Idle", "length": 1, "loop": true },
             { "name": "Other", "length": 1, "events": [ { "time": 0, "operation": "OtherStart" } ] } ],
  "controllers": [ { "name": "C",
    "parameters": [ { "name": "Go", "type": "bool" }, { "name": "Late", "type": "bool" } ],
    "layers": [ { "name": "Base Layer", "states": [
      { "name": "Idle", "clip": "Idle", "transitions": [
        { "to": "Other", "exitTime": 0.5, "conditions": [ { "parameter": "Go", "mode": "true" } ] },
        { "to": "Other", "exitTime": 2, "conditions": [ { "parameter": "Late", "mode": "true" } ] } ] },
      { "name": "Other", "clip": "Other" } ] } ] } ] })";

// With an exit time of 0.5 the chances to leave come at 0.5, 1.5, 2.5 and so on. A condition that
// becomes true between two of them has to wait.
TEST(ExitTime, BelowOneIsCheckedAtThatPointOfEveryCycle) {
  AnimationLibrary lib = LibraryFrom(kLooping);
  AnimatedObject actor(lib.FindController("C"), {"OtherStart"});
  actor.Frames(7, 0.1f);  // 0.7: past this cycle's exit point
  actor.Anim().SetBool("Go", true);
  actor.Frames(7, 0.1f);  // 1.4
  EXPECT_TRUE(actor.InState("Idle")) << "waits for the next cycle's exit point";
  actor.Frames(2, 0.1f);  // 1.6
  EXPECT_TRUE(actor.InState("Other"));
  // The switch happens at 1.5 inside the frames, not at a frame's end, so the new state has
  // already played 1.6 - 1.5 = 0.1.
  EXPECT_NEAR(actor.Anim().CurrentStateInfo().normalizedTime, 0.1f, 1e-4f);
  EXPECT_EQ(actor.Log().Count("OtherStart"), 1u);
}

TEST(ExitTime, FromOneOnItHoldsOnceReached) {
  AnimationLibrary lib = LibraryFrom(kLooping);
  AnimatedObject actor(lib.FindController("C"), {"OtherStart"});
  // Well past the exit time of 2 while Late is still false. An exit time of one or more is not
  // tied to a point in the cycle, so it counts as met from here on.
  actor.Frames(25, 0.1f);  // 2.5
  EXPECT_TRUE(actor.InState("Idle"));
  actor.Anim().SetBool("Late", true);
  actor.Frames(1, 0.1f);
  EXPECT_TRUE(actor.InState("Other")) << "taken as soon as the condition holds";
}

TEST(AnyState, IsCheckedBeforeTheStatesOwnTransitionsAndInOrder) {
  AnimationLibrary lib = LibraryFrom(R"({ "controllers": [ { "name": "C",
    "parameters": [ { "name": "T", "type": "trigger" }, { "name": "U", "type": "trigger" } ],
    "layers": [ { "name": "L", "states": [
      { "name": "A", "transitions": [ { "to": "Own", "conditions": [ { "parameter": "T", "mode": "trigger" } ] } ] },
      { "name": "Own" }, { "name": "First" }, { "name": "Second" } ],
      "anyState": [
        { "to": "First", "conditions": [ { "parameter": "T", "mode": "trigger" }, { "parameter": "U", "mode": "trigger" } ] },
        { "to": "Second", "conditions": [ { "parameter": "T", "mode": "trigger" } ] } ] } ] } ] })");
  AnimatedObject actor(lib.FindController("C"), {});
  // With both triggers set, First, Second and the state's own transition could all be taken.
  // Landing in First shows that any-state ones go first, and among them the one listed first.
  actor.Anim().SetTrigger("T");
  actor.Anim().SetTrigger("U");
  actor.Frames(1, 0.1f);
  EXPECT_TRUE(actor.InState("First"));
  EXPECT_FALSE(actor.Anim().GetBool("T")) << "every trigger the transition tests is consumed";
  EXPECT_FALSE(actor.Anim().GetBool("U"));
  // Only T is set again. First also needs U, which the last transition consumed, so the search
  // goes on to the second entry.
  actor.Anim().SetTrigger("T");
  actor.Frames(1, 0.1f);
  EXPECT_TRUE(actor.InState("Second"));
}

// The counterpart of the dying enemy above: canTransitionToSelf lets the any-state transition
// re-enter the state that is already playing.
TEST(AnyState, MayRestartItsStateWhenAllowed) {
  AnimationLibrary lib = LibraryFrom(R"({
    "clips": [ { "name": "Hit", "length": 1, "events": [ { "time": 0, "operation": "HitStart" } ] } ],
    "controllers": [ { "name": "C", "parameters": [ { "name": "T", "type": "trigger" } ],
    "layers": [ { "name": "L", "states": [ { "name": "Hit", "clip": "Hit" } ],
      "anyState": [ { "to": "Hit", "canTransitionToSelf": true,
                      "conditions": [ { "parameter": "T", "mode": "trigger" } ] } ] } ] } ] })");
  AnimatedObject actor(lib.FindController("C"), {"HitStart"});
  actor.Frames(5, 0.1f);
  actor.Anim().SetTrigger("T");
  actor.Frames(1, 0.1f);
  // The restart puts the clip back to 0 before the frame plays, giving 0.1; without it the clip
  // would stand at 0.6. The entry event fires a second time as well.
  EXPECT_NEAR(actor.Anim().CurrentStateInfo().normalizedTime, 0.1f, 1e-5f);
  EXPECT_EQ(actor.Log().Count("HitStart"), 2u);
}

}  // namespace
}  // namespace iaido

namespace iaido {
namespace {

// The event at 0.25 s raises the parameter to 2, above the limit of 1.5, halfway through a 0.5 s
// frame. Conditions must be tested again after events have run, or the switch would come a frame
// late.
TEST(TransitionTiming, AParameterAnEventSetsIsActedOnInTheSameFrame) {
  AnimationLibrary lib = testing::LibraryFrom(R"({
    "clips": [ { "name": "Windup", "length": 1, "loop": true, "events": [ { "time": 0.25, "operation": "SetEnemyState", "float": 2 } ] },
               { "name": "Swing", "length": 1, "events": [ { "time": 0, "operation": "SwingStart" } ] } ],
    "controllers": [ { "name": "C", "parameters": [ { "name": "EnemyState", "type": "float" } ],
      "layers": [ { "name": "L", "states": [
        { "name": "Windup", "clip": "Windup", "transitions": [
          { "to": "Swing", "conditions": [ { "parameter": "EnemyState", "mode": "greater", "value": 1.5 } ] } ] },
        { "name": "Swing", "clip": "Swing" } ] } ] } ] })");
  testing::AnimatedObject actor(lib.FindController("C"), {"SwingStart"});
  // The handler writes to the same object that is being stepped, so a parameter may change in the
  // middle of a frame. It adds nothing to calls, which is why only SwingStart is expected there.
  actor.Log().RegisterEvent("SetEnemyState",
                            [&](const AnimationEventArg& a) { actor.Anim().SetFloat("EnemyState", a.Float()); });
  actor.Frames(1, 0.5f);
  EXPECT_TRUE(actor.InState("Swing"));
  EXPECT_EQ(actor.Log().calls, (std::vector<std::string>{"SwingStart"}));
}

// Both conditions hold from the start and neither has an exit time, so following transitions until
// none applies would never end. The frame has to give up and log it.
TEST(TransitionTiming, ARingOfTransitionsThatAlwaysHoldStopsForTheFrame) {
  AnimationLibrary lib = testing::LibraryFrom(R"({
    "controllers": [ { "name": "Ring", "parameters": [ { "name": "On", "type": "bool", "default": true } ],
      "layers": [ { "name": "L", "states": [
        { "name": "A", "transitions": [ { "to": "B", "conditions": [ { "parameter": "On", "mode": "true" } ] } ] },
        { "name": "B", "transitions": [ { "to": "A", "conditions": [ { "parameter": "On", "mode": "true" } ] } ] } ] } ] } ] })");
  testing::AnimatedObject actor(lib.FindController("Ring"), {});
  LogCapture logs;
  actor.Frames(3, 0.1f);
  EXPECT_TRUE(logs.Contains("keeps switching"));
  actor.Anim().SetBool("On", false);
  actor.Frames(1, 0.1f);
  // One frame gives exactly 0.1, so the three frames spent in the ring left no playing time
  // behind. A state without a clip counts its time as if it were one second long.
  EXPECT_NEAR(actor.Anim().CurrentStateInfo().normalizedTime, 0.1f, 1e-6f) << "plays on once the ring is broken";
}

}  // namespace
}  // namespace iaido
