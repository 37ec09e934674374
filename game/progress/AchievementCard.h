#pragma once
// One levelled achievement card: it watches one of the profile's lifetime counters, shows the
// next milestone and the crystals it pays, and lets the player claim them once the counter has
// reached it. A claim raises the card's level, which is all the profile stores of it. Unlock
// cards are set to level 1 by the shop when their item is bought and show a fixed text.
//
// Milestone and reward of level L grow linearly, in single precision, truncated toward zero:
//   nextMilestone = firstMilestone + trunc((milestoneMultiplier * L) * firstMilestone)
//   nextReward    = firstReward + trunc((rewardMultiplier * firstReward) * L)
// so 100 x 1.5 and 20 x 0.5 ask 100 for 20, then 250 for 30, then 400 for 40.
//
// A card at its highest level is done: it says "Achievement Completed!", offers nothing to claim
// and its progress is 0, so it neither lights the menu's reward badge nor sorts above cards that
// still have something to give, whatever its counter has grown to since.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "game/content/AchievementsDef.h"
#include "game/progress/CrystalCounter.h"

namespace iaido {

class References;

class DataManagerScript;
namespace ui {
class GroupAlpha;
class Image;
class TextLabel;
}  // namespace ui

class AchievementCard : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr int kTrackedCounters = content::AchievementsDef::kTrackedCounters;
  // Tracking entries 12 + k are the kills of enemy kind k, for k up to 17.
  static constexpr int kFirstEnemyKillEntry = 12;
  static constexpr int kTrackedEnemyKinds = 18;
  // The followed entry follows the level of the card with this cardID.
  static constexpr int kFollowedCardEntry = content::AchievementsDef::kFollowedCardEntry;
  static constexpr int kFollowedCardID = 2;

  // The card's texts that are not authored per card.
  static constexpr const char* kProgressPrefix = "You've got ";
  static constexpr const char* kClaimText = "Completed! Claim your reward!";
  static constexpr const char* kCompletedText = "Achievement Completed!";

  // ---- Fields, in order ----
  std::vector<Color> cardColorArray;  // background per level
  int32_t cardID = 0;
  ui::TextLabel* title = nullptr;
  ui::TextLabel* milestone = nullptr;
  ui::TextLabel* reward = nullptr;
  SceneObject* collectButton = nullptr;
  ui::Image* progessBar = nullptr;  // its parent object is the whole bar
  ui::Image* crystal = nullptr;
  float progress = 0;  // tracked value / next milestone; the menu sorts by it
  DataManagerScript* dataMgr = nullptr;
  CrystalCounter* mainMenuMgr = nullptr;
  std::string title_text;  // "?" marks the milestone's place
  int32_t trackingVariable = 0;
  int32_t nextMilestone = 0;
  int32_t nextReward = 0;
  int32_t firstMilestone = 0;
  int32_t firstReward = 0;
  int32_t maxCardLevel = 0;
  float milestoneMultiplier = 0;
  float rewardMultiplier = 0;
  int32_t card_level = 0;
  bool rewardAvailable = false;
  std::array<int32_t, kTrackedCounters> trackingVariableArray{};
  std::vector<std::string> titleParts;
  bool isUnlock = false;
  int alphaTween1 = 0;
  int alphaTween2 = 0;
  ui::GroupAlpha* collectFXOverlay = nullptr;
  ui::TextLabel* cardLevelDisplay = nullptr;
  ui::Image* cardImage = nullptr;  // the card's own image, coloured by level (null: the object's)

  // Colours of the bar and of the reward while it cannot be claimed (the scene sets them from
  // content; these are the card's own defaults).
  Color barRunningColor{0.4f, 1.0f, 1.0f};
  Color barReachedColor{0.4f, 1.0f, 0.4f};
  Color crystalColor{1.0f, 1.0f, 1.0f};
  Color crystalDimmedColor{1.0f, 1.0f, 1.0f, 0.5f};
  Color rewardColor{0.54f, 0.15f, 0.15f};
  Color rewardDimmedColor{0.54f, 0.15f, 0.15f, 0.25f};

  // ---- Operations ----
  void SetupCard();
  void CollectReward();
  void CheckMaxLevel();
  void DisableCollectFX();

  // Milestone and reward of a level, as the formulas above compute them (saturating at the
  // int32 range instead of wrapping).
  static int32_t MilestoneFor(int32_t first, float multiplier, int32_t level);
  static int32_t RewardFor(int32_t first, float multiplier, int32_t level);
  // The 32 tracked counters from the live profile; a per-enemy or achievement entry the stored
  // arrays do not have counts as 0.
  static std::array<int32_t, kTrackedCounters> TrackedCounters();
  // The counter this card compares with its milestone: its table entry, or for an unlock card
  // its own level (the purchase sets it to 1, the claim takes it past).
  int32_t TrackedValue() const;
  bool AtMaxLevel() const { return card_level >= maxCardLevel; }

 private:
  // Milestone, reward and texts for card_level; bar, progress and the claim controls.
  void ShowLevel();
  void ShowCardColor();
  void ShowClaimable();
  int32_t ownLevelAtSetup_ = 0;  // an unlock card's tracked value, as the snapshot of set-up
};

}  // namespace iaido
