#pragma once
// What a run's end asks of the rewarded advertisements: show one for a reward (the menu's
// advertisement manager does it and pays the reward back to the battle or the results).

#include <cstdint>

namespace iaido {

class AdRequests {
 public:
  static constexpr int32_t kReviveReward = 1;
  static constexpr int32_t kCrystalReward = 2;

  // Shows the loaded advertisement for a reward of `type`; without one nothing happens.
  virtual void RequestAd(int32_t type) = 0;
  // An advertisement for a reward of `type` was watched to its end and the reward is not paid yet.
  virtual bool RewardPending(int32_t type) const = 0;

 protected:
  ~AdRequests() = default;
};

}  // namespace iaido
