#pragma once
// One enemy on the battlefield. The template's first child carries this component and the
// enemy's animator; the spawner fills in lane, entry time, spawn position and template number.
// The enemy waits for its entry time, steps onto its lane facing the samurai and from then on
// its clips drive it through animation events: they set the state (approach, swing window,
// perfect window, reload, aggro), open and close the kill window, fire effects and sounds, and
// finally strike the samurai. Strike resolution reads enemyState and killable.
//
// Every death of a boss (enemyDiff divisible by 6), however it comes (perfect kill, swing kill,
// zap, removal by the revive), clears GameManager::bossAlive, so a boss level always ends.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"

namespace iaido {

class References;

class Animator;
class GameManager;
class FX_Script;
class AttackIndicatorScript;
class BattleSound;
namespace content {
struct EnemyDef;
}

class EnemyRoughScript : public Component, public AnimationEventReceiver {
 public:
  void DeclareReferences(References& refs) const override;
  EnemyRoughScript();
  // Takes the template's kind, its approach, swing and perfect windows and its clips' natural lengths.
  void TakeKindAndTimings(const content::EnemyDef& def);

  GameManager* gameManager = nullptr;
  float ta = 1, ts = 0.5f, tp = 0.3f;
  float t_an_a = 1, t_an_s = 0.5f, t_an_p = 0.3f;
  float enemyStartTime = 0;
  float enemyState = 0;
  int32_t enemyType = 1;
  int32_t enemyDiff = 0;
  bool enemySnipable = false;
  bool enemyDead = false;
  int32_t enemyDir = 0;
  Vec3 enemyPos{};
  Vec3 enemyVelocity{};
  BattleSound* audioManager = nullptr;
  Animator* anim = nullptr;
  uint32_t dir_hash, state_hash, swingsp_hash, perfectsp_hash, approachsp_hash, dead_hash;
  uint32_t swingHitTrigger_hash, perfectHitTrigger_hash, attackTrigger_hash, zapTrigger_hash, aggroHitTrigger_hash;
  RoutineHandle spawnWaitRoutine;
  RoutineHandle enemyKillRoutine;
  RoutineHandle enemyTimerRoutine;  // the clips' EnemyTimerRoutine
  RoutineHandle enemyPosRoutine;    // the clips' EnemyPosRoutine
  FX_Script* bloodsplatter = nullptr;
  FX_Script* swingFX1 = nullptr;
  FX_Script* swingFX2 = nullptr;
  FX_Script* sparkFX = nullptr;
  FX_Script* zapFX = nullptr;
  Template blinkSmokeFX;
  Template onetimeSparkFX;
  std::vector<FX_Script*> FXArray;
  AttackIndicatorScript* attackIndTop = nullptr;
  AttackIndicatorScript* attackIndBot = nullptr;
  float shadowPosY = 0.02f;
  SceneObject* enemyObject = nullptr;
  SceneObject* stateIndicator = nullptr;
  SceneObject* hitConfirmationAnimation = nullptr;
  SceneObject* bloodOrigin = nullptr;
  SceneObject* baseBone = nullptr;
  SceneObject* shadow = nullptr;
  SceneObject* headBone = nullptr;
  int32_t killable = 0;
  std::string resetAnimName = "Approach";
  float resetAnimPercent = 0;
  std::vector<SceneObject*> hideObj;
  bool destroyObject = false;

  // ---- Called by code ----
  void PlayerSwingHit();
  void PlayerPerfectHit();
  void PlayerAggroHit();
  void ZapDeath();
  void ResetEnemy();
  void RespawnEnemy();
  void SwitchDirection();

  // ---- Called by the enemy's clips ----
  void SetEnemyState(float state);
  void SetKillable(int32_t val);
  void SetSnipable(int32_t val);
  void AttackTriggerRoll();
  void KillPlayer();
  void AggroKillPlayer();
  void KillEnemy(int32_t state);
  void EnemyReload();
  void BloodSplatter();
  void FXPlay(int32_t i);
  void NewFXPlay(int32_t i);
  void zapFXPlay();
  void AttackIndicatorState(int32_t state);
  void PlaySound(float num);
  void BlinkSmokeFX();
  void PerfectHitFX();
  void HideObject(int32_t i);
  void ShowObject(int32_t i);
  Routine EnemyTimerRoutine();
  Routine EnemyPosRoutine();

  // Enters the field: applies the session modifier to the perfect window, sets the clip speeds,
  // moves and turns the body and starts the approach.
  void SpawnEnemy();
  // Clears this enemy from the session controller's counts (once) and destroys its body.
  void DestroyEnemyObject();
  bool IsBoss() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFixedStep() override;
  // A boss removed from the field while alive (the revive clears the field) ends its level too.
  void OnDestroy() override;

 private:
  Routine SpawnWaitRoutine();
  Routine EnemyKillRoutine();
  // One frame of the drift toward the samurai through the kill windows.
  void DriftStep();
  void ClearFromField();
  void MarkDead();
  void HitConfirmation(int child);
  void ShowMarkerChild(int child);
  void HideStateMarker();
  void FaceLane(int lane);
  void WriteState(float state);
  float Now() const;
  bool entered_ = false;
};

}  // namespace iaido
