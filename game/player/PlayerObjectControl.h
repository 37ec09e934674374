#pragma once
// The samurai at the centre. It decides nothing about the battle: the session controller tells
// it which way to face and which action to show; it turns the body, drives its animator through
// named parameters and triggers, keeps the shared control flag, one buffered (chained) swipe and
// a direction lock, dresses the figure in the profile's look, keeps its shadow under the body and
// plays the small effects its clips ask for.

#include <cstdint>
#include <vector>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "game/content/LooksDef.h"

namespace iaido {

class Animator;
class SpriteRenderer;
class FX_Script;
class GameManager;
class BattleSound;

class PlayerObjectControl : public Component, public AnimationEventReceiver {
 public:
  static constexpr int32_t kUnlocked = 100;

  // ---- Class-wide ----
  static float playerDir;
  static float playerLastDir;
  static float playerState;
  static float playerLastState;
  static bool hasControl;
  static void ResetStatics();

  PlayerObjectControl();
  void DeclareReferences(References& refs) const override;

  // ---- Instance, in declaration order ----
  Animator* parentAnimator = nullptr;
  SceneObject* shurikenFXObj = nullptr;
  SceneObject* powerFXBlink = nullptr;
  bool chainedActionAllowed = false;
  int32_t chainedActionDirection = 0;
  SceneObject* playerObject = nullptr;
  Animator* anim = nullptr;
  uint32_t dir_hash, enemytype_hash, state_hash, swing_hash, perfect_hash, aggro_hash, dead_hash, taunt_hash,
      random_hash, gender_hash;
  SpriteRenderer* playerSprite = nullptr;
  RoutineHandle blinkFXRoutine;
  FX_Script* swingFX1 = nullptr;
  FX_Script* dustFX1 = nullptr;
  FX_Script* blinkFX = nullptr;
  GameManager* gameManager = nullptr;
  BattleSound* audioManager = nullptr;
  SceneObject* fxOrigin = nullptr;
  SceneObject* baseBone = nullptr;
  SceneObject* shadow = nullptr;
  std::vector<Template> DeflectedWeaponArray;
  int32_t lockDirection = kUnlocked;
  // The shop's looks by number (looks.json): a skin is the cloth's colours and a headgear, a
  // weapon the blade's shape and colours. A number the lists lack (a damaged save) shows look 0.
  std::vector<content::SkinLook> skinArray;
  std::vector<content::WeaponLook> weaponSkinArray;
  std::vector<MeshPtr> playerMeshArray;  // body mesh per gender number
  // The look numbers the figure wears now (0 for a number the lists lack, as it shows); -1
  // before it was first dressed.
  int32_t wornSkin = -1;
  int32_t wornWeapon = -1;
  Template taunt_bubble;

  // ---- Operations ----
  void SetPlayerDirection(float dir, int32_t enemyType, int32_t randomizerVal);
  void SetPlayerState(float state);
  void SetPlayerToIdle();
  void SetPlayerControl();
  void SetPlayerControl(bool val);
  void LockPlayerDirection();
  void UnlockPlayerDirection();
  void EnableChainedAction();
  void ChainedActionExecuter();
  void ExecuteChainAction();
  void GameStartStandUp();
  void RestartGame();
  void CatchPower();
  void Revive(bool setidle);
  void UpdatePlayerGender();
  void UpdatePlayerWeapon(int32_t i);
  void UpdatePlayerMaterial(int32_t i);
  void SwingFX1();
  void DustFX1();
  void BlinkFX();
  void FlashFX();
  void CameraShake();
  void BossCameraShake();
  void PlaySound(float num);
  void PlayVoice(float num);
  void DeflectProjectile(int32_t i);
  void PlayShurikenThrowFX(Vec3 targetPos);
  Routine BlinkFXRoutine();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFixedStep() override;

 private:
  void ResetForBattle();
  void TintBody(Color c);
};

}  // namespace iaido
