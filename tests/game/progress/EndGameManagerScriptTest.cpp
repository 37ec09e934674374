// The results screen: the advertisement bonus, the review invitation's conditions, and what is
// on disk when the screen opens and when the bonus is paid.

#include "game/progress/EndGameManagerScript.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/GameManager.h"
#include "game/progress/SaveSystem.h"
#include "tests/game/FakeReplays.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/progress/ProgressTestKit.h"

namespace iaido {
namespace {

using D = DataManagerScript;

// Half is rounded down and ten is the floor. 21 crystals give 10 by either rule, 22 is the first
// count whose half, 11, rises above the floor, and 25 gives 12. A run without crystals still earns
// 10.
TEST(EndGameRules, AdBonusIsHalfTheRunsCrystalsAndAtLeastTen) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 10}, {7, 10}, {20, 10}, {21, 10}, {22, 11}, {25, 12}, {301, 150}};
  for (auto [crystals, bonus] : cases) EXPECT_EQ(EndGameManagerScript::AdBonus(crystals), bonus) << crystals;
}

// The rows sit on both sides of each limit: 11 runs against 10, 1501 s against 1500, and after one
// postponement 4001 s against 4000. A change from "more than" to "at least" would therefore fail
// here.
TEST(EndGameRules, ReviewInvitationComesOnANewBestAfterTenRunsAndEnoughPlay) {
  struct Case {
    const char* what;
    int32_t sessionLP, bestLP, runCount, reviewRequests;
    float timeplayed;
    bool due;
  } cases[] = {
      {"the eleventh run", 1200, 1200, 11, 0, 1501, true},
      {"the tenth run", 1200, 1200, 10, 0, 1501, false},
      {"not a best", 1100, 1200, 11, 0, 1501, false},
      {"a best of 1000 is too low", 1000, 1000, 11, 0, 1501, false},
      {"1500 s of play is not more than 1500", 1200, 1200, 11, 0, 1500, false},
      {"one postponement needs more than 4000 s", 1200, 1200, 20, 1, 4000, false},
      {"one postponement, 4001 s", 1200, 1200, 20, 1, 4001, true},
      {"gone to the review", 1200, 1200, 50, 1000000000, 1e7f, false},
  };
  // ReviewDue takes no arguments and judges the static profile fields, so each case is loaded into
  // them first. In the rows that are due, sessionLP equals bestLP: a new best has already been
  // copied into bestLP when the question is asked.
  for (const Case& c : cases) {
    D::sessionLP = c.sessionLP;
    D::bestLP = c.bestLP;
    D::runCount = c.runCount;
    D::reviewRequestNumber = c.reviewRequests;
    D::timeplayed = c.timeplayed;
    EXPECT_EQ(EndGameManagerScript::ReviewDue(), c.due) << c.what;
  }
  // These fields are static and outlive the test. There is no fixture here to clear them, so the
  // last row's values would otherwise reach whatever runs next.
  D::ResetStatics();
}

class EndGameScreen : public test::ProgressTest {
 protected:
  testing::BattleTestWorld world;
  EndGameManagerScript* end = nullptr;
  ui::TextLabel* crystals = nullptr;
  ui::TextLabel* extra = nullptr;
  SceneObject* adButton = nullptr;
  SceneObject* review = nullptr;
  SceneObject* record = nullptr;
  SceneObject* watch = nullptr;
  SceneObject* save = nullptr;
  std::vector<bool> arranged;  // withSave of each arrangement of the replay's buttons
  Services services;
  testing::FakeReplays replays;

  // Each label gets an object of its own, so a test can read one text without disturbing another.
  ui::TextLabel* Label(const char* name) {
    SceneObject& o = world.scene->CreateObject(name);
    o.AddComponent<ui::RectTransform>();
    return &o.AddComponent<ui::TextLabel>();
  }
  void SetUp() override {
    test::ProgressTest::SetUp();
    Scene& s = *world.scene;
    SceneObject& screen = s.CreateObject("Results");
    for (const char* c : {"Heading", "Figures", "Way On"}) s.CreateObject(c, &screen);
    end = &screen.AddComponent<EndGameManagerScript>();
    end->datamanager = &manager_;
    end->endgameUI = &screen;
    crystals = end->sessionCrystalText = Label("SessionCrystals");
    extra = end->extraCrystalText = Label("Extra");
    end->sessionLPText = Label("SessionLP");
    adButton = end->adBtn = &s.CreateObject("PressAdButton");
    review = end->reviewScreen = &s.CreateObject("Review");
    record = end->newhighScore = &s.CreateObject("NewBest");
    watch = end->watchBtn = &s.CreateObject("WatchReplay");
    save = end->saveReplayBtn = &s.CreateObject("SaveReplay");
    // Recording each call, and not just the last, lets a test tell one arrangement of the buttons
    // from several.
    end->arrangeReplayButtons = [this](bool withSave) { arranged.push_back(withSave); };
    world.context.services = &services;
    // The optional parts start hidden, so finding one active later proves that the script showed
    // it. The advertisement button stays active, because its tests look for the opposite change.
    review->SetActive(false);
    record->SetActive(false);
    watch->SetActive(false);
    save->SetActive(false);
    screen.SetActive(false);
    s.EndBuild();
  }
};

TEST_F(EndGameScreen, BonusIsPaidOnceShownAndWritten) {
  struct Case {
    int32_t runCrystals, shown;
  } cases[] = {{0, 10}, {7, 17}, {25, 37}};
  for (const Case& c : cases) {
    // The previous case left the bonus paid and the button hidden. Both are put back so that the
    // same script object can pay again.
    end->bonusPaid = false;
    adButton->SetActive(true);
    D::sessionCrystal = c.runCrystals;
    // The total already includes the run's own crystals, so paying adds just the bonus: with 25
    // collected, 125 becomes 137 and the run's figure goes from 25 to 37.
    D::totalCrystal = 100 + c.runCrystals;
    end->RewardCrystals();
    end->RewardCrystals();  // a second reward pays nothing
    EXPECT_EQ(crystals->text, std::to_string(c.shown));
    EXPECT_EQ(D::sessionCrystal, c.shown);
    EXPECT_EQ(D::totalCrystal, 100 + c.shown);
    EXPECT_FALSE(adButton->ActiveSelf());
    // The stored total differs from case to case (110, 117, 137), so a file left by the previous
    // case cannot pass for this one's write.
    const std::optional<PlayerData> stored = SaveSystem::LoadPlayer();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->totalCrystal, 100 + c.shown);
  }
}

// The figures meet every condition of the review invitation: the eleventh run, a session equal to
// the best, and 2000 s of play with no postponement.
TEST_F(EndGameScreen, OpeningWritesTheProfileThenShowsTheRunAndMayInvite) {
  D::runCount = 11;
  D::sessionLP = 4000;
  D::bestLP = 4000;
  D::sessionCrystal = 80;
  D::timeplayed = 2000;
  end->EndGame();
  const std::optional<PlayerData> stored = SaveSystem::LoadPlayer();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->runCount, 11);
  EXPECT_EQ(stored->previousSessionLP, 4000);
  EXPECT_TRUE(Exists("shrines.ozk"));
  // The label shows the bonus on offer, half of the run's 80 crystals, and not the crystals
  // collected.
  EXPECT_EQ(extra->text, "40");
  EXPECT_TRUE(record->ActiveSelf()) << "the new-record caption";
  world.Frames(80);  // 1.3 s: not yet
  EXPECT_FALSE(review->ActiveSelf());
  world.Frames(20);
  EXPECT_TRUE(review->ActiveSelf());
}

// The kept replay ends at the run's last death: Watch offers it only when its LP and kills are
// this run's, never inside a playback, and "Save replay" only where the platform hands files out.
TEST_F(EndGameScreen, WatchIsOfferedOnlyForThisRunsKeptReplay) {
  // These are the figures the kept replay is compared with. The two "another run's" rows each
  // differ in a single figure, so LP and kills are both shown to matter.
  GameManager::lpScore = 1230;
  GameManager::killCount = 12;
  testing::FakeViewing playback;
  end->endgameUI->SetActive(true);
  struct Case {
    const char* what;
    bool service, watchable;
    int64_t lp, kills;
    bool exportable, inPlayback;
    bool watchShown, saveShown;
  } cases[] = {
      {"no replays on this platform", false, true, 1230, 12, false, false, false, false},
      {"missing or damaged", true, false, 1230, 12, false, false, false, false},
      {"another run's (LP)", true, true, 1100, 12, false, false, false, false},
      {"another run's (kills)", true, true, 1230, 11, false, false, false, false},
      {"this run's", true, true, 1230, 12, false, false, true, false},
      {"this run's, in a browser", true, true, 1230, 12, true, false, true, true},
      {"inside a playback", true, true, 1230, 12, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The buttons are hidden again because an earlier row may have shown them, and a leftover
    // button would look like an offer.
    watch->SetActive(false);
    save->SetActive(false);
    arranged.clear();
    replays.last = {c.watchable, c.lp, c.kills};
    replays.exportable = c.exportable;
    services.replays = c.service ? &replays : &NullReplays();
    services.viewing = c.inPlayback ? &playback : nullptr;
    end->SetStats();
    EXPECT_EQ(watch->ActiveSelf(), c.watchShown);
    EXPECT_EQ(save->ActiveSelf(), c.saveShown);
    if (c.watchShown) {
      // One arrangement is expected, and its flag must agree with whether the save button is
      // visible.
      EXPECT_EQ(arranged, std::vector<bool>{c.saveShown});
    }
    // (A press of a shown Watch leaves the screen: the next test.)
    if (!c.watchShown) end->WatchReplay();
    // Save is pressed in every row, even while its button is hidden. The handler itself has to
    // refuse, since the export count stays at zero in those rows.
    end->SaveReplay();
    EXPECT_TRUE(replays.watched.empty()) << "a hidden Watch asks for nothing";
    EXPECT_EQ(replays.exported.size(), c.saveShown ? 1u : 0u);
    replays.watched.clear();
    replays.exported.clear();
  }
  // The playback object is local to this test body, so the pointer to it is dropped before the
  // fixture is torn down.
  services = {};
}

// Watch leaves the screen for the replay: the run is written first, and a second press (or a
// press of PLAY AGAIN or MENU after it) does nothing more.
TEST_F(EndGameScreen, WatchWritesTheRunBeforeTheGameIsLeftForItsReplay) {
  GameManager::lpScore = 500;
  GameManager::killCount = 4;
  D::runCount = 7;
  D::sessionLP = 500;
  services.replays = &replays;
  // The replay carries the same 500 LP and 4 kills as the run, which is what makes Watch appear
  // and the presses below count.
  replays.last = {true, 500, 4};
  end->endgameUI->SetActive(true);
  end->SetStats();
  ASSERT_TRUE(watch->ActiveSelf());
  end->WatchReplay();
  end->WatchReplay();
  end->CloseEndGameMenu();
  // Two presses of Watch and one of the menu's close leave a single request, so the first press
  // has to block the later ones.
  EXPECT_EQ(replays.watched, std::vector<KeptReplay>{KeptReplay::LastRun});
  // The test makes no save of its own, so a profile found on disk was written by the screen.
  const std::optional<PlayerData> stored = SaveSystem::LoadPlayer();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->runCount, 7);
  services = {};
}

}  // namespace
}  // namespace iaido
