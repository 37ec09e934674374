#pragma once
// The session controller: owns one battle. Inactive while the menu shows; the menu activates its
// object (OnCreate runs the creation steps) and calls GameStart. From the first frame OnFrame is
// the battle's tick: death handling, the effect requests, the power timer and spawning.
//
// Class-wide fields are shared with the enemies, the samurai, the powers and the results screen,
// which read and write them directly. ResetStatics puts them back to their process-start values.
//
// The class is split by subject, one source file each; the sections below follow the files and
// are titled with their names. A field sits with the file that mainly writes it; the others read
// it too.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"

namespace iaido {

class PlayerObjectControl;
class DailyResultsScript;
class EnemyRoughScript;
class TutorialManagerScript;
class PowerButton;
class BlockadeObject;
class Camera;
class OneTimeFX;
namespace ui {
class Image;
class TextLabel;
}  // namespace ui
class Clock;
class SimpleUIButtonScript;
class EndGameManagerScript;
class AdRequests;
class SpriteRenderer;
class Random;
namespace content {
struct EnemyDef;
}

// One entry of the enemy template list: the recipe that builds an instance, and the template's
// values (timings) that spawning reads without building one.
struct EnemyTemplate {
  const content::EnemyDef* def = nullptr;
  Template recipe;
};

// Who asks for a time scale. The battle's time scale has one writer, GameManager::WriteTimeScale,
// which knows what holds time still: the pause menu above all, then a tutorial card or the reward
// screen, then the boss kill's close-up.
enum class TimeScaleWriter {
  Battle,   // the battle's own holds: its start, the cards, the reward screen, the run's end
  CloseUp,  // the boss kill's close-up: yields to a card and the reward screen
  Aim,      // the aim of a thrown power: yields to a card, the reward screen and the run's end
  Effect,   // slow motion and time tweens: yield to a card, the reward screen, the close-up, the
            // aim and the run's end
};

class GameManager : public Component {
 public:
  // ======== GameManager.cpp: the class-wide fields, the session's lifecycle and frame tick,
  // ======== spawning, the lanes, pause and the time scale ========

  // ---- Class-wide fields ----
  // Each declared once, with the value it starts a process with and that ResetStatics restores;
  // the harness dump lists them from the same table, in this order.
  using LaneFlags = std::array<bool, 4>;
#define IAIDO_GAME_MANAGER_STATICS(X)  \
  X(LaneFlags, currentEnemyStatus, {}) \
  X(bool, playerAlive, false)          \
  X(int32_t, killerEnemyType, 0)       \
  X(int32_t, killerEnemyDir, 0)        \
  X(float, killerEnemyState, 0)        \
  X(int32_t, enemyReadyCount, 0)       \
  X(bool, bossShakeOn, false)          \
  X(int32_t, spawnedPowerType, 0)      \
  X(bool, powerSpawned, false)         \
  X(LaneFlags, blockedDir, {})         \
  X(bool, shakeOn, false)              \
  X(int32_t, killCount, 0)             \
  X(float, global_diff_scale, 0.5f)    \
  X(bool, flashON, false)              \
  X(int32_t, lpScore, 0)               \
  X(bool, bossFight, false)            \
  X(bool, bossAlive, false)            \
  X(bool, aggroDeath, false)
#define IAIDO_GAME_MANAGER_STATIC(type, name, start) static inline type name = start;
  IAIDO_GAME_MANAGER_STATICS(IAIDO_GAME_MANAGER_STATIC)
#undef IAIDO_GAME_MANAGER_STATIC

  static void ResetStatics();

  // ---- Scene references and values ----
  PlayerObjectControl* player = nullptr;
  float spawnPosWidth = 0;
  float spawnPosHeight = 0;
  std::vector<EnemyTemplate> enemyArray;
  ui::TextLabel* lpScoreText = nullptr;
  SceneObject* gameUIObject = nullptr;
  SceneObject* deathMessageImage = nullptr;
  SceneObject* deathMessage_wrongway = nullptr;
  SceneObject* deathMessage_late = nullptr;
  SceneObject* deathMessage_early = nullptr;
  SceneObject* pasueUI = nullptr;
  TutorialManagerScript* tutMgr = nullptr;
  Camera* mainCamera = nullptr;  // remembered on creation for the feedback effects
  std::array<BlockadeObject*, 4> blockadeObj{};
  SceneObject* gameMusicObj = nullptr;
  SceneObject* bossMusicObj = nullptr;
  int32_t levelKillCount = 10;
  float powerTimerThreshold = 20;

  // ---- The run, the field and spawning ----
  int32_t enemyTypeCount = 0;
  int32_t waveNumber = 1;
  std::array<SceneObject*, 4> currentEnemy{};
  std::vector<const EnemyTemplate*> endGameEnemyArray;
  std::array<Vec3, 4> enemySpawnPositions{};
  Vec3 enemyWaitingPosition{10, 10, 10};
  int32_t nextSpawnDir = 0;
  int32_t nextEnemyArrayPos = 0;
  int32_t lastEnemyArrayPos = 0;
  float lastSpawnTime = 0;
  float nextSpawnTime = 0;
  float recoverytime = 0.4f;
  bool firstEnemy = true;
  bool gameOver = false;
  bool powerReady = false;
  float lastPowerTime = 0;
  int32_t baseLevelKillCount = 10;
  std::vector<int32_t> killArray;
  int32_t difficulty_Level = 1;
  int32_t maxEnemyCount = 1;
  int32_t fixedEnemyType = 0;
  float gamespeed = 1.06f;
  int32_t LPLeft = 0;
  int32_t tempLPLeft = 0;
  int32_t lpscoreUnit = 100;
  float sessionDifficultyLevelModifier = 1;
  float paceManager = 1;
  bool giantwave = false;
  int32_t endgameModifier = 0;
  float sessionStartTime = 0;
  Vec3 cameraOriginalPosition{};
  float cameraOriginalSize = 5;
  bool paused = false;          // the pause menu is up
  float timeScaleOnResume = 1;  // what the resume puts back

  // ---- Session ----
  void GameStart();
  void LoadCustomData();
  void PauseButtonPress();
  void ResumeButtonPress();
  void PauseGame();
  void StopTime();
  void ResumeGame();
  void ResumeTime();
  // A slow-motion effect's or a time tween's scale (the per-step callback of time tweens).
  void SetTimeScale(float val);
  // The one place the time scale is written. While the pause menu is up nothing but its resume
  // changes the clock: a write meanwhile is kept and the resume applies the latest one, so an
  // effect that ends during the pause leaves its restore to the resume.
  void WriteTimeScale(float val, TimeScaleWriter writer);
  // The scale the battle runs at, or will run at once the pause menu is resumed.
  float BattleTimeScale() const;
  bool Paused() const { return paused; }

  // ---- Spawning ----
  int32_t FindNextDirection();
  int32_t FindNextEnemyArrayPos();
  float FindNextSpawnTime();
  void InstantiateNextEnemy();
  void SwitchEnemyDirection(int32_t currentDir, int32_t newDir);
  // Builds endGameEnemyArray from enemyArray (before the first frame).
  void BuildEndGameList();
  // The template list spawning reads at the current level: the endgame list past the last template.
  bool InEndgame() const { return difficulty_Level > static_cast<int32_t>(enemyArray.size()); }

  // ---- The lanes ----
  // The enemy of lane 0-3, living or fallen: null when the lane never held one, or when its
  // instance is no longer in the scene (something else cleared the field).
  EnemyRoughScript* EnemyInLane(int lane) const;

  // ---- Engine access for the battle's code ----
  float Now() const;          // scaled seconds
  float UnscaledNow() const;  // unscaled seconds

  // The tick, in order (OnFrame calls it; tests call it too).
  void FrameTick();

  // ======== GameManagerScoring.cpp: strikes, the LP they book, the perfect streak, the chaining
  // ======== timer and the LP checkpoint bar ========

  ui::TextLabel* perfectText = nullptr;
  Color perfectTextColor{1, 1, 1, 1};  // the caption while a streak runs (the scene: the palette's)
  ui::TextLabel* perfectCountText = nullptr;
  std::vector<Color> colorArray;
  SceneObject* speedlines = nullptr;
  int32_t perfectCount = 0;
  int32_t maxPerfectCount = 0;
  float lastUserActionTime = 0;
  int32_t lastUserActionDirection = 0;
  // The LP checkpoint bar: the fill shows progress from the last checkpoint passed to the next;
  // the two marks are children of one bar object and their first children carry the labels.
  float lpCheckPoint = 1000;
  float prevLPCheckpoint = 0;
  ui::TextLabel* lpCheckPointText = nullptr;
  ui::TextLabel* prevLPCheckPointText = nullptr;
  SceneObject* lpMarker = nullptr;  // the bar's fill: the ui::Image on it has the fill amount
  SceneObject* lpCheckPointObj = nullptr;
  SceneObject* prevLPCheckPointObj = nullptr;
  int lpBarSlideTweenId = 0;  // the running slide of the bar (0: none)
  Vec3 lpBarHome{};           // the bar's laid-out place while it slides
  RoutineHandle playerEnableChainedActionRoutine;

  // Resolves a swipe: power aim, buffering while the samurai is busy, the direction lock, pickup
  // catch, then the lane's enemy by its state. A direction code outside 1-4 strikes nothing.
  void SetPlayerAction(int32_t dir);
  void SetPerfectCount();    // shows the streak in the colour of its tens
  void ResetPerfectCount();  // ends the streak and hides it (its text stays)
  // Restarts the 0.2 real-second wait after which the samurai may buffer one swipe.
  void StartPlayerEnableChainedActionTimer();
  Routine PlayerEnableChainedActionRoutine();
  void UpdateTimelineProgress(float value);  // the bar's fill amount; the fill tweens step through it
  void UpdateLPCheckPoints();                // relabels the marks and puts the bar back; the slide's completion
  // Tweens the fill toward the score and, once the score reaches the next checkpoint, passes it.
  void UpdateCheckpointBar();

  // LP of an enemy of template number d (its enemyDiff) with unit u. Single precision unless
  // stated: the whole value (spawn charge, perfect score), a swing's 60 % gain and 40 % refund,
  // and the perfect kill's charge to the level budget (double precision; d = 11 gives 210
  // against a value of 209, d = 13 gives 229 against 230).
  static int32_t LPFullValue(int32_t d, int32_t u);
  static int32_t LPSwingGain(int32_t d, int32_t u);
  static int32_t LPSwingRefund(int32_t d, int32_t u);
  static int32_t LPPerfectCharge(int32_t d, int32_t u);

  // ======== GameManagerLevels.cpp: the level budgets, the level advance, giant waves, bosses
  // ======== and the endgame ========

  // Runs after each kill: the level advance, giant waves, bosses, the endgame and the score
  // displays.
  void UpdateGameDifficulty();
  // Budgets of level L: a normal or giant-wave level earns `kills` enemies' worth; a boss level
  // a quarter of that, with room to create exactly one enemy of that level.
  static int32_t LevelBudget(int32_t level, int32_t kills, int32_t u);
  static int32_t BossLevelBudget(int32_t level, int32_t kills, int32_t u);
  static int32_t BossSpawnBudget(int32_t level, int32_t u);

  // ======== GameManagerEffects.cpp: shakes, time slows, the score label's jolt, the flash, the
  // ======== boss kill's close-up, the reward screen and the gong ========

  // The battle camera and what creation remembers of it, under the names the effects use.
  Camera*& camera = mainCamera;
  Vec3& cameraPos = cameraOriginalPosition;
  float& defaultCamSize = cameraOriginalSize;
  float shakeMag = 0.12f;        // largest camera offset of a shake, per axis (world units)
  float shakeDuration = 0.22f;   // scaled seconds; also scales the score label's jolt
  Camera* bossCamera = nullptr;  // the boss kill's close-ups (their objects are shown and hidden)
  Camera* bossCamera2 = nullptr;
  Vec3 bossCameraPos{};
  SceneObject* playerLocation = nullptr;  // the boss close-up shakes around it
  SceneObject* cameraBorderFX = nullptr;
  SceneObject* bossKillImageTop = nullptr;
  SceneObject* actionButtons = nullptr;
  class ColorTarget* BG_ImageSprite = nullptr;  // the background the flash tints
  class BossBattleOverlayScript* bossfightoverlay = nullptr;
  class BossBattleOverlayScript* waveIncomingOverlay = nullptr;
  class PostwaveRewardScreenScript* postwaveRewardScreen = nullptr;
  Template gongTemplate;
  int32_t bonusCrystals = 0;  // crystals won on a reward screen; the latest crystal reward counts
  RoutineHandle cameraShakeRoutine;
  RoutineHandle timeSlowRoutine;
  RoutineHandle scoreTextShakeRoutine;
  RoutineHandle taunttimeSlowRoutine;
  RoutineHandle flashRoutine;
  RoutineHandle bossCameraShakeRoutine;
  RoutineHandle bossTimeSlowRoutine;
  RoutineHandle textPulseRoutine;
  RoutineHandle cameraFadeToWhiteRoutine;

  void CameraShake();
  void BossCameraShake();
  void StartFlashRoutine();                // restarts FlashRoutine
  void SetCameraZoom(float val);           // battle camera orthographic size; zoom tweens step through it
  void StartTauntTimeSlow();               // restarts TauntTimeSlowRoutine (strike resolution)
  void StartTextPulse(SceneObject& text);  // restarts TextPulseRoutine on that label's object
  void StartCameraFadeToWhite();           // restarts CameraFadeToWhiteRoutine
  void PlayGong();
  void PostWaveRewardFire();            // end of the boss close-up: opens the reward screen
  void PostWaveRewardClaim(int32_t i);  // reward screen buttons: 1 the first reward, else the second
  // Applies one reward code (0..5) to the run.
  void ApplyReward(int32_t code);
  Routine CameraShakeRoutine();
  Routine TimeSlowRoutine();
  Routine ScoreTextShakeRoutine();
  Routine TauntTimeSlowRoutine();
  Routine FlashRoutine();
  Routine TextPulseRoutine(SceneObject* text);
  Routine CameraFadeToWhiteRoutine();
  Routine BossTimeSlowRoutine();
  Routine BossCameraShakeRoutine();

  // ======== GameManagerTutorials.cpp: when a tutorial card is due ========

  void FirstTutorialCheck();
  void TutorialCheck(int32_t tutNumber);

  // ======== GameManagerPowers.cpp: the power meter and its shields, the pickups, the power
  // ======== kill, the equipped power and its button, the throws and the lightning ========

  // The meter: points toward the next goal (level x 200); each goal reached gives a shield.
  ui::Image* powerupMeter = nullptr;                // filled image: points / goal
  Color powerupMeterRestColor{1, 0.55f, 0.59f, 1};  // scene: the meter's colour once a fill has run
  float powerUpPoints = 0;
  float powerUPNextGoal = 200;
  float powerUpLevel = 1;
  std::vector<SceneObject*> shieldObj;       // icon k shows while shieldCount > k
  ui::TextLabel* shieldCountText = nullptr;  // beside the last icon: the shields beyond the icons
  SceneObject* shieldBreakFXStart = nullptr;
  int meterTweenId = 0;  // the meter's running fill tween (0: none)
  // Pickups: the four slots under powerObj (child i: direction code i + 1).
  SceneObject* powerObj = nullptr;
  Template powerCatchProjectile;
  int32_t powerSpawnDir = 0;
  int32_t spawnPowerCap = 2;
  // The equipped powers and the aiming of a thrown one.
  PowerButton* powerButton = nullptr;
  SceneObject* powerButtonObject = nullptr;
  int32_t equippedPower = 0;
  int32_t equippedPowerUsesLeft = 0;
  int32_t equippedPassive = 0;
  bool powerupDirInputEnabled = false;
  SceneObject* powerFX = nullptr;        // the aiming overlay
  SceneObject* dirBtnGlowObj = nullptr;  // the glow on the lanes while aiming
  OneTimeFX* powerShockwave = nullptr;
  int powerTimeSlowLTID = 0;
  Template kunaiFXObj, shurikenFXObj, bombFXObj, lightningFXObj, smokeSpinFXObj;

  void UpdatePowerUpLevel(float points);
  void UpdatePowerUpMeterDisplay(float value);
  void ResetPowerupMeterColor();
  // Shows icon k while shieldCount > k and, past the last icon, the count of the rest beside it.
  void ShowShieldIcons();
  void SpawnPower();
  void CatchPower();
  void PowerCatchEnemyKill(int32_t dir);
  // The kill every power shares: zap death, the power's use counter (null: none), kill counts,
  // LP, two meter points and the level logic. Lane 0-3; an empty lane kills nothing.
  void PowerKill(int32_t lane, int32_t* useCounter);
  // Can a power kill the enemy of lane 0-3: there, snipable, not dead.
  bool PowerKillable(int32_t lane) const;
  void ShowPowerButton(int32_t type);  // powerButton.SetPowerType(type), button shown
  void ExecuteActivePower();
  void CancelPowerTimeSlow();  // a death while aiming: the time-slow tween ends, aiming ends
  void KunaiThrow(int32_t dir);
  void ShurikenThrow(int32_t dir);
  void BombThrow(int32_t dir);
  void LightningStrike();
  void ExecutePower(int32_t type);
  // The camera's punch-in and the shockwave at the samurai: a thrown power readied, a shield breaking.
  void PunchInWithShockwave();
  // A copy of a projectile effect played between two world points.
  void PlayProjectile(const Template& fx, Vec3 start, Vec3 end);

  // ======== GameManagerShield.cpp: the shield break ========

  int32_t shieldCount = 0;
  RoutineHandle shieldBreakRoutine;
  Template shieldBreakFX;       // the shock-wave beam
  Template shieldbreak_bubble;  // the word the samurai says as the shield breaks

  void StartShieldBreak();  // restarts ShieldBreakRoutine
  Routine ShieldBreakRoutine();
  // The shock wave: kills what a power can kill, holds back who has not started, resets the rest.
  void ShieldExecute();

  // ======== GameManagerRunEnd.cpp: the revive offer and the end of the run ========

  int32_t crystalReviveCost = 25;
  int32_t adReviveChancesLeft = 1;
  bool adRunning = false;
  RoutineHandle endGameRoutine;
  // The revive offer: its first child is the card that pops in (it carries a group alpha).
  SceneObject* preEndGameObj = nullptr;
  ui::TextLabel* preEndGameTimer = nullptr;  // the countdown digit (it jumps at "1")
  SimpleUIButtonScript* crystalReviveButton = nullptr;
  SimpleUIButtonScript* adReviveBtn = nullptr;
  SceneObject* environmentFX = nullptr;
  SceneObject* pauseButton = nullptr;
  // More of the battle interface that goes with the run's end (the power meter, the power
  // button); a revive gives each back the state it had at the death.
  std::vector<SceneObject*> runEndHidden;
  EndGameManagerScript* endgameManager = nullptr;
  DailyResultsScript* dailyResults = nullptr;  // a daily run's end goes to its own results
  AdRequests* adMgr = nullptr;
  float sessionEndTime = 0;   // unscaled seconds at the hand-over
  float sessionDuration = 0;  // real seconds of the run

  void StartEndGameRoutine();  // restarts EndGameRoutine
  Routine EndGameRoutine();
  // Whether a run of lp is worth a revive and one of the two ways is open.
  static bool ReviveOffered(int32_t lp, int32_t adChancesLeft, int32_t crystals, int32_t cost);
  // True while the revive offer's countdown runs: only then does a revive pay.
  bool ReviveOfferUp() const;
  // The revive offer's buttons.
  void RequestReviveAd();
  void ReviveWithAd();
  void ReviveWithCrystal();
  // Stops the closing sequence, clears the field and leaves the battle behind the pause panel.
  void RevivePlayer();
  // Writes the finished run into the live profile (the hand-over's arithmetic).
  void BookRunIntoProfile();
  // The end of the closing sequence: books the run and opens the results screen.
  void HandOver();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 public:
  void DeclareReferences(References& refs) const override;

 private:
  // GameManagerPowers.cpp: one thrown power at lane dir, with `ricochets` more kills elsewhere.
  void Throw(int32_t dir, int32_t power, const Template& fx, int32_t& useCounter, int ricochets);
  // GameManager.cpp
  void HandleDeath(bool& endTick);
  void SpawnStep();
  void ReleaseBlockadeStep();
  SceneObject* LaneInstance(int lane) const;  // the lane's enemy instance while it is in the scene
  Random& Rng() const;
  // GameManagerRunEnd.cpp
  void ShowBattleHud(bool shown);
  SpriteRenderer* PlayerShadow() const;
  Color shadowColorInBattle_{};
  int shadowMaskInBattle_ = 0;  // the shadow's mask interaction during the battle
  std::vector<bool> runEndHiddenWasShown_;
  bool shadowSaved_ = false;
  // GameManagerPowers.cpp: the readied throw took one of the profile's bought powers.
  bool aimTookOwned_ = false;
};

}  // namespace iaido
