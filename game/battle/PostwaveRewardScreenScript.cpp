/*
 * Draws two different reward codes, shows each as a picture and a text, and later turns the
 * player's pick into a code. The codes index both reward arrays and stay in rew1 and rew2 between
 * the steps. A draw must therefore come before ClaimReward.
 */
#include "game/battle/PostwaveRewardScreenScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/References.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace iaido {

// The equipped power's own reward: more of the kunai or the shuriken; any other power has
// none and a small reward stands in.
int32_t PostwaveRewardScreenScript::OwnPowerReward(const Draw& draw) const {
  if (userEquipperPower == 2) return 5;
  if (userEquipperPower == 1) return 4;
  return draw(0, 2);
}

void PostwaveRewardScreenScript::DrawRewards(Random& rng) {
  // Draw takes both bounds as inclusive, hence the added one.
  DrawRewards([&rng](int32_t lo, int32_t hi) { return rng.Range(lo, hi + 1); });
}

void PostwaveRewardScreenScript::DrawRewards(const Draw& draw) {
  auto first = [&] {
    int32_t code = draw(0, 4);
    // A 4 stands as drawn when no power is equipped or usesLeft is 0.
    if (userEquipperPower != 0 && code >= 4 && usesLeft != 0) code = OwnPowerReward(draw);
    return code;
  };
  rew1 = first();
  rew2 = first();
  // At least one offer is worth more than crystals or a few points.
  if (rew1 <= 2 && rew2 <= 2) rew2 = draw(3, 4);
  // Only rew2 is redrawn. With both at 3, a redrawn 2 becomes 0, giving 3 and 0; another 3 goes
  // round again.
  while (rew2 == rew1) {
    rew2 = draw(0, 4);
    if (rew1 <= 2 && rew2 <= 2) rew2 = draw(3, 4);
    if ((rew1 == 2 && rew2 == 3) || (rew1 == 3 && rew2 == 2)) rew2 = 0;
    if (rew2 >= 4) rew2 = OwnPowerReward(draw);
  }
}

void PostwaveRewardScreenScript::ShowOffer(ui::Image* image, ui::TextLabel* text, int32_t code) const {
  const size_t i = static_cast<size_t>(code);
  // A code beyond an array leaves that widget as it was.
  if (image && code >= 0 && i < rewardImageArray.size()) image->sprite = rewardImageArray[i];
  if (text && code >= 0 && i < rewardStringArray.size()) text->text = rewardStringArray[i];
}

void PostwaveRewardScreenScript::SetupRewards() {
  DrawRewards(*Engine().random);
  ShowOffer(reward1, rewardText1, rew1);
  ShowOffer(reward2, rewardText2, rew2);
  if (animator) animator->Play("WaveCompletionRewardAnimation");
}

int32_t PostwaveRewardScreenScript::ClaimReward(int32_t i) {
  // Any i other than 1 claims the second offer.
  rewardClaimed = i == 1 ? rew1 : rew2;
  return rewardClaimed;
}

void PostwaveRewardScreenScript::DeclareReferences(References& r) const {
  r.Required("reward1", reward1);
  r.Required("reward2", reward2);
  r.Required("rewardText1", rewardText1);
  r.Required("rewardText2", rewardText2);
  r.Required("animator", animator);
}

}  // namespace iaido
