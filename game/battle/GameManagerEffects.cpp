// The battle's feel around the hits: camera shakes, time slows, the score label's jolt, the
// background flash, the boss kill's close-up, the reward screen after a boss and the gong.
//
// Every effect lives in one routine handle; a new request restarts it. Effects that slow time
// write the time scale only while no tutorial card or reward screen holds the battle still
// (TutorialManagerScript::tutorialOn) and no boss close-up runs: a card freezes the field until
// it is dismissed, and the dismissal puts the battle back at gamespeed; the close-up keeps its
// near-stop to the end. Behind the pause menu every write waits for the resume
// (GameManager::WriteTimeScale).

#include <algorithm>

#include "engine/core/ColorTarget.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/Show.h"
#include "game/battle/BossBattleOverlayScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/PostwaveRewardScreenScript.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/settings/GameSettings.h"

namespace iaido {

namespace {

float FrameSeconds(const EngineContext& engine) { return engine.clock->DeltaTime(); }

// A slow-motion effect writes the time scale only while nothing holds the battle still.
void SetEffectTimeScale(GameManager& gm, float scale) { gm.WriteTimeScale(scale, TimeScaleWriter::Effect); }

void SetCloseUpTimeScale(GameManager& gm, float scale) { gm.WriteTimeScale(scale, TimeScaleWriter::CloseUp); }

Vec3 Jitter(Random& rng, float magnitude) {
  const float x = rng.Range(-1.0f, 1.0f);
  const float y = rng.Range(-1.0f, 1.0f);
  const float z = rng.Range(-1.0f, 1.0f);
  return Vec3{x, y, z} * magnitude;
}

// With reduced shaking the shakes still draw their random offsets, so the run's random sequence
// (and with it every spawn) stays the one the seed gives; the offsets are just not applied.
float ShakeFactor() { return GameSettings::current.reduceShaking ? 0.0f : 1.0f; }

// The hit flash with reduced flashes: a short, gentle dim of the background instead of a bright tint.
constexpr Color kGentleDim{0.88f, 0.88f, 0.88f, 1.0f};
// The boss fade with reduced flashes ends this far down from the background it started on.
constexpr float kFadeDimFactor = 0.8f;

void ShowCamera(Camera* c, bool shown) {
  if (c) c->Object().SetActive(shown);
}

// Whether the close-up's end brings the power button back: a power is equipped in this run
// (from the profile or won on a reward screen) and it has uses left.
bool PowerButtonStaysUp(const GameManager& gm) { return gm.equippedPower != 0 && gm.equippedPowerUsesLeft >= 1; }

}  // namespace

// ---- Requests ----

void GameManager::CameraShake() {
  cameraShakeRoutine.Start(*this, CameraShakeRoutine());
  timeSlowRoutine.Start(*this, TimeSlowRoutine());
  scoreTextShakeRoutine.Start(*this, ScoreTextShakeRoutine());
}

void GameManager::BossCameraShake() {
  bossCameraShakeRoutine.Start(*this, BossCameraShakeRoutine());
  bossTimeSlowRoutine.Start(*this, BossTimeSlowRoutine());
}

void GameManager::StartFlashRoutine() { flashRoutine.Start(*this, FlashRoutine()); }
void GameManager::StartTauntTimeSlow() { taunttimeSlowRoutine.Start(*this, TauntTimeSlowRoutine()); }
void GameManager::StartTextPulse(SceneObject& text) { textPulseRoutine.Start(*this, TextPulseRoutine(&text)); }
void GameManager::StartCameraFadeToWhite() { cameraFadeToWhiteRoutine.Start(*this, CameraFadeToWhiteRoutine()); }

void GameManager::SetCameraZoom(float val) {
  if (camera) camera->orthographicSize = val;
}

// ---- Camera, time and labels ----

Routine GameManager::CameraShakeRoutine() {
  float elapsed = 0;
  while (elapsed < shakeDuration) {
    const Vec3 offset = Jitter(Rng(), shakeMag) * ShakeFactor();
    if (camera) camera->Object().SetPosition(cameraPos + offset);
    elapsed += FrameSeconds(Engine());
    co_await NextFrame{};
  }
  if (camera) camera->Object().SetPosition(cameraPos);
}

Routine GameManager::TimeSlowRoutine() {
  SetEffectTimeScale(*this, 0.05f);
  co_await WaitRealSeconds{0.25f};
  SetEffectTimeScale(*this, gamespeed);
}

Routine GameManager::TauntTimeSlowRoutine() {
  SetEffectTimeScale(*this, 0.04f);
  co_await WaitRealSeconds{0.3f};
  // Time ramps back up; a card that opens meanwhile holds the battle still, and its dismissal
  // puts the speed back.
  while (!TutorialManagerScript::tutorialOn && BattleTimeScale() < gamespeed) {
    SetEffectTimeScale(*this, BattleTimeScale() + 0.05f);
    co_await NextFrame{};
  }
  SetEffectTimeScale(*this, gamespeed);
}

namespace {

struct Jolt {
  int minDegrees;
  int maxDegreesExclusive;
  float minScale;
  float maxScale;
};

}  // namespace

// The score label and the text pulse share one jolt: a random tilt that dies down with the
// shake and a random swell, for 0.15 scaled seconds.
static Routine JoltRoutine(GameManager& gm, SceneObject* label, Jolt jolt) {
  float elapsed = 0;
  do {
    const int degrees = gm.Engine().random->Range(jolt.minDegrees, jolt.maxDegreesExclusive);
    const float s = gm.Engine().random->Range(jolt.minScale, jolt.maxScale);
    if (label && !GameSettings::current.reduceShaking) {
      label->SetLocalScale({s, s, 1});
      label->SetLocalEulerAngles({0, 0, (gm.shakeDuration - elapsed) * static_cast<float>(degrees)});
    }
    elapsed += FrameSeconds(gm.Engine());
    co_await NextFrame{};
  } while (elapsed < 0.15f);
  if (label) {
    label->SetLocalEulerAngles({0, 0, 0});
    label->SetLocalScale({1, 1, 1});
  }
}

Routine GameManager::ScoreTextShakeRoutine() {
  return JoltRoutine(*this, &lpScoreText->Object(), {-70, 70, 1.0f, 1.3f});
}

Routine GameManager::TextPulseRoutine(SceneObject* text) { return JoltRoutine(*this, text, {-80, 80, 1.3f, 1.8f}); }

Routine GameManager::FlashRoutine() {
  float elapsed = 0;
  if (GameSettings::current.reduceFlashes) {
    if (BG_ImageSprite) BG_ImageSprite->SetColor(kGentleDim);
    while (elapsed < 0.15f) {
      elapsed += FrameSeconds(Engine());
      co_await NextFrame{};
    }
    if (BG_ImageSprite) BG_ImageSprite->SetColor(Color::White());
    co_await NextFrame{};
    co_return;
  }
  Color tint{1, 0.5f, 1, 1};
  if (BG_ImageSprite) BG_ImageSprite->SetColor(tint);
  while (elapsed < 0.15f) {
    tint.g += 0.07f;
    tint.a += 1;  // above 1 draws as opaque
    if (BG_ImageSprite) BG_ImageSprite->SetColor(tint);
    elapsed += FrameSeconds(Engine());
    co_await NextFrame{};
  }
  if (BG_ImageSprite) BG_ImageSprite->SetColor(Color::White());
  co_await NextFrame{};
}

Routine GameManager::CameraFadeToWhiteRoutine() {
  float elapsed = 0;
  Color target = Color::White();
  if (GameSettings::current.reduceFlashes && camera) {
    const Color from = camera->backgroundColor;
    target = {from.r * kFadeDimFactor, from.g * kFadeDimFactor, from.b * kFadeDimFactor, from.a};
  }
  while (elapsed < 0.5f) {
    if (camera) camera->backgroundColor = Color::Lerp(camera->backgroundColor, target, std::clamp(elapsed, 0.0f, 1.0f));
    elapsed += FrameSeconds(Engine());
    co_await NextFrame{};
  }
  if (camera) camera->backgroundColor = target;
  co_await NextFrame{};
}

// ---- The boss kill's close-up ----

Routine GameManager::BossTimeSlowRoutine() {
  Show(actionButtons, false);
  Show(powerButtonObject, false);
  Show(bossKillImageTop, true);
  SetCloseUpTimeScale(*this, 0);
  co_await WaitRealSeconds{0.2f};
  ShowCamera(bossCamera, true);
  Show(cameraBorderFX, true);
  co_await WaitRealSeconds{0.4f};
  ShowCamera(bossCamera2, true);
  SetCloseUpTimeScale(*this, 0.003f);
  co_await WaitRealSeconds{1.8f};
  SetCloseUpTimeScale(*this, gamespeed);
  Show(actionButtons, true);
  if (PowerButtonStaysUp(*this)) Show(powerButtonObject, true);
  Show(bossKillImageTop, false);
}

Routine GameManager::BossCameraShakeRoutine() {
  if (bossCamera) bossCameraPos = bossCamera->Object().Position();
  const Vec3 centre = (playerLocation ? playerLocation->Position() : Vec3{}) - Vec3{0, 0.5f, 0};
  float elapsed = 0;
  // Scaled time barely moves while the boss time slow holds the world still.
  while (elapsed < 2 * shakeDuration) {
    const Vec3 offset = Jitter(Rng(), shakeMag * 0.5f) * ShakeFactor();
    if (bossCamera) bossCamera->Object().SetPosition(centre + offset);
    elapsed += FrameSeconds(Engine());
    co_await NextFrame{};
  }
  if (bossCamera) bossCamera->Object().SetPosition(bossCameraPos);
  ShowCamera(bossCamera, false);
  ShowCamera(bossCamera2, false);
  Show(cameraBorderFX, false);
  Show(actionButtons, true);
  // A power won on the way (a reward) keeps its button even when the profile owns none of it.
  if (PowerButtonStaysUp(*this)) Show(powerButtonObject, true);
  Show(bossKillImageTop, false);
  PostWaveRewardFire();
}

// ---- The reward screen ----

void GameManager::PostWaveRewardFire() {
  if (!postwaveRewardScreen) return;
  PostwaveRewardScreenScript& screen = *postwaveRewardScreen;
  screen.userEquipperPower = equippedPower;
  screen.usesLeft = equippedPowerUsesLeft;
  WriteTimeScale(0, TimeScaleWriter::Battle);
  screen.Object().SetActive(true);
  screen.SetupRewards();
  TutorialManagerScript::tutorialOn = true;
  GameTrace::Report("rewardOffered", {{"reward1", screen.rew1}, {"reward2", screen.rew2}});
}

void GameManager::PostWaveRewardClaim(int32_t i) {
  if (!postwaveRewardScreen) return;
  PostwaveRewardScreenScript& screen = *postwaveRewardScreen;
  // One claim per screen: a second press before the screen is gone pays nothing.
  if (!screen.Object().ActiveSelf()) return;
  const int32_t code = screen.ClaimReward(i);
  ApplyReward(code);
  screen.Object().SetActive(false);
  TutorialManagerScript::tutorialOn = false;
  WriteTimeScale(gamespeed, TimeScaleWriter::Battle);
  GameTrace::Report("rewardClaimed", {{"reward", code}, {"button", i == 1 ? 1 : 2}});
}

void GameManager::ApplyReward(int32_t code) {
  switch (code) {
    case 0: bonusCrystals = 40; break;
    case 1: bonusCrystals = 60; break;
    case 2: UpdatePowerUpLevel(powerUpLevel * 100); break;
    case 3: UpdatePowerUpLevel(powerUpLevel * 150); break;
    case 4:
    case 5: {
      const int32_t power = code == 4 ? 1 : 2;
      equippedPower = power;
      equippedPowerUsesLeft += 1;
      ShowPowerButton(power);
      powerButtonObject->SetActive(true);
      break;
    }
    default: break;
  }
}

// ---- The gong ----

void GameManager::PlayGong() {
  if (gongTemplate) OwnerScene().Instantiate(gongTemplate, Vec3{0, 0, 0}, Quat::Identity());
}

}  // namespace iaido
