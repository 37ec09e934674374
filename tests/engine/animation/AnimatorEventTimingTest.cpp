/*
 * Plays a one-second clip, built from JSON text, through an animator and compares the operations
 * its events call with a worked count or sequence. Each test hands a controller to an
 * AnimatedObject, steps frames and reads what was logged or delivered to handlers. The
 * parameterised suite checks counts against a small formula and order by neighbouring pairs; the
 * other tests expect exact lists. Speeds and the update mode have to be set before the frames they
 * should affect.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/animation/AnimationTestSupport.h"
#include "tests/support/CaseName.h"

namespace iaido {
namespace {

using testing::AnimatedObject;
using testing::LibraryFrom;

// One state playing a one-second clip with events at its start, inside it and at its end, at a
// speed read from a float parameter.
AnimationLibrary EventClipLibrary(bool loops) {
  std::string loop = loops ? "true" : "false";
  // The clip lasts one second, so an event's time is also its normalised time and speed 1 plays
  // one cycle per second. The loop flag is spliced in as a bare JSON literal, hence the text.
  return LibraryFrom(R"({
    "clips": [ { "name": "Swing", "length": 1, "loop": )" +
                     loop + R"(,
      "events": [ { "time": 0, "operation": "AtStart" },
                  { "time": 0.25, "operation": "AtQuarter" },
                  { "time": 0.7, "operation": "AtSeventenths" },
                  { "time": 1, "operation": "AtEnd" } ] } ],
    "controllers": [ { "name": "Swinger",
      "parameters": [ { "name": "Speed_Swing", "type": "float", "default": 1 } ],
      "layers": [ { "name": "Base Layer",
        "states": [ { "name": "Swing", "clip": "Swing", "speedParameter": "Speed_Swing" } ] } ] } ] })");
}

// Names the operations an object's log records; one left out of such a list is not recorded there.
const std::vector<std::string> kOps = {"AtStart", "AtQuarter", "AtSeventenths", "AtEnd"};

// How often an event at normalised time e fires when `played` cycles have been played from 0.
int ExpectedFires(double e, double played, bool loops) {
  // Landing exactly on an event counts as crossing it, so only a strictly smaller distance gives
  // 0.
  if (played < e) return 0;
  if (!loops) return 1;
  // The first crossing comes at e and one more follows per whole cycle after it. With 2 cycles
  // played, the start gives floor(2) + 1 = 3, the quarter floor(1.75) + 1 = 2 and the end floor(1)
  // + 1 = 2.
  return static_cast<int>(std::floor(played - e)) + 1;
}

struct TimingCase {
  float speed;
  bool loops;
  int frames;
  float frameSeconds;
};

// GoogleTest finds this overload by argument-dependent lookup and describes a failing case with
// it.
void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << "speed " << c.speed << (c.loops ? " looping, " : " once, ") << c.frames << " frames of " << c.frameSeconds
      << " s";
}

class EventTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(EventTiming, EachCrossingFiresOnce) {
  const TimingCase c = GetParam();
  AnimationLibrary lib = EventClipLibrary(c.loops);
  AnimatedObject actor(lib.FindController("Swinger"), kOps);
  actor.Anim().SetFloat("Speed_Swing", c.speed);
  actor.Frames(c.frames, c.frameSeconds);

  // The distance in cycles. 7 frames of 1/8 s at speed 1 give 0.875, so the first three events are
  // due once and the end not at all.
  double played = static_cast<double>(c.speed) * c.frames * static_cast<double>(c.frameSeconds);
  EXPECT_EQ(actor.Log().Count("AtStart"), ExpectedFires(0, played, c.loops));
  EXPECT_EQ(actor.Log().Count("AtQuarter"), ExpectedFires(0.25, played, c.loops));
  EXPECT_EQ(actor.Log().Count("AtSeventenths"), ExpectedFires(0.7, played, c.loops));
  EXPECT_EQ(actor.Log().Count("AtEnd"), ExpectedFires(1, played, c.loops));
  // Whatever the speed, crossings come out in playback order.
  for (size_t i = 0; i + 1 < actor.Log().calls.size(); ++i) {
    const std::string& a = actor.Log().calls[i];
    const std::string& b = actor.Log().calls[i + 1];
    // The last pair is the wrap: the end of one cycle and the start of the next fall on the same
    // moment, and the end has to come first.
    bool inOrder = (a == "AtStart" && b == "AtQuarter") || (a == "AtQuarter" && b == "AtSeventenths") ||
                   (a == "AtSeventenths" && b == "AtEnd") || (a == "AtEnd" && b == "AtStart");
    EXPECT_TRUE(inOrder) << "call " << i << ": " << a << " then " << b;
  }
}

// Frames of 1/8 s land exactly on the clip's start, quarter and end; frames of 1/60 s do not.
INSTANTIATE_TEST_SUITE_P(Speeds, EventTiming,
                         ::testing::Values(TimingCase{0.5f, false, 16, 0.125f}, TimingCase{1, false, 16, 0.125f},
                                           TimingCase{4, false, 16, 0.125f}, TimingCase{40, false, 16, 0.125f},
                                           TimingCase{0.5f, true, 16, 0.125f}, TimingCase{1, true, 16, 0.125f},
                                           TimingCase{4, true, 16, 0.125f}, TimingCase{40, true, 16, 0.125f},
                                           TimingCase{1, true, 7, 0.125f},  // stops between events
                                           TimingCase{0.5f, true, 140, 1.0f / 60}, TimingCase{1, true, 140, 1.0f / 60},
                                           TimingCase{4, true, 140, 1.0f / 60}, TimingCase{40, true, 140, 1.0f / 60},
                                           TimingCase{40, true, 1, 0.125f},  // five cycles in one frame
                                           TimingCase{40, false, 1, 0.125f}),
                         iaido::testing::ByPrintedCase());

TEST(EventTimingPaused, NothingFiresWhileTimeStandsStill) {
  AnimationLibrary lib = EventClipLibrary(true);
  AnimatedObject actor(lib.FindController("Swinger"), kOps);
  actor.Frames(30, 0.0f, 0.0f);
  EXPECT_TRUE(actor.Log().calls.empty()) << "not even the entry events";
  // The time scale is 0 but real time passes: a scaled animator stands still.
  actor.Frames(30, 0.0f, 0.1f);
  EXPECT_TRUE(actor.Log().calls.empty());
  EXPECT_EQ(actor.Anim().CurrentStateInfo().normalizedTime, 0.0f);

  // The first frame that moves time releases the start event held back so far; 0.125 stops short
  // of the quarter.
  actor.Frames(1, 0.125f);
  EXPECT_EQ(actor.Log().calls, (std::vector<std::string>{"AtStart"}));
  actor.Frames(10, 0.0f, 0.0f);
  actor.Anim().SetFloat("Speed_Swing", 0);
  actor.Frames(10, 0.125f);
  EXPECT_EQ(actor.Log().calls, (std::vector<std::string>{"AtStart"})) << "a state at speed 0 stands still too";
}

TEST(EventTimingPaused, UnscaledAnimatorPlaysThroughAPause) {
  AnimationLibrary lib = EventClipLibrary(false);
  AnimatedObject actor(lib.FindController("Swinger"), kOps);
  actor.Anim().SetUpdateMode(AnimatorUpdateMode::Unscaled);
  // Scaled time is 0 and real time 1/8 s, so 8 frames make exactly one cycle and reach the event
  // at the end.
  actor.Frames(8, 0.0f, 0.125f);
  EXPECT_EQ(actor.Log().calls, (std::vector<std::string>{"AtStart", "AtQuarter", "AtSeventenths", "AtEnd"}));
}

TEST(EventTimingPaused, AnimatorSpeedScalesPlayback) {
  AnimationLibrary lib = EventClipLibrary(false);
  AnimatedObject actor(lib.FindController("Swinger"), kOps);
  actor.Anim().SetSpeed(2);
  // Speed 2 over 0.125 s covers 0.25 of the clip and lands on the quarter event; the state's own
  // speed parameter stays at its default of 1.
  actor.Frames(1, 0.125f);
  EXPECT_FLOAT_EQ(actor.Anim().CurrentStateInfo().normalizedTime, 0.25f);
  EXPECT_EQ(actor.Log().calls, (std::vector<std::string>{"AtStart", "AtQuarter"}));
}

TEST(EventTimingReversed, ANegativeSpeedPlaysBackToTheStart) {
  AnimationLibrary lib = EventClipLibrary(false);
  AnimatedObject actor(lib.FindController("Swinger"), kOps);
  // The event at 1 is the starting point and so fires first. The 12 frames make 1.5 s, longer than
  // the way back, which puts the stop at 0 to the test.
  actor.Anim().Play("Swing", 0, 1);
  actor.Anim().SetFloat("Speed_Swing", -1);
  actor.Frames(12, 0.125f);
  EXPECT_EQ(actor.Log().calls, (std::vector<std::string>{"AtEnd", "AtSeventenths", "AtQuarter", "AtStart"}));
  EXPECT_EQ(actor.Anim().CurrentStateInfo().normalizedTime, 0.0f) << "a clip that does not loop stops at its start";
}

TEST(EventArguments, ReachTheHandlerAndConvert) {
  AnimationLibrary lib = LibraryFrom(R"({
    "clips": [ { "name": "Args", "length": 1, "events": [
      { "time": 0.1, "operation": "SetEnemyState", "float": 2.5 },
      { "time": 0.2, "operation": "SetKillable", "int": 1 },
      { "time": 0.3, "operation": "Say", "string": "Hai" },
      { "time": 0.4, "operation": "SetEnemyState", "int": 3 } ] } ],
    "controllers": [ { "name": "C", "layers": [ { "name": "Base Layer",
      "states": [ { "name": "S", "clip": "Args" } ] } ] } ] })");
  AnimatedObject actor(lib.FindController("C"), {});
  std::vector<float> states;
  std::vector<int32_t> killable;
  std::vector<std::string> said;
  actor.Log().RegisterEvent("SetEnemyState", [&](const AnimationEventArg& a) { states.push_back(a.Float()); });
  actor.Log().RegisterEvent("SetKillable", [&](const AnimationEventArg& a) { killable.push_back(a.Int()); });
  actor.Log().RegisterEvent("Say", [&](const AnimationEventArg& a) { said.push_back(a.String()); });
  // One frame of 0.5 s passes all four events in time order, so SetEnemyState delivers 2.5 before
  // the 3 given as an int.
  actor.Frames(1, 0.5f);
  EXPECT_EQ(states, (std::vector<float>{2.5f, 3.0f})) << "an int argument reads as a float";
  EXPECT_EQ(killable, (std::vector<int32_t>{1}));
  EXPECT_EQ(said, (std::vector<std::string>{"Hai"}));
  EXPECT_EQ(AnimationEventArg::OfFloat(-2.7f).Int(), -2) << "truncated toward zero";
}

TEST(EventReceivers, EveryRegisteredComponentOfTheObjectIsCalled) {
  AnimationLibrary lib = EventClipLibrary(false);
  testing::EventLog* second = nullptr;
  testing::EventLog* child = nullptr;
  AnimatedObject actor(lib.FindController("Swinger"), {"AtStart"}, [&](SceneObject& o) {
    second = &o.AddComponent<testing::EventLog>(std::vector<std::string>{"AtStart", "AtEnd"});
    SceneObject& c = o.OwnerScene().CreateObject("Child", &o);
    child = &c.AddComponent<testing::EventLog>(std::vector<std::string>{"AtStart"});
  });
  LogCapture logs;
  // 1.25 s runs past the end, so all four events fall due. Neither log on the actor's own object
  // takes AtQuarter, hence the logged message.
  actor.Frames(10, 0.125f);
  EXPECT_EQ(actor.Log().calls, (std::vector<std::string>{"AtStart"}));
  EXPECT_EQ(second->calls, (std::vector<std::string>{"AtStart", "AtEnd"}));
  EXPECT_TRUE(child->calls.empty()) << "events go to the animator's own object only";
  EXPECT_TRUE(logs.Contains("AtQuarter")) << "an event nobody handles is logged";
}

}  // namespace
}  // namespace iaido
