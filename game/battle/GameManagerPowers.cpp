// The power meter and its shields, the pickups, the power kill, the equipped power and its
// button, the throws and the lightning.

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/battle/BlockadeObject.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/FX_Script.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/player/OneTimeFX.h"
#include "game/player/PlayerObjectControl.h"
#include "game/player/PowerButton.h"
#include "game/player/PowerObject.h"
#include "game/player/RangedProjectileScript.h"
#include "game/progress/DataManagerScript.h"

namespace iaido {

namespace {

// The goal grows in a straight line with the meter's level: reaching level 1 sets the next goal to
// 200, level 2 to 400, level 3 to 600.
constexpr float kMeterGoalStep = 200;
constexpr float kMeterTweenSeconds = 0.35f;
constexpr float kPickupDelaySeconds = 1;
constexpr float kPowerKillMeterPoints = 2;
constexpr float kAimTimeScale = 0.005f;
constexpr float kBlockadeHoldSeconds = 6;

// A missing object yields the world origin, so callers can pass an unset bone or slot and the
// effect still plays, starting or ending at zero.
Vec3 WorldOf(const SceneObject* o) { return o ? o->Position() : Vec3{}; }

}  // namespace

// ---- The meter ----

void GameManager::UpdatePowerUpLevel(float points) {
  powerUpPoints += points;
  if (powerUpPoints >= powerUPNextGoal) {
    // One shield per call however many points came: what lies beyond the goal is lost.
    powerUpPoints = 0;
    powerUpLevel += 1;
    powerUPNextGoal = powerUpLevel * kMeterGoalStep;
    shieldBreakFXStart->SetActive(false);
    shieldBreakFXStart->SetActive(true);
    shieldCount += 1;
    ShowShieldIcons();
    GameTrace::Report("shieldGained", {{"shieldCount", shieldCount}});
  }
  powerupMeter->color = Color::White();
  // Both ends after the level-up: a full meter runs from below zero to empty.
  const float from = (powerUpPoints - points) / powerUPNextGoal;
  const float to = powerUpPoints / powerUPNextGoal;
  TweenEngine* tweens = Engine().tweens;
  // A newer fill replaces one still under way, so two never fight over the meter.
  tweens->Cancel(meterTweenId);
  meterTweenId =
      tweens->Value(Object(), from, to, kMeterTweenSeconds, [this](float v) { UpdatePowerUpMeterDisplay(v); })
          .Ease(Ease::OutQuad)
          .OnComplete([this] {
            meterTweenId = 0;
            ResetPowerupMeterColor();
          })
          .Id();
}

void GameManager::UpdatePowerUpMeterDisplay(float value) { powerupMeter->fillAmount = value; }

void GameManager::ResetPowerupMeterColor() { powerupMeter->color = powerupMeterRestColor; }

void GameManager::ShowShieldIcons() {
  const int icons = static_cast<int>(shieldObj.size());
  for (int k = 0; k < icons; ++k)
    if (SceneObject* icon = shieldObj[static_cast<size_t>(k)]) icon->SetActive(shieldCount > k);
  // More shields than icons: the last icon stands for the rest too, with their count beside it.
  const int beyond = shieldCount - icons;
  shieldCountText->text = beyond > 0 ? "+" + std::to_string(beyond) : "";
}

// ---- Pickups ----

void GameManager::SpawnPower() {
  TutorialCheck(5);
  // The upper bound is exclusive, hence the + 1: a cap of 2 draws 1 or 2.
  spawnedPowerType = Rng().Range(1, spawnPowerCap + 1);
  // powerSpawnDir counts from 1 and the children from 0. A direction outside the children gives no
  // slot, which skips only the visible part: the pickup still counts as spawned and its time is
  // still recorded.
  SceneObject* slot = powerObj && powerSpawnDir >= 1 && powerSpawnDir <= powerObj->ChildCount()
                          ? powerObj->Child(powerSpawnDir - 1)
                          : nullptr;
  if (slot) {
    if (auto* pickup = slot->GetComponent<PowerObject>()) pickup->Activate(spawnedPowerType);
    slot->SetActive(true);
  }
  powerSpawned = true;
  lastPowerTime = Now();
  GameTrace::Report("pickupShown", {{"type", spawnedPowerType}, {"dir", powerSpawnDir}});
}

void GameManager::CatchPower() {
  if (player) player->CatchPower();
  GameTrace::Report("pickupCaught", {{"type", spawnedPowerType}, {"dir", powerSpawnDir}});
  // Runs while spawnedPowerType still holds the caught type; clearing it first would execute type
  // 0, which does nothing. Once the run is over ExecutePower returns at once, yet the pickup is
  // still consumed below.
  ExecutePower(spawnedPowerType);
  spawnedPowerType = 0;
  SceneObject* slot = powerObj && powerSpawnDir >= 1 && powerSpawnDir <= powerObj->ChildCount()
                          ? powerObj->Child(powerSpawnDir - 1)
                          : nullptr;
  if (PowerObject* pickup = slot ? slot->GetComponent<PowerObject>() : nullptr) pickup->Consume();
}

void GameManager::PowerCatchEnemyKill(int32_t dir) {
  const int32_t lane = dir - 1;
  // A true result also proves there is an enemy in the lane, which is why its bone is read without
  // another null check.
  if (PowerKillable(lane)) {
    const SceneObject* slot = powerObj && dir <= powerObj->ChildCount() ? powerObj->Child(lane) : nullptr;
    PlayProjectile(powerCatchProjectile, WorldOf(slot), WorldOf(EnemyInLane(lane)->baseBone));
    // No use counter is passed: those belong to the equipped powers, and this kill comes from a
    // pickup. The shake below happens with or without a kill.
    PowerKill(lane, nullptr);
  }
  CameraShake();
}

void GameManager::ExecutePower(int32_t type) {
  if (gameOver) return;
  if (type == 2) {
    // A blockade closes a random lane; an enemy there that has not set off yet waits it out.
    const int32_t a = Rng().Range(0, 4);
    const size_t i = static_cast<size_t>(a);
    // The lane is closed whether or not an enemy stands in it. One still in state 0 has its start
    // moved to six seconds from now, so at time 40 it sets off at 46; one in another state keeps
    // its timing.
    blockedDir[i] = true;
    if (currentEnemyStatus[i]) {
      if (EnemyRoughScript* enemy = EnemyInLane(a); enemy && enemy->enemyState == 0)
        enemy->enemyStartTime = Now() + kBlockadeHoldSeconds;
    }
    if (BlockadeObject* blockade = blockadeObj[i]) {
      blockade->Object().SetActive(true);
      blockade->Activate();
    }
    CameraShake();
  } else if (type == 1) {
    // The projectile seeks the first enemy it can kill in another lane.
    for (int32_t lane = 0; lane < 4; ++lane) {
      // Lanes count from 0 and powerSpawnDir from 1, hence the + 1 when skipping the lane the
      // pickup came from.
      if (lane + 1 == powerSpawnDir || !PowerKillable(lane)) continue;
      const SceneObject* slot = powerObj && powerSpawnDir >= 1 && powerSpawnDir <= powerObj->ChildCount()
                                    ? powerObj->Child(powerSpawnDir - 1)
                                    : nullptr;
      PlayProjectile(powerCatchProjectile, WorldOf(slot), WorldOf(EnemyInLane(lane)->baseBone));
      PowerKill(lane, nullptr);
      CameraShake();
      // One kill per pickup. If no other lane qualifies, the loop ends with no projectile and no
      // shake.
      return;
    }
  }
}

// ---- The power kill ----

bool GameManager::PowerKillable(int32_t lane) const {
  // Every kill by a power passes this test first, and callers rely on it to dereference
  // EnemyInLane afterwards.
  const EnemyRoughScript* enemy = EnemyInLane(lane);
  return enemy && enemy->enemySnipable && !enemy->enemyDead;
}

void GameManager::PowerKill(int32_t lane, int32_t* useCounter) {
  EnemyRoughScript* enemy = EnemyInLane(lane);
  if (!enemy) return;
  const int32_t d = enemy->enemyDiff;
  enemy->ZapDeath();
  if (useCounter) AddSaturating(*useCounter, 1);  // the counters count kills, not uses
  AddSaturating(killCount, 1);
  if (d >= 1 && static_cast<size_t>(d) <= killArray.size()) AddSaturating(killArray[static_cast<size_t>(d - 1)], 1);
  // The level budget is charged in double precision, the score booked in single: a difficulty 3
  // kill removes 131 and scores 130.
  LPLeft -= LPPerfectCharge(d, lpscoreUnit) + 1;
  AddSaturating(lpScore, LPFullValue(d, lpscoreUnit));
  if (maxEnemyCount <= 3 && tempLPLeft > 0) maxEnemyCount += 1;
  GameTrace::Report("powerKill", {{"dir", lane + 1}, {"enemyDiff", d}});
  UpdatePowerUpLevel(kPowerKillMeterPoints);
  UpdateGameDifficulty();
}

void GameManager::PlayProjectile(const Template& fx, Vec3 start, Vec3 end) {
  if (!fx) return;
  SceneObject& copy = OwnerScene().Instantiate(fx, Vec3{}, Quat::Identity());
  if (auto* projectile = copy.GetComponent<RangedProjectileScript>()) {
    // The main camera is filled in only where the template brings none of its own, and before
    // PlayFX starts the flight.
    if (!projectile->cam) projectile->cam = mainCamera;
    projectile->PlayFX(start, end);
  }
}

// ---- The equipped power ----

void GameManager::ShowPowerButton(int32_t type) {
  if (powerButton) powerButton->SetPowerType(type);
  powerButtonObject->SetActive(true);
}

void GameManager::PunchInWithShockwave() {
  Engine()
      .tweens->Value(Object(), defaultCamSize - 0.5f, defaultCamSize, 0.1f, [this](float v) { SetCameraZoom(v); })
      .Delay(0.1f)
      .Ease(Ease::OutQuad)
      .IgnoreTimeScale();
  if (powerShockwave && player && player->baseBone) {
    powerShockwave->Object().SetPosition(player->baseBone->Position());
    powerShockwave->PlayFX();
  }
}

void GameManager::ExecuteActivePower() {
  if (equippedPowerUsesLeft <= 0) return;
  // A second press while the throw is readied would spend another bought use on the same throw.
  if (powerupDirInputEnabled) return;
  TweenEngine* tweens = Engine().tweens;
  if (equippedPower >= 1 && equippedPower <= 3) {
    PunchInWithShockwave();
    powerTimeSlowLTID = tweens
                            ->Value(Object(), gamespeed, kAimTimeScale, 0.1f,
                                    [this](float v) { WriteTimeScale(v, TimeScaleWriter::Aim); })
                            .Ease(Ease::OutQuad)
                            .IgnoreTimeScale()
                            .Id();
    if (cameraShakeRoutine.Running()) {
      cameraShakeRoutine.Stop();
      if (camera) camera->Object().SetPosition(cameraPos);
    }
    powerupDirInputEnabled = true;
    powerFX->SetActive(true);
    dirBtnGlowObj->SetActive(true);
  } else if (equippedPower == 4) {
    LightningStrike();
  }
  equippedPowerUsesLeft -= 1;
  auto& owned = DataManagerScript::activePowerCount;
  aimTookOwned_ = false;
  if (equippedPower >= 1 && static_cast<size_t>(equippedPower) <= owned.size()) {
    int32_t& count = owned[static_cast<size_t>(equippedPower - 1)];
    aimTookOwned_ = count > 0;
    count = std::max(count - 1, 0);
  }
  if (equippedPowerUsesLeft == 0 && powerButton) powerButton->DisableButton();
}

void GameManager::CancelPowerTimeSlow() {
  Engine().tweens->Cancel(powerTimeSlowLTID);
  powerTimeSlowLTID = 0;
  // A throw readied and never thrown (a death took the aim) spends nothing: its use and the
  // bought power go back, and the button with them.
  if (powerupDirInputEnabled) {
    equippedPowerUsesLeft += 1;
    auto& owned = DataManagerScript::activePowerCount;
    if (aimTookOwned_ && equippedPower >= 1 && static_cast<size_t>(equippedPower) <= owned.size())
      owned[static_cast<size_t>(equippedPower - 1)] += 1;
    aimTookOwned_ = false;
    if (equippedPowerUsesLeft == 1) powerButton->EnableButton();
  }
  powerupDirInputEnabled = false;
  powerFX->SetActive(false);
  dirBtnGlowObj->SetActive(false);
}

// ---- The throws ----

void GameManager::Throw(int32_t dir, int32_t power, const Template& fx, int32_t& useCounter, int ricochets) {
  GameTrace::Report("powerUsed", {{"power", power}, {"dir", dir}});
  const Vec3 from = player ? WorldOf(player->baseBone) : Vec3{};
  const int32_t aimed = dir - 1;
  if (EnemyRoughScript* enemy = aimed >= 0 && aimed < 4 ? EnemyInLane(aimed) : nullptr) {
    const Vec3 target = WorldOf(enemy->baseBone);
    if (PowerKillable(aimed)) {
      PlayProjectile(fx, from, target);
      player->PlayShurikenThrowFX(target);
      PowerKill(aimed, &useCounter);
    } else {
      // It glances off: a puff of smoke where it struck, nobody dies.
      player->PlayShurikenThrowFX(target);
      if (smokeSpinFXObj) {
        SceneObject& smoke = OwnerScene().Instantiate(smokeSpinFXObj, target, Quat::Identity());
        if (auto* puff = smoke.GetComponentInChildren<FX_Script>()) puff->EnableAnim();
      }
      PlayProjectile(fx, from, target);
    }
  }
  // Ricochets go on to the other lanes in direction-code order, aimed lane or not.
  for (int32_t lane = 0; lane < 4 && ricochets > 0; ++lane) {
    if (lane == aimed || !PowerKillable(lane)) continue;
    PlayProjectile(fx, from, WorldOf(EnemyInLane(lane)->baseBone));
    GameTrace::Report("ricochet", {{"dir", lane + 1}});
    PowerKill(lane, &useCounter);
    CameraShake();
    --ricochets;
  }
  powerupDirInputEnabled = false;
  powerFX->SetActive(false);
  dirBtnGlowObj->SetActive(false);
  Engine().tweens->Cancel(powerTimeSlowLTID);
  powerTimeSlowLTID = 0;
  // The aim lets go of the clock: a tutorial card that is up keeps the battle still.
  WriteTimeScale(gamespeed, TimeScaleWriter::Aim);
  CameraShake();
}

// The last argument is the number of extra lanes a throw may reach: none for the kunai, one for
// the shuriken, two for the bomb.
void GameManager::KunaiThrow(int32_t dir) { Throw(dir, 1, kunaiFXObj, DataManagerScript::kunaiUseCounter, 0); }
void GameManager::ShurikenThrow(int32_t dir) { Throw(dir, 2, shurikenFXObj, DataManagerScript::shurikenUseCounter, 1); }
void GameManager::BombThrow(int32_t dir) { Throw(dir, 3, bombFXObj, DataManagerScript::bombUseCounter, 2); }

void GameManager::LightningStrike() {
  GameTrace::Report("powerUsed", {{"power", 4}, {"dir", 0}});
  for (int32_t lane = 0; lane < 4; ++lane) {
    // Tested afresh for each lane, because every PowerKill also runs the level check and may
    // change the battle between two strikes.
    if (!PowerKillable(lane)) continue;
    const Vec3 head = WorldOf(EnemyInLane(lane)->headBone);
    // The effect runs from the enemy's head to a point 15 units above it.
    PlayProjectile(lightningFXObj, head, head + Vec3::Up() * 15.0f);
    PowerKill(lane, &DataManagerScript::lightningUseCounter);
    CameraShake();
  }
  CameraShake();
}

}  // namespace iaido
