#include "game/menu/AdManagerScript.h"

#include "engine/core/Log.h"
#include "engine/scene/References.h"
#include "game/battle/GameManager.h"
#include "game/progress/EndGameManagerScript.h"

namespace iaido {

AdService* AdManagerScript::Service() const { return Engine().services->ads; }

void AdManagerScript::OnEnable() {
  if (setUp_) return;
  setUp_ = true;
  rewardEarned = false;
  AdService* service = Service();
  rewardedAd = service->CreateRewardedAd(adUnitId);
  Listen(*rewardedAd);
  // Only the first advertisement reports a failed load.
  rewardedAd->onFailedToLoad = [this](const std::string& message) { HandleRewardedAdFailedToLoad(message); };
  service->Initialize([] {});
  rewardedAd->Load();
}

void AdManagerScript::Listen(RewardedAd& ad) {
  ad.onLoaded = [this] { HandleRewardedAdLoaded(); };
  ad.onEarnedReward = [this](const RewardedAd::Reward&) { HandleUserEarnedReward(); };
  ad.onClosed = [this] { HandleRewardedAdClosed(); };
}

void AdManagerScript::HandleRewardedAdLoaded() { Log::Info("HandleRewardedAdLoaded event received"); }

void AdManagerScript::HandleRewardedAdFailedToLoad(const std::string&) {
  Log::Info("HandleRewardedAdFailedToLoad event received with message: ");
}

void AdManagerScript::HandleUserEarnedReward() {
  rewardEarned = true;
  reloadDue_ = true;
}

void AdManagerScript::HandleRewardedAdClosed() {
  // Closed before its end: that advertisement is spent, so load the next one, or the player could
  // not try again until the scene is rebuilt.
  if (!rewardEarned) reloadDue_ = true;
}

void AdManagerScript::CreateAndLoadRewardedAd() {
  AdService* service = Service();
  rewardedAd = service->CreateRewardedAd(adUnitId);
  Listen(*rewardedAd);
  rewardedAd->Load();
}

void AdManagerScript::RequestAd(int32_t type) {
  // A reward earned and not paid yet (the button was pressed on the frame it came) is paid
  // now, as the kind it was asked for, before the new request takes its place: an earned reward
  // is always paid exactly once.
  PayPendingReward();
  rewardType = type;
  if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

void AdManagerScript::OnFixedStep() {
  if (reloadDue_.exchange(false)) CreateAndLoadRewardedAd();
  PayPendingReward();
}

void AdManagerScript::PayPendingReward() {
  if (!rewardEarned.exchange(false)) return;
  if (rewardType == kCrystalReward) {
    endGameMgr->RewardCrystals();
  } else if (rewardType == kReviveReward) {
    // A reward that comes after the run was handed over must not bring a finished run back.
    if (!gameMgr->ReviveOfferUp()) {
      Log::Info("a revive advertisement finished after the offer had closed: no revive");
      gameMgr->adRunning = false;
      return;
    }
    gameMgr->ReviveWithAd();
  }
}

void AdManagerScript::DeclareReferences(References& r) const {
  r.Required("endGameMgr", endGameMgr);
  r.Required("gameMgr", gameMgr);
}

}  // namespace iaido
