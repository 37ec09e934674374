/*
 * Plays small clips through the animation system at chosen frame times and checks what is left on
 * the scene objects and in the event log. The first part covers the end of a clip: its last keys
 * and events must take effect once, even when a frame jumps past them and another state takes
 * over. The next part feeds NaN and infinities in as times and speeds, which must hold playback
 * without spoiling it. The last part changes the hierarchy between frames and checks which object
 * a track's path then finds. Expected numbers follow from clip lengths and frame times, so
 * changing either means working them out again.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/animation/AnimationTestSupport.h"
#include "tests/support/CaseName.h"

namespace iaido {
namespace {

using testing::AnimatedObject;
using testing::LibraryFrom;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A pop that shows a mark and hides it with its last key, then hands over to an empty state, as
// a hit mark does. "Pop" also ends by a trigger that its own last event sets ("Flash" -> "Rest",
// a state whose clip leaves the mark alone), and an any-state trigger can cut it short.
constexpr const char* kMarks = R"({
  "clips": [
    { "name": "Pop", "length": 0.35, "tracks": [
        { "path": "Mark", "property": "active", "keys": [ { "time": 0, "value": true }, { "time": 0.35, "value": false } ] },
        { "path": "Mark", "property": "scale", "keys": [ { "time": 0, "value": [0.4, 0.4, 0.4] }, { "time": 0.35, "value": [1, 1, 1] } ] } ],
      "events": [ { "time": 0, "operation": "Shown" }, { "time": 0.35, "operation": "Gone" } ] },
    { "name": "Flash", "length": 0.25, "tracks": [
        { "path": "Mark", "property": "active", "keys": [ { "time": 0, "value": true }, { "time": 0.25, "value": false } ] } ],
      "events": [ { "time": 0.25, "operation": "Done" } ] },
    { "name": "Rest", "length": 1, "loop": true, "tracks": [
        { "path": "Other", "property": "position", "keys": [ { "time": 0, "value": [0, 1, 0] } ] } ] },
    { "name": "Self", "length": 0.35, "tracks": [
        { "path": "", "property": "active", "keys": [ { "time": 0, "value": true }, { "time": 0.35, "value": false } ] } ],
      "events": [ { "time": 0.35, "operation": "Gone" } ] }
  ],
  "controllers": [ { "name": "Marks",
    "parameters": [ { "name": "Next", "type": "trigger" }, { "name": "Cut", "type": "trigger" } ],
    "layers": [ { "name": "Base Layer", "default": "Idle",
      "anyState": [ { "to": "Rest", "conditions": [ { "parameter": "Cut", "mode": "trigger" } ] } ],
      "states": [
        { "name": "Idle" },
        { "name": "Pop", "clip": "Pop", "transitions": [ { "to": "Idle", "exitTime": 1 } ] },
        { "name": "Flash", "clip": "Flash", "transitions": [ { "to": "Rest", "conditions": [ { "parameter": "Next", "mode": "trigger" } ] } ] },
        { "name": "Hold", "clip": "Pop" },
        { "name": "Rest", "clip": "Rest" },
        { "name": "Self", "clip": "Self", "transitions": [ { "to": "Idle", "exitTime": 1 } ] } ] } ] } ] })";

// Hands "Next" to the animator when the clip says it is done.
class NextOnDone : public Component, public AnimationEventReceiver {
 public:
  // The animator is looked up when the event fires, not in the constructor: the rig adds this
  // component during the build step, and AnimatedObject adds its Animator only after that.
  NextOnDone() {
    RegisterEvent("Done", [this](const AnimationEventArg&) { Object().GetComponent<Animator>()->SetTrigger("Next"); });
  }
};

// Member order matters. The actor's constructor reads lib and runs the lambda that fills mark and
// other, so those three must be initialized first; declared after actor, the pointers would be
// reset to null by their own initializers.
struct MarkRig {
  AnimationLibrary lib = LibraryFrom(kMarks);
  SceneObject* mark = nullptr;
  SceneObject* other = nullptr;
  AnimatedObject actor{lib.FindController("Marks"), {"Shown", "Gone"}, [this](SceneObject& o) {
                         // The names must match the "path" of the tracks, and both objects are
                         // children of the actor because paths are searched from there.
                         mark = &o.OwnerScene().CreateObject("Mark", &o);
                         other = &o.OwnerScene().CreateObject("Other", &o);
                         o.AddComponent<NextOnDone>();
                       }};
};

// One frame length and how many such frames to run. Sixtieths: 30 / 60 = 0.5 s, tenths: 4 * 0.1 =
// 0.4 s, both past the clip's 0.35 s.
struct FrameCase {
  const char* name;
  float frameSeconds;
  int frames;  // enough to pass the clip's end
};

// Lets gtest print the case by its name; it must stay in the namespace of FrameCase to be found.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class ClipEndAtAnyFrameRate : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ClipEndAtAnyFrameRate, TheLastKeysShowWhenTheNextStatePosesNothing) {
  MarkRig rig;
  rig.actor.Anim().Play("Pop");
  // A tiny first frame applies the keys at time 0, so the mark is seen to be shown before the
  // frames under test run.
  rig.actor.Frames(1, 0.0001f);
  ASSERT_TRUE(rig.mark->ActiveSelf());
  rig.actor.Frames(GetParam().frames, GetParam().frameSeconds);
  // Pop leaves at exit time 1, its end, for a state without a clip. Nothing there poses the mark,
  // so what shows now can only come from Pop's last keys.
  EXPECT_TRUE(rig.actor.InState("Idle"));
  EXPECT_FALSE(rig.mark->ActiveSelf()) << "the pop's last key hides the mark";
  EXPECT_FLOAT_EQ(rig.mark->LocalScale().x, 1) << "every track's last key is applied, not only the active one";
  EXPECT_EQ(rig.actor.Log().Count("Gone"), 1u);
  // Idle must neither bring the mark back nor fire the end event a second time, however long it
  // runs.
  rig.actor.Frames(30, GetParam().frameSeconds);
  EXPECT_FALSE(rig.mark->ActiveSelf());
  EXPECT_EQ(rig.actor.Log().Count("Gone"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Frames, ClipEndAtAnyFrameRate,
                         ::testing::Values(FrameCase{"sixtieth", 1.0f / 60, 30}, FrameCase{"tenth", 0.1f, 4},
                                           FrameCase{"ends on a frame boundary", 0.35f, 1},
                                           FrameCase{"one long frame past the end", 2.0f, 1},
                                           FrameCase{"a frame that ends just short, then one past", 0.3499f, 2}),
                         iaido::testing::ByCaseName());

TEST(ClipEnd, AMarkShownAgainPlaysAndHidesAgain) {
  MarkRig rig;
  for (int round = 1; round <= 3; ++round) {
    rig.mark->SetActive(true);
    rig.actor.Anim().Play("Pop");
    // 10 * 0.05 = 0.5 s takes each round past 0.35 and back to Idle, so the next Play starts the
    // clip afresh. The log is not emptied between rounds, so its counts grow by one each time.
    rig.actor.Frames(10, 0.05f);
    EXPECT_FALSE(rig.mark->ActiveSelf()) << "round " << round;
    EXPECT_EQ(rig.actor.Log().Count("Shown"), static_cast<size_t>(round));
    EXPECT_EQ(rig.actor.Log().Count("Gone"), static_cast<size_t>(round));
  }
}

TEST(ClipEnd, AClipThatHidesItsOwnObjectEndsHidden) {
  MarkRig rig;
  rig.actor.Anim().Play("Self");
  // The hiding key has an empty path, so it switches off the object that carries the Animator
  // itself. That happens in the second frame, at 0.4 s; the end event must still be delivered, and
  // the third frame must not repeat it.
  rig.actor.Frames(3, 0.2f);
  EXPECT_FALSE(rig.actor.Object().ActiveSelf());
  EXPECT_EQ(rig.actor.Log().Count("Gone"), 1u);
  // Shown again, it starts from its default state and stays until played.
  rig.actor.Object().SetActive(true);
  rig.actor.Frames(3, 0.2f);
  EXPECT_TRUE(rig.actor.Object().ActiveSelf());
  EXPECT_TRUE(rig.actor.InState("Idle"));
}

// Flash has no exit time; it leaves only by "Next", which its own event at 0.25 sets during the
// update. Rest has no track for the mark, so the hiding key of Flash must be applied before the
// change of state.
TEST(ClipEnd, ATransitionAnEventAtTheLastKeyAsksForKeepsTheLastPose) {
  MarkRig rig;
  rig.actor.Anim().Play("Flash");
  rig.actor.Frames(1, 0.2f);
  EXPECT_TRUE(rig.mark->ActiveSelf());
  rig.actor.Frames(1, 0.2f);  // ends at 0.25, "Done" sets "Next", Rest takes over in the same frame
  EXPECT_TRUE(rig.actor.InState("Rest"));
  EXPECT_FALSE(rig.mark->ActiveSelf());
  // Rest has a single key at time 0, which gives y = 1 from its first frame on.
  EXPECT_FLOAT_EQ(rig.other->LocalPosition().y, 1) << "the new state poses its own parts";
}

TEST(ClipEnd, AClipCutShortShowsWhereItWasCut) {
  MarkRig rig;
  rig.actor.Anim().Play("Pop");
  rig.actor.Frames(1, 0.1f);
  // Set at 0.1 s into the pop. The any-state transition takes it in the next frame, well before
  // the hiding key at 0.35.
  rig.actor.Anim().SetTrigger("Cut");
  rig.actor.Frames(1, 0.1f);
  EXPECT_TRUE(rig.actor.InState("Rest"));
  EXPECT_TRUE(rig.mark->ActiveSelf()) << "cut before its end, the pop never reached its hiding key";
  EXPECT_EQ(rig.actor.Log().Count("Gone"), 0u);
}

TEST(ClipEnd, EventsAtTheEndOfAHeldClipFireOnce) {
  MarkRig rig;
  // Hold plays the same clip as Pop but has no transition out, so it stays on the last key. The 20
  // further frames, another second, must not fire "Gone" again.
  rig.actor.Anim().Play("Hold");
  rig.actor.Frames(7, 0.05f);  // lands on 0.35 exactly (within float steps) and past it
  rig.actor.Frames(20, 0.05f);
  EXPECT_TRUE(rig.actor.InState("Hold"));
  // Comparing the whole log checks the order as well as the counts.
  EXPECT_EQ(rig.actor.Log().calls, (std::vector<std::string>{"Shown", "Gone"}));
  EXPECT_FALSE(rig.mark->ActiveSelf());
}

// ---- Times and speeds that are not finite numbers --------------------------------------------

TEST(NonFiniteTime, TrackSamplingIsSafeForAnyFloat) {
  // A track with one key has nothing to blend, so it gives 4 for any time, NaN included.
  TrackDef one;
  one.keys = {{0.5f, {4, 0, 0, 0}}};
  TrackDef many;
  many.keys = {{0, {1, 0, 0, 0}}, {0.5f, {2, 0, 0, 0}}, {1, {3, 0, 0, 0}}};
  TrackDef stepped = many;
  stepped.interpolation = KeyInterpolation::Stepped;
  // The time asked for and the x expected from the one-key and the three-key tracks. NaN and
  // negative infinity give the first key, 1; positive infinity and the largest float give the
  // last, 3.
  struct Case {
    float time;
    float one, many;
  };
  for (Case c : {Case{kNaN, 4, 1}, Case{-kNaN, 4, 1}, Case{kInf, 4, 3}, Case{-kInf, 4, 1},
                 Case{std::numeric_limits<float>::max(), 4, 3}, Case{std::numeric_limits<float>::denorm_min(), 4, 1}}) {
    EXPECT_FLOAT_EQ(one.Sample(c.time).x, c.one) << c.time;
    EXPECT_NEAR(many.Sample(c.time).x, c.many, 1e-5f) << c.time;
    // Stepped and linear tracks agree here because these times fall on or beyond the ends of the
    // keys, or so close to 0 that blending adds almost nothing.
    EXPECT_NEAR(stepped.Sample(c.time).x, c.many, 1e-5f) << c.time;
  }
}

// A looping walk with an event each cycle and an exit into a swing whose speed is a parameter.
constexpr const char* kWalker = R"({
  "clips": [
    { "name": "Walk", "length": 0.5, "loop": true, "tracks": [
        { "path": "Leg", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [90, 0, 0] } ] } ],
      "events": [ { "time": 0.25, "operation": "Step" } ] },
    { "name": "Swing", "length": 0.5, "tracks": [
        { "path": "Leg", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0, 2, 0] } ] } ],
      "events": [ { "time": 0.5, "operation": "Strike" } ] } ],
  "controllers": [ { "name": "Walker",
    "parameters": [ { "name": "Speed_Walk", "type": "float", "default": 1 }, { "name": "Speed_Swing", "type": "float", "default": 1 } ],
    "layers": [ { "name": "Base Layer", "default": "Walk", "states": [
      { "name": "Walk", "clip": "Walk", "speedParameter": "Speed_Walk", "transitions": [ { "to": "Swing", "exitTime": 2 } ] },
      { "name": "Swing", "clip": "Swing", "speedParameter": "Speed_Swing" } ] } ] } ] })";

// As in MarkRig, lib and leg must stand before actor, whose constructor uses the one and sets the
// other.
struct WalkerRig {
  AnimationLibrary lib = LibraryFrom(kWalker);
  SceneObject* leg = nullptr;
  AnimatedObject actor{lib.FindController("Walker"), {"Step", "Strike"}, [this](SceneObject& o) {
                         leg = &o.OwnerScene().CreateObject("Leg", &o);
                       }};
  // Looks at the values these clips drive: Walk turns the leg about x, Swing moves it along y, and
  // the normalized time feeds both.
  bool Finite() {
    Vec3 e = leg->LocalEulerAngles(), p = leg->LocalPosition();
    float n = actor.Anim().CurrentStateInfo().normalizedTime;
    return std::isfinite(e.x) && std::isfinite(p.y) && std::isfinite(n);
  }
};

TEST(NonFiniteTime, ASpeedParameterThatIsNotFiniteHoldsTheStateAndSaysSo) {
  for (float bad : {kNaN, kInf, -kInf}) {
    WalkerRig rig;
    // Made anew for each bad value and before that value is set, so the message found below
    // belongs to this round.
    LogCapture log;
    rig.actor.Frames(3, 0.1f);  // 0.3 s into the walk: one step
    rig.actor.Anim().SetFloat("Speed_Walk", bad);
    rig.actor.Frames(10, 0.1f);
    EXPECT_TRUE(rig.Finite()) << bad;
    // 0.3 s of a 0.5 s clip is 0.6. The ten frames with the bad speed must not add to it.
    EXPECT_NEAR(rig.actor.Anim().CurrentStateInfo().normalizedTime, 0.6f, 1e-5f) << bad;
    EXPECT_EQ(rig.actor.Log().Count("Step"), 1u) << bad << ": no flood of events";
    EXPECT_TRUE(log.Contains("Speed_Walk")) << bad;
    // A sound value again plays on from where it held.
    rig.actor.Anim().SetFloat("Speed_Walk", 1);
    rig.actor.Frames(8, 0.1f);  // 0.6 -> 2.2: one more step, then the exit at 2
    EXPECT_TRUE(rig.actor.InState("Swing")) << bad;
    // Normalized time counts on across loops, so the second "Step" falls at 1.5. The third would
    // come at 2.5, after the exit at 2.
    EXPECT_EQ(rig.actor.Log().Count("Step"), 2u) << bad;
  }
}

// Each row spoils either the frame time or the animator's speed and leaves the other sound, so
// both inputs are checked apart.
TEST(NonFiniteTime, AFrameTimeOrAnimatorSpeedThatIsNotFinitePlaysNoTime) {
  struct Case {
    const char* what;
    float frame, speed;
  };
  for (Case c : {Case{"NaN frame", kNaN, 1}, Case{"endless frame", kInf, 1}, Case{"NaN speed", 0.1f, kNaN},
                 Case{"endless speed", 0.1f, kInf}, Case{"negative endless speed", 0.1f, -kInf}}) {
    WalkerRig rig;
    LogCapture log;
    // 0.2 s is 0.4 of the walk and still short of the "Step" at 0.25 s, so the log must be empty
    // below.
    rig.actor.Frames(2, 0.1f);
    rig.actor.Anim().SetSpeed(c.speed);
    rig.actor.Frames(3, c.frame);
    EXPECT_TRUE(rig.Finite()) << c.what;
    EXPECT_NEAR(rig.actor.Anim().CurrentStateInfo().normalizedTime, 0.4f, 1e-5f) << c.what;
    EXPECT_TRUE(rig.actor.Log().calls.empty()) << c.what;
    EXPECT_TRUE(log.Contains("not a finite number")) << c.what;
    rig.actor.Anim().SetSpeed(1);
    rig.actor.Frames(1, 0.1f);
    // Time goes on from the held 0.4: one good frame of 0.1 s adds 0.2.
    EXPECT_NEAR(rig.actor.Anim().CurrentStateInfo().normalizedTime, 0.6f, 1e-5f) << c.what << ": plays on afterwards";
  }
}

TEST(NonFiniteTime, PlayFromATimeThatIsNotFiniteStartsAtTheBeginning) {
  for (float bad : {kNaN, kInf, -kInf}) {
    WalkerRig rig;
    LogCapture log;
    // The bad value is the start time. It is replaced by 0, so a frame of 0.1 s in a 0.5 s clip
    // leaves the state at 0.2.
    rig.actor.Anim().Play("Swing", 0, bad);
    rig.actor.Frames(1, 0.1f);
    EXPECT_TRUE(rig.Finite()) << bad;
    EXPECT_NEAR(rig.actor.Anim().CurrentStateInfo().normalizedTime, 0.2f, 1e-5f) << bad;
    EXPECT_TRUE(log.Contains("normalised time")) << bad;
    // Brings the swing to 0.6 s, past its end at 0.5. It does not loop, so "Strike" fires once.
    rig.actor.Frames(5, 0.1f);
    EXPECT_EQ(rig.actor.Log().Count("Strike"), 1u) << bad;
  }
}

// ---- Parts found once ------------------------------------------------------------------------

TEST(BoundParts, AChangedHierarchyIsFoundAgain) {
  // Each frame of 0.05 s turns the leg by a further 9 degrees, so an angle tells in which frame a
  // part was last posed: 9 after the first, 54 after the sixth. A part the path no longer finds
  // keeps its old angle.
  WalkerRig rig;
  // The leg turns 180 degrees a second.
  rig.actor.Frames(1, 0.05f);
  EXPECT_NEAR(rig.leg->LocalEulerAngles().x, 9, 1e-3f);
  Scene& scene = rig.actor.GetScene();

  // Renamed away: the old part is no longer posed; a new one of that name is.
  rig.leg->SetName("OldLeg");
  SceneObject& fresh = scene.CreateObject("Leg", &rig.actor.Object());
  rig.actor.Frames(1, 0.05f);
  EXPECT_NEAR(fresh.LocalEulerAngles().x, 18, 1e-3f);
  EXPECT_NEAR(rig.leg->LocalEulerAngles().x, 9, 1e-3f);

  // Destroyed (and freed at the end of the pass), with another one put under a new parent.
  scene.Destroy(fresh);
  // The object is gone after this, so the reference fresh must not be used again. The animator
  // must also drop what it had found, or the next frame would write to freed memory.
  scene.FlushDestroys();
  // Created without a parent, so a "Leg" under it is not below the actor.
  SceneObject& holder = scene.CreateObject("Holder");
  SceneObject& moved = scene.CreateObject("Leg", &holder);
  // The walk goes on to 27 degrees with no leg to pose, which is why the next frame gives 36 and
  // not 27.
  rig.actor.Frames(1, 0.05f);
  EXPECT_NEAR(moved.LocalEulerAngles().x, 0, 1e-3f) << "outside the animated object";
  moved.SetParent(&rig.actor.Object(), false);
  rig.actor.Frames(1, 0.05f);
  EXPECT_NEAR(moved.LocalEulerAngles().x, 36, 1e-3f) << "moved under it";
  // Reordered: the first child of that name is the one a path names.
  rig.leg->SetName("Leg");
  // Two children are called "Leg" now. Moving the old one to the end leaves the other as the first
  // match, so the old one keeps its 9 degrees.
  rig.leg->SetAsLastSibling();
  rig.actor.Frames(1, 0.05f);
  EXPECT_NEAR(moved.LocalEulerAngles().x, 45, 1e-3f);
  EXPECT_NEAR(rig.leg->LocalEulerAngles().x, 9, 1e-3f) << "behind its namesake now";
  // Only the order of the children changes here, not a name or a parent, and that alone must make
  // the path be searched again.
  rig.leg->SetAsFirstSibling();
  rig.actor.Frames(1, 0.05f);
  EXPECT_NEAR(rig.leg->LocalEulerAngles().x, 54, 1e-3f) << "first again";
  EXPECT_NEAR(moved.LocalEulerAngles().x, 45, 1e-3f);
}

}  // namespace
}  // namespace iaido
