/*
 * Drives animators through state changes, disabling, interruption by their own events and tracks
 * that pose scene objects, then checks the log, the current state and the posed values. The
 * fixture tests share one two-layer controller; the others build what they need themselves. A Play
 * shows in the state info at once, while its events and its pose come with a later frame. One test
 * steps an AnimationSystem by hand, to have several animators in a single pass, and another
 * samples a track with no animator at all.
 */
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "engine/core/AlphaTarget.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "tests/engine/animation/AnimationTestSupport.h"
#include "tests/support/CaseName.h"

namespace iaido {
namespace {

using testing::AnimatedObject;
using testing::LibraryFrom;

// Event times are in seconds while Play takes a normalised time: Reload lasts 2 s, so its event at
// 1 lies at normalised 0.5. Rest has no clip, so the Arms layer fires nothing while in it.
constexpr const char* kStates = R"({
  "clips": [
    { "name": "Idle", "length": 1, "loop": true, "events": [ { "time": 0, "operation": "IdleStart" } ] },
    { "name": "Reload", "length": 2,
      "events": [ { "time": 0, "operation": "ReloadStart" }, { "time": 0.5, "operation": "Quarter" },
                  { "time": 1, "operation": "Half" }, { "time": 1.5, "operation": "ThreeQuarters" } ] },
    { "name": "Wave", "length": 1, "loop": true, "events": [ { "time": 0.5, "operation": "WaveMiddle" } ] }
  ],
  "controllers": [ { "name": "C",
    "layers": [
      { "name": "Base Layer", "default": "Idle",
        "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Reload", "clip": "Reload" } ] },
      { "name": "Arms", "states": [ { "name": "Rest" }, { "name": "Wave", "clip": "Wave" } ] } ] } ] })";

const std::vector<std::string> kOps = {"IdleStart", "ReloadStart", "Quarter", "Half", "ThreeQuarters", "WaveMiddle"};

// GoogleTest constructs a new fixture for each test, so no playback state carries over. Members
// are initialised in declaration order and actor reads lib, so lib has to stay first.
class Playback : public ::testing::Test {
 protected:
  AnimationLibrary lib = LibraryFrom(kStates);
  AnimatedObject actor{lib.FindController("C"), kOps};
  const std::vector<std::string>& Calls() { return actor.Log().calls; }
};

TEST_F(Playback, PlayFromANormalisedTimeSkipsWhatCameBefore) {
  actor.Frames(1, 0.1f);
  actor.Log().calls.clear();
  actor.Anim().Play("Reload", 0, 0.5f);
  AnimatorStateInfo info = actor.Anim().CurrentStateInfo(0);
  EXPECT_EQ(info.nameHash, HashName("Reload"));
  EXPECT_EQ(info.fullPathHash, HashName("Base Layer.Reload"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(info.lengthSeconds, 2);
  EXPECT_TRUE(Calls().empty()) << "entry events wait for the next frame";
  // Play started at 1 s, where Half sits, and this frame adds 0.5 s, reaching ThreeQuarters at 1.5
  // s; 1.5 of 2 s is 0.75. ReloadStart and Quarter lie before the starting point and stay silent.
  actor.Frames(1, 0.5f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Half", "ThreeQuarters"})) << "the event at the start point fires once";
  EXPECT_FLOAT_EQ(actor.Anim().CurrentStateInfo(0).normalizedTime, 0.75f);
}

TEST_F(Playback, PlayRestartsTheStateThatIsPlaying) {
  actor.Anim().Play("Reload", 0, 0);
  // Three frames reach 1.5 s and pass all four events. Playing the same state again goes back to
  // 0, so the last frame repeats the first two. IdleStart is absent because the first Play came
  // before any frame.
  actor.Frames(3, 0.5f);
  actor.Anim().Play("Base Layer.Reload", 0, 0);
  actor.Frames(1, 0.5f);
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"ReloadStart", "Quarter", "Half", "ThreeQuarters", "ReloadStart", "Quarter"}));
}

TEST_F(Playback, PlayFindsTheLayerByStateAndRejectsUnknownNames) {
  // With no layer given, Wave is found on layer 1, and layer 0 keeps playing Idle.
  actor.Anim().Play("Wave");
  EXPECT_TRUE(actor.InState("Wave", 1));
  EXPECT_TRUE(actor.InState("Idle", 0));
  actor.Anim().Play(HashName("Arms.Rest"), 1, 0);
  EXPECT_TRUE(actor.InState("Rest", 1));

  LogCapture logs;
  // A refused Play leaves both layers as they were and logs a message with the state name or the
  // layer number.
  actor.Anim().Play("Wave", 0, 0);      // on the wrong layer
  actor.Anim().Play("Sheathe", -1, 0);  // nowhere
  actor.Anim().Play("Idle", 5, 0);      // no such layer
  EXPECT_TRUE(actor.InState("Idle", 0));
  EXPECT_TRUE(actor.InState("Rest", 1));
  EXPECT_TRUE(logs.Contains("\"Sheathe\""));
  EXPECT_TRUE(logs.Contains("\"Wave\""));
  EXPECT_TRUE(logs.Contains("no layer 5"));
}

TEST_F(Playback, LayersPlayTogether) {
  actor.Anim().Play("Wave", 1, 0);
  actor.Frames(10, 0.25f);  // 2.5 s
  // Idle starts at 0, 1 and 2 s, and Wave passes its middle at 0.5, 1.5 and 2.5 s, the last one
  // exactly at the end of the final frame.
  EXPECT_EQ(actor.Log().Count("IdleStart"), 3u);
  EXPECT_EQ(actor.Log().Count("WaveMiddle"), 3u);
}

TEST_F(Playback, DisabledAnimatorNeitherAdvancesNorFires) {
  actor.Anim().Play("Reload", 0, 0);
  actor.Frames(1, 0.5f);
  // Disabling drops the position in Reload: the state becomes Idle at 0, and the frames that
  // follow change neither the state nor the log.
  actor.Anim().SetEnabled(false);
  actor.Frames(10, 0.5f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ReloadStart", "Quarter"}));
  EXPECT_TRUE(actor.InState("Idle")) << "disabling returns to the default state";
  EXPECT_EQ(actor.Anim().CurrentStateInfo().normalizedTime, 0.0f);
  actor.Anim().Advance(0.5f);  // a direct call is refused too
  EXPECT_EQ(Calls().size(), 2u);

  actor.Anim().SetEnabled(true);
  actor.Frames(1, 0.5f);
  EXPECT_EQ(Calls().back(), "IdleStart") << "enabled again, it plays its default state from the start";
}

TEST_F(Playback, InactiveObjectStopsItsAnimator) {
  actor.Frames(1, 0.5f);
  actor.Object().SetActive(false);
  // The animator of an inactive object leaves the system's count and enters it again on
  // activation, so the frames in between do not reach it.
  EXPECT_EQ(actor.System().AnimatorCount(), 0u);
  actor.Frames(10, 0.5f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"IdleStart"}));
  actor.Object().SetActive(true);
  EXPECT_EQ(actor.System().AnimatorCount(), 1u);
  actor.Frames(1, 0.5f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"IdleStart", "IdleStart"}));
}

TEST_F(Playback, ParametersAndAPlayMadeWhileDisabledAreKept) {
  AnimationLibrary withParams = LibraryFrom(R"({
    "clips": [ { "name": "Burst", "length": 1, "events": [ { "time": 0, "operation": "BurstStart" } ] } ],
    "controllers": [ { "name": "Fx", "parameters": [ { "name": "Randomizer", "type": "float" } ],
      "layers": [ { "name": "Base Layer", "states": [ { "name": "Hidden" }, { "name": "Burst", "clip": "Burst" } ] } ] } ] })");
  AnimatedObject fx(withParams.FindController("Fx"), {"BurstStart"});
  // Hidden has no clip and can fire nothing, so BurstStart in the log shows that the Play made
  // while disabled survived enabling. Randomizer has to keep its 2 in the same way.
  fx.Anim().SetEnabled(false);
  fx.Anim().SetFloat("Randomizer", 2);
  fx.Anim().Play("Burst", 0, 0);
  fx.Anim().SetEnabled(true);
  EXPECT_EQ(fx.Anim().GetFloat("Randomizer"), 2.0f);
  fx.Frames(1, 0.1f);
  EXPECT_TRUE(fx.InState("Burst"));
  EXPECT_EQ(fx.Log().calls, (std::vector<std::string>{"BurstStart"}));
}

// An effect that switches itself off from its own clip, as the game's one-shot effects do.
TEST(PlaybackInterrupted, AHandlerThatDisablesTheAnimatorStopsTheFrame) {
  AnimationLibrary lib = LibraryFrom(R"({
    "clips": [ { "name": "Spark", "length": 0.5, "events": [
      { "time": 0, "operation": "Begin" }, { "time": 0.5, "operation": "DisableAnim" } ] } ],
    "controllers": [ { "name": "Fx", "layers": [ { "name": "Base Layer", "states": [
      { "name": "Spark", "clip": "Spark" } ] } ] } ] })");
  AnimatedObject fx(lib.FindController("Fx"), {"Begin"});
  fx.Log().RegisterEvent("DisableAnim", [&](const AnimationEventArg&) {
    fx.Log().calls.push_back("DisableAnim");
    fx.Anim().SetEnabled(false);
  });
  // The handler disables the animator 0.5 s into this 5 s frame, and the rest of the frame is
  // given up. Enabled again, the clip starts over, so 0.6 s is enough to fire both events a second
  // time.
  fx.Frames(1, 5.0f);
  EXPECT_EQ(fx.Log().calls, (std::vector<std::string>{"Begin", "DisableAnim"}));
  fx.Frames(5, 1.0f);
  EXPECT_EQ(fx.Log().calls.size(), 2u);
  fx.Anim().SetEnabled(true);
  fx.Frames(1, 0.6f);
  EXPECT_EQ(fx.Log().calls, (std::vector<std::string>{"Begin", "DisableAnim", "Begin", "DisableAnim"}));
}

TEST(PlaybackInterrupted, AHandlerThatPlaysEndsTheFrameForThatLayer) {
  AnimationLibrary lib = LibraryFrom(kStates);
  AnimatedObject actor(lib.FindController("C"), {"ReloadStart", "Half", "ThreeQuarters", "IdleStart"});
  actor.Log().RegisterEvent("Quarter", [&](const AnimationEventArg&) {
    actor.Log().calls.push_back("Quarter");
    actor.Anim().Play("Idle", 0, 0.5f);
  });
  actor.Anim().Play("Reload", 0, 0);
  // The 2 s frame is long enough to cross all of Reload. Quarter, at 0.5 s, moves the layer to
  // Idle, and the remaining 1.5 s are dropped rather than played there, so the normalised time is
  // still 0.5 and neither Half nor IdleStart appears.
  actor.Frames(1, 2.0f);
  EXPECT_EQ(actor.Log().calls, (std::vector<std::string>{"ReloadStart", "Quarter"}));
  EXPECT_TRUE(actor.InState("Idle"));
  EXPECT_FLOAT_EQ(actor.Anim().CurrentStateInfo().normalizedTime, 0.5f);
}

TEST(PlaybackInterrupted, DestroyingTheObjectStopsItsEvents) {
  AnimationLibrary lib = LibraryFrom(kStates);
  AnimatedObject actor(lib.FindController("C"), {"ReloadStart", "Half"});
  actor.Log().RegisterEvent("Quarter", [&](const AnimationEventArg&) {
    actor.Log().calls.push_back("Quarter");
    // Called while the animator is firing events. Half is due in the same frame and is already cut
    // off by this call, before FlushDestroys runs; the animator count is checked after the flush.
    actor.GetScene().Destroy(actor.Object());
  });
  actor.Anim().Play("Reload", 0, 0);
  actor.Frames(1, 2.0f);
  EXPECT_EQ(actor.Log().calls, (std::vector<std::string>{"ReloadStart", "Quarter"}));
  actor.GetScene().FlushDestroys();
  EXPECT_EQ(actor.System().AnimatorCount(), 0u);
  actor.Frames(3, 1.0f);  // nothing left to advance, nothing dangling
}

// The system advances each animator with its own clock; one switched on by another's event waits
// for the next frame, and one switched off during the pass is not advanced again.
TEST(AnimationSystemPass, AnimatorsJoiningAndLeavingDuringThePass) {
  AnimationLibrary lib = LibraryFrom(R"({
    "clips": [ { "name": "Tick", "length": 1, "loop": true, "events": [ { "time": 0, "operation": "Tick" } ] } ],
    "controllers": [ { "name": "C", "layers": [ { "name": "L", "states": [ { "name": "S", "clip": "Tick" } ] } ] } ] })");
  EngineContext context;
  AnimationSystem system;
  // Set before the scene is built from the context. The system is also declared ahead of the
  // scene, so it is destroyed after it.
  context.animation = &system;
  Scene scene(context, 0, "pass");
  Animator* animators[3] = {};
  testing::EventLog* logs[3] = {};
  const char* names[3] = {"First", "Second", "Third"};
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = scene.CreateObject(names[i]);
    animators[i] = &o.AddComponent<Animator>(lib.FindController("C"));
    logs[i] = &o.AddComponent<testing::EventLog>(std::vector<std::string>{});
  }
  Animator* first = animators[0];
  Animator* second = animators[1];
  Animator* third = animators[2];
  testing::EventLog* firstLog = logs[0];
  testing::EventLog* secondLog = logs[1];
  testing::EventLog* thirdLog = logs[2];
  scene.EndBuild();
  third->SetEnabled(false);
  firstLog->RegisterEvent("Tick", [&, f = firstLog](const AnimationEventArg&) {
    f->calls.push_back("Tick");
    // Both switches happen inside the system's pass, while second and third are still to come in
    // creation order.
    third->SetEnabled(true);
    second->SetEnabled(false);
  });
  secondLog->RegisterEvent("Tick", [s = secondLog](const AnimationEventArg&) { s->calls.push_back("Tick"); });
  thirdLog->RegisterEvent("Tick", [t = thirdLog](const AnimationEventArg&) { t->calls.push_back("Tick"); });
  system.Advance(0.25f, 0.25f);
  EXPECT_EQ(firstLog->calls.size(), 1u);
  EXPECT_TRUE(secondLog->calls.empty()) << "switched off before its turn";
  EXPECT_TRUE(thirdLog->calls.empty()) << "switched on during the pass: plays from the next frame";
  EXPECT_EQ(system.AnimatorCount(), 2u);
  system.Advance(0.25f, 0.25f);
  EXPECT_EQ(thirdLog->calls.size(), 1u);

  third->SetUpdateMode(AnimatorUpdateMode::Unscaled);
  // Third has played one frame of 0.25 and now takes the real 0.25, giving 0.5. First has played
  // two scaled frames and gets 0 here, so it stays at 0.5.
  system.Advance(0.0f, 0.25f);
  EXPECT_FLOAT_EQ(first->CurrentStateInfo().normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(third->CurrentStateInfo().normalizedTime, 0.5f);
}

// ---- Tracks ----------------------------------------------------------------------------------

struct SampleCase {
  KeyInterpolation interpolation;
  float time;
  float expected;
};

void PrintTo(const SampleCase& c, std::ostream* os) {
  *os << (c.interpolation == KeyInterpolation::Linear ? "linear" : "stepped") << " at " << c.time;
}

class TrackSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(TrackSampling, Keys) {
  // Keys at 0.2 (1), 0.6 (3), a jump at 0.8 (3 -> 7), 1.0 (8).
  TrackDef track;
  track.interpolation = GetParam().interpolation;
  // Linear at 0.4 is halfway from 1 to 3, giving 2, and at 0.9 halfway from 7 to 8, giving 7.5.
  // Before the first key and after the last, the nearest key holds. Two keys share 0.8 and the
  // later one in the list wins, so a jump shows its new value from that instant on.
  track.keys = {{0.2f, {1, 10, 0, 0}},
                {0.6f, {3, 30, 0, 0}},
                {0.8f, {3, 30, 0, 0}},
                {0.8f, {7, 70, 0, 0}},
                {1.0f, {8, 80, 0, 0}}};
  Vec4 v = track.Sample(GetParam().time);
  EXPECT_NEAR(v.x, GetParam().expected, 1e-5f);
  EXPECT_NEAR(v.y, GetParam().expected * 10, 1e-4f) << "every component is keyed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackSampling,
    ::testing::Values(SampleCase{KeyInterpolation::Linear, 0.0f, 1}, SampleCase{KeyInterpolation::Linear, 0.2f, 1},
                      SampleCase{KeyInterpolation::Linear, 0.4f, 2}, SampleCase{KeyInterpolation::Linear, 0.7f, 3},
                      SampleCase{KeyInterpolation::Linear, 0.8f, 7}, SampleCase{KeyInterpolation::Linear, 0.9f, 7.5f},
                      SampleCase{KeyInterpolation::Linear, 2.0f, 8}, SampleCase{KeyInterpolation::Stepped, 0.0f, 1},
                      SampleCase{KeyInterpolation::Stepped, 0.59f, 1}, SampleCase{KeyInterpolation::Stepped, 0.6f, 3},
                      SampleCase{KeyInterpolation::Stepped, 0.8f, 7}, SampleCase{KeyInterpolation::Stepped, 0.99f, 7},
                      SampleCase{KeyInterpolation::Stepped, 1.0f, 8}),
    iaido::testing::ByPrintedCase());

class Tint : public Component, public ColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  Color color{};
};

class Fade : public Component, public AlphaTarget {
 public:
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  // Starts at 1, so a reading of 0.5 shows that a track wrote it.
  float alpha = 1;
};

// A path leads from the animator's object down through child names. Missing/Part matches no object
// in the tests, and the other tracks still have to apply. Trail has an alpha track but is given a
// Tint and no Fade, so that track has only a colour to act on.
constexpr const char* kPosed = R"({
  "clips": [ { "name": "Pose", "length": 1, "loop": true, "tracks": [
      { "path": "Body/Arm", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [2, 4, -6] } ] },
      { "path": "Body/Arm", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 90, 0] } ] },
      { "path": "Body", "property": "scale", "interpolation": "stepped",
        "keys": [ { "time": 0, "value": [1, 1, 1] }, { "time": 0.5, "value": [2, 2, 2] } ] },
      { "path": "Trail", "property": "active",
        "keys": [ { "time": 0, "value": false }, { "time": 0.25, "value": true }, { "time": 0.75, "value": false } ] },
      { "path": "Trail", "property": "color", "keys": [ { "time": 0, "value": [1, 0, 0] }, { "time": 1, "value": [0, 0, 1, 0] } ] },
      { "path": "Body", "property": "alpha", "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": 0 } ] },
      { "path": "Trail", "property": "alpha", "keys": [ { "time": 0, "value": 0.5 } ] },
      { "path": "Missing/Part", "property": "position", "keys": [ { "time": 0, "value": [9, 9, 9] } ] },
      { "path": "", "property": "position", "keys": [ { "time": 0, "value": [0, 1, 0] } ] } ] },
    { "name": "Override", "length": 1, "loop": true, "tracks": [
      { "path": "Body/Arm", "property": "position", "keys": [ { "time": 0, "value": [5, 5, 5] } ] } ] } ],
  "controllers": [ { "name": "C", "layers": [
    { "name": "Base Layer", "states": [ { "name": "Pose", "clip": "Pose" } ] },
    { "name": "Top", "states": [ { "name": "Off" }, { "name": "Override", "clip": "Override" } ] } ] } ] })";

TEST(Tracks, PoseTheNamedParts) {
  AnimationLibrary lib = LibraryFrom(kPosed);
  SceneObject* arm = nullptr;
  SceneObject* body = nullptr;
  SceneObject* trail = nullptr;
  Tint* trailTint = nullptr;
  Fade* bodyFade = nullptr;
  AnimatedObject actor(lib.FindController("C"), {}, [&](SceneObject& o) {
    body = &o.OwnerScene().CreateObject("Body", &o);
    arm = &o.OwnerScene().CreateObject("Arm", body);
    trail = &o.OwnerScene().CreateObject("Trail", &o);
    trailTint = &trail->AddComponent<Tint>();
    bodyFade = &body->AddComponent<Fade>();
  });
  // Half of the one-second clip: the arm is halfway to (2, 4, -6), its turn is half of 90, and
  // Trail is within its active span from 0.25 to 0.75.
  actor.Frames(1, 0.5f);
  Vec3 p = arm->LocalPosition();
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_FLOAT_EQ(p.z, -3);
  EXPECT_NEAR(arm->LocalEulerAngles().y, 45, 1e-3f);
  EXPECT_FLOAT_EQ(body->LocalScale().x, 2) << "stepped: the key at 0.5 holds from 0.5";
  EXPECT_TRUE(trail->ActiveSelf());
  EXPECT_FLOAT_EQ(bodyFade->alpha, 0.5f);
  EXPECT_FLOAT_EQ(trailTint->color.r, 0.5f);
  EXPECT_FLOAT_EQ(trailTint->color.b, 0.5f);
  EXPECT_FLOAT_EQ(trailTint->color.a, 0.5f) << "an alpha track falls back on the colour's alpha";
  EXPECT_FLOAT_EQ(actor.Object().LocalPosition().y, 1) << "the empty path is the object itself";

  actor.Frames(1, 0.3f);  // 0.8
  EXPECT_FALSE(trail->ActiveSelf());
  EXPECT_FLOAT_EQ(body->LocalScale().x, 2);
  actor.Frames(1, 0.3f);  // 1.1: the loop wrapped
  // 1.1 wraps to 0.1, so the stepped scale is back on its first key and the arm's x is 0.1 of 2.
  EXPECT_FLOAT_EQ(body->LocalScale().x, 1);
  EXPECT_NEAR(arm->LocalPosition().x, 0.2f, 1e-4f);

  actor.Anim().Play("Override", 1, 0);
  // The base clip reaches 1.2, which is 0.2 into its cycle, so the turn is 0.2 of 90 = 18.
  // Override keys the position alone and replaces the 0.4 that the base layer gives for x.
  actor.Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(arm->LocalPosition().x, 5) << "a later layer wins on the same part";
  EXPECT_NEAR(arm->LocalEulerAngles().y, 18, 1e-3f) << "tracks the later layer leaves alone keep playing";
}

TEST(Tracks, APlayShowsItsPoseWhilePaused) {
  AnimationLibrary lib = LibraryFrom(kPosed);
  SceneObject* arm = nullptr;
  AnimatedObject actor(lib.FindController("C"), {}, [&](SceneObject& o) {
    arm = &o.OwnerScene().CreateObject("Arm", &o.OwnerScene().CreateObject("Body", &o));
  });
  actor.Anim().Play("Pose", 0, 0.25f);
  // A frame of zero length still writes the pose, whereas events wait until time moves. The arm's
  // x is 0.25 of 2 = 0.5, and the normalised time stays where Play put it.
  actor.Frames(1, 0.0f);
  EXPECT_FLOAT_EQ(arm->LocalPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(actor.Anim().CurrentStateInfo().normalizedTime, 0.25f);
}

}  // namespace
}  // namespace iaido
