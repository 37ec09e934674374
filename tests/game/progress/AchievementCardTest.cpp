// The achievement cards: milestones and rewards per level in single precision, what a card shows
// for its counter and level, claiming (the crystals, the stored level, the file, the counter's
// animation), the tracked counters of older profiles, and the unlock cards the shop sets.

#include "game/progress/AchievementCard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/Layout.h"
#include "game/content/Palette.h"
#include "game/menu/MainMenuManager.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/AchievementCards.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/progress/ProgressTestKit.h"

namespace iaido {
namespace {

using D = DataManagerScript;
const std::string kContent = std::string(IAIDO_SOURCE_DIR) + "/content";

TEST(AchievementGrowth, MilestonesAndRewardsGrowLinearlyInSinglePrecision) {
  struct Case {
    int32_t firstMilestone;
    float milestoneMultiplier;
    int32_t firstReward;
    float rewardMultiplier;
    int32_t level, milestone, reward;
  } cases[] = {
      // The worked example: 100 x 1.5 and 20 x 0.5.
      {100, 1.5f, 20, 0.5f, 0, 100, 20},
      {100, 1.5f, 20, 0.5f, 1, 250, 30},
      {100, 1.5f, 20, 0.5f, 2, 400, 40},
      // 15 + trunc(7.5): the growth truncates toward zero.
      {15, 0.5f, 15, 0.5f, 1, 22, 22},
      // (0.35f x 3) x 100 is 104.99999 in single precision: 204, where exact decimals say 205;
      // (0.45f x 12) x 5 is 26.999998: 38 (exact: 39). The two formulas multiply in their own order.
      {100, 0.35f, 12, 0.45f, 3, 204, 12 + 16},
      {12, 0.45f, 12, 0.45f, 5, 39, 38},
      {100, 0.0f, 20, 0.0f, 7, 100, 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AchievementCard::MilestoneFor(c.firstMilestone, c.milestoneMultiplier, c.level), c.milestone)
        << c.firstMilestone << " x " << c.milestoneMultiplier << " at level " << c.level;
    EXPECT_EQ(AchievementCard::RewardFor(c.firstReward, c.rewardMultiplier, c.level), c.reward)
        << c.firstReward << " x " << c.rewardMultiplier << " at level " << c.level;
  }
  // A level far past any content (a damaged profile) stops at the int32 range instead of wrapping.
  EXPECT_EQ(AchievementCard::MilestoneFor(1000000000, 100.0f, 1000000), INT32_MAX);
  EXPECT_EQ(AchievementCard::RewardFor(100000, 100.0f, INT32_MAX), INT32_MAX);
}

TEST(AchievementTracking, TheTableReadsTheProfileAndOlderProfilesShortArraysAsZero) {
  testing::ResetBattleStatics();
  D::totalLP = 100;
  D::bestLP = 101;
  D::runCount = 102;
  D::totalKills = 103;
  D::bestPerfectCount = 104;
  D::bestKillCount = 105;
  D::playerLevel = 106;
  D::shieldUseCounter = 107;
  D::kunaiUseCounter = 108;
  D::shurikenUseCounter = 109;
  D::bombUseCounter = 110;
  D::lightningUseCounter = 111;
  D::perEnemyTotalKills.clear();
  for (int k = 0; k < 18; ++k) D::perEnemyTotalKills.push_back(200 + k);
  D::achievementArray = {0, 0, 7, 0};
  auto t = AchievementCard::TrackedCounters();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(t[static_cast<size_t>(i)], 100 + i) << "entry " << i;
  for (int k = 0; k < 18; ++k) EXPECT_EQ(t[static_cast<size_t>(12 + k)], 200 + k) << "enemy kind " << k;
  EXPECT_EQ(t[30], 108) << "entry 30 is the kunai again";
  EXPECT_EQ(t[31], 7) << "entry 31 is the level of card 2";

  // Profiles from before some enemy kinds existed, or with none, and fewer than three cards.
  struct Case {
    std::vector<int32_t> kills;
    std::vector<int32_t> levels;
  } cases[] = {{{5, 6, 7}, {1}}, {{}, {}}};
  for (const Case& c : cases) {
    D::perEnemyTotalKills = c.kills;
    D::achievementArray = c.levels;
    t = AchievementCard::TrackedCounters();
    for (size_t k = 0; k < 18; ++k)
      EXPECT_EQ(t[12 + k], k < c.kills.size() ? c.kills[k] : 0) << c.kills.size() << " kinds stored, kind " << k;
    EXPECT_EQ(t[31], 0);
  }
  testing::ResetBattleStatics();
}

class AchievementCardTest : public test::ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    achievementCards = 5;
    D::achievementArray.assign(5, 0);
    D::perEnemyTotalKills.assign(18, 0);
  }

  // A card of the worked example: "Defeat ? enemies", 100 x 1.5 for 20 x 0.5, four levels.
  static content::AchievementCardDef Levelled(int32_t id = 0, int32_t tracking = 3) {
    content::AchievementCardDef c;
    c.cardID = id;
    c.title_text = "Defeat ? enemies";
    c.trackingVariable = tracking;
    c.firstMilestone = 100;
    c.firstReward = 20;
    c.milestoneMultiplier = 1.5f;
    c.rewardMultiplier = 0.5f;
    c.maxCardLevel = 3;
    c.cardColorArray = {Color(0.1f, 0, 0), Color(0.2f, 0, 0), Color(0.3f, 0, 0), Color(0.4f, 0, 0)};
    return c;
  }
  static content::AchievementCardDef Unlock(int32_t id) {
    content::AchievementCardDef c;
    c.cardID = id;
    c.isUnlock = true;
    c.title_text = "Unlock a new skin";
    c.trackingVariable = AchievementCard::kFollowedCardEntry;
    c.firstMilestone = content::AchievementsDef::kUnlockMilestone;
    c.maxCardLevel = content::AchievementsDef::kUnlockMaxLevel;
    c.firstReward = 40;
    c.cardColorArray = {Color(0.1f, 0, 0), Color(0.2f, 0, 0), Color(0.3f, 0, 0)};
    return c;
  }

  // Builds the cards as the game does, with a menu whose crystal counter they animate, and sets
  // them up from the live profile.
  std::vector<AchievementCard*> Build(std::vector<content::AchievementCardDef> defs) {
    content::AchievementsDef def = *scenes::AchievementsFrom(kContent);
    def.cards = std::move(defs);
    static const content::Layout layout = content::LoadLayout(kContent);
    static const content::Palette palette = content::LoadPalette(kContent);
    Scene& scene = *world.scene;
    SceneObject& canvas = ui::UiBuilder::Canvas(scene, "Canvas", 0);
    menu = &scene.CreateObject("Menu").AddComponent<MainMenuManager>();
    menu->crystalText = ui::UiBuilder(scene, canvas).Text("Crystals").Label();
    SceneObject& column = ui::UiBuilder(scene, canvas).Rect("Cards");
    std::vector<AchievementCard*> cards =
        scenes::BuildAchievementCards(scene, def, palette, layout, column, menu, &manager_);
    scene.EndBuild();
    for (AchievementCard* c : cards) c->SetupCard();
    return cards;
  }

  static ui::Button& ButtonOf(const AchievementCard& c) { return *c.collectButton->GetComponent<ui::Button>(); }
  static bool Shown(const Component* c) { return c->Object().ActiveSelf(); }
  static Color CardColor(const AchievementCard& c) { return c.cardImage->color; }

  // What the card tells the player.
  struct Look {
    std::string title, milestone;
    bool claimable;  // button interactable and rewardAvailable
    bool controlsShown;
  };
  static Look LookOf(const AchievementCard& c) {
    return {c.title->text, c.milestone->text, c.rewardAvailable && ButtonOf(c).interactable,
            c.collectButton->ActiveSelf() && Shown(c.crystal) && Shown(c.reward) &&
                c.progessBar->Object().Parent()->ActiveSelf()};
  }

  testing::BattleTestWorld world;
  MainMenuManager* menu = nullptr;
};

TEST_F(AchievementCardTest, ACardShowsItsLevelAgainstItsCounter) {
  struct Case {
    const char* what;
    int32_t level, kills;
    const char* title;
    const char* milestone;
    bool claimable, controlsShown;
    float progress;
  } cases[] = {
      {"below the first milestone", 0, 40, "Defeat 100 enemies", "You've got 40/100", false, true, 0.4f},
      {"exactly at the first milestone", 0, 100, "Defeat 100 enemies", "Completed! Claim your reward!", true, true,
       1.0f},
      {"level 2, past its milestone", 2, 450, "Defeat 400 enemies", "Completed! Claim your reward!", true, true,
       1.125f},
      {"highest level, counter below its milestone", 3, 500, "Defeat 550 enemies", "Achievement Completed!", false,
       false, 0.0f},
      // Nothing is left to claim at the highest level, so the card neither asks for a claim nor
      // lights the menu's badge, however far the counter went.
      {"highest level, counter past its milestone", 3, 900, "Defeat 550 enemies", "Achievement Completed!", false,
       false, 0.0f},
      // A stored level past the card's levels (content changed since) is complete too.
      {"level past the authored levels", 9, 900, "Defeat 1450 enemies", "Achievement Completed!", false, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.scene = std::make_unique<Scene>(world.context, 1, "cards");
    D::achievementArray[0] = c.level;
    D::totalKills = c.kills;
    AchievementCard& card = *Build({Levelled()})[0];
    const Look look = LookOf(card);
    EXPECT_EQ(look.title, c.title);
    EXPECT_EQ(look.milestone, c.milestone);
    EXPECT_EQ(look.claimable, c.claimable);
    EXPECT_EQ(look.controlsShown, c.controlsShown);
    EXPECT_FLOAT_EQ(card.progress, c.progress);
    EXPECT_EQ(card.cardLevelDisplay->text, std::to_string(c.level));
    EXPECT_EQ(CardColor(card), card.cardColorArray[static_cast<size_t>(std::min(c.level, 3))]);
    if (c.controlsShown) {
      const bool reached = c.kills >= card.nextMilestone;
      EXPECT_EQ(card.progessBar->color, reached ? card.barReachedColor : card.barRunningColor);
      EXPECT_FLOAT_EQ(card.progessBar->fillAmount,
                      static_cast<float>(c.kills) / static_cast<float>(card.nextMilestone));
      EXPECT_EQ(card.crystal->color, reached ? card.crystalColor : card.crystalDimmedColor);
      EXPECT_EQ(card.reward->color, reached ? card.rewardColor : card.rewardDimmedColor);
      EXPECT_EQ(card.reward->text, std::to_string(card.nextReward));
    }
  }
}

TEST_F(AchievementCardTest, ClaimsPayTheRewardStoreTheLevelAndCountTheCrystalsUp) {
  D::totalKills = 300;  // past 100 and 250, short of 400
  D::totalCrystal = 5;
  AchievementCard& card = *Build({Levelled(3)})[0];
  ui::Button& button = ButtonOf(card);

  button.Click();
  EXPECT_EQ(D::totalCrystal, 25);
  EXPECT_EQ(D::achievementArray[3], 1);
  EXPECT_TRUE(card.collectFXOverlay->Object().ActiveSelf()) << "the claim flashes";
  EXPECT_EQ(LookOf(card).title, "Defeat 250 enemies");
  EXPECT_TRUE(LookOf(card).claimable) << "the counter is past the next milestone too: a second claim";
  EXPECT_EQ(CardColor(card), card.cardColorArray[1]);

  button.Click();
  EXPECT_EQ(D::totalCrystal, 55);
  EXPECT_EQ(D::achievementArray[3], 2);
  EXPECT_EQ(card.cardLevelDisplay->text, "2");
  EXPECT_EQ(LookOf(card).milestone, "You've got 300/400");
  EXPECT_FALSE(LookOf(card).claimable);
  button.Click();  // disabled now
  EXPECT_EQ(D::totalCrystal, 55);

  world.RunSeconds(1.0f);
  EXPECT_FALSE(card.collectFXOverlay->Object().ActiveSelf()) << "the flash hides itself";
  EXPECT_EQ(menu->crystalText->text, "55") << "the menu's counter ends at the new balance";

  // The file holds the claims: a fresh load reads them back.
  D::ResetStatics();
  DataManagerScript reloaded;
  Wire(reloaded);
  reloaded.LoadData();
  EXPECT_EQ(D::totalCrystal, 55);
  ASSERT_EQ(D::achievementArray.size(), 5u);
  EXPECT_EQ(D::achievementArray[3], 2);
}

TEST_F(AchievementCardTest, TheClaimThatReachesTheHighestLevelCompletesTheCardAtOnce) {
  D::achievementArray[0] = 2;
  D::totalKills = 2000;  // past every milestone
  AchievementCard& card = *Build({Levelled()})[0];
  ASSERT_TRUE(LookOf(card).claimable);
  ButtonOf(card).Click();
  EXPECT_EQ(D::totalCrystal, 40);
  const Look look = LookOf(card);
  EXPECT_EQ(look.milestone, "Achievement Completed!");
  EXPECT_FALSE(look.controlsShown);
  EXPECT_FALSE(card.rewardAvailable);
  EXPECT_FLOAT_EQ(card.progress, 0.0f);
}

TEST_F(AchievementCardTest, TrackingEntry31FollowsTheLevelOfCard2) {
  D::totalKills = 1000;
  std::vector<AchievementCard*> cards = Build({Levelled(2), Levelled(4, AchievementCard::kFollowedCardEntry)});
  AchievementCard& follower = *cards[1];
  follower.firstMilestone = 2;
  follower.SetupCard();
  EXPECT_EQ(follower.milestone->text, "You've got 0/2");
  ButtonOf(*cards[0]).Click();
  ButtonOf(*cards[0]).Click();
  // The table is a snapshot: the follower sees card 2's claims at the next set-up.
  EXPECT_EQ(follower.milestone->text, "You've got 0/2");
  follower.SetupCard();
  EXPECT_EQ(follower.milestone->text, "Completed! Claim your reward!");
  EXPECT_TRUE(follower.rewardAvailable);
}

TEST_F(AchievementCardTest, AnUnlockCardPaysOnceAfterItsPurchase) {
  D::totalCrystal = 0;
  AchievementCard* card = Build({Unlock(2)})[0];
  EXPECT_EQ(card->title->text, "Unlock a new skin");
  EXPECT_EQ(card->milestone->text, "");
  EXPECT_EQ(card->reward->text, "40");
  EXPECT_FALSE(LookOf(*card).claimable) << "not bought yet";

  // The shop's purchase sets the card's level to 1; the card sees it at the next set-up.
  D::achievementArray[2] = 1;
  world.scene = std::make_unique<Scene>(world.context, 1, "after the purchase");
  card = Build({Unlock(2)})[0];
  EXPECT_EQ(card->milestone->text, "Completed! Claim your reward!");
  ASSERT_TRUE(LookOf(*card).claimable);
  EXPECT_FLOAT_EQ(card->progress, 1.0f);

  ButtonOf(*card).Click();
  EXPECT_EQ(D::totalCrystal, 40);
  EXPECT_EQ(D::achievementArray[2], 2);
  EXPECT_FALSE(card->collectButton->ActiveSelf());
  EXPECT_FALSE(Shown(card->crystal));
  EXPECT_FALSE(Shown(card->reward));
  EXPECT_FLOAT_EQ(card->progress, 0.0f);
  EXPECT_EQ(card->milestone->text, "Achievement Completed!");

  // The next visit: still complete, nothing to claim, no badge.
  world.scene = std::make_unique<Scene>(world.context, 1, "next visit");
  card = Build({Unlock(2)})[0];
  EXPECT_EQ(card->milestone->text, "Achievement Completed!");
  EXPECT_FALSE(LookOf(*card).claimable);
  EXPECT_FLOAT_EQ(card->progress, 0.0f);
  EXPECT_EQ(CardColor(*card), card->cardColorArray[2]);
}

// The menu sorts by moving the cards among their siblings: the column shows the new order on the
// next frame and grows with its cards.
TEST_F(AchievementCardTest, TheColumnStacksTheCardsInSiblingOrder) {
  std::vector<AchievementCard*> cards = Build({Levelled(0), Levelled(1), Levelled(2)});
  SceneObject& column = *cards[0]->Object().Parent();
  auto* stack = column.GetComponent<scenes::CardColumn>();
  ASSERT_NE(stack, nullptr);
  auto yOf = [](const AchievementCard* c) { return c->Object().GetComponent<ui::RectTransform>()->anchoredPosition.y; };
  EXPECT_FLOAT_EQ(yOf(cards[0]), -stack->top);
  EXPECT_FLOAT_EQ(yOf(cards[1]), -(stack->top + stack->step));
  cards[2]->Object().SetSiblingIndex(0);
  world.Frame();
  EXPECT_FLOAT_EQ(yOf(cards[2]), -stack->top);
  EXPECT_FLOAT_EQ(yOf(cards[0]), -(stack->top + stack->step));
  EXPECT_FLOAT_EQ(yOf(cards[1]), -(stack->top + 2 * stack->step));
  EXPECT_FLOAT_EQ(column.GetComponent<ui::RectTransform>()->sizeDelta.y, stack->top + 3 * stack->step);
}

}  // namespace
}  // namespace iaido
