// The closing sequence of a run and the revives (the shield's side of a death is in
// GameManagerShield.cpp). The field freezes around the killer; a run worth continuing is offered
// a revive for five seconds, and then the run is booked into the profile and the results screen
// takes over.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/Show.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/AdRequests.h"
#include "game/progress/DailyResultsScript.h"
#include "game/progress/DailyRun.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/EndGameManagerScript.h"
#include "game/ui/SimpleUIButtonScript.h"

namespace iaido {

namespace {

// A run below this never offers a revive.
constexpr int32_t kReviveMinimumLP = 991;
constexpr Color kDeathShadow{1, 0.1f, 0, 1};

}  // namespace

// The handle matters beyond starting: ReviveOfferUp asks whether it is running, and RevivePlayer
// stops it.
void GameManager::StartEndGameRoutine() { endGameRoutine.Start(*this, EndGameRoutine()); }

// A score of 990 gets no offer whatever the player owns. From 991 on, one remaining ad chance is
// enough, or crystals at least equal to the cost.
bool GameManager::ReviveOffered(int32_t lp, int32_t adChancesLeft, int32_t crystals, int32_t cost) {
  return lp >= kReviveMinimumLP && (adChancesLeft > 0 || crystals >= cost);
}

// The card is active only during the countdown, so a press before it appears or after it closes is
// turned away.
bool GameManager::ReviveOfferUp() const {
  return gameOver && endGameRoutine.Running() && preEndGameObj && preEndGameObj->ActiveSelf();
}

SpriteRenderer* GameManager::PlayerShadow() const {
  return player && player->shadow ? player->shadow->GetComponent<SpriteRenderer>() : nullptr;
}

void GameManager::ShowBattleHud(bool shown) {
  if (!shown) {
    runEndHiddenWasShown_.clear();
    for (SceneObject* o : runEndHidden) {
      runEndHiddenWasShown_.push_back(o && o->ActiveSelf());
      Show(o, false);
    }
  } else {
    for (size_t k = 0; k < runEndHidden.size() && k < runEndHiddenWasShown_.size(); ++k)
      Show(runEndHidden[k], runEndHiddenWasShown_[k]);
  }
  Show(actionButtons, shown);
  Show(&lpScoreText->Object(), shown);
  Show(&perfectText->Object(), shown);
  Show(lpMarker->Parent(), shown);
  Show(pauseButton, shown);
}

Routine GameManager::EndGameRoutine() {
  // Freeze the field around the killer.
  Show(gameMusicObj, false);
  Show(bossMusicObj, false);
  PlayGong();
  Engine().tweens->CancelAll(Object());
  WriteTimeScale(0.01f, TimeScaleWriter::Battle);
  ResetPerfectCount();
  for (int i = 0; i < 4; ++i) {
    if (i + 1 == killerEnemyDir) continue;
    SceneObject* instance = LaneInstance(i);
    if (!instance) continue;
    if (EnemyRoughScript* enemy = EnemyInLane(i); enemy && enemy->enemyStartTime >= Now()) {
      enemy->enemyStartTime += 2;
      lastSpawnTime = std::max(lastSpawnTime, enemy->enemyStartTime);
    }
    instance->SetActive(false);
  }
  Show(environmentFX, false);
  Show(powerFX, false);
  if (SpriteRenderer* shadow = PlayerShadow()) {
    if (!shadowSaved_) {
      shadowColorInBattle_ = shadow->color;
      shadowMaskInBattle_ = static_cast<int>(shadow->maskInteraction);
    }
    shadowSaved_ = true;
    shadow->color = kDeathShadow;
    shadow->maskInteraction = SpriteMaskInteraction::None;
  }
  ShowBattleHud(false);
  co_await WaitRealSeconds{1.0f};

  WriteTimeScale(0.8f, TimeScaleWriter::Battle);
  co_await WaitRealSeconds{0.8f};

  // The daily run has no revive: every player's run ends at its first unshielded death.
  if (!DailyRun::Active() &&
      ReviveOffered(lpScore, adReviveChancesLeft, DataManagerScript::totalCrystal, crystalReviveCost)) {
    Show(preEndGameObj, true);
    if (adReviveChancesLeft <= 0 && adReviveBtn) adReviveBtn->DisableAdButton();
    const bool canPay = DataManagerScript::totalCrystal >= crystalReviveCost;
    if (crystalReviveButton) {
      crystalReviveButton->SetCostLabel(crystalReviveCost);
      if (!canPay) crystalReviveButton->DisableReviveBtn();
    }
    if (preEndGameObj->ChildCount() > 0) {
      SceneObject& card = *preEndGameObj->Child(0);
      card.SetLocalScale({0, 0, 0});
      Engine().tweens->Scale(card, {1, 1, 0}, 0.2f).Ease(Ease::OutElastic);
      if (auto* group = card.GetComponent<ui::GroupAlpha>()) {
        group->alpha = 0;
        Engine().tweens->Alpha(*group, 1, 0.2f).Ease(Ease::OutQuad);
      }
    }
    GameTrace::Report("reviveOffered", {{"ad", adReviveChancesLeft > 0 ? 1 : 0}, {"crystal", canPay ? 1 : 0}});
    for (int digit = 5; digit >= 1; --digit) {
      if (digit == 1) {
        SceneObject& digitObject = preEndGameTimer->Object();
        digitObject.SetLocalScale({2, 2, 0});
        Engine().tweens->Scale(digitObject, {1, 1, 1}, 0.6f).Ease(Ease::OutElastic);
      }
      preEndGameTimer->text = std::to_string(digit);
      co_await WaitRealSeconds{1.0f};
    }
    // An advertisement asked for in the last moment gets one more second of game time.
    if (adRunning) co_await WaitSeconds{1.0f};
    Show(preEndGameObj, false);
  }
  HandOver();
}

void GameManager::BookRunIntoProfile() {
  using D = DataManagerScript;
  global_diff_scale = waveNumber == 1 ? 0.9f : (waveNumber == 2 ? 0.5f : 0.0f);
  sessionEndTime = UnscaledNow();
  sessionDuration = sessionEndTime - sessionStartTime;
  D::sessionLP = lpScore;
  // Lifetime totals stop at the int32 limit rather than wrap.
  AddSaturating(D::totalLP, lpScore);
  // One crystal per 50 LP, truncated.
  const auto crystals = static_cast<int32_t>(static_cast<float>(lpScore) * 0.02f);
  D::sessionCrystal = SaturatingAdd(crystals, bonusCrystals);
  AddSaturating(D::totalCrystal, int64_t{bonusCrystals} + crystals);
  D::sessionKills = killArray;
  D::globalDiff = global_diff_scale;
  D::timeplayed += sessionDuration;
  AddSaturating(D::runCount, 1);
  D::bestPerfectCount = std::max(D::bestPerfectCount, maxPerfectCount);
  D::bestKillCount = std::max(D::bestKillCount, killCount);
  if (!D::perEnemyTotalKills.empty()) {
    if (D::perEnemyTotalKills.size() < killArray.size()) D::perEnemyTotalKills.resize(killArray.size(), 0);
    D::totalKills = 0;
    for (size_t i = 0; i < killArray.size(); ++i) {
      AddSaturating(D::perEnemyTotalKills[i], killArray[i]);
      AddSaturating(D::totalKills, D::perEnemyTotalKills[i]);
    }
  } else {
    // No totals yet: the run's kills become them; the lifetime count is left as it was.
    D::perEnemyTotalKills = killArray;
  }
  if (D::bestLP < lpScore) {
    D::bestLP = lpScore;
    D::bestRunNumber = D::runCount;
  }
}

void GameManager::HandOver() {
  for (SceneObject* o : {speedlines, deathMessageImage, deathMessage_wrongway, deathMessage_early, deathMessage_late})
    Show(o, false);
  if (DailyRun::Active()) {
    // A mode of its own: nothing of the daily run is booked into the profile.
    GameTrace::Report("runEnd", {{"lp", lpScore}, {"kills", killCount}});
    Log::Info("daily run over: " + std::to_string(lpScore) + " LP, " + std::to_string(killCount) + " kills");
    dailyResults->ShowResults(*this);
    return;
  }
  BookRunIntoProfile();
  GameTrace::Report("runEnd", {{"lp", lpScore}, {"kills", killCount}});
  GameTrace::Report(
      "handOver",
      {{"lp", lpScore}, {"crystals", DataManagerScript::sessionCrystal}, {"runCount", DataManagerScript::runCount}});
  Log::Info("run over: " + std::to_string(lpScore) + " LP, " + std::to_string(killCount) + " kills");
  if (endgameManager) endgameManager->EndGame();
}

void GameManager::RequestReviveAd() {
  if (!ReviveOfferUp() || adReviveChancesLeft <= 0) return;
  adRunning = true;
  adMgr->RequestAd(AdRequests::kReviveReward);
}

void GameManager::ReviveWithAd() {
  adReviveChancesLeft -= 1;
  GameTrace::Report("revive", {{"how", "ad"}, {"cost", 0}});
  RevivePlayer();
  adRunning = false;
}

void GameManager::ReviveWithCrystal() {
  // The button is disabled when the player cannot pay; a press that slips through pays nothing.
  if (!ReviveOfferUp() || DataManagerScript::totalCrystal < crystalReviveCost) return;
  // A revive advertisement watched to its end a moment ago revives at the next fixed step: the
  // player is not charged for the revive the advertisement already paid for.
  if (adMgr->RewardPending(AdRequests::kReviveReward)) {
    Log::Info("crystal revive refused: the advertisement's revive comes first");
    return;
  }
  const int32_t cost = crystalReviveCost;
  DataManagerScript::totalCrystal -= cost;
  crystalReviveCost *= 3;
  GameTrace::Report("revive", {{"how", "crystal"}, {"cost", cost}});
  RevivePlayer();
}

void GameManager::RevivePlayer() {
  // Stopped first, or the countdown would run on and book a run that is being played again.
  endGameRoutine.Stop();
  Show(bossFight ? bossMusicObj : gameMusicObj, true);
  for (int i = 0; i < 4; ++i) {
    // The killer was not hidden at the death, so it needs no bringing back here; the loop at the
    // end removes it with the other living enemies.
    if (i == killerEnemyDir - 1) continue;
    if (SceneObject* instance = LaneInstance(i)) {
      instance->SetActive(true);
      if (EnemyRoughScript* enemy = EnemyInLane(i)) enemy->RespawnEnemy();
    }
  }
  Show(environmentFX, true);
  if (SpriteRenderer* shadow = PlayerShadow(); shadow && shadowSaved_) {
    shadow->color = shadowColorInBattle_;
    shadow->maskInteraction = static_cast<SpriteMaskInteraction>(shadowMaskInBattle_);
  }
  ShowBattleHud(true);
  for (SceneObject* o :
       {preEndGameObj, speedlines, deathMessageImage, deathMessage_wrongway, deathMessage_early, deathMessage_late})
    Show(o, false);
  // While a tutorial card is up the time scale is left alone.
  if (!TutorialManagerScript::tutorialOn) WriteTimeScale(gamespeed, TimeScaleWriter::Battle);
  if (player) {
    player->chainedActionDirection = 0;
    player->Revive(true);
  }
  playerAlive = true;
  aggroDeath = false;
  gameOver = false;
  PauseButtonPress();
  for (int i = 0; i < 4; ++i) {
    EnemyRoughScript* enemy = EnemyInLane(i);
    if (!enemy || !currentEnemyStatus[static_cast<size_t>(i)] || enemy->enemyDead) continue;
    if (bossFight) bossAlive = false;
    // Read before the instance is destroyed, since the refund below needs it.
    const int32_t d = enemy->enemyDiff;
    OwnerScene().Destroy(*LaneInstance(i));
    // Nothing may keep the instance once it is freed (the harness's bot reads the lanes too).
    currentEnemy[static_cast<size_t>(i)] = nullptr;
    currentEnemyStatus[static_cast<size_t>(i)] = false;
    enemyReadyCount -= 1;
    // The removed enemy's cost returns to the spawn budget: difficulty 2 with a unit of 105 gives
    // 1.3 * 105 = 136.5, cut to 136. No kill or score is booked, and LPLeft is untouched.
    tempLPLeft += static_cast<int32_t>((1.0f + 0.1f * static_cast<float>(d + 1)) * static_cast<float>(lpscoreUnit));
  }
  lastSpawnTime = Now() + 1;
}

}  // namespace iaido
