// The review invitation's answers and the review flow over a scripted store: the flow stops on an
// error, otherwise launches with the ticket and lets it go; on builds without a store the
// stand-in thanks the player with a note that goes away by itself.

#include "game/menu/InAppReviewManager.h"

#include <gtest/gtest.h>

#include "engine/services/DesktopServices.h"
#include "engine/services/FakeServices.h"
#include "game/menu/ReviewThanksScript.h"
#include "game/progress/DataManagerScript.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido {
namespace {

class ReviewFlow : public ::testing::Test {
 protected:
  testing::BattleTestWorld world;
  FakeServices services;
  InAppReviewManager* review = nullptr;

  void SetUp() override {
    world.context.services = &services.Get();
    review = &world.scene->CreateObject("InAppReviewManager").AddComponent<InAppReviewManager>();
    world.scene->EndBuild();
    DataManagerScript::reviewRequestNumber = 3;
  }
};

TEST_F(ReviewFlow, TheAnswersMoveTheNextInvitation) {
  review->ReviewLater();
  EXPECT_EQ(DataManagerScript::reviewRequestNumber, 4);
  review->RequestReview();
  EXPECT_EQ(DataManagerScript::reviewRequestNumber, 1000000004);
}

TEST_F(ReviewFlow, AnErrorStopsTheFlowBeforeItLaunches) {
  review->RequestReview();
  ASSERT_EQ(services.review.requests.size(), 1u);
  world.Frames(3);
  EXPECT_TRUE(services.review.launches.empty()) << "waits for the request";
  services.review.requests[0].Fail(7, "no store account");
  world.Frames(3);
  EXPECT_TRUE(services.review.launches.empty());
  EXPECT_FALSE(review->_playReviewInfo.valid);
  EXPECT_EQ(DataManagerScript::reviewRequestNumber, 1000000003) << "raised all the same";
}

TEST_F(ReviewFlow, LaunchesWithTheTicketAndLetsItGoOnceDone) {
  review->RequestReview();
  services.review.requests[0].Complete(ReviewInfo{true, "ticket-1"});
  world.Frame();
  ASSERT_EQ(services.review.launchedWith.size(), 1u);
  EXPECT_EQ(services.review.launchedWith[0].token, "ticket-1");
  EXPECT_EQ(review->_playReviewInfo.token, "ticket-1") << "held while the sheet shows";
  services.review.launches[0].Complete();
  world.Frame();
  EXPECT_FALSE(review->_playReviewInfo.valid);
  EXPECT_TRUE(review->_playReviewInfo.token.empty());
}

// The stand-in service: the note shows for its time of real play, then the flow ends.
TEST(ReviewThanks, TheStandInThanksWithANoteThatGoesAway) {
  testing::BattleTestWorld world;
  DesktopServices desktop;
  world.context.services = &desktop.Get();
  auto& review = world.scene->CreateObject("InAppReviewManager").AddComponent<InAppReviewManager>();
  auto& thanks = world.scene->CreateObject("Review Thanks").AddComponent<ReviewThanksScript>();
  SceneObject& note = world.scene->CreateObject("Note");
  thanks.note = &note;
  world.scene->EndBuild();
  note.SetActive(false);

  review.RequestReview();
  world.Frame();
  EXPECT_TRUE(note.ActiveSelf());
  EXPECT_TRUE(review._playReviewInfo.valid) << "the flow waits on the note";
  world.clock.SetTimeScale(0);  // the note counts real time, paused or not
  for (int i = 0; i < 60 * 2; ++i) world.Frame();
  EXPECT_TRUE(note.ActiveSelf());
  for (int i = 0; i < 60; ++i) world.Frame();
  EXPECT_FALSE(note.ActiveSelf());
  EXPECT_FALSE(review._playReviewInfo.valid);

  // Without the note (its scene gone) the flow ends at once.
  world.scene->Destroy(thanks.Object());
  world.Frame();
  review.RequestReview();
  world.Frames(3);
  EXPECT_FALSE(note.ActiveSelf());
  EXPECT_FALSE(review._playReviewInfo.valid);
}

}  // namespace
}  // namespace iaido
