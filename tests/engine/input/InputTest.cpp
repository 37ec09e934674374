/*
 * Feeds scripted events to an Input and checks what it exposes after each BeginFrame: touch phases
 * and order, deltas, focus, capture, the primary touch and the cap on floods. Each test builds its
 * own Input, pushes one frame's events, calls BeginFrame, and only then reads state. Phases go
 * through a table whose cases render the touch list as strings; the rest are single tests. State
 * carries over from frame to frame, so the steps within a test depend on their order.
 */
#include "engine/input/Input.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"

namespace iaido {
namespace {

// One frame's events and the touch list expected after BeginFrame, written as
// "finger:phase@x,y" entries in list order.
struct FrameStep {
  // Pushed in this order before the step's single BeginFrame. An empty list can still produce
  // touches: fingers that stay down, or events held back from an earlier frame.
  std::vector<InputEvent> events;
  // Compared as a whole, so a missing, extra or reordered touch fails the step.
  std::vector<std::string> expected;
};

struct PhaseCase {
  const char* name;
  std::vector<FrameStep> frames;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PhaseCase. Failures then print the case name instead of the struct's raw bytes.
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

// The casts drop fractions toward zero (9.9 reads as 9), so the table sticks to whole coordinates.
// Deltas, start values and capture don't appear in the string and need tests of their own.
std::string Describe(const Touch& t) {
  return std::to_string(t.fingerId) + ":" + TouchPhaseName(t.phase) + "@" +
         std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
}

class TouchPhaseTable : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhaseTable, EventsBecomeFramePhases) {
  // One Input lives through all frames of a case, since each step's expectation builds on the
  // touches left by the step before.
  Input input;
  const PhaseCase& c = GetParam();
  for (size_t f = 0; f < c.frames.size(); ++f) {
    for (const InputEvent& e : c.frames[f].events) input.Push(e);
    input.BeginFrame();
    std::vector<std::string> got;
    for (const Touch& t : input.Touches()) got.push_back(Describe(t));
    EXPECT_EQ(got, c.frames[f].expected) << c.name << ", frame " << f;
  }
}

using E = InputEvent;
// A finger shows one phase per frame, so events that would need a second one wait. In the two-tap
// case, four events pushed in frame 0 come out as began, ended, began, ended over frames 0 to 3,
// and frame 4 is empty. A waiting move can vanish into the release: the single tap goes from 5,5
// straight to ended at 9,9 and never shows 8,8.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchPhaseTable,
    ::testing::Values(
        PhaseCase{"press hold move release",
                  {{{E::Down(0, {10, 20})}, {"0:began@10,20"}},
                   {{}, {"0:stationary@10,20"}},
                   {{E::Move(0, {15, 20}), E::Move(0, {30, 40})}, {"0:moved@30,40"}},
                   {{E::Up(0, {35, 45})}, {"0:ended@35,45"}},
                   {{}, {}}}},
        PhaseCase{"tap inside one frame is began then ended",
                  {{{E::Down(0, {5, 5}), E::Move(0, {8, 8}), E::Up(0, {9, 9})}, {"0:began@5,5"}},
                   {{}, {"0:ended@9,9"}},
                   {{}, {}}}},
        PhaseCase{"two taps of one finger in one frame are both reported",
                  {{{E::Down(0, {1, 1}), E::Up(0, {1, 1}), E::Down(0, {7, 7}), E::Up(0, {7, 7})}, {"0:began@1,1"}},
                   {{}, {"0:ended@1,1"}},
                   {{}, {"0:began@7,7"}},
                   {{}, {"0:ended@7,7"}},
                   {{}, {}}}},
        PhaseCase{"release and new press in one frame",
                  {{{E::Down(3, {0, 0})}, {"3:began@0,0"}},
                   {{E::Up(3, {2, 0}), E::Down(3, {50, 50})}, {"3:ended@2,0"}},
                   {{}, {"3:began@50,50"}}}},
        PhaseCase{"multi touch keeps the order fingers went down",
                  {{{E::Down(7, {1, 0})}, {"7:began@1,0"}},
                   {{E::Down(2, {2, 0})}, {"7:stationary@1,0", "2:began@2,0"}},
                   {{E::Up(7, {1, 0}), E::Move(2, {3, 0})}, {"7:ended@1,0", "2:moved@3,0"}},
                   {{E::Down(7, {4, 0})}, {"2:stationary@3,0", "7:began@4,0"}}}},
        PhaseCase{"cancel is listed once and frees the finger",
                  {{{E::Down(0, {10, 10})}, {"0:began@10,10"}},
                   {{E::Cancel(0)}, {"0:cancelled@10,10"}},
                   {{E::Up(0, {11, 11})}, {}}}},
        PhaseCase{"events of a finger that is not down are ignored",
                  {{{E::Move(4, {1, 1}), E::Up(4, {1, 1}), E::Cancel(4)}, {}}}},
        PhaseCase{"move to the same place stays stationary",
                  {{{E::Down(0, {6, 6})}, {"0:began@6,6"}}, {{E::Move(0, {6, 6})}, {"0:stationary@6,6"}}}},
        PhaseCase{"a second press of a held finger follows it",
                  {{{E::Down(0, {6, 6})}, {"0:began@6,6"}}, {{E::Down(0, {9, 6})}, {"0:moved@9,6"}}}}),
    iaido::testing::ByCaseName());

TEST(Input, DeltaCoversAllMovesOfTheFrameAndStartIsKept) {
  Input input;
  input.Push(E::Down(0, {100, 100}));
  input.BeginFrame(1.5);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 0));
  input.Push(E::Move(0, {110, 100}));
  input.Push(E::Move(0, {130, 90}));
  input.BeginFrame(1.6);
  const Touch& t = input.GetTouch(0);
  // Measured from the previous frame's position, not from the last move: 130 - 100 = 30 and 90 -
  // 100 = -10.
  EXPECT_EQ(t.deltaPosition, Vec2(30, -10));
  EXPECT_EQ(t.startPosition, Vec2(100, 100));
  // The time passed to the BeginFrame that first listed the touch; the later frame at 1.6 leaves
  // it alone.
  EXPECT_DOUBLE_EQ(t.startTimeSeconds, 1.5);
  // With no new move the delta must drop to zero instead of repeating the last one.
  input.BeginFrame(1.7);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 0));
}

TEST(Input, BackKeyLastsOneFrameAndQuitStays) {
  Input input;
  input.Push(E::Back());
  input.Push(E::QuitRequest());
  input.BeginFrame();
  EXPECT_TRUE(input.BackPressed());
  EXPECT_TRUE(input.QuitRequested());
  // A frame without events separates the two: the back key is cleared, the quit request persists.
  input.BeginFrame();
  EXPECT_FALSE(input.BackPressed());
  EXPECT_TRUE(input.QuitRequested());
}

// A finger down when the game goes to the background never lifts: it is cancelled, and a new
// contact after the return starts afresh.
TEST(Input, LosingFocusCancelsTheTouchesAndIsReportedOneFrame) {
  Input input;
  input.Push(E::Down(0, {10, 10}));
  input.BeginFrame();
  input.Push(E::FocusLost());
  input.BeginFrame();
  EXPECT_TRUE(input.FocusLostThisFrame());
  EXPECT_FALSE(input.HasFocus());
  // An ASSERT, because the next line reads a touch that has to exist.
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Cancelled);
  EXPECT_FALSE(input.PrimaryDown());
  // The cancelled touch was listed for one frame and is now gone, without any Up for finger 0.
  input.BeginFrame();
  EXPECT_FALSE(input.FocusLostThisFrame());
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_FALSE(input.HasFocus()) << "away until told otherwise";
  input.Push(E::FocusGained());
  input.Push(E::Down(0, {20, 20}));
  input.BeginFrame();
  EXPECT_TRUE(input.FocusGainedThisFrame());
  EXPECT_TRUE(input.HasFocus());
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
}

// Capture goes by finger id and belongs to one contact, so it must outlast the release frame but
// not pass to the next press with the same id.
TEST(Input, CaptureFollowsTheContactAndEndsWithIt) {
  Input input;
  input.Push(E::Down(1, {0, 0}));
  input.Push(E::Down(2, {5, 5}));
  input.BeginFrame();
  input.CaptureTouch(1);
  input.CaptureTouch(99);  // unknown: ignored
  EXPECT_TRUE(input.IsTouchCapturedByUi(1));
  EXPECT_FALSE(input.IsTouchCapturedByUi(2));
  input.Push(E::Up(1, {0, 0}));
  input.BeginFrame();
  EXPECT_TRUE(input.FindTouch(1)->capturedByUi) << "the release of a captured touch is captured";
  input.Push(E::Down(1, {0, 0}));
  input.BeginFrame();
  // Moves the new contact past its began frame, so the check covers a finger that is simply held.
  input.BeginFrame();
  EXPECT_FALSE(input.IsTouchCapturedByUi(1)) << "a new contact starts uncaptured";
}

// Turns each callback into one string such as "began@10,10t1", so a single comparison checks the
// order, positions and times, and that no extra call came.
class RecordingListener : public PrimaryTouchListener {
 public:
  std::vector<std::string> log;
  void PrimaryTouchBegan(Vec2 p, double t) override { Add("began", p, t); }
  void PrimaryTouchMoved(Vec2 p, double t) override { Add("moved", p, t); }
  void PrimaryTouchEnded(Vec2 p, double t, bool cancelled) override { Add(cancelled ? "cancelled" : "ended", p, t); }

 private:
  // Position and time are cut to whole numbers, which is why the test using this passes whole
  // seconds.
  void Add(const char* what, Vec2 p, double t) {
    log.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(p.x)) + "," +
                  std::to_string(static_cast<int>(p.y)) + "t" + std::to_string(static_cast<int>(t)));
  }
};

TEST(Input, PrimaryTouchIsTheFirstContactUntilAllFingersLift) {
  Input input;
  RecordingListener listener;
  input.AddPrimaryListener(&listener);
  input.Push(E::Down(0, {10, 10}));
  input.BeginFrame(1);
  input.Push(E::Down(1, {20, 20}));  // second finger: not primary
  input.Push(E::Move(0, {12, 10}));
  input.BeginFrame(2);
  input.Push(E::Move(1, {25, 20}));
  input.BeginFrame(3);
  input.Push(E::Up(0, {13, 10}));
  input.BeginFrame(4);
  input.Push(E::Down(2, {30, 30}));  // finger 1 still down: no new primary
  input.BeginFrame(5);
  input.Push(E::Up(1, {0, 0}));
  input.Push(E::Up(2, {0, 0}));
  input.BeginFrame(6);
  input.Push(E::Down(3, {40, 40}));
  input.BeginFrame(7);
  input.Push(E::Cancel(3));
  input.BeginFrame(8);
  // Frames 3, 5 and 6 leave no entry: finger 1 is never primary, and finger 2 lands while finger 1
  // is still down. Only after both lift in frame 6 can finger 3 become primary in frame 7.
  EXPECT_EQ(listener.log, (std::vector<std::string>{"began@10,10t1", "moved@12,10t2", "ended@13,10t4", "began@40,40t7",
                                                    "cancelled@40,40t8"}));
  // A cancel brings no position of its own, so the last known one remains readable.
  EXPECT_EQ(input.PrimaryPosition(), Vec2(40, 40));
  EXPECT_FALSE(input.PrimaryDown());
  input.RemovePrimaryListener(&listener);
  // All fingers are up, so this press would start a new primary touch; the log staying at five
  // entries shows the removal worked.
  input.Push(E::Down(0, {1, 1}));
  input.BeginFrame(9);
  EXPECT_EQ(listener.log.size(), 5u);
}

TEST(Input, ResetForgetsTouchesAndHeldBackEvents) {
  Input input;
  input.Push(E::Down(0, {1, 1}));
  input.Push(E::Up(0, {1, 1}));
  input.BeginFrame();
  // The Up is still waiting here, because the frame listed only the press. Without the reset the
  // next frame would list the finger as ended.
  input.Reset();
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
}  // namespace iaido

namespace iaido {
namespace {

// A flood of touches in one frame takes linear work: at most kMaxTouches fingers are down, the
// frame takes at most kMaxTouchEventsPerFrame touch events, and a finger that is down still lifts.
TEST(InputFlood, AFloodOfTouchesInOneFrameIsCappedAndFingersStillLift) {
  Input input;
  input.Push(InputEvent::Down(1, {10, 10}));
  input.BeginFrame(0);
  ASSERT_EQ(input.TouchCount(), 1);
  // Ids run from 2 to 400001, so each press is a new finger and none repeats finger 1.
  for (int f = 0; f < 400000; ++f) input.Push(InputEvent::Down(f + 2, {20, 20}));
  input.Push(InputEvent::Up(1, {10, 10}));  // past the cap: still lifts the finger that is down
  input.BeginFrame(1.0 / 60);
  // Finger 1 still holds its place in the frame that ends it, so only kMaxTouches - 1 of the flood
  // got in.
  EXPECT_EQ(static_cast<size_t>(input.TouchCount()), Input::kMaxTouches);
  ASSERT_NE(input.FindTouch(1), nullptr);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);
  input.BeginFrame(2.0 / 60);
  EXPECT_EQ(input.FindTouch(1), nullptr);
  // Finger 1's place is free but stays empty: presses over the cap were dropped, not held back for
  // a later frame.
  EXPECT_EQ(static_cast<size_t>(input.TouchCount()), Input::kMaxTouches - 1);
}

}  // namespace
}  // namespace iaido
