#pragma once
// The achievement cards (content/achievements.json): per card its cardID (its index in the
// profile's achievementArray), title template, tracked counter, first milestone and reward, their
// growth per level, highest level, background colour per level and whether it is an unlock card;
// and the look the cards share (bar and reward colours, the crystal picture, the claim caption).
//
// Checked when read: cardIDs are 0..n-1, each once; a levelled card's title has exactly one "?"
// (where the milestone goes) and an unlock card's none; each card has maxCardLevel + 1 colours.
// An unlock card watches its own level: its milestone is 1 (the shop's purchase sets level 1) and
// its highest level 2 (claimed), so it names neither a counter, a milestone nor a highest level.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "game/content/PictureDef.h"

namespace iaido::content {

struct AchievementCardDef {
  int32_t cardID = 0;
  std::string title_text;
  int32_t trackingVariable = 0;
  int32_t firstMilestone = 1;
  int32_t firstReward = 0;
  float milestoneMultiplier = 0;
  float rewardMultiplier = 0;
  int32_t maxCardLevel = 1;
  std::vector<Color> cardColorArray;  // maxCardLevel + 1
  bool isUnlock = false;
};

struct AchievementsDef {
  static constexpr int32_t kUnlockMilestone = 1;
  static constexpr int32_t kUnlockMaxLevel = 2;
  // The counters a card's trackingVariable can name (the cards count them, AchievementCard.h).
  static constexpr int32_t kTrackedCounters = 32;
  // Entry 31 follows the level of another card; an unlock card follows its own level through it.
  static constexpr int32_t kFollowedCardEntry = 31;

  std::string heading;       // the screen's heading
  std::string claimCaption;  // the claim button's caption
  std::string backCaption;   // the screen's back button
  Color barRunning, barReached, barBack;
  Color crystal, crystalDimmed, reward, rewardDimmed;
  Color claimFace, claimDisabledTint, levelBadge, flash;
  PictureDef crystalPicture;
  std::vector<AchievementCardDef> cards;  // in display order before the first sort
};

AchievementsDef ParseAchievementsDef(const nlohmann::json& j, std::string_view file);
// Reads achievements.json from a content folder; throws ContentError naming the file and place.
AchievementsDef LoadAchievementsDef(const std::string& contentDir);

}  // namespace iaido::content
