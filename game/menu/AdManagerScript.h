#pragma once
// Keeps one rewarded advertisement loaded and pays what the caller asked for once a viewer has
// watched one to the end: a revive in battle (type 1) or the results screen's bonus (type 2).
// The service may report the reward on a thread of its own: the callback only raises
// rewardEarned (and asks for the next advertisement); the next fixed step pays and loads the
// next one, on the game's loop. Two rewards before a fixed step pay once.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/services/Services.h"
#include "game/progress/AdRequests.h"

namespace iaido {

class References;

class EndGameManagerScript;
class GameManager;

class AdManagerScript : public Component, public AdRequests {
 public:
  void DeclareReferences(References& refs) const override;

  std::unique_ptr<RewardedAd> rewardedAd;
  int32_t rewardType = 0;
  EndGameManagerScript* endGameMgr = nullptr;
  GameManager* gameMgr = nullptr;
  std::atomic<bool> rewardEarned{false};
  std::string adUnitId = "iaido-rewarded-video";

  void RequestAd(int32_t type) override;
  bool RewardPending(int32_t type) const override { return rewardEarned && rewardType == type; }
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleUserEarnedReward();
  void HandleRewardedAdClosed();
  // A fresh advertisement in place of the current one, loading.
  void CreateAndLoadRewardedAd();
  // Pays a pending reward (the fixed step calls it).
  void PayPendingReward();

 protected:
  void OnEnable() override;
  void OnFixedStep() override;

 private:
  AdService* Service() const;
  void Listen(RewardedAd& ad);  // the loaded, reward and closed callbacks
  bool setUp_ = false;
  // The next advertisement is made on the game's loop too, never on the service's thread.
  std::atomic<bool> reloadDue_{false};
};

}  // namespace iaido
