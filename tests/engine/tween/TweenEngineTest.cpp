/*
 * Checks easing curves on their own, then the engine that uses them to move object transforms,
 * component opacity and plain values. Starting a tween returns a handle whose chained calls set
 * delay, repeat, easing and callbacks; Step then advances each tween by scaled or unscaled time. A
 * tween reads its start value when its delay ends, lands exactly on its end value and calls its
 * completion once. Cancelled tweens, and those whose target is destroyed, end without that call.
 * Durations are chosen as whole numbers of frames, so tests can name the frame on which something
 * happens.
 */
#include "engine/tween/TweenEngine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace iaido {
namespace {

// At this length 15 frames make 0.25 s and 30 make 0.5 s, which is where the frame counts in the
// tests come from.
constexpr float kFrame = 1.0f / 60;

TEST(Ease, EveryCurveStartsAtZeroAndEndsWhereItShould) {
  // Relies on the Ease values running from 0 to kEaseCount - 1 without gaps; a curve outside that
  // range would go untested.
  for (int i = 0; i < kEaseCount; ++i) {
    auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(ease));
    EXPECT_NEAR(Evaluate(ease, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(ease, 1), EndsAtStart(ease) ? 0.0f : 1.0f, 1e-6f);
    EXPECT_EQ(Evaluate(ease, -0.5f), Evaluate(ease, 0)) << "t is clamped below";
    EXPECT_EQ(Evaluate(ease, 1.5f), Evaluate(ease, 1)) << "t is clamped above";
    for (float t = 0; t <= 1; t += 0.01f) EXPECT_TRUE(std::isfinite(Evaluate(ease, t))) << t;
  }
}

TEST(Ease, CurveShapes) {
  struct Mid {
    Ease ease;
    float t;
    float expected;
  };
  // The points are picked for values that are easy to work out: InOutQuad at 0.25 is 2 * 0.25 *
  // 0.25 = 0.125, and InExpo at 0.9 is 2 to the power of -1, or 0.5.
  const Mid mids[] = {
      {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InSine, 0.5f, 0.29289f}, {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InOutExpo, 0.5f, 0.5f},    {Ease::OutExpo, 0.1f, 0.5f},    {Ease::InExpo, 0.9f, 0.5f},
  };
  for (const auto& m : mids) EXPECT_NEAR(Evaluate(m.ease, m.t), m.expected, 1e-4f) << EaseName(m.ease) << " at " << m.t;

  // Samples 1001 points, both ends included. The starting lo and hi lie far outside the curves'
  // range, so the first sample replaces both.
  auto extremes = [](Ease ease, float& lo, float& hi) {
    lo = 1e9f;
    hi = -1e9f;
    for (int i = 0; i <= 1000; ++i) {
      float v = Evaluate(ease, static_cast<float>(i) / 1000);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  };
  float lo, hi;
  for (Ease overshooting : {Ease::OutBack, Ease::OutElastic, Ease::Spring}) {
    extremes(overshooting, lo, hi);
    EXPECT_GT(hi, 1.02f) << EaseName(overshooting) << " overshoots its end";
  }
  extremes(Ease::InBack, lo, hi);
  EXPECT_LT(lo, -0.05f) << "InBack pulls back first";
  extremes(Ease::Shake, lo, hi);
  EXPECT_LT(lo, -0.5f);
  EXPECT_GT(hi, 0.5f);
  // Punch: most of the way out within the first fifth, then rings down.
  float early = 0;
  for (float t = 0; t < 0.2f; t += 0.005f) early = std::max(early, Evaluate(Ease::Punch, t));
  EXPECT_GT(early, 0.7f);
  EXPECT_LT(std::fabs(Evaluate(Ease::Punch, 0.9f)), 0.05f);
}

// A component whose opacity tweens can drive.
struct Fader : Component, AlphaTarget {
  float alpha = 1;
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

class TweenTest : public ::testing::Test {
 public:
  TweenTest() {
    context.tweens = &tweens;
    context.observers.push_back(&tweens);
    scene = std::make_unique<Scene>(context, 0, "test");
    scene->EndBuild();
    a = &scene->CreateObject("a");
    b = &scene->CreateObject("b");
  }
  ~TweenTest() override { scene.reset(); }

  // Steps the engine alone, with no scene pass, so tests that destroy something must flush it
  // themselves. Step takes the scaled time first and the real time second; a time scale of 0 stops
  // just the first.
  void Frames(int n, float timeScale = 1) {
    for (int i = 0; i < n; ++i) tweens.Step(kFrame * timeScale, kFrame);
  }

  TweenEngine tweens;
  EngineContext context;
  std::unique_ptr<Scene> scene;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
};

TEST_F(TweenTest, DelayThenPassThenCompletionOnce) {
  a->SetLocalScale({0, 0, 0});
  int completions = 0;
  Tween t = tweens.Scale(*a, {2, 2, 2}, 0.5f).Delay(0.25f).OnComplete([&] { ++completions; });
  Frames(15);  // the delay
  EXPECT_EQ(a->LocalScale(), Vec3(0, 0, 0));
  Frames(15);  // half the pass
  EXPECT_NEAR(a->LocalScale().x, 1.0f, 1e-4f);
  // 15 frames of delay and 30 of movement end on frame 45, so after 44 the tween must still be
  // running.
  Frames(14);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(t.Running());
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(a->LocalScale(), Vec3(2, 2, 2)) << "ends exactly on its end value";
  EXPECT_FALSE(t.Running());
  Frames(30);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  // Fade in after 1 s, fade out after 3 s: both queued now, the second starts from 1.
  Fader& fader = a->AddComponent<Fader>();
  fader.alpha = 0;
  tweens.Alpha(*a, 1, 0.25f).Delay(1);
  tweens.Alpha(*a, 0, 0.25f).Delay(3);
  std::vector<float> seen;
  for (int i = 0; i < 4 * 60; ++i) {
    Frames(1);
    seen.push_back(fader.alpha);
  }
  EXPECT_FLOAT_EQ(seen[59], 0.0f);
  EXPECT_FLOAT_EQ(seen[2 * 60], 1.0f);
  // Entry i is taken after i + 1 frames, so this one is 8 frames into a fade of 15, a little past
  // half way down from 1.
  EXPECT_GT(seen[3 * 60 + 7], 0.4f) << "the fade-out starts from 1, not from the 0 of when it was queued";
  EXPECT_FLOAT_EQ(seen.back(), 0.0f);
}

TEST_F(TweenTest, PingPongRunsBackAndForthAndEndsWhenTheRepeatIsSetToZero) {
  a->SetLocalPosition({0, 0, 0});
  int completions = 0;
  Tween t = tweens.MoveLocal(*a, {1, 0, 0}, 0.5f).PingPong().OnComplete([&] { ++completions; });
  Frames(45);  // forward, then half way back
  EXPECT_NEAR(a->LocalPosition().x, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(a->LocalPosition().x, 0.0f, 1e-4f);
  // 600 frames are 20 passes, or 10 round trips, which leaves the object back at the start with a
  // forward pass next.
  Frames(600);
  EXPECT_TRUE(t.Running()) << "without end";
  EXPECT_EQ(completions, 0);

  Frames(15);  // forward, half way
  // The current pass becomes the last one. It is a forward pass, so the object comes to rest at 1
  // and not at 0.
  t.Repeat(0);
  Frames(14);
  EXPECT_TRUE(t.Running()) << "finishes the pass it is in";
  Frames(1);
  EXPECT_FALSE(t.Running());
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(a->LocalPosition().x, 1.0f, 1e-5f);
  Frames(30);
  EXPECT_NEAR(a->LocalPosition().x, 1.0f, 1e-5f);
}

TEST_F(TweenTest, RepeatCountsPassesAndCanChangeWhileRunning) {
  struct Case {
    const char* name;
    int repeat;
    int changeAtFrame;  // -1: never
    int changeTo;
    int expectedPassFrames;  // frames until completion; -1: still running after 20 passes
  };
  // A new repeat count includes the pass under way. Frame 100 is in the fourth pass, frames 91 to
  // 120, so a count of 2 ends with the fifth, at 150. Frame 40 is in the second pass, so a count
  // of 1 ends at 60. Zero and one both mean this pass only.
  const Case cases[] = {
      {"one pass by default", 1, -1, 0, 30},
      {"three passes", 3, -1, 0, 90},
      {"zero counts as the current pass", 0, -1, 0, 30},
      {"forever", -1, -1, 0, -1},
      {"forever, then finish this pass", -1, 100, 0, 120},
      {"forever, then two more", -1, 100, 2, 150},
      {"five, cut to this one", 5, 40, 1, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int completions = 0;
    Tween t = tweens.Value(*a, 0, 1, 0.5f).Repeat(c.repeat).OnComplete([&] { ++completions; });
    int ended = -1;
    for (int frame = 1; frame <= 600 && ended < 0; ++frame) {
      Frames(1);
      if (frame == c.changeAtFrame) t.Repeat(c.changeTo);
      if (!t.Running()) ended = frame;
    }
    EXPECT_EQ(ended, c.expectedPassFrames);
    EXPECT_EQ(completions, ended < 0 ? 0 : 1);
    // The endless case is still running here, and its callback refers to this loop pass's
    // completions.
    t.Cancel();
  }
}

TEST_F(TweenTest, IgnoringTheTimeScaleKeepsGoingWhilePaused) {
  std::vector<float> scaled, unscaled;
  tweens.Value(*a, 0, 1, 1, [&](float v) { scaled.push_back(v); });
  tweens.Value(*a, 0, 1, 1, [&](float v) { unscaled.push_back(v); }).IgnoreTimeScale();
  Frames(30, 0.0f);
  // At time scale 0 the scaled tween still calls its update, each time with the value it started
  // from.
  ASSERT_FALSE(scaled.empty());
  EXPECT_FLOAT_EQ(scaled.back(), 0.0f);
  EXPECT_NEAR(unscaled.back(), 0.5f, 1e-4f);
  Frames(30, 0.0f);
  EXPECT_FLOAT_EQ(unscaled.back(), 1.0f);
  EXPECT_EQ(tweens.RunningCount(), 1);
}

TEST_F(TweenTest, CancelledTweensStopWhereTheyAreAndCallNoCompletion) {
  int completions = 0;
  auto done = [&] { ++completions; };
  int idA1 = tweens.MoveLocal(*a, {1, 0, 0}, 1).OnComplete(done).Id();
  int idA2 = tweens.Scale(*a, {3, 3, 3}, 1).OnComplete(done).Id();
  int idB = tweens.MoveLocal(*b, {1, 0, 0}, 1).OnComplete(done).Id();
  int timer = tweens.DelayedCall(*b, 0.5f, done).Id();
  EXPECT_NE(idA1, 0);
  EXPECT_NE(idA1, idA2);
  Frames(15);
  float xAtCancel = a->LocalPosition().x;
  tweens.Cancel(idA1);
  tweens.Cancel(idA1);  // twice is harmless
  EXPECT_FALSE(tweens.IsRunning(idA1));
  EXPECT_TRUE(tweens.IsRunning(idA2));
  tweens.CancelAll(*a);
  EXPECT_FALSE(tweens.IsRunning(idA2));
  tweens.Cancel(timer);
  // Two seconds outlast every tween here, so one that had survived its cancel would have moved the
  // object or raised the count.
  Frames(120);
  EXPECT_EQ(a->LocalPosition().x, xAtCancel);
  EXPECT_NE(a->LocalScale().x, 3.0f);
  EXPECT_EQ(completions, 1) << "only b's move completes";
  EXPECT_EQ(b->LocalPosition().x, 1.0f);
  EXPECT_FALSE(tweens.IsRunning(idB));
  EXPECT_FALSE(tweens.Find(idB)) << "an ended tween's handle is empty";
}

TEST_F(TweenTest, TweensOfDestroyedObjectsAndComponentsEndSilently) {
  int completions = 0;
  Fader& fader = b->AddComponent<Fader>();
  tweens.Scale(*a, {2, 2, 2}, 1).OnComplete([&] { ++completions; });
  tweens.Value(*a, 0, 1, 1, [&](float) {}).OnComplete([&] { ++completions; });
  Tween fade = tweens.Alpha(fader, 0, 1).OnComplete([&] { ++completions; });
  Tween bScale = tweens.Scale(*b, {2, 2, 2}, 1);
  Frames(10);
  scene->Destroy(*a);
  // Destroying a component ends the tweens that target it, while those on its object go on, as
  // bScale shows.
  scene->Destroy(fader);
  scene->FlushDestroys();
  EXPECT_FALSE(fade.Running());
  EXPECT_TRUE(bScale.Running()) << "the object keeps its other tweens";
  EXPECT_EQ(tweens.RunningCount(), 1);
  Frames(120);  // would touch freed memory if any had survived
  // bScale does finish within those 120 frames, but it has no completion callback, so the count
  // stays at 0.
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, DeactivatedObjectsKeepTheirTweens) {
  Fader& fader = a->AddComponent<Fader>();
  Tween t = tweens.Alpha(*a, 0, 0.5f);
  // Unlike routines, which stop when their owner's object becomes inactive, a tween runs on to its
  // end.
  a->SetActive(false);
  Frames(30);
  EXPECT_FALSE(t.Running());
  EXPECT_FLOAT_EQ(fader.alpha, 0.0f);
}

TEST_F(TweenTest, CallbacksMayCancelAndStartTweens) {
  std::vector<int> order;
  // Declared empty first so that its own callback can refer to it; the handle is assigned long
  // before the value can pass 0.2.
  Tween selfCancelling;
  selfCancelling = tweens.Value(*a, 0, 1, 1, [&](float v) {
    if (v > 0.2f) selfCancelling.Cancel();
  });
  selfCancelling.OnComplete([&] { order.push_back(-1); });
  // A chain: each completion starts the next tween, which first steps on the next frame.
  std::function<void(int)> chain = [&](int n) {
    order.push_back(n);
    // n is copied because this call of chain has returned by the time the delayed call runs; order
    // and chain outlive the steps and are taken by reference.
    if (n < 3) tweens.DelayedCall(*b, 0, [&, n] { chain(n + 1); });
  };
  tweens.DelayedCall(*b, 0, [&] { chain(1); });
  Frames(1);
  // A tween started inside a callback waits for the next Step even with no delay, so the chain
  // moves one link per frame. Stepping it at once would run all three links in this frame.
  EXPECT_EQ(order, (std::vector<int>{1}));
  Frames(2);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  Frames(60);
  EXPECT_FALSE(selfCancelling.Running());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "a tween cancelled by its own update does not complete";
  EXPECT_EQ(tweens.RunningCount(), 0);
}

TEST_F(TweenTest, PunchAndShakeSettleBackOnTheStart) {
  for (Ease ease : {Ease::Punch, Ease::Shake}) {
    SCOPED_TRACE(EaseName(ease));
    a->SetLocalScale({1, 1, 1});
    float peak = 1;
    tweens.Scale(*a, {1.25f, 1.25f, 1.25f}, 0.5f).Ease(ease).IgnoreTimeScale().OnUpdate([&](float) {
      peak = std::max(peak, a->LocalScale().x);
    });
    // One frame more than the 30 that 0.5 s needs. They run at time scale 0, so the movement comes
    // only from IgnoreTimeScale.
    Frames(31, 0.0f);
    EXPECT_GT(peak, 1.1f);
    // Compares exactly: the end must write the start value itself, with no remainder left from the
    // curve.
    EXPECT_EQ(a->LocalScale(), Vec3(1, 1, 1));
  }
}

TEST_F(TweenTest, TargetsAndValueKinds) {
  SceneObject& child = scene->CreateObject("child", a);
  a->SetLocalPosition({10, 0, 0});
  tweens.Move(child, {12, 0, 0}, 0.5f);
  tweens.Rotate(*b, {0, 90, 0}, 0.5f);
  Vec3 vec;
  Color color;
  tweens.Value(*b, Vec3(0, 0, 0), Vec3(2, 4, 6), 0.5f, [&](Vec3 v) { vec = v; });
  tweens.Value(*b, Color(0, 0, 0, 0), Color(1, 1, 1, 1), 0.5f, [&](Color c) { color = c; });
  Vec3 anchored{0, 100, 0};
  // The start comes from the getter, 100 here, so half way to -100 the value is 0. The setter
  // writes to a local, which is why the tween has to finish before the test returns.
  tweens.Property(
      *b, [&] { return anchored; }, [&](Vec3 v) { anchored = v; }, {0, -100, 0}, 0.5f);
  Frames(15);
  // The child starts at world x 10, inherited from its parent, so half way to 12 is 11, while its
  // local x is just 1.
  EXPECT_NEAR(child.Position().x, 11.0f, 1e-3f) << "world position";
  EXPECT_NEAR(child.LocalPosition().x, 1.0f, 1e-3f);
  EXPECT_NEAR(b->LocalEulerAngles().y, 45.0f, 1e-2f);
  EXPECT_NEAR(vec.y, 2.0f, 1e-4f);
  EXPECT_NEAR(color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(anchored.y, 0.0f, 1e-3f);
  Frames(15);
  EXPECT_NEAR(child.Position().x, 12.0f, 1e-4f);
  EXPECT_NEAR(b->LocalEulerAngles().y, 90.0f, 1e-2f);
  EXPECT_EQ(vec, Vec3(2, 4, 6));
  EXPECT_EQ(anchored, Vec3(0, -100, 0));
}

TEST_F(TweenTest, AlphaOnAnObjectWithoutAnAlphaTargetIsEmpty) {
  LogCapture log;
  Tween t = tweens.Alpha(*a, 0, 1);
  EXPECT_TRUE(log.Contains("\"a\"")) << "the warning names the object";
  EXPECT_FALSE(t.Running());
  // Zero is the id of an empty handle, so a tween that really started must have another one.
  EXPECT_EQ(t.Id(), 0);
  t.Ease(Ease::OutQuad).Delay(1).Cancel();  // calls on an empty handle do nothing
  EXPECT_EQ(tweens.RunningCount(), 0);
}

}  // namespace
}  // namespace iaido
