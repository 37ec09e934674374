// The shield break: a death while a shield is held freezes the battle for a moment, a shock wave
// clears the samurai's surroundings, one shield is spent and the battle goes on.

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenEngine.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/player/OneTimeFX.h"
#include "game/player/PlayerObjectControl.h"

namespace iaido {

namespace {

constexpr float kFreezeRealSeconds = 0.8f;
constexpr float kSlowRealSeconds = 1.2f;
constexpr float kSlowTimeScale = 0.5f;
constexpr float kHoldBackSeconds = 2;

// Where the shock wave's beams end in each lane: the kill beam at waist height, the push-back
// beam a little higher and farther.
constexpr Vec3 kKillBeamEnd[4] = {{10, 1, 0}, {0, 1, -10}, {-10, 1, 0}, {0, 1, 10}};
constexpr Vec3 kResetBeamEnd[4] = {{12, 2, 0}, {0, 2, -12}, {-12, 2, 0}, {0, 2, 12}};

void Hide(SceneObject* o) {
  if (o) o->SetActive(false);
}

}  // namespace

void GameManager::StartShieldBreak() { shieldBreakRoutine.Start(*this, ShieldBreakRoutine()); }

Routine GameManager::ShieldBreakRoutine() {
  aggroDeath = false;
  if (player) player->chainedActionDirection = 0;
  PlayerObjectControl::hasControl = false;
  playerAlive = true;
  for (SceneObject* o : {speedlines, deathMessageImage, deathMessage_wrongway, deathMessage_early, deathMessage_late})
    Hide(o);
  StartFlashRoutine();
  flashON = false;
  powerFX->SetActive(true);
  PunchInWithShockwave();
  TweenEngine* tweens = Engine().tweens;
  if (player) player->Revive(false);
  WriteTimeScale(0, TimeScaleWriter::Battle);
  shieldBreakFXStart->SetActive(false);
  shieldBreakFXStart->SetActive(true);
  if (auto* anim = shieldBreakFXStart->GetComponent<Animator>()) anim->Play("ShieldBreakFX", 0, 0);
  tweens->Value(Object(), defaultCamSize - 1, defaultCamSize, 0.5f, [this](float v) { SetCameraZoom(v); })
      .Ease(Ease::OutQuad)
      .IgnoreTimeScale();
  co_await WaitRealSeconds{kFreezeRealSeconds};

  ShieldExecute();
  shieldCount -= 1;
  ShowShieldIcons();
  if (shieldbreak_bubble) OwnerScene().Instantiate(shieldbreak_bubble, Vec3{}, Quat::Identity());
  WriteTimeScale(kSlowTimeScale, TimeScaleWriter::Battle);
  co_await WaitRealSeconds{kSlowRealSeconds};

  // The restore of an effect: a tutorial card that is up keeps the battle still. (The break's
  // own writes go as the battle's: effects yield to the break while it runs.)
  if (!TutorialManagerScript::tutorialOn) WriteTimeScale(gamespeed, TimeScaleWriter::Battle);
  Hide(powerFX);
  PlayerObjectControl::hasControl = true;
  if (player) player->SetPlayerToIdle();
  co_await NextFrame{};
}

void GameManager::ShieldExecute() {
  const float now = Now();
  lastSpawnTime = now + kHoldBackSeconds;
  for (int32_t i = 0; i < 4; ++i) {
    const size_t lane = static_cast<size_t>(i);
    EnemyRoughScript* enemy = EnemyInLane(i);
    if (!enemy || !currentEnemyStatus[lane]) continue;
    if (PowerKillable(i)) {
      PlayProjectile(shieldBreakFX, Vec3{0, 1, 0}, kKillBeamEnd[lane]);
      PowerKill(i, nullptr);
    } else if (enemy->enemyStartTime >= now) {
      // Not on its way yet: it sets off later. Spawning reads lastEnemyArrayPos as a template
      // number and checks it against its list, so a lane number there is harmless.
      enemy->enemyStartTime += kHoldBackSeconds;
      lastEnemyArrayPos = i;
      lastSpawnTime = enemy->enemyStartTime;
    } else {
      enemy->ResetEnemy();
      PlayProjectile(shieldBreakFX, Vec3{0, 2, 0}, kResetBeamEnd[lane]);
    }
  }
  CameraShake();
}

}  // namespace iaido
