#include "game/scenes/BattleAmbience.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"

namespace iaido::scenes {

namespace {

// Lanes run along the screen's diagonals at half a unit up per unit across (the 45-degree turn
// under the 30-degree pitch).
constexpr float kLaneSlope = 0.5f;
// Around the samurai where the lanes meet: his shoulders and head.
constexpr float kSamuraiHalfWidth = 0.9f;
constexpr float kSamuraiTop = 2.6f;
constexpr float kFadeSeconds = 0.6f;

// The height of the near lanes' lowest reach at `x` (the foreground's top) and of the far lanes'
// figures' top (where the sky's petals stop).
float ForegroundTop(const content::AmbienceDef& d, float x) {
  return -kLaneSlope * std::min(std::fabs(x), d.laneReach) - d.laneBelow;
}
float SkyFloor(const content::AmbienceDef& d, float x) {
  return std::max(d.skyFrom, kLaneSlope * std::min(std::fabs(x), d.laneReach) + d.laneTop);
}

}  // namespace

bool OverLane(const content::AmbienceDef& d, Vec2 p) {
  if (std::fabs(p.x) <= kSamuraiHalfWidth && p.y >= -d.laneBelow && p.y <= kSamuraiTop) return true;
  if (std::fabs(p.x) > d.laneReach) return false;
  const float strip = kLaneSlope * std::fabs(p.x);
  for (float s : {strip, -strip})  // the far lane and the near lane on this side
    if (p.y >= s - d.laneBelow && p.y <= s + d.laneTop) return true;
  return false;
}

void BattleAmbience::Build(Scene& scene) {
  random_.Seed(def.seed);
  petals_.resize(static_cast<size_t>(def.petals));
  for (size_t i = 0; i < petals_.size(); ++i) {
    Petal& p = petals_[i];
    p.sky = i % 2 == 0;
    p.depth = p.sky ? def.skyDepth : def.frontDepth;
    p.object = &scene.CreateObject("Petal", &Object());
    auto& sprite = p.object->AddComponent<SpriteRenderer>(nullptr, def.color);
    sprite.sizeUnits = def.size;
    sprite.sortingOrder = -5;  // with the ground's shadows, under the effects
    sprite.layer = kBackdropLayer;
    p.sprite = &sprite;
  }
}

BattleAmbience::View BattleAmbience::ScreenView() const {
  if (!camera) return {-6, 6, -8, 12};
  const Quat turn = camera->Object().Rotation();
  const Vec3 at = camera->Object().Position();
  const float x = Vec3::Dot(at, turn * Vec3::Right()), y = Vec3::Dot(at, turn * Vec3::Up());
  const float h = camera->orthographicSize, w = h * camera->Aspect();
  return {x - w, x + w, y - h, y + h};
}

void BattleAmbience::Place(Petal& p, const View& v, bool anywhere) {
  p.at.x = random_.Range(v.left, v.right);
  p.phase = random_.Range(0.0f, 6.2832f);
  p.age = anywhere ? kFadeSeconds : 0;
  if (p.sky) {
    const float floor = SkyFloor(def, p.at.x);
    p.at.y = anywhere ? random_.Range(floor, std::max(floor, v.top)) : v.top + 0.3f;
  } else {
    const float top = ForegroundTop(def, p.at.x) - 0.2f;
    p.at.y = anywhere ? random_.Range(std::min(top, v.bottom), top) : top;
  }
}

float BattleAmbience::Fade(const Petal& p) const {
  float a = std::clamp(p.age / kFadeSeconds, 0.0f, 1.0f);
  // A sky petal fades as it nears the far lanes' figures (it is behind the wall below that).
  if (p.sky) a = std::min(a, std::clamp((p.at.y - SkyFloor(def, p.at.x)) / 0.5f, 0.0f, 1.0f));
  return a;
}

void BattleAmbience::Pose(Petal& p) const {
  if (!camera) return;
  const Quat turn = camera->Object().Rotation();
  p.object->SetPosition(turn * Vec3::Right() * p.at.x + turn * Vec3::Up() * p.at.y + turn * Vec3::Forward() * p.depth);
  // It flutters: turning about its length and tipping side to side as it falls.
  const float t = time_ * 2.3f + p.phase;
  p.object->SetRotation(turn * Quat::Euler(std::sin(t) * 70.0f, 0, 30.0f + std::sin(t * 0.6f) * 40.0f));
  p.sprite->color = def.color.WithAlpha(def.color.a * Fade(p));
}

void BattleAmbience::OnStart() {
  const View view = ScreenView();
  for (Petal& p : petals_) {
    Place(p, view, true);
    Pose(p);
  }
}

void BattleAmbience::OnFrame() {
  const float dt = Engine().clock->DeltaTime();
  if (dt <= 0) return;  // paused, a card up: the air holds still with the battle
  time_ += dt;
  const View view = ScreenView();
  for (Petal& p : petals_) {
    p.age += dt;
    p.at.y -= def.fallSpeed * dt;
    p.at.x += def.sway * std::sin(time_ * 1.1f + p.phase) * dt;
    const bool gone = p.sky ? p.at.y < SkyFloor(def, p.at.x) : p.at.y < view.bottom - 0.3f;
    if (gone || p.at.x < view.left - 0.5f || p.at.x > view.right + 0.5f || OverLane(def, p.at)) Place(p, view, false);
    Pose(p);
  }
}

void BuildSky(Scene& scene, SceneObject* parent, const content::SkyDef& sky, Vec3 cameraEuler) {
  static const SpritePtr fade = MakeSprite(MakeVerticalFadeTexture(64), 1.0f, "SkyFade");
  SceneObject& o = scene.CreateObject("Sky", parent);
  const Quat turn = Quat::Euler(cameraEuler);
  const float height = sky.fadeTo - sky.fadeFrom;
  o.SetPosition(turn * Vec3::Up() * (sky.fadeFrom + height * 0.5f) + turn * Vec3::Forward() * sky.depth);
  o.SetRotation(turn);
  auto& s = o.AddComponent<SpriteRenderer>(fade, sky.color);
  s.sortingOrder = -20;  // first of the transparent pass: everything else draws over it
  s.layer = kBackdropLayer;
  // Wider than any screen the battle frames.
  o.SetLocalScale({60.0f / fade->SizeUnits().x, height / fade->SizeUnits().y, 1});
  // Above the fade, the whole colour, up past the top of the tallest screen.
  SceneObject& top = scene.CreateObject("Sky Top", parent);
  top.SetPosition(turn * Vec3::Up() * (sky.fadeTo + 10.0f) + turn * Vec3::Forward() * sky.depth);
  top.SetRotation(turn);
  auto& t = top.AddComponent<SpriteRenderer>(nullptr, sky.color);
  t.sizeUnits = {60.0f, 20.0f};
  t.sortingOrder = -20;
  t.layer = kBackdropLayer;
}

}  // namespace iaido::scenes
