/*
 * Drives the samurai's body, animator and effects from two sides: direct calls that set direction
 * and state, and animation events, registered by name in the constructor, through which clips hand
 * back control, lock the direction and ask for effects. Direction, state and the control flag are
 * static, so they belong to the class and not to one figure. A nonzero state takes control away;
 * SetPlayerToIdle(), SetPlayerControl() or a battle reset gives it back. Flashes and camera shakes
 * are only raised as flags on GameManager.
 */
#include "game/player/PlayerObjectControl.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Hash.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenEngine.h"
#include "game/battle/BattleSound.h"
#include "game/battle/FX_Script.h"
#include "game/battle/GameManager.h"
#include "game/player/FigureLooks.h"
#include "game/player/PlayerRules.h"
#include "game/progress/DataManagerScript.h"

namespace iaido {

float PlayerObjectControl::playerDir = 0;
float PlayerObjectControl::playerLastDir = 0;
float PlayerObjectControl::playerState = 0;
float PlayerObjectControl::playerLastState = 0;
bool PlayerObjectControl::hasControl = false;

void PlayerObjectControl::ResetStatics() {
  playerDir = 0;
  playerLastDir = 0;
  playerState = 0;
  playerLastState = 0;
  hasControl = false;
}

PlayerObjectControl::PlayerObjectControl()
    : dir_hash(HashName("Player_dir")),
      enemytype_hash(HashName("Enemy_Type")),
      state_hash(HashName("Player_State")),
      swing_hash(HashName("SwingTrigger")),
      perfect_hash(HashName("PerfectTrigger")),
      aggro_hash(HashName("AggroDeathTrigger")),
      dead_hash(HashName("DeathTrigger")),
      taunt_hash(HashName("TauntTrigger")),
      random_hash(HashName("Randomizer")),
      gender_hash(HashName("Gender")) {
  using A = const AnimationEventArg&;
  // An event without an argument gives control; with one, zero takes it away and any other number
  // gives it.
  RegisterEvent("SetPlayerControl", [this](A a) {
    if (a.kind == AnimationEventArg::Kind::None)
      SetPlayerControl();
    else
      SetPlayerControl(a.Int() != 0);
  });
  RegisterEvent("LockPlayerDirection", [this](A) { LockPlayerDirection(); });
  RegisterEvent("UnlockPlayerDirection", [this](A) { UnlockPlayerDirection(); });
  RegisterEvent("EnableChainedAction", [this](A) { EnableChainedAction(); });
  RegisterEvent("ChainedActionExecuter", [this](A) { ChainedActionExecuter(); });
  RegisterEvent("ExecuteChainAction", [this](A) { ExecuteChainAction(); });
  RegisterEvent("GameStartStandUp", [this](A) { GameStartStandUp(); });
  RegisterEvent("SwingFX1", [this](A) { SwingFX1(); });
  RegisterEvent("DustFX1", [this](A) { DustFX1(); });
  RegisterEvent("BlinkFX", [this](A) { BlinkFX(); });
  RegisterEvent("FlashFX", [this](A) { FlashFX(); });
  RegisterEvent("CameraShake", [this](A) { CameraShake(); });
  RegisterEvent("BossCameraShake", [this](A) { BossCameraShake(); });
  RegisterEvent("PlaySound", [this](A a) { PlaySound(a.Float()); });
  RegisterEvent("PlayVoice", [this](A a) { PlayVoice(a.Float()); });
  RegisterEvent("DeflectProjectile", [this](A a) { DeflectProjectile(a.Int()); });
}

void PlayerObjectControl::DeclareReferences(References& r) const {
  r.Required("playerObject", playerObject);
  r.Required("playerMeshArray", playerMeshArray);
  // The shop's preview figure is a disabled one: it only wears the looks it is shown in.
  if (!Enabled()) return;
  r.Required("parentAnimator", parentAnimator);
  r.Required("shurikenFXObj", shurikenFXObj);
  r.Required("powerFXBlink", powerFXBlink);
  r.Required("swingFX1", swingFX1);
  r.Required("dustFX1", dustFX1);
  r.Required("blinkFX", blinkFX);
  r.Required("gameManager", gameManager);
  r.Required("audioManager", audioManager);
  r.Required("fxOrigin", fxOrigin);
  r.Required("baseBone", baseBone);
  r.Required("shadow", shadow);
  r.Required("taunt_bubble", taunt_bubble);
}

void PlayerObjectControl::OnCreate() {
  anim = Object().GetComponent<Animator>();
  playerSprite = Object().GetComponent<SpriteRenderer>();
}

// Shared by the first start and a restart, which differ only in the clip played afterwards. The
// looks are read from the profile again, so a skin or weapon changed in between shows.
void PlayerObjectControl::ResetForBattle() {
  playerDir = 0;
  playerLastDir = 0;
  hasControl = true;
  chainedActionAllowed = false;
  UpdatePlayerGender();
  UpdatePlayerWeapon(DataManagerScript::playerWeapon);
  UpdatePlayerMaterial(DataManagerScript::playerSkin);
}

void PlayerObjectControl::OnStart() {
  ResetForBattle();
  if (anim) anim->Play("Menu_Idle");
}

void PlayerObjectControl::RestartGame() {
  ResetForBattle();
  if (anim) anim->Play("Idle");
}

// The facing rules turn dir into the animator's value and the body's rotation; keepsDir decides
// whether dir itself or the rule's own playerDir is stored. The old direction moves to
// playerLastDir first, because BlinkFX() compares the two.
void PlayerObjectControl::SetPlayerDirection(float dir, int32_t enemyType, int32_t randomizerVal) {
  if (anim) {
    anim->SetFloat(enemytype_hash, static_cast<float>(enemyType));
    // The next randomizer value depends on the one the animator holds, so that is read back before
    // being overwritten.
    anim->SetFloat(random_hash, player_rules::NextRandomizer(anim->GetFloat(random_hash), randomizerVal));
  }
  const player_rules::Facing facing = player_rules::FacingFor(dir);
  if (anim) anim->SetFloat(dir_hash, facing.animDir);
  playerLastDir = playerDir;
  playerDir = facing.keepsDir ? dir : facing.playerDir;
  playerObject->SetEulerAngles(facing.bodyEuler);
}

// A nonzero state takes control and closes the chain window. State 0 does not give control back;
// that is left to SetPlayerToIdle(). The state is recorded even without an animator.
void PlayerObjectControl::SetPlayerState(float state) {
  if (state != 0) {
    hasControl = false;
    chainedActionAllowed = false;
  }
  playerLastState = playerState;
  if (anim) anim->SetFloat(state_hash, state);
  playerState = state;
  switch (player_rules::TriggerForState(state)) {
    case player_rules::StateTrigger::Swing:
      if (anim) anim->SetTrigger(swing_hash);
      break;
    case player_rules::StateTrigger::Perfect:
      if (anim) anim->SetTrigger(perfect_hash);
      break;
    case player_rules::StateTrigger::Taunt:
      if (anim) anim->SetTrigger(taunt_hash);
      // Each taunt creates a new bubble at the origin, and no handle to it is kept here.
      if (taunt_bubble) OwnerScene().Instantiate(taunt_bubble, Vec3{}, Quat::Identity());
      break;
    case player_rules::StateTrigger::AggroDeath:
      if (anim) anim->SetTrigger(aggro_hash);
      break;
    case player_rules::StateTrigger::Death:
      if (anim) anim->SetTrigger(dead_hash);
      break;
    case player_rules::StateTrigger::None: break;
  }
}

void PlayerObjectControl::SetPlayerToIdle() {
  playerLastState = playerState;
  if (anim) anim->SetFloat(state_hash, 0);
  playerState = 0;
  hasControl = true;
}

void PlayerObjectControl::SetPlayerControl() { hasControl = true; }
void PlayerObjectControl::SetPlayerControl(bool val) { hasControl = val; }

// Stores the direction as a whole number; kUnlocked (100) stands for no lock, so no real direction
// may use it. SetPlayerDirection() does not consult the lock.
void PlayerObjectControl::LockPlayerDirection() { lockDirection = static_cast<int32_t>(playerDir); }
void PlayerObjectControl::UnlockPlayerDirection() { lockDirection = kUnlocked; }

void PlayerObjectControl::EnableChainedAction() { chainedActionAllowed = true; }

// Plays the buffered swipe, where 0 means none. The buffer is cleared after the call, so it still
// holds the swipe while the action runs, and a direction written during that call is dropped.
void PlayerObjectControl::ChainedActionExecuter() {
  if (chainedActionDirection == 0) return;
  gameManager->SetPlayerAction(chainedActionDirection);
  chainedActionDirection = 0;
}

void PlayerObjectControl::ExecuteChainAction() { ChainedActionExecuter(); }

void PlayerObjectControl::GameStartStandUp() {
  if (anim) anim->Play("StandUp", 0, 0);
}

void PlayerObjectControl::CatchPower() {
  if (anim) anim->Play("CrystalCatch");
}

// Starting this clip cuts off the one playing, whose unlock event may then never come, so the lock
// is released here. With setidle false, the state and the control flag stay as they were.
void PlayerObjectControl::Revive(bool setidle) {
  if (anim) anim->Play("Base Layer.ShieldBreak", 0, 0);
  lockDirection = kUnlocked;
  if (setidle) SetPlayerToIdle();
}

namespace {
// Gives null for a negative or too large index, so callers can skip the entry. The pointer leads
// into the list and holds only until the list changes.
template <class T>
const T* At(const std::vector<T>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

// The body is child 1, hence the test for two children. A gender number without a mesh keeps the
// present mesh, yet the animator still receives the number.
void PlayerObjectControl::UpdatePlayerGender() {
  const int32_t g = DataManagerScript::playerGender;
  if (Object().ChildCount() >= 2) {
    if (auto* body = Object().Child(1)->GetComponent<MeshRenderer>()) {
      if (const MeshPtr* mesh = At(playerMeshArray, g)) body->mesh = *mesh;
    }
  }
  if (anim) anim->SetFloat(gender_hash, static_cast<float>(g));
}

void PlayerObjectControl::UpdatePlayerMaterial(int32_t i) {
  if (const content::SkinLook* look = content::LookOrDefault(skinArray, i)) {
    DressSkin(Object(), *look);
    // The look found may not be entry i, so the worn number comes from its place in the array: if
    // i is 9 and entry 0 is returned, wornSkin becomes 0.
    wornSkin = static_cast<int32_t>(look - skinArray.data());
  }
}

void PlayerObjectControl::UpdatePlayerWeapon(int32_t i) {
  if (const content::WeaponLook* look = content::LookOrDefault(weaponSkinArray, i)) {
    DressWeapon(Object(), *look);
    wornWeapon = static_cast<int32_t>(look - weaponSkinArray.data());
  }
}

// The shadow follows the bone in x and z but keeps its own height; the bone's height only changes
// its size.
void PlayerObjectControl::OnFixedStep() {
  const Vec3 b = baseBone->Position();
  shadow->SetPosition({b.x, shadow->Position().y, b.z});
  shadow->SetLocalScale(player_rules::ShadowScaleFor(b.y));
}

// The pose of fxOrigin is copied before the effect starts, so each swing begins where fxOrigin is
// at that moment.
void PlayerObjectControl::SwingFX1() {
  swingFX1->Object().SetPosition(fxOrigin->Position());
  swingFX1->Object().SetEulerAngles(fxOrigin->EulerAngles());
  swingFX1->EnableAnim();
}

void PlayerObjectControl::DustFX1() { dustFX1->EnableAnim(); }

// Nothing blinks if the last two directions were equal. A running blink is stopped first, or two
// routines would tint the body against each other and the older would turn it opaque too early.
void PlayerObjectControl::BlinkFX() {
  if (playerLastDir == playerDir) return;
  blinkFX->EnableAnim();
  blinkFXRoutine.Stop();
  blinkFXRoutine.Start(*this, BlinkFXRoutine());
}

void PlayerObjectControl::TintBody(Color c) {
  if (playerSprite) playerSprite->color = c;
  // Every frame of a blink: walk the body in place rather than list its renderers.
  if (Object().ChildCount() >= 2)
    Object().Child(1)->ForEachComponentInChildren<MeshRenderer>([&](MeshRenderer& r) { r.tint = c; });
}

// Fades the body in over 0.25 s, with alpha rising 0.1 per frame. The sprite's colour carries the
// value between frames: 0.1 is set, then 0.2, 0.3 and so on. At 30 frames a second, eight steps
// reach 0.9, and the last tint makes it exactly opaque. Without a sprite, alpha stays at 0.2 until
// then.
Routine PlayerObjectControl::BlinkFXRoutine() {
  float elapsed = 0;
  TintBody({1, 1, 1, 0.1f});
  while (elapsed < 0.25f) {
    Color c = playerSprite ? playerSprite->color : Color{1, 1, 1, 0.1f};
    c.a += 0.1f;
    TintBody(c);
    elapsed += Engine().clock->DeltaTime();
    co_await NextFrame{};
  }
  TintBody({1, 1, 1, 1});
  co_await NextFrame{};
}

void PlayerObjectControl::FlashFX() { GameManager::flashON = true; }
void PlayerObjectControl::CameraShake() { GameManager::shakeOn = true; }
void PlayerObjectControl::BossCameraShake() { GameManager::bossShakeOn = true; }

void PlayerObjectControl::PlaySound(float num) { audioManager->PlaySound(num); }
void PlayerObjectControl::PlayVoice(float num) { audioManager->PlayVoice(num); }

// An index outside the array, an empty template or a missing fxOrigin spawns nothing.
void PlayerObjectControl::DeflectProjectile(int32_t i) {
  const Template* weapon = At(DeflectedWeaponArray, i);
  if (weapon && *weapon && fxOrigin) OwnerScene().Instantiate(*weapon, fxOrigin->Position(), Quat::Identity());
}

// Both effects are placed first, because LookAt() and the move start from the new position.
void PlayerObjectControl::PlayShurikenThrowFX(Vec3 targetPos) {
  shurikenFXObj->SetPosition(baseBone->Position());
  powerFXBlink->SetPosition(baseBone->Position());
  shurikenFXObj->LookAt(targetPos);
  const Vec3 p = shurikenFXObj->Position();
  // The goal lies away from the target by 2 percent of the distance: with p at x 0 and the target
  // at x 5, it is x -0.1. It is a point and not an offset from p, so it fits a figure at the
  // centre.
  Engine().tweens->Move(*shurikenFXObj, {-0.02f * (targetPos.x - p.x), 0, -0.02f * (targetPos.z - p.z)}, 0.5f);
  parentAnimator->Play("Base Layer.ShurikenThrowAnimation", 0, 0);
}

}  // namespace iaido
