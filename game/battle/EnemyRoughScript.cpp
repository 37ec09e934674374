/*
 * Carries one enemy from the wait for its entry time to its removal from the field. A routine
 * polls the clock and calls SpawnEnemy; from then on the clip events registered in the constructor
 * drive the state, the kill window, the effects and the strike on the samurai. A death sets
 * enemyDead at once, but the lane and the ready count are released 0.25 s later through
 * ClearFromField. Static fields of GameManager carry the results to the session: who killed the
 * player, whether a boss lives and which lanes are taken.
 */
#include "game/battle/EnemyRoughScript.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Hash.h"
#include "engine/core/Random.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "game/GameTrace.h"
#include "game/battle/AttackIndicatorScript.h"
#include "game/battle/BattleSound.h"
#include "game/battle/EnemyRules.h"
#include "game/battle/FX_Script.h"
#include "game/battle/GameManager.h"
#include "game/content/EnemyDef.h"

namespace iaido {

namespace {
// The two overloads let the forget lambda in DestroyEnemyObject treat plain objects and components
// alike.
SceneObject& ObjectOf(SceneObject& o) { return o; }
SceneObject& ObjectOf(Component& c) { return c.Object(); }
}  // namespace

EnemyRoughScript::EnemyRoughScript()
    : dir_hash(HashName("EnemyDir")),
      state_hash(HashName("EnemyState")),
      swingsp_hash(HashName("Speed_Swing")),
      perfectsp_hash(HashName("Speed_Perfect")),
      approachsp_hash(HashName("Speed_Approach")),
      dead_hash(HashName("Enemy_Dead")),
      swingHitTrigger_hash(HashName("SwingHit_Trigger")),
      perfectHitTrigger_hash(HashName("PerfectHit_Trigger")),
      attackTrigger_hash(HashName("AttackTrigger")),
      zapTrigger_hash(HashName("Zap_Trigger")),
      aggroHitTrigger_hash(HashName("AggroHit_Trigger")) {
  using A = const AnimationEventArg&;
  // Clip events find their method by these names, so a name changed here has to change in the
  // clips as well.
  RegisterEvent("SetEnemyState", [this](A a) { SetEnemyState(a.Float()); });
  RegisterEvent("SetKillable", [this](A a) { SetKillable(a.Int()); });
  RegisterEvent("SetSnipable", [this](A a) { SetSnipable(a.Int()); });
  RegisterEvent("AttackTriggerRoll", [this](A) { AttackTriggerRoll(); });
  RegisterEvent("KillPlayer", [this](A) { KillPlayer(); });
  RegisterEvent("AggroKillPlayer", [this](A) { AggroKillPlayer(); });
  RegisterEvent("KillEnemy", [this](A a) { KillEnemy(a.Int()); });
  RegisterEvent("EnemyReload", [this](A) { EnemyReload(); });
  RegisterEvent("BloodSplatter", [this](A) { BloodSplatter(); });
  RegisterEvent("FXPlay", [this](A a) { FXPlay(a.Int()); });
  RegisterEvent("NewFXPlay", [this](A a) { NewFXPlay(a.Int()); });
  RegisterEvent("zapFXPlay", [this](A) { zapFXPlay(); });
  RegisterEvent("AttackIndicatorState", [this](A a) { AttackIndicatorState(a.Int()); });
  RegisterEvent("PlaySound", [this](A a) { PlaySound(a.Float()); });
  RegisterEvent("SwitchDirection", [this](A) { SwitchDirection(); });
  RegisterEvent("BlinkSmokeFX", [this](A) { BlinkSmokeFX(); });
  RegisterEvent("PerfectHitFX", [this](A) { PerfectHitFX(); });
  RegisterEvent("HideObject", [this](A a) { HideObject(a.Int()); });
  RegisterEvent("ShowObject", [this](A a) { ShowObject(a.Int()); });
  RegisterEvent("EnemyTimerRoutine", [this](A) { enemyTimerRoutine.Start(*this, EnemyTimerRoutine()); });
  RegisterEvent("EnemyPosRoutine", [this](A) { enemyPosRoutine.Start(*this, EnemyPosRoutine()); });
}

// Copies the values instead of keeping the definition, so the session modifier applied to tp in
// SpawnEnemy changes this enemy alone. Has to run before SpawnEnemy, which turns the times into
// clip speeds.
void EnemyRoughScript::TakeKindAndTimings(const content::EnemyDef& def) {
  ta = def.ta;
  ts = def.ts;
  tp = def.tp;
  t_an_a = def.t_an_a;
  t_an_s = def.t_an_s;
  t_an_p = def.t_an_p;
  enemyType = def.enemyType;
}

float EnemyRoughScript::Now() const { return Engine().clock->Time(); }

bool EnemyRoughScript::IsBoss() const { return enemy_rules::IsBoss(enemyDiff); }

void EnemyRoughScript::OnCreate() { anim = Object().GetComponent<Animator>(); }

void EnemyRoughScript::OnStart() {
  killable = 0;
  enemyDead = false;
  enemyState = 0;
  spawnWaitRoutine.Start(*this, SpawnWaitRoutine());
}

Routine EnemyRoughScript::SpawnWaitRoutine() {
  for (;;) {
    // The entry time is read afresh each frame, because GameManager::ReleaseBlockadeStep can
    // change it while the enemy waits.
    if (Now() >= enemyStartTime) {
      SpawnEnemy();
      co_await NextFrame{};
      co_return;
    }
    co_await NextFrame{};
  }
}

void EnemyRoughScript::SpawnEnemy() {
  // A dead enemy sent to entry again only leaves the field: its body goes, and its clips stop so
  // that nothing without a body can still strike the samurai.
  if (enemyDead) {
    DestroyEnemyObject();
    if (anim) anim->SetEnabled(false);
    return;
  }
  const float modifier = gameManager ? gameManager->sessionDifficultyLevelModifier : 1.0f;
  // With a modifier of 0.5 a perfect window of 0.5 s becomes 0.25 s, while one of 0.3 s would
  // become 0.15 s and is held at 0.2 s. This comes before the clip speeds, which divide by tp.
  if (modifier != 1.0f) tp = std::max(tp * modifier, 0.2f);
  if (anim) {
    // Speed is natural length over wanted length, so that the clip fills its window: a 0.5 s swing
    // clip with ts at 0.25 plays at speed 2. None of ts, ta and tp may be zero.
    anim->SetFloat(swingsp_hash, t_an_s / ts);
    anim->SetFloat(approachsp_hash, t_an_a / ta);
    anim->SetFloat(perfectsp_hash, t_an_p / tp);
    anim->SetFloat(dir_hash, static_cast<float>(enemyDir));
  }
  if (enemyObject) enemyObject->SetPosition(enemyPos);
  FaceLane(enemyDir);
  hitConfirmationAnimation->SetEulerAngles(enemy_rules::kHitConfirmationEuler);
  // A dead boss sent to entry again (its body is gone) does not bring its fight back.
  if (IsBoss() && !enemyDead) GameManager::bossAlive = true;
  // OnDestroy and the shadow check read this flag: a boss removed while still waiting has not
  // raised bossAlive, so its removal leaves that flag alone.
  entered_ = true;
  WriteState(1);
}

void EnemyRoughScript::FaceLane(int lane) {
  const enemy_rules::LaneFacing facing = enemy_rules::FacingForLane(lane);
  if (enemyObject) enemyObject->SetEulerAngles(facing.body);
  stateIndicator->SetEulerAngles(facing.marker);
}

void EnemyRoughScript::OnDestroy() {
  // A boss that died has already cleared the flag in MarkDead. Clearing it again when the old
  // instance is removed could end the fight of a boss that entered later.
  if (IsBoss() && entered_ && !enemyDead) GameManager::bossAlive = false;
}

void EnemyRoughScript::OnFixedStep() {
  if (baseBone && shadow) {
    // The shadow follows the bone in x and z only; its height stays at shadowPosY, so it keeps to
    // the ground when the bone rises or falls.
    const Vec3 b = baseBone->Position();
    shadow->SetPosition({b.x, shadowPosY, b.z});
    // A parked enemy waits far above the field, and a blinking boss is gone for a moment: either
    // way the shadow would lie on the ground under nobody.
    const bool onField = entered_ && enemyState != 0 && baseBone->ActiveInHierarchy();
    if (shadow->ActiveSelf() != onField) shadow->SetActive(onField);
  }
  if (headBone && stateIndicator) stateIndicator->SetPosition(headBone->Position() + Vec3{0, 1.5f, 0});
}

// Keeps the field and the animator parameter in step, since routines and strike resolution read
// the field. It writes for a dead enemy too; the check for that is in SetEnemyState.
void EnemyRoughScript::WriteState(float state) {
  enemyState = state;
  if (anim) anim->SetFloat(state_hash, state);
}

void EnemyRoughScript::ShowMarkerChild(int child) {
  for (int i = 0; i < stateIndicator->ChildCount(); ++i) stateIndicator->Child(i)->SetActive(i == child);
}

void EnemyRoughScript::HideStateMarker() { stateIndicator->SetActive(false); }

void EnemyRoughScript::SetEnemyState(float state) {
  if (enemyDead) return;
  // Into the swing window: the attack winds up.
  if (state == 2.0f && enemyState != 2.0f)
    GameTrace::Report("windUp", {{"dir", enemyDir + 1}, {"enemyType", enemyType}});
  WriteState(state);
  // The marker goes by the integer part of the state: 2.5 shows child 1, although the wind-up
  // report above needs exactly 2. State 5 gives -1 and keeps the marker already shown.
  const int child = enemy_rules::MarkerChildForState(state);
  if (child >= 0) ShowMarkerChild(child);
}

void EnemyRoughScript::SetKillable(int32_t val) { killable = val; }
void EnemyRoughScript::SetSnipable(int32_t val) { enemySnipable = val == 1; }

void EnemyRoughScript::AttackTriggerRoll() {
  // Rolls of 0 to 3 leave the enemy in its present clip; from 4 up the attack trigger is set.
  if (Engine().random->Range(0, 10) >= 4 && anim) anim->SetTrigger(attackTrigger_hash);
}

// Child 0 confirms a swing hit, 1 a perfect hit, and 2 an aggro hit or a strike on the samurai.
// Playing from time 0 restarts the animation if the same child is still showing from an earlier
// hit.
void EnemyRoughScript::HitConfirmation(int child) {
  hitConfirmationAnimation->SetPosition(stateIndicator->Position());
  if (child >= hitConfirmationAnimation->ChildCount()) return;
  SceneObject* target = hitConfirmationAnimation->Child(child);
  target->SetActive(true);
  if (auto* confirm = target->GetComponent<Animator>()) confirm->Play("AttackConfirmAnimation", 0, 0);
}

// The boss report relies on enemyDead still being false, so it has to come before the flag is set;
// a second call for the same enemy then reports nothing.
void EnemyRoughScript::MarkDead() {
  // Every way a boss dies ends its level.
  if (IsBoss() && !enemyDead) GameTrace::Report("bossKill", {{"dir", enemyDir + 1}});
  enemyDead = true;
  if (IsBoss()) GameManager::bossAlive = false;
}

// The trigger and the confirmation answer every hit, but the enemy dies only while its clip holds
// killable at 1. Its lane stays taken until EnemyKillRoutine has run.
void EnemyRoughScript::PlayerSwingHit() {
  if (anim) anim->SetTrigger(swingHitTrigger_hash);
  HitConfirmation(0);
  if (killable != 1) return;
  MarkDead();
  HideStateMarker();
  enemyKillRoutine.Start(*this, EnemyKillRoutine());
}

// Follows the same path as PlayerSwingHit with its own trigger and confirmation. The state is not
// checked here: killable alone decides whether the hit kills.
void EnemyRoughScript::PlayerPerfectHit() {
  if (anim) anim->SetTrigger(perfectHitTrigger_hash);
  HitConfirmation(1);
  if (killable != 1) return;
  MarkDead();
  HideStateMarker();
  enemyKillRoutine.Start(*this, EnemyKillRoutine());
}

// Does not read killable, so an aggro hit by itself leaves the enemy alive.
void EnemyRoughScript::PlayerAggroHit() {
  HitConfirmation(2);
  if (anim) anim->SetTrigger(aggroHitTrigger_hash);
}

void EnemyRoughScript::KillPlayer() {
  HitConfirmation(2);
  // The first killer is kept: another enemy striking before GameManager handles the death cannot
  // overwrite the record. The direction is stored as a code from 1 to 4, so lane 2 is written as
  // 3.
  if (!GameManager::playerAlive) return;
  GameManager::killerEnemyType = enemyType;
  GameManager::killerEnemyDir = enemyDir + 1;
  GameManager::killerEnemyState = enemyState;
  GameManager::playerAlive = false;
  HideStateMarker();
}

void EnemyRoughScript::AggroKillPlayer() {
  if (!GameManager::playerAlive) return;
  GameManager::killerEnemyType = enemyType;
  GameManager::killerEnemyDir = enemyDir + 1;
  GameManager::killerEnemyState = enemyState;
  GameManager::playerAlive = false;
  // GameManager::HandleDeath reads this flag and then leaves out turning the player toward the
  // killer.
  GameManager::aggroDeath = true;
  HideStateMarker();
}

void EnemyRoughScript::ZapDeath() {
  if (zapFX) zapFX->EnableAnim();
  if (anim) anim->SetTrigger(zapTrigger_hash);
  // The instance's root goes to the body; the body itself stays where it stands (the root waits
  // far off the field, so moving it alone would carry the falling body out of sight).
  if (SceneObject* root = Object().Parent(); root && baseBone) {
    // The position is saved before the root moves, because moving the root carries this object
    // along; reading it afterwards would give the shifted place.
    const Vec3 standing = Object().Position();
    root->SetPosition(baseBone->Position());
    Object().SetPosition(standing);
  }
  MarkDead();
  HideStateMarker();
  enemyKillRoutine.Start(*this, EnemyKillRoutine());
}

// Kills whatever killable says. The state is written directly, as SetEnemyState ignores an enemy
// that is already dead.
void EnemyRoughScript::KillEnemy(int32_t state) {
  WriteState(static_cast<float>(state));
  MarkDead();
  if (anim) anim->SetBool(dead_hash, true);
  HideStateMarker();
  enemyKillRoutine.Start(*this, EnemyKillRoutine());
}

Routine EnemyRoughScript::EnemyKillRoutine() {
  // During this delay the lane still counts as taken, so GameManager puts no successor there. The
  // fallen instance itself stays in the scene until InstantiateNextEnemy needs its lane or
  // something else removes it.
  co_await WaitSeconds{0.25f};
  ClearFromField();
}

void EnemyRoughScript::ClearFromField() {
  // The kill routine and DestroyEnemyObject can both arrive here. A second pass would lower
  // enemyReadyCount twice and could free a lane that a newer enemy holds. InstantiateNextEnemy
  // also reads destroyObject, to tell whether an instance may be removed.
  if (destroyObject) return;
  destroyObject = true;
  GameManager::enemyReadyCount -= 1;
  if (enemyDir >= 0 && enemyDir < 4) GameManager::currentEnemyStatus[static_cast<size_t>(enemyDir)] = false;
}

namespace {
// Walks up the parents and counts the root itself as being under it. A null object or a null root
// gives false.
bool IsUnder(const SceneObject* object, const SceneObject* root) {
  for (const SceneObject* o = object; o; o = o->Parent())
    if (o == root) return true;
  return false;
}
}  // namespace

void EnemyRoughScript::DestroyEnemyObject() {
  ClearFromField();
  // Forget every part of the body before it goes, so later clip events find nothing to touch.
  SceneObject* body = enemyObject;
  // Takes the pointer by reference, so the member itself becomes null. Parts that hang outside the
  // body keep their pointers.
  auto forget = [body](auto*& ref) {
    if (ref && IsUnder(&ObjectOf(*ref), body)) ref = nullptr;
  };
  forget(baseBone);
  forget(headBone);
  forget(bloodOrigin);
  forget(shadow);
  forget(bloodsplatter);
  forget(swingFX1);
  forget(swingFX2);
  forget(sparkFX);
  forget(zapFX);
  forget(attackIndTop);
  forget(attackIndBot);
  // Entries become null but are not erased, so the numbers the clips pass to NewFXPlay, HideObject
  // and ShowObject keep their meaning.
  for (FX_Script*& fx : FXArray) forget(fx);
  for (SceneObject*& o : hideObj) forget(o);
  // Has to follow the forgetting above, which walks the parents of the body's parts while they
  // still exist.
  OwnerScene().Destroy(*body);
  enemyObject = nullptr;
}

void EnemyRoughScript::EnemyReload() {
  // Unlike SetEnemyState, this leaves the marker's children as they are.
  WriteState(4);
  if (anim) anim->Play("Reload", 0, 0);
}

// Sends a living enemy back into its approach. The marker is shown again because a strike on the
// samurai hides it, and the dead are skipped so that a fallen enemy does not start over.
void EnemyRoughScript::ResetEnemy() {
  if (enemyDead) return;
  enemyState = 1;
  stateIndicator->SetActive(true);
  if (anim) {
    anim->SetFloat(state_hash, 1);
    anim->Play(resetAnimName, 0, resetAnimPercent);
  }
}

// State 0 hides the shadow in OnFixedStep until the enemy enters again. An enemyStartTime already
// in the past lets it enter at the routine's first check, so a later entry needs the new time set
// by then. A dead enemy loses its body instead of entering.
void EnemyRoughScript::RespawnEnemy() {
  enemyState = 0;
  if (anim) anim->Play("New State", 0, 0);
  spawnWaitRoutine.Start(*this, SpawnWaitRoutine());
}

void EnemyRoughScript::SwitchDirection() {
  int lane = enemyDir;
  while (lane == enemyDir) lane = Engine().random->Range(0, 4);
  // GameManager needs both lanes, so it is told before enemyDir changes. The two records have to
  // move together, because ClearFromField later frees the lane that enemyDir names.
  if (gameManager) gameManager->SwitchEnemyDirection(enemyDir, lane);
  enemyDir = lane;
  FaceLane(lane);
}

// ---- Effects ----

void EnemyRoughScript::BloodSplatter() {
  if (!bloodsplatter || !bloodOrigin) return;
  SceneObject& fx = bloodsplatter->Object();
  fx.SetPosition(bloodOrigin->Position());
  const Vec3 own = fx.EulerAngles();
  // Only the z angle follows the wound; x and y stay as the effect has them.
  fx.SetEulerAngles({own.x, own.y, bloodOrigin->EulerAngles().z});
  bloodsplatter->EnableAnim();
}

void EnemyRoughScript::FXPlay(int32_t i) {
  FX_Script* fx = i == 1 ? sparkFX : i == 2 ? swingFX1 : i == 3 ? swingFX2 : nullptr;
  if (fx) fx->EnableAnim();
}

void EnemyRoughScript::NewFXPlay(int32_t i) {
  // Effects are numbered from 1 here, so 1 plays FXArray[0] and 0 plays nothing, while HideObject
  // and ShowObject count from 0.
  if (i >= 1 && static_cast<size_t>(i) <= FXArray.size() && FXArray[static_cast<size_t>(i - 1)])
    FXArray[static_cast<size_t>(i - 1)]->EnableAnim();
}

void EnemyRoughScript::zapFXPlay() {
  if (zapFX) zapFX->EnableAnim();
}

void EnemyRoughScript::AttackIndicatorState(int32_t state) {
  // The lane is looked up on each call, so after a switch from lane 0 to lane 1 the clip's next
  // event goes to the bottom indicator instead of the top one.
  AttackIndicatorScript* indicator = enemy_rules::UsesTopIndicator(enemyDir) ? attackIndTop : attackIndBot;
  if (indicator) indicator->SetIndicatorState(state);
}

void EnemyRoughScript::PlaySound(float num) { audioManager->PlaySound(num); }

namespace {
void PlayCopy(Scene& scene, const Template& recipe, Vec3 at) {
  if (!recipe) return;
  SceneObject& copy = scene.Instantiate(recipe, at, Quat::Identity());
  // Nothing here keeps hold of the copy, so its removal at the end of the clip rests on its
  // effect's destroyAfterPlay.
  if (auto* fx = copy.GetComponentInChildren<FX_Script>()) fx->EnableAnim();
}
}  // namespace

// The parts of the body are let go when it is destroyed (DestroyEnemyObject): a clip event after
// that plays nothing.
void EnemyRoughScript::BlinkSmokeFX() {
  if (baseBone) PlayCopy(OwnerScene(), blinkSmokeFX, baseBone->Position());
}

void EnemyRoughScript::PerfectHitFX() {
  if (bloodOrigin) PlayCopy(OwnerScene(), onetimeSparkFX, bloodOrigin->Position());
}

void EnemyRoughScript::HideObject(int32_t i) {
  if (i >= 0 && static_cast<size_t>(i) < hideObj.size() && hideObj[static_cast<size_t>(i)])
    hideObj[static_cast<size_t>(i)]->SetActive(false);
}

void EnemyRoughScript::ShowObject(int32_t i) {
  if (i >= 0 && static_cast<size_t>(i) < hideObj.size() && hideObj[static_cast<size_t>(i)])
    hideObj[static_cast<size_t>(i)]->SetActive(true);
}

// ---- Routines for the clips ----

Routine EnemyRoughScript::EnemyTimerRoutine() {
  // Times the windows by ta and ts instead of by SetEnemyState events: with 1 and 0.5, state 1
  // lasts one second and state 2 follows. The last wait changes no state, so the perfect window
  // has to be set elsewhere.
  WriteState(1);
  co_await WaitSeconds{ta};
  WriteState(2);
  co_await WaitSeconds{ts};
}

// The velocity is in units per second; scaling it by the frame time keeps the drift equally fast
// at any frame rate.
void EnemyRoughScript::DriftStep() { Object().Translate(enemyVelocity * Engine().clock->DeltaTime()); }

// Each loop waits for the state to leave one exact value, so the routine follows 0, 1, 2 and 3 in
// that order. A jump from 1 to 4 passes both drift loops and ends the routine without any drift.
Routine EnemyRoughScript::EnemyPosRoutine() {
  while (enemyState == 0.0f) co_await NextFrame{};
  Object().SetPosition(enemyPos);
  while (enemyState == 1.0f) co_await NextFrame{};
  // The drift runs through the swing window and then through the perfect window; a state that
  // goes back to the swing window after the perfect one ends it.
  while (enemyState == 2.0f) {
    DriftStep();
    co_await NextFrame{};
  }
  while (enemyState == 3.0f) {
    DriftStep();
    co_await NextFrame{};
  }
  co_await NextFrame{};
}

void EnemyRoughScript::DeclareReferences(References& r) const {
  // Without it SpawnEnemy uses a modifier of 1, and SwitchDirection turns the enemy without moving
  // its lane entry.
  r.Optional("gameManager", gameManager, "the session controller wires it as it places the enemy");
  r.Required("audioManager", audioManager);
  r.Required("bloodsplatter", bloodsplatter);
  r.Required("swingFX1", swingFX1);
  r.Required("swingFX2", swingFX2);
  r.Required("sparkFX", sparkFX);
  r.Required("zapFX", zapFX);
  r.Required("blinkSmokeFX", blinkSmokeFX);
  r.Required("onetimeSparkFX", onetimeSparkFX);
  r.Required("attackIndTop", attackIndTop);
  r.Required("attackIndBot", attackIndBot);
  r.Required("enemyObject", enemyObject);
  r.Required("stateIndicator", stateIndicator);
  r.Required("hitConfirmationAnimation", hitConfirmationAnimation);
  r.Required("bloodOrigin", bloodOrigin);
  r.Required("baseBone", baseBone);
  r.Required("shadow", shadow);
  r.Required("headBone", headBone);
  r.Required("hideObj", hideObj);
}

}  // namespace iaido
