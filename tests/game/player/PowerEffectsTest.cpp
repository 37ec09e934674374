// The powers' small components: the projectile laid on a plane before the camera, the pickup
// slot's tint and clip events, and the power button's enable and disable.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/battle/GameManager.h"
#include "game/player/PowerButton.h"
#include "game/player/PowerObject.h"
#include "game/player/RangedProjectileScript.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido {
namespace {

using testing::BattleTestWorld;

// The projectile's ends land where the two world points show on screen, on the plane 5 units
// beyond the near plane, and the stretched middle spans them with its +x toward the start.
TEST(RangedProjectile, ItsEndsShowWhereThePointsDoAndTheMiddleSpansThem) {
  BattleTestWorld world;
  SceneObject& camObj = world.scene->CreateObject("Camera");
  const Quat look = Quat::Euler({30, 45, 0});
  camObj.SetRotation(look);
  // Backing off 30 units along its own view direction leaves the camera looking straight at the
  // world origin, with the case points around it.
  camObj.SetPosition(-(look * Vec3::Forward()) * 30.0f);
  auto& cam = camObj.AddComponent<Camera>();
  cam.orthographicSize = 5;
  cam.SetTargetPixels({1080, 1920});
  // The cases run both ways along x, then along z, then 14 units straight up, so the middle has to
  // turn to a different screen direction in each.
  struct Case {
    Vec3 from, to;
  } cases[] = {{{0, 1, 0}, {3, 1, 0}}, {{0, 1, 0}, {-3, 1, 0}}, {{0, 1, 0}, {0, 1, 3}}, {{1, 1, 1}, {1, 15, 1}}};
  for (const Case& c : cases) {
    SceneObject& root = world.scene->CreateObject("Shot");
    auto& fx = root.AddComponent<RangedProjectileScript>();
    fx.startPoint = &world.scene->CreateObject("Start", &root);
    fx.endPoint = &world.scene->CreateObject("End", &root);
    fx.connector = &world.scene->CreateObject("Connector", &root);
    fx.cam = &cam;
    fx.PlayFX(c.from, c.to);
    const Vec3 s = cam.WorldToScreenPoint(c.from), e = cam.WorldToScreenPoint(c.to);
    const Vec3 S = cam.WorldToScreenPoint(fx.startPoint->Position());
    const Vec3 E = cam.WorldToScreenPoint(fx.endPoint->Position());
    EXPECT_NEAR(S.x, s.x, 0.5f);
    EXPECT_NEAR(S.y, s.y, 0.5f);
    EXPECT_NEAR(E.x, e.x, 0.5f);
    EXPECT_NEAR(E.y, e.y, 0.5f);
    // The z of a screen point is its depth from the camera. The other checks compare only x and y,
    // so this one alone pins the plane.
    EXPECT_NEAR(S.z, cam.nearClipPlane + 5, 1e-3f);
    const float length = (fx.startPoint->Position() - fx.endPoint->Position()).Length();
    // The middle is 20 units long at scale 1, hence 1/20 per unit of gap: ends 2 units apart give
    // a scale of 0.1.
    EXPECT_NEAR(fx.connector->LocalScale().x, length * 0.05f, 1e-4f);
    // The middle's +x, 10 units out (half its length at scale 1), reaches the start.
    const Vec3 tip = fx.connector->Position() + fx.connector->Rotation() * Vec3{length * 0.5f, 0, 0};
    const Vec3 t = cam.WorldToScreenPoint(tip);
    EXPECT_NEAR(t.x, s.x, 1.0f);
    EXPECT_NEAR(t.y, s.y, 1.0f);
  }
}

TEST(PowerObject, ActivateTintsTheSlotAndItsFirstTwoChildrenAndItsClipsEndThePickup) {
  BattleTestWorld world;
  SceneObject& slot = world.scene->CreateObject("Slot");
  auto& own = slot.AddComponent<SpriteRenderer>();
  auto& a = world.scene->CreateObject("A", &slot).AddComponent<SpriteRenderer>();
  auto& b = world.scene->CreateObject("B", &slot).AddComponent<SpriteRenderer>();
  // The third child is there to stay white: the tint stops after the first two.
  auto& c = world.scene->CreateObject("C", &slot).AddComponent<SpriteRenderer>();
  a.color.a = 0.5f;
  auto& pickup = slot.AddComponent<PowerObject>();
  pickup.colorArray = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
  world.scene->EndBuild();
  // Power types count from 1, so type 2 takes colorArray[1], the blue.
  pickup.Activate(2);
  EXPECT_EQ(pickup.powerType, 2);
  EXPECT_EQ(own.color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(a.color, (Color{0, 0, 1, 0.5f})) << "the tint keeps each sprite's alpha";
  EXPECT_EQ(b.color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(c.color, Color::White());
  // The spawn state is static and is set by hand here, so that DeActivate has something to clear.
  // Type 0 then means that no power is spawned.
  GameManager::powerSpawned = true;
  GameManager::spawnedPowerType = 2;
  pickup.DeActivate();
  EXPECT_FALSE(GameManager::powerSpawned);
  EXPECT_EQ(GameManager::spawnedPowerType, 0);
  // DeActivate clears the spawn state, while hiding the slot object is checked after Disable, the
  // second of the two clip events.
  pickup.Disable();
  EXPECT_FALSE(slot.ActiveSelf());
}

TEST(PowerButton, DisablingFadesTheIconAndStopsThePressEnablingBringsThemBack) {
  BattleTestWorld world;
  SceneObject& o = world.scene->CreateObject("ExecuteActivePower");
  o.AddComponent<ui::Image>();
  auto& icon = world.scene->CreateObject("Icon", &o).AddComponent<ui::Image>();
  auto& button = o.AddComponent<ui::Button>();
  auto& power = o.AddComponent<PowerButton>();
  // Two separate sprite objects make the pointer comparison below tell which entry was chosen;
  // type 2 picks index 1.
  const SpritePtr sprites[2] = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
  power.buttonVisualsArray = {sprites[0], sprites[1]};
  world.scene->EndBuild();
  world.Frame();
  power.SetPowerType(2);
  EXPECT_EQ(icon.sprite, sprites[1]);
  power.DisableButton();
  EXPECT_FALSE(button.interactable);
  EXPECT_EQ(icon.color, (Color{1, 1, 1, 0.3f}));
  // The press goes straight to PowerButton and not through ui::Button, so the power's own check
  // has to stop it; interactable alone would not.
  power.ButtonPress();
  EXPECT_EQ(world.tweens.RunningCount(), 0) << "no punch on a disabled button";
  power.EnableButton();
  EXPECT_TRUE(button.interactable);
  EXPECT_EQ(icon.color, Color::White());
  // The fade to 0.3 must not end up in the remembered alpha, or enabling would bring back a faded
  // icon.
  EXPECT_FLOAT_EQ(power.originialAlpha, 1);
  power.ButtonPress();
  EXPECT_EQ(world.tweens.RunningCount(), 2);
  // 0.6 seconds outlasts the punch, and the scale must then equal the original exactly, so
  // repeated presses cannot make the button drift in size.
  world.RunSeconds(0.6f);
  EXPECT_EQ(o.LocalScale(), power.originalScale) << "the punch rings out where it began";
}

}  // namespace
}  // namespace iaido
