/*
 * Runs the tutorial cards against a live battle: a check on the game manager or a direct start
 * shows a card, and the card's end method dismisses it. After each step the tests look at the
 * card's visibility, tutorialOn, the time scale, the completion flags and the trace events. The
 * flags, tutorialOn and the trace sink are static and outlive a fixture, so SetUp resets the flags
 * and installs the sink, and TearDown removes it.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "game/GameTrace.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/progress/DataManagerScript.h"
#include "tests/game/battle/FeedbackTestWorld.h"

namespace iaido {
namespace {

class TutorialsTest : public testing::FeedbackTest {
 protected:
  TutorialManagerScript* tut = nullptr;
  // Cards are numbered from 1, while this array and the completion flags count from 0: card 3 is
  // cards[2] and its flag is tutorialCompletion[2].
  std::array<SceneObject*, 6> cards{};
  std::vector<std::pair<std::string, int>> events;

  void SetUp() override {
    Build();
    tut = &world.scene->CreateObject("Tutorials").AddComponent<TutorialManagerScript>();
    for (int i = 0; i < 6; ++i) cards[static_cast<size_t>(i)] = Hidden(("Card" + std::to_string(i + 1)).c_str());
    tut->tutorial1_1 = cards[0];
    tut->tutorial2 = cards[1];
    tut->tutorial3 = cards[2];
    tut->tutorial4 = cards[3];
    tut->tutorial5 = cards[4];
    tut->tutorial6 = cards[5];
    tut->gameMgr = gm;
    gm->tutMgr = tut;
    DataManagerScript::tutorialCompletion.assign(15, false);
    GameTrace::SetSink([this](std::string_view kind, const std::vector<TraceField>& fields) {
      // An event without a "card" field is recorded with 0, which no card uses.
      int card = 0;
      for (const TraceField& f : fields)
        if (f.key == "card") card = static_cast<int>(f.number);
      events.emplace_back(std::string(kind), card);
    });
    // Comes last, so the battle starts with the cards connected, the flags clear and the sink
    // listening.
    Begin();
  }
  // The sink captures this fixture, so it must go before the fixture does; otherwise a later trace
  // would call into a destroyed object.
  void TearDown() override { GameTrace::SetSink({}); }

  SceneObject* Card(int n) const { return cards[static_cast<size_t>(n - 1)]; }
  // Ends the card's tutorial, then hides the card object. The number must be 1 to 6, as Card()
  // does not check its index and the default branch takes whatever is not 1 to 5.
  void Dismiss(int n) {
    switch (n) {
      case 1: tut->Turorial_1_End(); break;
      case 2: tut->Turorial_2_End(); break;
      case 3: tut->Turorial_3_End(); break;
      case 4: tut->Turorial_4_End(); break;
      case 5: tut->Turorial_5_End(); break;
      default: tut->Turorial_6_End(); break;
    }
    Card(n)->SetActive(false);  // the card's own control hides it
  }
  void Ask(int check) {
    if (check == 0)
      gm->FirstTutorialCheck();
    else
      gm->TutorialCheck(check);
  }
};

// Each check shows its card once, freezes the battle until the card is dismissed, and never
// comes back once the card's flag is set.
TEST_F(TutorialsTest, EachCheckShowsItsCardOnceAndFreezesUntilDismissed) {
  struct Case {
    int check;  // 0: FirstTutorialCheck, else TutorialCheck(n)
    int card;
  };
  // Check n shows card n + 1. Check 4 is left out because it has no card; card 5 is started
  // directly instead.
  const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE("check " + std::to_string(c.check));
    // The cases share one battle, so events from the previous card must not count towards this
    // one.
    events.clear();
    Ask(c.check);
    EXPECT_TRUE(Card(c.card)->ActiveSelf());
    EXPECT_TRUE(TutorialManagerScript::tutorialOn);
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    const float frozenAt = world.clock.Time();
    world.Frames(30);
    EXPECT_FLOAT_EQ(world.clock.Time(), frozenAt) << "scaled time stands still under the card";
    Dismiss(c.card);
    EXPECT_FALSE(TutorialManagerScript::tutorialOn);
    EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
    EXPECT_TRUE(DataManagerScript::tutorialCompletion[static_cast<size_t>(c.card - 1)]);
    for (int other = 1; other <= 6; ++other)
      if (other != c.card) {
        EXPECT_FALSE(Card(other)->ActiveSelf()) << "card " << other;
      }

    // Lets the battle run a frame, so the second request meets a running game and not the moment
    // of dismissal.
    world.Frame();
    Ask(c.check);
    EXPECT_FALSE(Card(c.card)->ActiveSelf()) << "a dismissed card is not shown again";
    EXPECT_FALSE(TutorialManagerScript::tutorialOn);
    EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
    // Exactly one pair: the second request must leave no trace either.
    const std::vector<std::pair<std::string, int>> expected = {{"tutorialShown", c.card},
                                                               {"tutorialDismissed", c.card}};
    EXPECT_EQ(events, expected);
  }
}

TEST_F(TutorialsTest, AProfileWithEveryFlagSetNeverFreezes) {
  DataManagerScript::tutorialCompletion.assign(15, true);
  for (int check : {0, 1, 2, 3, 5}) Ask(check);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_FALSE(Card(n)->ActiveSelf());
  }
  EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
  EXPECT_TRUE(events.empty());
}

// The flags are clear here, so it is the number itself, including negative and too large ones,
// that shows no card, and not a completed flag.
TEST_F(TutorialsTest, ChecksWithoutACardLeaveTheBattleRunning) {
  for (int check : {0 + 4, 6, 7, -1, 14}) gm->TutorialCheck(check);
  EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
  EXPECT_FALSE(TutorialManagerScript::tutorialOn);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_FALSE(Card(n)->ActiveSelf());
  }
}

// Dismissing a card has to grow the empty list up to its flag: card 6 needs at least six entries,
// and those skipped on the way, such as card 4's, must read false. The size is asserted first
// because indexing past the end of a vector is undefined.
TEST_F(TutorialsTest, AProfileThatHoldsNoFlagsYetStillGetsItsCards) {
  DataManagerScript::tutorialCompletion.clear();
  gm->FirstTutorialCheck();
  ASSERT_TRUE(Card(1)->ActiveSelf());
  Dismiss(1);
  ASSERT_GE(DataManagerScript::tutorialCompletion.size(), 1u);
  EXPECT_TRUE(DataManagerScript::tutorialCompletion[0]);
  gm->TutorialCheck(5);
  Dismiss(6);
  ASSERT_GE(DataManagerScript::tutorialCompletion.size(), 6u);
  EXPECT_TRUE(DataManagerScript::tutorialCompletion[5]);
  EXPECT_FALSE(DataManagerScript::tutorialCompletion[3]);
}

// Unlike the other cards, this one neither sets tutorialOn nor stops the clock, yet its dismissal
// is still remembered and prevents a second showing.
TEST_F(TutorialsTest, ThePowerButtonCardLetsTheBattleRun) {
  tut->Tutorial_5_Start();
  EXPECT_TRUE(Card(5)->ActiveSelf());
  EXPECT_FALSE(TutorialManagerScript::tutorialOn);
  EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
  const float before = world.clock.Time();
  world.Frames(10);
  EXPECT_GT(world.clock.Time(), before);
  Dismiss(5);
  EXPECT_TRUE(DataManagerScript::tutorialCompletion[4]);
  EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
  tut->Tutorial_5_Start();
  EXPECT_FALSE(Card(5)->ActiveSelf());
}

TEST_F(TutorialsTest, WithoutTheCardsNothingFreezes) {
  gm->tutMgr = nullptr;
  gm->FirstTutorialCheck();
  gm->TutorialCheck(1);
  EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
}

// A shake's slow motion writes the time scale when it starts and again when it ends; neither may
// override the card's 0. The wait is in real time because scaled time stands still. Check 2 shows
// card 3, hence the number dismissed.
TEST_F(TutorialsTest, AShakeUnderACardKeepsTheBattleFrozen) {
  gm->TutorialCheck(2);
  gm->CameraShake();
  EXPECT_FLOAT_EQ(TimeScale(), 0);
  RunRealSeconds(0.5f);
  EXPECT_FLOAT_EQ(TimeScale(), 0);
  Dismiss(3);
  EXPECT_FLOAT_EQ(TimeScale(), gm->gamespeed);
}

}  // namespace
}  // namespace iaido
