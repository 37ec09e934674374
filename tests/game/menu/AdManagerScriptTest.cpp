// The advertisement manager over a scripted service: what loads when, what a request shows, and
// that a reward pays once, on the fixed step, whatever thread it came on, and only while the
// revive offer is up.

#include "game/menu/AdManagerScript.h"

#include <gtest/gtest.h>
#include <thread>

#include "engine/services/FakeServices.h"
#include "game/battle/GameManager.h"
#include "game/progress/EndGameManagerScript.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido {
namespace {

class AdManagerTest : public ::testing::Test {
 protected:
  testing::BattleTestWorld world;
  FakeServices services;
  AdManagerScript* ads = nullptr;
  EndGameManagerScript* end = nullptr;
  GameManager* gm = nullptr;

  void SetUp() override {
    // The services go in before the component is made: by the end of SetUp the first ad has
    // already been created and asked to load, with no frame run.
    world.context.services = &services.Get();
    ads = &world.scene->CreateObject("AdManager").AddComponent<AdManagerScript>();
    end = &world.scene->CreateObject("Results").AddComponent<EndGameManagerScript>();
    ads->endGameMgr = end;
    world.scene->EndBuild();
  }
  FakeAdService& Service() { return services.ads; }
};

TEST_F(AdManagerTest, LoadsOneAtStartAndTheNextAfterAReward) {
  ASSERT_EQ(Service().created.size(), 1u);
  EXPECT_EQ(Service().Latest()->loadCalls, 1);
  EXPECT_EQ(Service().initializeCalls, 1);
  ads->RequestAd(AdManagerScript::kCrystalReward);
  EXPECT_EQ(Service().Latest()->showCalls, 0) << "not loaded: nothing shows";
  Service().Latest()->FinishLoad();
  ads->RequestAd(AdManagerScript::kCrystalReward);
  EXPECT_TRUE(Service().Latest()->shown);
  Service().Latest()->EarnReward();
  // A reward takes effect on the fixed step, so a frame has to pass before the ads are counted.
  world.Frame(0.05);
  EXPECT_EQ(Service().created.size(), 2u);
  // Latest is now the second ad, so this 1 is its own load and not the first one's.
  EXPECT_EQ(Service().Latest()->loadCalls, 1);
}

TEST_F(AdManagerTest, TwoRewardsFromAnotherThreadPayOnceOnTheFixedStep) {
  Service().Latest()->FinishLoad();
  ads->RequestAd(AdManagerScript::kCrystalReward);
  // The ad is fetched before the thread starts, so both rewards land on the same one.
  FakeRewardedAd* ad = Service().Latest();
  std::thread service([ad] {
    ad->EarnReward();
    ad->EarnReward();
  });
  // Joining first means the checks below don't race with the rewards, and no frame has run yet.
  service.join();
  EXPECT_FALSE(end->bonusPaid) << "nothing is paid outside the game's loop";
  // Set after the rewards were earned but before the step that pays them: one payment takes 30 to
  // 45, and a second would go beyond it.
  DataManagerScript::sessionCrystal = 30;
  world.Frame(0.05);
  EXPECT_TRUE(end->bonusPaid);
  EXPECT_EQ(DataManagerScript::sessionCrystal, 45);
  // Another frame would bring out a second reward still waiting to be paid.
  world.Frame(0.05);
  EXPECT_EQ(DataManagerScript::sessionCrystal, 45);
}

TEST_F(AdManagerTest, ReviveRewardAfterTheOfferClosedRevivesNothing) {
  GameManager& g = testing::AddSessionController(*world.scene);
  world.Frame();
  g.gameOver = true;  // handed over: the offer is gone
  g.adRunning = true;
  ads->gameMgr = &g;
  Service().Latest()->FinishLoad();
  ads->RequestAd(AdManagerScript::kReviveReward);
  Service().Latest()->EarnReward();
  world.Frame(0.05);
  // The late reward changes neither the ended run nor the one revive chance, yet adRunning must
  // still be cleared, or the game would go on counting an ad as running.
  EXPECT_TRUE(g.gameOver);
  EXPECT_EQ(g.adReviveChancesLeft, 1);
  EXPECT_FALSE(g.adRunning);
}

}  // namespace
}  // namespace iaido

namespace iaido {
namespace {

// A button pressed on the frame a reward came asks for another advertisement before the fixed
// step has paid the first: the earned reward is still paid, once, as the kind it was asked for.
TEST_F(AdManagerTest, ARequestBeforeTheFixedStepKeepsTheEarnedRewardAndPaysItOnce) {
  GameManager& g = testing::AddSessionController(*world.scene);
  world.Frame();
  ads->gameMgr = &g;
  Service().Latest()->FinishLoad();
  ads->RequestAd(AdManagerScript::kCrystalReward);
  Service().Latest()->EarnReward();
  DataManagerScript::sessionCrystal = 30;
  // The next request comes before any fixed step: a revive this time (nothing to revive).
  ads->RequestAd(AdManagerScript::kReviveReward);
  EXPECT_TRUE(end->bonusPaid) << "the crystals the player watched for";
  EXPECT_EQ(DataManagerScript::sessionCrystal, 45);
  world.Frame(0.05);
  world.Frame(0.05);
  EXPECT_EQ(DataManagerScript::sessionCrystal, 45) << "paid once";
  EXPECT_EQ(g.adReviveChancesLeft, 1) << "the revive asked for next was never watched";
}

}  // namespace
}  // namespace iaido
