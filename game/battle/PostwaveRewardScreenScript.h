#pragma once
// The reward screen after a boss: it offers two different rewards and the player claims one.
// Reward codes: 0 and 1 crystals (40, 60), 2 and 3 power-meter points, 4 one more kunai,
// 5 one more shuriken. The session controller opens it (PostWaveRewardFire), fills in the
// equipped power first, and applies what ClaimReward answers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace iaido {

class References;

class Animator;
class Random;

namespace ui {
class Image;
class TextLabel;
}  // namespace ui

class PostwaveRewardScreenScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr int kRewardCount = 6;

  ui::Image* reward1 = nullptr;
  ui::Image* reward2 = nullptr;
  ui::TextLabel* rewardText1 = nullptr;
  ui::TextLabel* rewardText2 = nullptr;
  std::vector<SpritePtr> rewardImageArray;     // one per reward code
  std::vector<std::string> rewardStringArray;  // one per reward code
  int32_t rewardClaimed = 0;
  int32_t rew1 = 0;
  int32_t rew2 = 0;
  int32_t userEquipperPower = 0;  // the equipped active power when the screen opened
  int32_t usesLeft = 0;           // its uses left then
  Animator* animator = nullptr;   // plays "WaveCompletionRewardAnimation" when the rewards are dealt

  // Draws the two offers with the engine's random source and shows them.
  void SetupRewards();
  // Answers a whole number from lo to hi, both included.
  using Draw = std::function<int32_t(int32_t lo, int32_t hi)>;
  // The draw alone (rew1 and rew2 are set; nothing is shown).
  void DrawRewards(Random& rng);
  void DrawRewards(const Draw& draw);
  // The code behind button i (1: the first reward, anything else: the second); remembered in
  // rewardClaimed.
  int32_t ClaimReward(int32_t i);

 private:
  int32_t OwnPowerReward(const Draw& draw) const;
  void ShowOffer(ui::Image* image, ui::TextLabel* text, int32_t code) const;
};

}  // namespace iaido
