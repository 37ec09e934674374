// Strike resolution and the run's score displays: one swipe against the enemy of its lane, the
// LP it books, the perfect streak, the chaining timer and the LP checkpoint bar.

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Saturating.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/Show.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/player/PlayerObjectControl.h"
#include "game/settings/GameSettings.h"
#include "game/settings/Haptics.h"

namespace iaido {

namespace {

constexpr float kChainDelayRealSeconds = 0.2f;
constexpr float kBarTweenSeconds = 0.35f;
constexpr int32_t kSwingPowerPoints = 2;
constexpr int32_t kPerfectPowerPoints = 10;

int StateCode(float state) { return static_cast<int>(state); }

// Is a living enemy in another lane inside its perfect window right now? Striking elsewhere
// then is the wrong way.
bool OtherLaneInPerfectWindow(const GameManager& gm, size_t lane) {
  for (size_t i = 0; i < gm.currentEnemy.size(); ++i) {
    if (i == lane) continue;
    const EnemyRoughScript* other = gm.EnemyInLane(static_cast<int>(i));
    if (other && !other->enemyDead && StateCode(other->enemyState) == 3) return true;
  }
  return false;
}

// The float's general number format: whole checkpoints print without a decimal point.
std::string GeneralNumber(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  return buffer;
}

// Where a checkpoint mark stands in the bar's space. UI marks are placed by their rectangle
// (their pivot in the last layout); anything else by its local position.
Vec3 MarkPlace(const SceneObject& mark) {
  if (const auto* rect = mark.GetComponent<ui::RectTransform>()) {
    const Vec2 p = rect->PivotPoint();
    return {p.x, p.y, 0};
  }
  return mark.LocalPosition();
}

Vec3 BarPlace(const SceneObject& bar) {
  if (const auto* rect = bar.GetComponent<ui::RectTransform>())
    return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
  return bar.LocalPosition();
}

void SetBarPlace(SceneObject& bar, Vec3 place) {
  if (auto* rect = bar.GetComponent<ui::RectTransform>()) {
    rect->anchoredPosition = {place.x, place.y};
    return;
  }
  bar.SetLocalPosition(place);
}

}  // namespace

// ---- LP arithmetic ----

int32_t GameManager::LPFullValue(int32_t d, int32_t u) {
  const float factor = 1.0f + static_cast<float>(d) * 0.1f;
  return static_cast<int32_t>(factor * static_cast<float>(u));
}

int32_t GameManager::LPSwingGain(int32_t d, int32_t u) {
  const float factor = 1.0f + static_cast<float>(d) * 0.1f;
  const float share = static_cast<float>(u) * 0.6f;
  return static_cast<int32_t>(factor * share);
}

int32_t GameManager::LPSwingRefund(int32_t d, int32_t u) {
  const float factor = 1.0f + static_cast<float>(d) * 0.1f;
  const float share = static_cast<float>(u) * 0.4f;
  return static_cast<int32_t>(factor * share);
}

int32_t GameManager::LPPerfectCharge(int32_t d, int32_t u) {
  const double factor = 1.0 + static_cast<double>(d) * 0.1;
  return static_cast<int32_t>(factor * static_cast<double>(u));
}

// ---- A swipe ----

void GameManager::SetPlayerAction(int32_t dir) {
  // A card that holds the game (a tutorial card, the reward screen) takes the screen: a swipe made
  // meanwhile, by a finger or anyone else, strikes and catches nothing.
  if (TutorialManagerScript::tutorialOn) return;
  GameTrace::Report("SetPlayerAction", {{"dir", dir}});
  lastUserActionTime = Now();
  lastUserActionDirection = dir;

  // A readied thrown power takes the swipe as its aim.
  if (powerupDirInputEnabled) {
    switch (equippedPower) {
      case 1: KunaiThrow(dir); break;
      case 2: ShurikenThrow(dir); break;
      case 3: BombThrow(dir); break;
      default: break;
    }
    return;
  }
  if (!player) return;

  // Busy with an action: keep the swipe for later once chaining is allowed, else drop it. The
  // swipe is kept as the player made it: the cut's lock holds the samurai's facing only while the
  // cut's first fifth of a second runs, and the cut's clip unlocks before it replays the kept
  // swipe, so the replay strikes where the player swiped.
  if (!PlayerObjectControl::hasControl) {
    if (player->chainedActionAllowed) player->chainedActionDirection = dir;
    return;
  }
  if (player->lockDirection != PlayerObjectControl::kUnlocked) dir = player->lockDirection;
  if (gameOver || !playerAlive) return;

  if (powerSpawned && dir == powerSpawnDir) {
    player->SetPlayerDirection(static_cast<float>(dir), 0, 0);
    CatchPower();
    PowerCatchEnemyKill(dir);
    powerSpawned = false;
    return;
  }

  // A lock taken while facing nowhere, or a stray code, names no lane.
  if (dir < 1 || dir > 4) return;
  const size_t lane = static_cast<size_t>(dir - 1);
  const float facing = static_cast<float>(dir);
  EnemyRoughScript* enemy = EnemyInLane(dir - 1);

  if (!enemy) {
    // A taunt into an empty lane; while another enemy stands in its perfect window it is the
    // wrong way, and time nearly stops to show it.
    GameTrace::Report(OtherLaneInPerfectWindow(*this, lane) ? "wrongWay" : "whiff", {{"dir", dir}});
    if (OtherLaneInPerfectWindow(*this, lane)) {
      player->SetPlayerDirection(facing, 0, 2);
      StartTauntTimeSlow();
      Show(deathMessageImage);
      Show(deathMessage_wrongway);
      Show(speedlines);
    } else {
      player->SetPlayerDirection(facing, 0, 0);
    }
    player->SetPlayerState(4);
    return;
  }
  if (enemy->enemyDead) return;

  const float s = enemy->enemyState;
  const int32_t enemyType = enemy->enemyType;
  const int32_t d = enemy->enemyDiff;
  switch (StateCode(s)) {
    case 1:  // still approaching: a taunt
      GameTrace::Report("whiff", {{"dir", dir}});
      player->SetPlayerState(4);
      player->SetPlayerDirection(facing, enemyType, 0);
      return;

    case 2: {  // swing window
      player->SetPlayerState(s - 1);
      player->SetPlayerDirection(facing, enemyType, 0);
      enemy->PlayerSwingHit();
      ResetPerfectCount();  // any swing ends the streak, kill or not
      if (enemy->killable != 1) {
        GameTrace::Report("blocked", {{"dir", dir}});
        return;
      }
      GameTrace::Report("swingKill", {{"dir", dir}, {"enemyDiff", d}});
      StartPlayerEnableChainedActionTimer();
      AddSaturating(killCount, 1);
      HapticBuzz(Engine(), GameSettings::kHapticKillMilliseconds);
      if (d >= 1 && static_cast<size_t>(d) <= killArray.size()) AddSaturating(killArray[static_cast<size_t>(d - 1)], 1);
      // The 40 % a swing does not earn goes back into the spawn budget, so the level brings more
      // enemies; the level budget falls by one more than the gain.
      const int32_t gain = LPSwingGain(d, lpscoreUnit);
      tempLPLeft += LPSwingRefund(d, lpscoreUnit);
      LPLeft -= gain + 1;
      AddSaturating(lpScore, gain);
      if (maxEnemyCount <= 3 && tempLPLeft >= 1) maxEnemyCount += 1;
      break;
    }

    case 3: {  // perfect window
      player->SetPlayerState(s - 1);
      player->SetPlayerDirection(facing, enemyType, 0);
      enemy->PlayerPerfectHit();
      perfectCount += 1;  // counts even when the blow does not kill; shown on the next kill
      if (enemy->killable != 1) {
        GameTrace::Report("blocked", {{"dir", dir}});
        return;
      }
      GameTrace::Report("perfectKill", {{"dir", dir}, {"enemyDiff", d}, {"streak", perfectCount}});
      if (perfectCount >= 2) GameTrace::Report("perfectStreak", {{"dir", dir}, {"streak", perfectCount}});
      StartPlayerEnableChainedActionTimer();
      if (bossFight) {
        // The perfect blow on a boss pays the whole remaining level budget.
        AddSaturating(lpScore, LPLeft);
        LPLeft = 0;
      } else {
        LPLeft -= LPPerfectCharge(d, lpscoreUnit) + 1;
        AddSaturating(lpScore, LPFullValue(d, lpscoreUnit));
      }
      SetPerfectCount();
      AddSaturating(killCount, 1);
      HapticBuzz(Engine(), GameSettings::kHapticKillMilliseconds);
      if (d >= 1 && static_cast<size_t>(d) <= killArray.size()) AddSaturating(killArray[static_cast<size_t>(d - 1)], 1);
      if (maxEnemyCount <= 3 && tempLPLeft >= 1) maxEnemyCount += 1;
      break;
    }

    case 6:  // aggro: striking it provokes its deadly answer
      GameTrace::Report("blocked", {{"dir", dir}});
      player->SetPlayerState(s - 1);
      player->SetPlayerDirection(facing, enemyType, 0);
      enemy->PlayerAggroHit();
      return;

    default:  // waiting, reloading, unmarked or dying: a miss
      GameTrace::Report(OtherLaneInPerfectWindow(*this, lane) ? "wrongWay" : "whiff", {{"dir", dir}});
      player->SetPlayerState(4);
      if (OtherLaneInPerfectWindow(*this, lane)) {
        player->SetPlayerDirection(facing, enemyType, 2);
        StartTauntTimeSlow();
        Show(speedlines);
        Show(deathMessageImage);
        Show(deathMessage_wrongway);
      } else {
        player->SetPlayerDirection(facing, enemyType, 0);
      }
      return;
  }

  // The kill's tail: power points, the level logic, and a pickup due in the kill's lane.
  UpdatePowerUpLevel(StateCode(s) == 3 ? kPerfectPowerPoints : kSwingPowerPoints);
  UpdateGameDifficulty();
  if (powerReady) {
    powerSpawnDir = dir;
    lastPowerTime = Now();
    Engine().tweens->Value(Object(), 0, 1, 1.0f).OnComplete([this] { SpawnPower(); });
    powerReady = false;
  }
}

// ---- The perfect streak ----

void GameManager::SetPerfectCount() {
  if (!colorArray.empty()) {
    // Past the last colour the streak keeps the last one.
    size_t tens = static_cast<size_t>(perfectCount < 0 ? 0 : perfectCount / 10);
    if (tens >= colorArray.size()) tens = colorArray.size() - 1;
    perfectCountText->color = colorArray[tens];
  }
  perfectText->color = perfectTextColor;
  perfectCountText->text = "x" + std::to_string(perfectCount);
  if (perfectCount >= maxPerfectCount) maxPerfectCount = perfectCount;
}

void GameManager::ResetPerfectCount() {
  perfectCount = 0;
  perfectText->color = perfectTextColor.WithAlpha(0);
  perfectCountText->color = Color{1, 1, 1, 0};
}

// ---- The chaining timer ----

void GameManager::StartPlayerEnableChainedActionTimer() {
  playerEnableChainedActionRoutine.Start(*this, PlayerEnableChainedActionRoutine());
}

Routine GameManager::PlayerEnableChainedActionRoutine() {
  // Real seconds: a hit's time slow must not hold the buffer shut.
  co_await WaitRealSeconds{kChainDelayRealSeconds};
  if (player) player->chainedActionAllowed = true;
}

// ---- The LP checkpoint bar ----

void GameManager::UpdateTimelineProgress(float value) {
  if (auto* fill = lpMarker->GetComponent<ui::Image>()) fill->fillAmount = value;
}

void GameManager::UpdateCheckpointBar() {
  const float level = static_cast<float>(difficulty_Level);
  const float unit = static_cast<float>(lpscoreUnit);
  const float score = static_cast<float>(lpScore);
  TweenEngine* tweens = Engine().tweens;
  auto tweenFill = [&] {
    const float target = (score - prevLPCheckpoint) / (lpCheckPoint + unit * 0.5f * level - prevLPCheckpoint);
    const ui::Image* fill = lpMarker ? lpMarker->GetComponent<ui::Image>() : nullptr;
    const float from = fill ? fill->fillAmount : 0.0f;
    tweens->Value(Object(), from, target, kBarTweenSeconds, [this](float v) { UpdateTimelineProgress(v); })
        .Ease(Ease::OutQuad);
  };
  tweenFill();

  const float threshold = lpCheckPoint + unit * 0.5f * level;
  if (score < threshold) return;
  prevLPCheckpoint = lpCheckPoint;
  lpCheckPoint = lpCheckPoint + 5.0f * unit * level;

  SceneObject* bar = lpCheckPointObj ? lpCheckPointObj->Parent() : nullptr;
  if (bar && prevLPCheckPointObj) {
    // A slide still under way is finished at once, so the bar never drifts from its layout.
    if (tweens->IsRunning(lpBarSlideTweenId)) {
      tweens->Cancel(lpBarSlideTweenId);
      SetBarPlace(*bar, lpBarHome);
    }
    lpBarHome = BarPlace(*bar);
    // The next checkpoint's mark slides to where the last one's stood.
    const Vec3 target = lpBarHome + (MarkPlace(*prevLPCheckPointObj) - MarkPlace(*lpCheckPointObj));
    lpBarSlideTweenId = tweens
                            ->Property(
                                *bar, [bar] { return BarPlace(*bar); }, [bar](Vec3 v) { SetBarPlace(*bar, v); }, target,
                                kBarTweenSeconds)
                            .Ease(Ease::OutQuad)
                            .OnComplete([this] { UpdateLPCheckPoints(); })
                            .Id();
  } else {
    UpdateLPCheckPoints();
  }
  tweenFill();
}

void GameManager::UpdateLPCheckPoints() {
  prevLPCheckPointText->text = GeneralNumber(prevLPCheckpoint);
  lpCheckPointText->text = GeneralNumber(lpCheckPoint);
  lpBarSlideTweenId = 0;
  SceneObject* bar = lpCheckPointObj ? lpCheckPointObj->Parent() : nullptr;
  if (!bar || !prevLPCheckPointObj) return;
  // Undo the slide: the relabelled marks stand in their laid-out places again.
  const Vec3 offset = MarkPlace(*prevLPCheckPointObj) - MarkPlace(*lpCheckPointObj);
  SetBarPlace(*bar, BarPlace(*bar) - offset);
}

}  // namespace iaido
