#pragma once
// One levelled achievement card: it watches one of the profile's lifetime counters, shows the
// next milestone and the crystals it pays, and lets the player claim them once the counter has
// reached it. A claim raises the card's level, which is all the profile stores of it. Unlock
// cards are set to level 1 by the shop when their item is bought and show a fixed text.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace iaido {

class DataManagerScript;
class MainMenuManager;
namespace ui {
class GroupAlpha;
class Image;
class TextLabel;
}  // namespace ui

class AchievementCard : public Component {
 public:
  static constexpr int kTrackedCounters = 32;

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
  MainMenuManager* mainMenuMgr = nullptr;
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

  // ---- Operations ----
  void SetupCard();
  void CollectReward();
  void CheckMaxLevel();
  void DisableCollectFX();
};

}  // namespace iaido
