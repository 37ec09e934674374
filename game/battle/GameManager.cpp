/*
 * Runs a battle session: it sets the starting values, ticks deaths, effects and spawning each
 * frame, and decides who may change the battle's speed. FrameTick deals with a death first and
 * then lets SpawnStep add an enemy while the count and the wave's budget allow it. SpawnStep picks
 * lane, template and entry time in that order and hands them to a new EnemyRoughScript. Enemies
 * answer through shared static fields such as playerAlive, enemyReadyCount and currentEnemyStatus.
 * Speed changes from the battle and its effects go through WriteTimeScale, which protects a pause
 * and other holds.
 */
#include "game/battle/GameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/References.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/battle/BlockadeObject.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/SpawnRules.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/content/EnemyDef.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/DataManagerScript.h"
#include "game/settings/GameSettings.h"
#include "game/settings/Haptics.h"

namespace iaido {

// Expands the one list of statics into assignments, so a static added to that list is reset here
// to its start value without a further edit.
void GameManager::ResetStatics() {
#define IAIDO_RESET_STATIC(type, name, start) name = start;
  IAIDO_GAME_MANAGER_STATICS(IAIDO_RESET_STATIC)
#undef IAIDO_RESET_STATIC
}

float GameManager::Now() const { return Engine().clock->Time(); }

float GameManager::UnscaledNow() const { return Engine().clock->UnscaledTime(); }

Random& GameManager::Rng() const { return *Engine().random; }

// ---- The lanes ----

// A lane's entry may name an instance something else already removed (the revive clears the
// field), so it is looked up among the scene's live objects before it is touched.
SceneObject* GameManager::LaneInstance(int lane) const {
  if (lane < 0 || lane >= static_cast<int>(currentEnemy.size())) return nullptr;
  SceneObject* object = currentEnemy[static_cast<size_t>(lane)];
  if (!object) return nullptr;
  // The stored pointer may be stale, so it is only compared until a live root matches it. Lane
  // instances therefore have to be roots of the scene.
  for (const auto& root : OwnerScene().Roots())
    if (root.get() == object) return root->IsDestroyed() ? nullptr : object;
  return nullptr;
}

EnemyRoughScript* GameManager::EnemyInLane(int lane) const {
  SceneObject* root = LaneInstance(lane);
  return root ? root->GetComponentInChildren<EnemyRoughScript>() : nullptr;
}

// ---- Scene references ----

void GameManager::DeclareReferences(References& r) const {
  r.Required("player", player);
  for (const EnemyTemplate& t : enemyArray) r.Required("enemyArray", t.recipe);
  r.Required("lpScoreText", lpScoreText);
  r.Required("gameUIObject", gameUIObject);
  r.Required("deathMessageImage", deathMessageImage);
  r.Required("deathMessage_wrongway", deathMessage_wrongway);
  r.Required("deathMessage_late", deathMessage_late);
  r.Required("deathMessage_early", deathMessage_early);
  r.Required("pasueUI", pasueUI);
  r.Required("tutMgr", tutMgr);
  r.Required("mainCamera", mainCamera);
  r.Required("blockadeObj", blockadeObj);
  r.Required("gameMusicObj", gameMusicObj);
  r.Required("bossMusicObj", bossMusicObj);
  // Scoring
  r.Required("perfectText", perfectText);
  r.Required("perfectCountText", perfectCountText);
  r.Required("speedlines", speedlines);
  r.Required("lpCheckPointText", lpCheckPointText);
  r.Required("prevLPCheckPointText", prevLPCheckPointText);
  r.Required("lpMarker", lpMarker);
  r.Required("lpCheckPointObj", lpCheckPointObj);
  r.Required("prevLPCheckPointObj", prevLPCheckPointObj);
  // Effects
  r.Required("bossCamera", bossCamera);
  r.Required("bossCamera2", bossCamera2);
  r.Required("playerLocation", playerLocation);
  r.Required("cameraBorderFX", cameraBorderFX);
  r.Required("bossKillImageTop", bossKillImageTop);
  r.Required("actionButtons", actionButtons);
  r.Required("BG_ImageSprite", BG_ImageSprite);
  r.Required("bossfightoverlay", bossfightoverlay);
  r.Required("waveIncomingOverlay", waveIncomingOverlay);
  r.Required("postwaveRewardScreen", postwaveRewardScreen);
  r.Required("gongTemplate", gongTemplate);
  // Powers
  r.Required("powerupMeter", powerupMeter);
  r.Required("shieldObj", shieldObj);
  r.Required("shieldCountText", shieldCountText);
  r.Required("shieldBreakFXStart", shieldBreakFXStart);
  r.Required("powerObj", powerObj);
  r.Required("powerCatchProjectile", powerCatchProjectile);
  r.Required("powerButton", powerButton);
  r.Required("powerButtonObject", powerButtonObject);
  r.Required("powerFX", powerFX);
  r.Required("dirBtnGlowObj", dirBtnGlowObj);
  r.Required("powerShockwave", powerShockwave);
  r.Required("kunaiFXObj", kunaiFXObj);
  r.Required("shurikenFXObj", shurikenFXObj);
  r.Required("bombFXObj", bombFXObj);
  r.Required("lightningFXObj", lightningFXObj);
  r.Required("smokeSpinFXObj", smokeSpinFXObj);
  // Shield
  r.Required("shieldBreakFX", shieldBreakFX);
  r.Required("shieldbreak_bubble", shieldbreak_bubble);
  // Run end
  r.Required("preEndGameObj", preEndGameObj);
  r.Required("preEndGameTimer", preEndGameTimer);
  r.Required("crystalReviveButton", crystalReviveButton);
  r.Required("adReviveBtn", adReviveBtn);
  r.Required("environmentFX", environmentFX);
  r.Required("pauseButton", pauseButton);
  r.Required("runEndHidden", runEndHidden);
  r.Required("endgameManager", endgameManager);
  r.Required("dailyResults", dailyResults);
  r.Required("adMgr", adMgr);
}

// ---- Lifecycle ----

void GameManager::OnCreate() {
  Engine().clock->SetTargetFrameRate(60);
  waveNumber = 1;
  enemyTypeCount = static_cast<int32_t>(enemyArray.size());
  currentEnemy = {};
  currentEnemyStatus = {};
  // The index is the lane: lanes 0 and 1 start on the positive x side, lanes 2 and 3 on the
  // negative one.
  enemySpawnPositions = {Vec3{spawnPosWidth, spawnPosHeight, 0}, Vec3{spawnPosWidth, spawnPosHeight, 0},
                         Vec3{-spawnPosWidth, spawnPosHeight, 0}, Vec3{-spawnPosWidth, spawnPosHeight, 0}};
  if (mainCamera) {
    cameraOriginalPosition = mainCamera->Object().Position();
    cameraOriginalSize = mainCamera->orthographicSize;
  }
  blockedDir = {};
  enemyWaitingPosition = {10, 10, 10};
  killArray.assign(enemyArray.size(), 0);
  global_diff_scale = DataManagerScript::globalDiff;
  // A stored 0 is read as 1. Used as it is, it would push the perfect window down to the 0.2 s
  // floor in SpawnEnemy.
  sessionDifficultyLevelModifier = DataManagerScript::sessionDifficultyLevelModifier == 0.0f
                                       ? 1.0f
                                       : DataManagerScript::sessionDifficultyLevelModifier;
}

void GameManager::OnStart() {
  sessionStartTime = UnscaledNow();
  BuildEndGameList();
  // At a scale of 0.6 this takes 0.2 * 0.12 / 0.6 = 0.04 off gamespeed; at 0.4 or below nothing
  // changes, which also keeps the division away from zero.
  if (global_diff_scale > 0.4f) gamespeed += (global_diff_scale - 0.4f) * -0.12f / global_diff_scale;
  paceManager = 1;
  baseLevelKillCount = levelKillCount;
  // gamespeed has to be final by now. The Battle writer passes the gameOver check, which matters
  // because gameOver is cleared only further down.
  WriteTimeScale(gamespeed, TimeScaleWriter::Battle);

  const float now = Now();
  perfectCount = 0;
  killCount = 0;
  lpScore = 0;
  lpScoreText->text = "0";
  difficulty_Level = 1;
  killerEnemyDir = 0;
  killerEnemyType = 0;
  nextSpawnDir = 0;
  enemyReadyCount = 0;
  nextEnemyArrayPos = 0;
  nextSpawnTime = now + 1;
  gameOver = false;
  // The first entry time is worked out from this value; nextSpawnTime above is replaced as soon as
  // SpawnStep runs.
  lastSpawnTime = now + 1;
  playerAlive = true;
  firstEnemy = true;
  maxEnemyCount = 1;
  fixedEnemyType = 0;

  // Both start from the level's budget. Drawing templates changes tempLPLeft, and spawning stops
  // once that falls below 1.
  LPLeft = tempLPLeft = spawn::LevelBudget(difficulty_Level, levelKillCount, lpscoreUnit);

  bossFight = false;
  bossAlive = false;
  aggroDeath = false;
  endgameModifier = 0;
  waveNumber = 1;
  bossShakeOn = false;

  powerUpPoints = 0;
  powerUPNextGoal = 200;
  powerUpLevel = 1;
  powerupDirInputEnabled = false;
  powerReady = false;
  lastPowerTime = now;
  spawnPowerCap = 2;
  shieldCount = 0;
  ShowShieldIcons();
  crystalReviveCost = 25;
  adReviveChancesLeft = 1;
  adRunning = false;

  equippedPower = DataManagerScript::equippedPowerActive;
  const auto& active = DataManagerScript::activePowerCount;
  // Powers are numbered from 1 and their counts from 0, so power 2 reads active[1].
  if (equippedPower != 0 && equippedPower >= 1 && static_cast<size_t>(equippedPower) <= active.size() &&
      active[static_cast<size_t>(equippedPower - 1)] >= 1) {
    // A stock of 5 gives 3 uses for this run and a stock of 2 gives 2. The stock itself is not
    // lowered here, unlike that of the passive power below.
    equippedPowerUsesLeft = std::min(active[static_cast<size_t>(equippedPower - 1)], 3);
    ShowPowerButton(equippedPower);
  } else {
    powerButtonObject->SetActive(false);
  }

  equippedPassive = DataManagerScript::equippedPowerPassive;
  auto& passive = DataManagerScript::passivePowerCount;
  if (equippedPassive >= 1 && static_cast<size_t>(equippedPassive) <= passive.size() &&
      passive[static_cast<size_t>(equippedPassive - 1)] >= 1) {
    // Passive 1 passes 100 and passive 2 passes 150. The call follows the reset of the power-up
    // values above, so that what it changes there is kept. One piece of the stock is spent at the
    // start of the run.
    UpdatePowerUpLevel(static_cast<float>(equippedPassive * 50 + 50));
    passive[static_cast<size_t>(equippedPassive - 1)] -= 1;
  }

  lpCheckPoint = 1000;
  prevLPCheckpoint = 0;
  prevLPCheckPointText->text = "0";
  lpCheckPointText->text = "1000";
}

void GameManager::OnFrame() { FrameTick(); }

void GameManager::FrameTick() {
  const Input* input = Engine().input;
  // Going to the background pauses like the back key; coming back leaves the pause menu up until
  // the player resumes.
  if ((input->BackPressed() || input->FocusLostThisFrame()) && !gameOver) PauseButtonPress();

  if (!playerAlive && !gameOver) {
    // A broken shield ends the tick here, so no effect starts and no enemy spawns in the same
    // frame.
    bool endTick = false;
    HandleDeath(endTick);
    if (endTick) return;
  }
  if (shakeOn) {
    CameraShake();
    // The flag is a request that this tick answers once; left set, it would start the shake again
    // on each frame.
    shakeOn = false;
  }
  if (bossShakeOn) {
    BossCameraShake();
    bossShakeOn = false;
  }
  // Measured on the scaled clock, so slow motion and pauses lengthen the wait.
  if (Now() - lastPowerTime >= powerTimerThreshold) powerReady = true;
  if (flashON) {
    StartFlashRoutine();
    flashON = false;
  }
  // At most one enemy is added per tick. The other branch is reached only when no spawning is due;
  // a single remaining enemy may then be standing behind a blockade and has to be let in.
  if (enemyReadyCount < maxEnemyCount && tempLPLeft >= 1 && !gameOver) {
    SpawnStep();
  } else if (enemyReadyCount == 1) {
    ReleaseBlockadeStep();
  }
}

void GameManager::HandleDeath(bool& endTick) {
  // A shield takes the blow before any death message or end of the run.
  if (shieldCount >= 1) {
    StartShieldBreak();
    AddSaturating(DataManagerScript::shieldUseCounter, 1);
    GameTrace::Report("shieldBreak", {{"shieldsLeft", shieldCount - 1}});
    HapticBuzz(Engine(), GameSettings::kHapticHeavyMilliseconds);
    endTick = true;
    return;
  }
  if (aggroDeath) {
    deathMessageImage->SetActive(true);
    deathMessage_early->SetActive(true);
  } else if (player) {
    player->SetPlayerDirection(static_cast<float>(killerEnemyDir), killerEnemyType, 0);
    // Only the fraction of the killer's state is kept and put on top of 100: a state of 3.25 sets
    // the player to 100.25.
    const float whole = std::trunc(killerEnemyState);
    player->SetPlayerState(killerEnemyState - whole + 100.0f);
  }
  // Keeps FrameTick from handling the same death again, and makes WriteTimeScale drop speed
  // changes from effects.
  gameOver = true;
  CancelPowerTimeSlow();
  // With the killer in direction 3 and the player's last action toward 2 at 10.0 s, a death at
  // 10.5 s counts as the wrong way and one at 10.7 s as too late.
  const bool wrongWay = lastUserActionDirection != killerEnemyDir && Now() <= lastUserActionTime + 0.6f;
  deathMessageImage->SetActive(true);
  SceneObject* message = wrongWay ? deathMessage_wrongway : deathMessage_late;
  if (message) message->SetActive(true);
  GameTrace::Report("death", {{"message", aggroDeath ? "early" : (wrongWay ? "wrongway" : "late")},
                              {"killerDir", killerEnemyDir},
                              {"killerType", killerEnemyType}});
  HapticBuzz(Engine(), GameSettings::kHapticHeavyMilliseconds);
  StartEndGameRoutine();
}

void GameManager::SpawnStep() {
  // The early returns have to stay ahead of the template draw, which takes from the wave's budget.
  // With no free lane nothing is spent, and the next tick tries again.
  if (bossFight && bossAlive) return;
  nextSpawnDir = FindNextDirection();
  if (nextSpawnDir == spawn::kNoFreeLane) return;
  if (firstEnemy) {
    firstEnemy = false;
    // The run's first enemy comes in lane 0, whichever free lane was drawn.
    nextSpawnDir = 0;
  }
  nextEnemyArrayPos = FindNextEnemyArrayPos();
  // Reads nextEnemyArrayPos, so the template has to be chosen first.
  nextSpawnTime = FindNextSpawnTime();
  InstantiateNextEnemy();
}

void GameManager::ReleaseBlockadeStep() {
  // Frees one lane per call, the highest-numbered first.
  for (int lane = 3; lane >= 0; --lane) {
    const size_t i = static_cast<size_t>(lane);
    if (!currentEnemyStatus[i] || !blockedDir[i]) continue;
    blockedDir[i] = false;
    // With lastSpawnTime at 20 the held enemy enters at 22, and lastSpawnTime moves to 22 as well,
    // so the following spawn is spaced from that entry.
    if (EnemyRoughScript* enemy = EnemyInLane(lane)) enemy->enemyStartTime = lastSpawnTime + 2;
    lastSpawnTime += 2;
    if (blockadeObj[i]) blockadeObj[i]->DeActivate();
    return;
  }
}

// ---- Spawning ----

int32_t GameManager::FindNextDirection() { return spawn::FindFreeLane(currentEnemyStatus, blockedDir, Rng()); }

int32_t GameManager::FindNextEnemyArrayPos() {
  // The draw works on this copy and may change the fixed type and the budget in it, so both are
  // written back below; otherwise the budget would not shrink. In the endgame the returned index
  // counts in endGameEnemyArray, not in enemyArray.
  spawn::TemplateDraw draw{difficulty_Level, waveNumber, enemyTypeCount, endgameModifier,
                           fixedEnemyType,   tempLPLeft, lpscoreUnit};
  const int32_t index = spawn::DrawTemplate(draw, Rng());
  fixedEnemyType = draw.fixedEnemyType;
  tempLPLeft = draw.tempLPLeft;
  return index;
}

float GameManager::FindNextSpawnTime() {
  const bool endgame = InEndgame();
  // The first call in the endgame raises the modifier from 0 to 1 before the timing below reads
  // it.
  if (endgame && endgameModifier == 0) endgameModifier = 1;
  // A position is an index into the list of the current phase. One out of range gives null, and
  // its times then count as 0.
  auto defAt = [&](int32_t pos) -> const content::EnemyDef* {
    if (endgame) {
      if (pos < 0 || static_cast<size_t>(pos) >= endGameEnemyArray.size()) return nullptr;
      return endGameEnemyArray[static_cast<size_t>(pos)]->def;
    }
    if (pos < 0 || static_cast<size_t>(pos) >= enemyArray.size()) return nullptr;
    return enemyArray[static_cast<size_t>(pos)].def;
  };
  const content::EnemyDef* last = defAt(lastEnemyArrayPos);
  const content::EnemyDef* next = defAt(nextEnemyArrayPos);
  spawn::SpawnTiming timing;
  timing.lastSpawnTime = lastSpawnTime;
  timing.now = Now();
  timing.lastTs = last ? last->ts : 0;
  timing.lastTa = last ? last->ta : 0;
  timing.nextTa = next ? next->ta : 0;
  timing.recoverytime = recoverytime;
  timing.paceManager = paceManager;
  timing.endgameModifier = endgameModifier;
  timing.bossFight = bossFight;
  timing.giantwave = giantwave;
  const float t = spawn::NextSpawnTime(timing, Rng());
  // The timing rules may change the giant wave flag in the struct, so it is copied back.
  giantwave = timing.giantwave;
  return t;
}

void GameManager::InstantiateNextEnemy() {
  const EnemyTemplate* tmpl = nullptr;
  if (InEndgame()) {
    if (static_cast<size_t>(nextEnemyArrayPos) < endGameEnemyArray.size())
      tmpl = endGameEnemyArray[static_cast<size_t>(nextEnemyArrayPos)];
  } else if (static_cast<size_t>(nextEnemyArrayPos) < enemyArray.size()) {
    tmpl = &enemyArray[static_cast<size_t>(nextEnemyArrayPos)];
  }
  if (!tmpl || !tmpl->recipe) return;
  const size_t lane = static_cast<size_t>(nextSpawnDir);
  // The fallen enemy that last held this lane makes way for the new one.
  if (SceneObject* previous = LaneInstance(nextSpawnDir)) {
    const EnemyRoughScript* old = EnemyInLane(nextSpawnDir);
    // Only an instance that is already cleared from the field, or one without an enemy script, is
    // removed; a living enemy stays.
    if (!old || old->destroyObject) OwnerScene().Destroy(*previous);
  }
  SceneObject& copy = OwnerScene().Instantiate(tmpl->recipe, enemyWaitingPosition, Quat::Identity());
  // Stored before the lookup below, because EnemyInLane finds the new enemy through this entry.
  currentEnemy[lane] = &copy;
  EnemyRoughScript* enemy = EnemyInLane(nextSpawnDir);
  if (enemy) {
    enemy->enemyStartTime = nextSpawnTime;
    // The copy stays parked at the waiting position; SpawnEnemy moves its body here once the entry
    // time comes.
    enemy->enemyPos = enemySpawnPositions[lane];
    enemy->enemyDir = nextSpawnDir;
    // Template numbers start at 1: position 5 becomes 6, which the enemy rules treat as a boss.
    enemy->enemyDiff = nextEnemyArrayPos + 1;
    enemy->gameManager = this;
  }
  lastEnemyArrayPos = nextEnemyArrayPos;
  lastSpawnTime = nextSpawnTime;
  // The lane flag and the count rise together here and are taken back together in ClearFromField.
  // The return above for a missing recipe leaves both alone, so the lane stays free.
  currentEnemyStatus[lane] = true;
  enemyReadyCount += 1;
}

// Both lanes have to lie within 0 to 3 and differ: with equal lanes the lines that clear the old
// entry would wipe the new one. The ready count stays as it is, since the enemy only moves.
void GameManager::SwitchEnemyDirection(int32_t currentDir, int32_t newDir) {
  const size_t from = static_cast<size_t>(currentDir);
  const size_t to = static_cast<size_t>(newDir);
  currentEnemy[to] = currentEnemy[from];
  currentEnemy[from] = nullptr;
  currentEnemyStatus[to] = true;
  currentEnemyStatus[from] = false;
  lastEnemyArrayPos = newDir;
}

// Keeps pointers into enemyArray, so the list has to be built again whenever that array grows or
// is replaced.
void GameManager::BuildEndGameList() {
  endGameEnemyArray.clear();
  for (int index : spawn::EndGameIndices(static_cast<int>(enemyArray.size())))
    endGameEnemyArray.push_back(&enemyArray[static_cast<size_t>(index)]);
}

// ---- Session ----

void GameManager::GameStart() {
  gameUIObject->SetActive(true);
  if (gameUIObject->ChildCount() == 0) return;
  SceneObject& panel = *gameUIObject->Child(0);
  TweenEngine* tweens = Engine().tweens;
  // The panel rises 50 units into its laid-out place while it fades in.
  if (auto* rect = panel.GetComponent<ui::RectTransform>()) {
    // Read before the shift, as it is also the tween's target: a panel laid out at y 100 starts at
    // 50 and ends at 100.
    const Vec2 laidOut = rect->anchoredPosition;
    rect->anchoredPosition = laidOut - Vec2{0, 50};
    tweens->Property(
        panel,
        [rect] {
          return Vec3{rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
        },
        [rect](Vec3 v) {
          rect->anchoredPosition = {v.x, v.y};
        },
        Vec3{laidOut.x, laidOut.y, 0}, 0.15f);
  }
  if (auto* group = panel.GetComponent<ui::GroupAlpha>()) {
    group->alpha = 0.1f;
    tweens->Alpha(*group, 1, 0.2f).Ease(Ease::InBack);
  }
}

void GameManager::LoadCustomData() {
  // The body too: the shop's gender toggle may have changed it since the scene was built.
  player->UpdatePlayerGender();
  player->UpdatePlayerMaterial(DataManagerScript::playerSkin);
  player->UpdatePlayerWeapon(DataManagerScript::playerWeapon);
}

void GameManager::PauseButtonPress() {
  if (!paused) {
    // Has to be read before paused is set, because BattleTimeScale then returns the stored value
    // instead of the clock's. A second press while paused leaves the stored speed alone.
    timeScaleOnResume = BattleTimeScale();
    paused = true;
  }
  // Goes straight to the clock: with paused set, WriteTimeScale would store the 0 as the speed to
  // resume with.
  Engine().clock->SetTimeScale(0);
  pasueUI->SetActive(true);
}

void GameManager::ResumeButtonPress() {
  pasueUI->SetActive(false);
  if (!paused) {
    // Without a pause there is no stored speed to return to, so the battle gets its normal one.
    WriteTimeScale(gamespeed, TimeScaleWriter::Battle);
    return;
  }
  // Back to what the battle asked for meanwhile: gamespeed, or the hold of a card, the reward
  // screen, the close-up or a slow that is still under way.
  paused = false;
  Engine().clock->SetTimeScale(timeScaleOnResume);
}

// Stops the battle without the pause menu or the paused flag. If the menu is already up, the 0 is
// only stored, and the battle stays frozen after the player resumes.
void GameManager::PauseGame() { WriteTimeScale(0, TimeScaleWriter::Battle); }
void GameManager::StopTime() { WriteTimeScale(0, TimeScaleWriter::Battle); }
void GameManager::ResumeGame() { WriteTimeScale(gamespeed, TimeScaleWriter::Battle); }
void GameManager::ResumeTime() { WriteTimeScale(gamespeed, TimeScaleWriter::Battle); }

void GameManager::SetTimeScale(float val) { WriteTimeScale(val, TimeScaleWriter::Effect); }

// A Battle write passes all the guards, while an Effect write has to pass each of them. A write
// stopped by a guard is dropped, not kept for later, so whoever holds the time has to restore the
// speed.
void GameManager::WriteTimeScale(float val, TimeScaleWriter writer) {
  // A card or the reward screen keeps the battle frozen until it is dismissed, and the boss
  // close-up keeps its near-stop for its whole length.
  if (writer != TimeScaleWriter::Battle && TutorialManagerScript::tutorialOn) return;
  // From the death on the end-of-run sequence owns the clock (its freeze, then its slow pace to
  // the results): a shake the death pose starts, or any effect ending meanwhile, restores nothing.
  if (writer != TimeScaleWriter::Battle && gameOver) return;
  // While a throw is aimed the aim holds time almost still until the throw.
  if (writer == TimeScaleWriter::Effect && powerupDirInputEnabled) return;
  if (writer == TimeScaleWriter::Effect && bossTimeSlowRoutine.Running()) return;
  // The shield break holds time still, then slow, for its whole length: a hit's slow motion
  // inside it (the shock wave's kills) must not hand the battle its speed back early.
  if (writer == TimeScaleWriter::Effect && shieldBreakRoutine.Running()) return;
  if (paused) {
    // While paused the clock stays at 0 and the request is kept for ResumeButtonPress; a later
    // request replaces it, and a negative one is stored as 0.
    timeScaleOnResume = val > 0 ? val : 0.0f;
    return;
  }
  Engine().clock->SetTimeScale(val);
}

float GameManager::BattleTimeScale() const {
  // The clock reads 0 during a pause, so the battle's own speed is the stored one.
  if (paused) return timeScaleOnResume;
  return Engine().clock->TimeScale();
}

}  // namespace iaido
