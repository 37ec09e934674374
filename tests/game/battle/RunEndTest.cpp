// The end of a run in the whole game scene: the revive offer and its buttons, revives for
// crystals and by advertisement (the stand-in card), the hand-over into the profile and the
// results screen, read back from the save files.

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/menu/AdCardScript.h"
#include "game/menu/MainMenuManager.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/EndGameManagerScript.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/SceneRegistry.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido {
namespace {

using D = DataManagerScript;

TEST(RunEndRules, ReviveOfferNeedsTheScoreAndAWayToPay) {
  struct Case {
    int32_t lp, adChances, crystals, cost;
    bool offered;
  } cases[] = {
      {990, 1, 500, 25, false},  // one LP short
      {991, 1, 0, 25, true},     // the advertisement alone is enough
      {991, 0, 24, 25, false},   // neither way is open
      {991, 0, 25, 25, true},    // crystals alone
      {991, 0, 74, 75, false},   // the second revive's price
      {5000, 0, 0, 25, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameManager::ReviveOffered(c.lp, c.adChances, c.crystals, c.cost), c.offered)
        << c.lp << " LP, " << c.adChances << " ad, " << c.crystals << "/" << c.cost << " crystals";
}

// The hand-over's arithmetic on a bare session controller.
class HandOverTest : public ::testing::Test {
 protected:
  testing::BattleTestWorld world;
  GameManager* gm = nullptr;
  void SetUp() override {
    gm = &testing::AddSessionController(*world.scene);
    world.scene->EndBuild();
  }
};

TEST_F(HandOverTest, CrystalsAndDifficultyCarriedByWave) {
  struct Case {
    int32_t lp, bonus, wave;
    int32_t crystals;
    float globalDiff;
  } cases[] = {
      {149, 0, 1, 2, 0.9f},  // 2.98 truncated
      {149, 5, 2, 7, 0.5f},  // plus the reward screens' crystals
      {0, 0, 3, 0, 0.0f},
      {3382, 0, 7, 67, 0.0f},
  };
  for (const Case& c : cases) {
    D::sessionCrystal = 0;
    D::totalCrystal = 100;
    GameManager::lpScore = c.lp;
    gm->bonusCrystals = c.bonus;
    gm->waveNumber = c.wave;
    gm->BookRunIntoProfile();
    EXPECT_EQ(D::sessionCrystal, c.crystals) << c.lp;
    EXPECT_EQ(D::totalCrystal, 100 + c.crystals) << c.lp;
    EXPECT_FLOAT_EQ(D::globalDiff, c.globalDiff) << "wave " << c.wave;
    EXPECT_FLOAT_EQ(GameManager::global_diff_scale, c.globalDiff);
  }
}

TEST_F(HandOverTest, PerEnemyTotalsWithAndWithoutStoredTotals) {
  struct Case {
    std::vector<int32_t> stored;
    std::vector<int32_t> run;
    int32_t totalBefore;
    std::vector<int32_t> totals;
    int32_t totalAfter;
  } cases[] = {
      {{}, {3, 1, 0}, 42, {3, 1, 0}, 42},          // no totals yet: the count stays
      {{1, 1, 1}, {3, 1, 0}, 3, {4, 2, 1}, 7},     // summed entry by entry
      {{5}, {3, 1, 2}, 5, {8, 1, 2}, 11},          // a shorter stored array grows
      {{2, 2, 2, 2}, {1, 1}, 8, {3, 3, 2, 2}, 6},  // only the run's kinds are summed
  };
  for (const Case& c : cases) {
    D::perEnemyTotalKills = c.stored;
    D::totalKills = c.totalBefore;
    gm->killArray = c.run;
    gm->BookRunIntoProfile();
    EXPECT_EQ(D::perEnemyTotalKills, c.totals);
    EXPECT_EQ(D::totalKills, c.totalAfter);
    EXPECT_EQ(D::sessionKills, c.run);
  }
}

// Lifetime counters stop at the int32 limit instead of wrapping to a negative balance, and a
// counter at zero takes the run as it is.
TEST_F(HandOverTest, LifetimeCountersStopAtTheirLimitsThroughARun) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* name;
    int32_t start;  // every lifetime counter below before the run
    int32_t lp, bonus;
    int32_t runCount, totalLP, totalCrystal, totalKills, sessionCrystal;
  } cases[] = {
      {"at zero", 0, 3000, 2, 1, 3000, 62, 10, 62},
      {"at the limit", kMax, 3000, 2, kMax, kMax, kMax, kMax, 62},
      {"one below the limit", kMax - 1, 3000, 2, kMax, kMax, kMax, kMax, 62},
      {"a bonus at the limit", 0, 50, kMax, 1, 50, kMax, 10, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    D::runCount = D::totalLP = D::totalCrystal = D::totalKills = c.start;
    D::perEnemyTotalKills = {c.start, 0};
    gm->killArray = {6, 4};
    GameManager::lpScore = c.lp;
    gm->bonusCrystals = c.bonus;
    gm->BookRunIntoProfile();
    EXPECT_EQ(D::runCount, c.runCount);
    EXPECT_EQ(D::totalLP, c.totalLP);
    EXPECT_EQ(D::totalCrystal, c.totalCrystal);
    EXPECT_EQ(D::sessionCrystal, c.sessionCrystal);
    EXPECT_EQ(D::totalKills, c.totalKills);
    EXPECT_EQ(D::perEnemyTotalKills, (std::vector<int32_t>{c.start == 0 ? 6 : kMax, 4}));
  }
}

TEST_F(HandOverTest, RecordsAndTheBestRunsNumber) {
  D::runCount = 4;
  D::bestLP = 2000;
  D::bestRunNumber = 2;
  D::bestKillCount = 9;
  GameManager::lpScore = 2000;  // a tie is no new record
  GameManager::killCount = 12;
  gm->BookRunIntoProfile();
  EXPECT_EQ(D::runCount, 5);
  EXPECT_EQ(D::bestRunNumber, 2);
  EXPECT_EQ(D::bestKillCount, 12);
  GameManager::lpScore = 2001;
  gm->BookRunIntoProfile();
  EXPECT_EQ(D::bestLP, 2001);
  EXPECT_EQ(D::bestRunNumber, 6);
  EXPECT_EQ(D::totalLP, 4001);
  EXPECT_EQ(D::sessionLP, 2001);
}

// The game as the harness starts it, with a run at once.
class RunEndGame : public ::testing::Test {
 protected:
  std::filesystem::path folder;
  std::unique_ptr<Application> app;
  Scene* scene = nullptr;
  GameManager* gm = nullptr;

  void SetUp() override {
    static int counter = 0;
    folder = std::filesystem::temp_directory_path() /
             ("iaido-runend-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(folder);
    ResetGameStatics();
    app = std::make_unique<Application>(ApplicationOptions{.dataFolder = folder.string(), .seed = 7});
    GameLaunch launch;
    launch.contentDir = std::string(IAIDO_SOURCE_DIR) + "/content";
    launch.skipTutorials = true;
    // The game scene at once; play is pressed on the menu as a player would, so that a reload
    // shows the menu again unless the results screen asked for the next run.
    ASSERT_TRUE(RegisterGameScenes(*app, launch));
    app->Scenes().LoadScene(1);
    app->RunFrames(2);
    scene = app->Scenes().ActiveScene();
    ButtonNamed("GameStart").Click();
    gm = scene->FindComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
    // The menu fades out before the battle begins.
    ASSERT_TRUE(RunUntil([&] { return gm->IsActiveAndEnabled(); }, 60));
    app->RunFrames(2);
  }
  void TearDown() override {
    app.reset();
    SaveSystem::SetFileStore(nullptr);
    ResetGameStatics();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Frames until pred holds; false when it never did.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      app->RunFrames(1);
    }
    return pred();
  }
  ui::Button& ButtonNamed(const char* name) {
    SceneObject* o = scene->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<ui::Button>();
  }
  bool OfferUp() const { return gm->ReviveOfferUp(); }
  // Nobody swipes: the first enemy kills the samurai. The run is made worth a revive.
  void DieWithScore(int32_t lp) {
    ASSERT_TRUE(RunUntil([&] { return GameManager::enemyReadyCount > 0 && GameManager::playerAlive; }, 600));
    GameManager::lpScore = lp;
    ASSERT_TRUE(RunUntil([&] { return gm->gameOver; }, 60 * 12)) << "the samurai was never struck";
  }
  std::string Countdown() const {
    return scene->Find("Revive Offer/Card/Countdown")->GetComponent<ui::TextLabel>()->text;
  }
};

TEST_F(RunEndGame, OfferButtonsFollowWhatThePlayerCanPay) {
  struct Case {
    int32_t crystals, adChances;
    bool crystalOpen, adOpen;
  } cases[] = {{25, 0, true, false}, {24, 1, false, true}, {400, 1, true, true}};
  bool first = true;
  for (const Case& c : cases) {
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    D::totalCrystal = c.crystals;
    gm->adReviveChancesLeft = c.adChances;
    DieWithScore(991);
    ASSERT_TRUE(RunUntil([&] { return OfferUp(); }, 200));
    EXPECT_EQ(ButtonNamed("ReviveWithCrystal").interactable, c.crystalOpen) << c.crystals;
    EXPECT_EQ(ButtonNamed("RequestReviveAd").interactable, c.adOpen) << c.adChances;
    EXPECT_EQ(scene->Find("Revive Offer/Card/ReviveWithCrystal/Cost")->GetComponent<ui::TextLabel>()->text, "x25");
    if (!c.crystalOpen) {
      EXPECT_EQ(scene->Find("Revive Offer/Card/CrystalDisabled")->GetComponent<ui::TextLabel>()->text,
                "Not enough crystals");
    }
  }
}

TEST_F(RunEndGame, ScoreBelowTheOfferGoesStraightToTheResults) {
  D::totalCrystal = 500;
  DieWithScore(990);
  // 1.8 real seconds from the death to the results.
  ASSERT_TRUE(RunUntil([&] { return D::runCount == 1; }, 120));
  EXPECT_FALSE(gm->preEndGameObj->ActiveSelf());
  EXPECT_TRUE(scene->Find("Results")->ActiveSelf());
}

TEST_F(RunEndGame, CrystalRevivesCostMoreEachTimeAndClearTheField) {
  D::totalCrystal = 400;
  const int32_t costs[] = {25, 75, 225};
  int32_t left = 400;
  for (int32_t cost : costs) {
    DieWithScore(1500);
    ASSERT_TRUE(RunUntil([&] { return OfferUp(); }, 200));
    EXPECT_FALSE(scene->Find("Battle UI/Panel/Power Meter")->ActiveSelf()) << "the HUD goes with the death";
    EXPECT_EQ(gm->crystalReviveCost, cost);
    ButtonNamed("ReviveWithCrystal").Click();
    left -= cost;
    EXPECT_EQ(D::totalCrystal, left);
    EXPECT_EQ(gm->crystalReviveCost, cost * 3);
    // The battle waits behind the pause panel, on a clear field, the next spawn a second away.
    EXPECT_TRUE(gm->Paused());
    EXPECT_FALSE(gm->gameOver);
    EXPECT_TRUE(GameManager::playerAlive);
    EXPECT_FALSE(gm->endGameRoutine.Running());
    EXPECT_FALSE(gm->preEndGameObj->ActiveSelf());
    EXPECT_TRUE(gm->pauseButton->ActiveSelf());
    EXPECT_TRUE(scene->Find("Battle UI/Panel/Power Meter")->ActiveSelf()) << "and comes back with the revive";
    for (int lane = 0; lane < 4; ++lane) {
      SceneObject* instance = gm->currentEnemy[static_cast<size_t>(lane)];
      EXPECT_TRUE(instance == nullptr || !instance->IsDestroyed()) << "lane " << lane << " holds a removed enemy";
      EnemyRoughScript* e = gm->EnemyInLane(lane);
      EXPECT_TRUE(e == nullptr || e->enemyDead || !GameManager::currentEnemyStatus[static_cast<size_t>(lane)])
          << "lane " << lane << " state " << (e ? e->enemyState : -1) << " diff " << (e ? e->enemyDiff : -1);
    }
    EXPECT_NEAR(gm->lastSpawnTime, gm->Now() + 1, 0.05f) << gm->Now();
    EXPECT_EQ(D::runCount, 0) << "a revived run is not booked";
    gm->ResumeButtonPress();
  }
  // 400 - 25 - 75 - 225 = 75 is short of 675: the last death offers only the advertisement.
  DieWithScore(1500);
  ASSERT_TRUE(RunUntil([&] { return OfferUp(); }, 200));
  EXPECT_FALSE(ButtonNamed("ReviveWithCrystal").interactable);
  ButtonNamed("ReviveWithCrystal").Click();
  EXPECT_EQ(D::totalCrystal, 75);
}

TEST_F(RunEndGame, AdvertisementCardSuspendsTheCountdownAndPaysOnlyWhenWatched) {
  DieWithScore(2000);
  ASSERT_TRUE(RunUntil([&] { return OfferUp(); }, 200));
  app->RunFrames(70);  // "4"
  const std::string before = Countdown();
  ButtonNamed("RequestReviveAd").Click();
  AdCardScript* card = scene->FindComponent<AdCardScript>();
  ASSERT_TRUE(card->Showing());
  EXPECT_TRUE(gm->adRunning);
  app->RunFrames(120);  // two seconds of the card: nothing behind it moves
  EXPECT_EQ(Countdown(), before);
  EXPECT_TRUE(OfferUp());
  ButtonNamed("CloseAdvertisement").Click();  // closed early: no reward
  EXPECT_FALSE(card->Showing());
  app->RunFrames(5);
  EXPECT_TRUE(OfferUp());
  EXPECT_EQ(gm->adReviveChancesLeft, 1);
  EXPECT_EQ(Countdown(), before);

  // The advertisement was used: the next one loads, and this time it runs to its end.
  ButtonNamed("RequestReviveAd").Click();
  ASSERT_TRUE(card->Showing());
  ASSERT_TRUE(RunUntil([&] { return !card->Showing(); }, 60 * 5 + 5));
  app->RunFrames(3);  // the fixed step pays
  EXPECT_FALSE(gm->gameOver);
  EXPECT_EQ(gm->adReviveChancesLeft, 0);
  EXPECT_FALSE(gm->adRunning);
  EXPECT_TRUE(gm->Paused());
}

TEST_F(RunEndGame, HandOverWritesTheRunBeforeTheShrineAndRestartStartsTheNextRun) {
  D::totalCrystal = 0;
  gm->adReviveChancesLeft = 0;
  DieWithScore(149);
  ASSERT_TRUE(RunUntil([&] { return D::runCount == 1; }, 200));
  // The profile on disk already holds the run (a game killed now keeps it).
  const std::optional<PlayerData> stored = SaveSystem::LoadPlayer();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->runCount, 1);
  EXPECT_EQ(stored->totalCrystal, 2);
  EXPECT_EQ(stored->previousSessionLP, 149);
  EXPECT_EQ(stored->bestRunNumber, 1);
  EXPECT_TRUE(scene->Find("Results/Heading/NewHighScore")->ActiveSelf());
  EXPECT_EQ(scene->Find("Results/Figures/SessionLP")->GetComponent<ui::TextLabel>()->text, "149 LP");

  ButtonNamed("RestartSession").Click();
  ASSERT_TRUE(RunUntil([&] { return app->Scenes().ActiveScene() != scene; }, 60));
  scene = app->Scenes().ActiveScene();
  gm = scene->FindComponent<GameManager>();
  auto* menu = scene->FindComponent<MainMenuManager>();
  ASSERT_NE(menu, nullptr);
  // The new menu presses play by itself (its restart routine) and fades out into the run.
  ASSERT_TRUE(RunUntil([&] { return gm->IsActiveAndEnabled(); }, 60)) << "the next run starts without a press";
  EXPECT_FALSE(menu->onMainMenu);
  EXPECT_FALSE(gm->gameOver);
  EXPECT_FALSE(D::restartButtonPressed);
  EXPECT_EQ(D::runCount, 1);
}

TEST_F(RunEndGame, RestartAfterARunOfNoLPShowsTheMenuAndCloseGoesBackToIt) {
  const char* ways[] = {"RestartSession", "CloseEndGameMenu"};
  bool first = true;
  for (const char* way : ways) {
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    gm->adReviveChancesLeft = 0;
    DieWithScore(std::string(way) == "RestartSession" ? 0 : 500);
    ASSERT_TRUE(RunUntil([&] { return D::runCount == 1; }, 200)) << way;
    ButtonNamed(way).Click();
    ASSERT_TRUE(RunUntil([&] { return app->Scenes().ActiveScene() != scene; }, 60)) << way;
    scene = app->Scenes().ActiveScene();
    app->RunFrames(3);
    EXPECT_FALSE(scene->FindComponent<GameManager>()->IsActiveAndEnabled()) << way;
    EXPECT_TRUE(scene->FindComponent<MainMenuManager>()->onMainMenu) << way;
    EXPECT_TRUE(scene->Find("MainMenu")->ActiveSelf()) << way;
    EXPECT_FALSE(D::restartButtonPressed) << way;
  }
}

// A whole turn of the game: play from the menu, a death, the results screen, MENU; the new menu
// counts the run into the totals (the level rising past 3000 LP) and saves it once.
TEST_F(RunEndGame, TheMenuCountsTheFinishedRunIntoTheTotals) {
  gm->adReviveChancesLeft = 0;
  DieWithScore(3100);
  ASSERT_TRUE(RunUntil([&] { return D::runCount == 1; }, 60 * 8));
  ButtonNamed("CloseEndGameMenu").Click();
  ASSERT_TRUE(RunUntil([&] { return app->Scenes().ActiveScene() != scene; }, 60));
  scene = app->Scenes().ActiveScene();
  auto* menu = scene->FindComponent<MainMenuManager>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->onMainMenu);
  EXPECT_EQ(menu->initLP, 0);
  EXPECT_EQ(menu->finalLP, 3100);
  EXPECT_EQ(D::sessionLP, 3100) << "not yet counted in";
  app->RunFrames(70);
  EXPECT_EQ(menu->playerLvl, 2);
  EXPECT_EQ(menu->lpText->text, "3100/9000");
  EXPECT_EQ(menu->runCountText->text, "#2");
  EXPECT_EQ(D::sessionLP, 0);
  EXPECT_EQ(D::playerLevel, 2);
  const std::optional<PlayerData> stored = SaveSystem::LoadPlayer();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->previousSessionLP, 0) << "the run is shown once";
  EXPECT_EQ(stored->playerLevel, 2);
  EXPECT_FALSE(scene->FindComponent<GameManager>()->IsActiveAndEnabled());
}

}  // namespace
}  // namespace iaido
