/*
 * Drives the samurai's control component and reads the results back from animator parameters,
 * static state, renderers and child transforms. One fixture builds a small scene with a samurai, a
 * disabled session manager and the looks loaded from the content folder, then runs a frame before
 * each test. State and direction calls are checked against tables, while swipes enter through the
 * manager, which acts on them, keeps them or drops them according to the player's control and
 * chaining flags. Appearance tests take a snapshot of what is worn and compare it with the loaded
 * looks or with another snapshot.
 */
#include "game/player/PlayerObjectControl.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Hash.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/content/FigureDef.h"
#include "game/player/FigureLooks.h"
#include "game/player/PlayerRules.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/battle/EnemyTestKit.h"

namespace iaido {
namespace {

using testing::BattleTestWorld;

// The samurai with the poses its own operations play.
std::shared_ptr<const ControllerDef> SamuraiTestController() {
  // Built on the first call and shared by later ones, so the tests must treat the controller as
  // read-only.
  static auto def = testing::MakeController(testing::SamuraiTestParameters(),
                                            {"Menu_Idle", "Idle", "StandUp", "CrystalCatch", "ShieldBreak"});
  return def;
}

// The content folder is read once per run; the tests index into this one copy and compare the
// player's renderers with it.
const content::LooksDef& Looks() {
  static const content::LooksDef looks = content::LoadLooks(std::string(IAIDO_SOURCE_DIR) + "/content");
  return looks;
}

// The order in which the samurai's children are created matters: Shadow is child 0, Body 1 and
// Weapon 2, and both the setup and WornBy fetch them by these numbers. A new child must be added
// after them.
class PlayerTest : public ::testing::Test {
 protected:
  BattleTestWorld world;
  PlayerObjectControl* player = nullptr;
  Animator* anim = nullptr;
  GameManager* gm = nullptr;
  int bubbles = 0;

  void SetUp() override {
    Scene& scene = *world.scene;
    const testing::TestSamurai samurai = testing::AddSamurai(scene, SamuraiTestController());
    SceneObject& p = *samurai.object;
    anim = samurai.anim;
    player = samurai.player;
    scene.CreateObject("Shadow", &p);
    SceneObject& body = scene.CreateObject("Body", &p);
    body.AddComponent<MeshRenderer>();
    scene.CreateObject("Arm", &body).AddComponent<MeshRenderer>();
    scene.CreateObject("Weapon", &p).AddComponent<MeshRenderer>();
    player->shadow = p.Child(0);
    player->baseBone = &body;
    // Counts spawned bubbles instead of building one, so a test can tell a taunt from the other
    // states.
    player->taunt_bubble = Template{"bubble", [this](SceneObject&) { ++bubbles; }};
    player->skinArray = Looks().skins;
    player->weaponSkinArray = Looks().weapons;
    player->playerMeshArray = {MakeMesh(Mesh::Box({1, 1, 1})), MakeMesh(Mesh::Box({1, 2, 1}))};
    gm = &testing::AddSessionController(scene, player);
    // The tests call the manager's methods themselves, so the component is switched off before the
    // first frame runs.
    gm->SetEnabled(false);
    scene.EndBuild();
    world.Frame();
  }
  // A trigger is read like a bool and can stay set from an earlier step, which is why tests call
  // ClearTriggers before the call they are checking.
  bool Trigger(const char* name) const { return anim->GetBool(HashName(name)); }
  void ClearTriggers() const {
    for (const char* t : {"SwingTrigger", "PerfectTrigger", "AggroDeathTrigger", "DeathTrigger", "TauntTrigger"})
      anim->ResetTrigger(HashName(t));
  }
};

TEST_F(PlayerTest, FirstFrameReadiesTheSamurai) {
  EXPECT_TRUE(PlayerObjectControl::hasControl);
  EXPECT_EQ(PlayerObjectControl::playerDir, 0.0f);
  EXPECT_FALSE(player->chainedActionAllowed);
  // 100 is the value that means no lock; UnlockPlayerDirection and Revive put it back.
  EXPECT_EQ(player->lockDirection, 100);
  EXPECT_TRUE(anim->CurrentStateInfo().IsName("Menu_Idle"));
}

// Codes may carry a fraction: 1.2 must reach Player_State and playerState unchanged while firing
// the plain SwingTrigger. The row for 3 takes control away without a trigger, and the row for 0
// does neither.
TEST_F(PlayerTest, StateCodesFireTheirTriggers) {
  struct Case {
    float state;
    const char* trigger;  // null: none
    bool controlOff;
    int bubbles;
  } cases[] = {
      {1.2f, "SwingTrigger", true, 0}, {2.0f, "PerfectTrigger", true, 0},    {3.0f, nullptr, true, 0},
      {4.0f, "TauntTrigger", true, 1}, {5.1f, "AggroDeathTrigger", true, 0}, {100.4f, "DeathTrigger", true, 0},
      {0.0f, nullptr, false, 0},
  };
  const char* all[] = {"SwingTrigger", "PerfectTrigger", "AggroDeathTrigger", "DeathTrigger", "TauntTrigger"};
  for (const Case& c : cases) {
    ClearTriggers();
    bubbles = 0;
    // The rows share one player, so both flags are raised again here; otherwise a flag lowered by
    // the row before would hide a state that fails to lower it.
    PlayerObjectControl::hasControl = true;
    player->chainedActionAllowed = true;
    const float before = PlayerObjectControl::playerState;
    player->SetPlayerState(c.state);
    EXPECT_FLOAT_EQ(anim->GetFloat(HashName("Player_State")), c.state);
    EXPECT_FLOAT_EQ(PlayerObjectControl::playerState, c.state);
    EXPECT_FLOAT_EQ(PlayerObjectControl::playerLastState, before);
    EXPECT_EQ(PlayerObjectControl::hasControl, !c.controlOff) << c.state;
    EXPECT_EQ(player->chainedActionAllowed, !c.controlOff) << c.state;
    EXPECT_EQ(bubbles, c.bubbles) << c.state;
    // With a null trigger the expected value is false for all five names, so a row also fails when
    // an unlisted trigger fires.
    for (const char* t : all) EXPECT_EQ(Trigger(t), c.trigger && std::string(c.trigger) == t) << c.state << " " << t;
  }
}

// State 1 is entered first so that there is control to give back and a last state to record; its
// trigger is cleared so that a swing seen afterwards could come only from the idle call.
TEST_F(PlayerTest, IdleGivesControlBackWithoutATrigger) {
  player->SetPlayerState(1);
  ClearTriggers();
  player->SetPlayerToIdle();
  EXPECT_TRUE(PlayerObjectControl::hasControl);
  EXPECT_EQ(PlayerObjectControl::playerState, 0.0f);
  EXPECT_EQ(PlayerObjectControl::playerLastState, 1.0f);
  EXPECT_FALSE(Trigger("SwingTrigger"));
}

// Directions 0 and 7 are shown to the animator as 1 and turn the body the same way, yet playerDir
// keeps the number that was passed in. A yaw of -270 is the same turn as 90.
TEST_F(PlayerTest, FacingTable) {
  struct Case {
    float dir;
    float animDir, playerDir;
    Vec3 euler;
  } cases[] = {{1, 1, 1, {0, -270, 0}}, {0, 1, 0, {0, -270, 0}}, {2, 2, 2, {0, 180, 0}},
               {3, 3, 3, {0, -90, 0}},  {4, 4, 4, {0, 0, 0}},    {7, 1, 7, {0, -270, 0}}};
  for (const Case& c : cases) {
    const float before = PlayerObjectControl::playerDir;
    player->SetPlayerDirection(c.dir, 3, 0);
    EXPECT_EQ(anim->GetFloat(HashName("Player_dir")), c.animDir) << c.dir;
    EXPECT_EQ(PlayerObjectControl::playerDir, c.playerDir) << c.dir;
    EXPECT_EQ(PlayerObjectControl::playerLastDir, before) << c.dir;
    EXPECT_EQ(anim->GetFloat(HashName("Enemy_Type")), 3.0f);
    EXPECT_LT(Quat::Angle(player->playerObject->Rotation(), Quat::Euler(c.euler)), 0.1f) << c.dir;
  }
}

// The third argument is the request. Zero alternates between 1 and 0 until a request of 2 is
// stored as it is; from then on zeros alternate between -1 and 2, giving 1, 0, 1, 2, -1, 2, -1.
TEST_F(PlayerTest, RandomizerAlternatesAndFlipsAfterATwo) {
  const int requests[] = {0, 0, 0, 2, 0, 0, 0};
  const float expected[] = {1, 0, 1, 2, -1, 2, -1};
  for (size_t i = 0; i < std::size(requests); ++i) {
    player->SetPlayerDirection(1, 0, requests[i]);
    EXPECT_EQ(anim->GetFloat(HashName("Randomizer")), expected[i]) << i;
  }
  // A value outside both alternating pairs leads back to 1.
  EXPECT_EQ(player_rules::NextRandomizer(0.7f, 0), 1.0f);
}

// The lock takes the direction of the latest action, here 3, not one given by the caller.
TEST_F(PlayerTest, DirectionLock) {
  player->LockPlayerDirection();
  EXPECT_EQ(player->lockDirection, 0) << "locking before any action locks to 0";
  player->SetPlayerDirection(3, 0, 0);
  player->LockPlayerDirection();
  EXPECT_EQ(player->lockDirection, 3);
  player->UnlockPlayerDirection();
  EXPECT_EQ(player->lockDirection, 100);
  // Locked once more so that Revive has a lock to lift.
  player->LockPlayerDirection();
  player->Revive(true);
  EXPECT_EQ(player->lockDirection, 100);
  EXPECT_TRUE(PlayerObjectControl::hasControl);
  EXPECT_TRUE(anim->CurrentStateInfo().IsName("Base Layer.ShieldBreak"));
}

// A swipe made without control is dropped while chaining is closed and kept while it is open. The
// buffer has a single slot, and 0 in it means empty.
TEST_F(PlayerTest, ChainedSwipeIsBufferedThenRunOnce) {
  // An enemy in lane 2 (direction 3) in its approach: a swipe there is a taunt.
  testing::TestEnemyList list;
  list.InstallInto(*gm);
  gm->nextSpawnDir = 2;
  gm->nextEnemyArrayPos = 0;
  gm->InstantiateNextEnemy();
  world.Frame();
  GameManager::playerAlive = true;

  PlayerObjectControl::hasControl = false;
  player->chainedActionAllowed = false;
  gm->SetPlayerAction(3);
  EXPECT_EQ(player->chainedActionDirection, 0) << "dropped: chaining not open";

  player->EnableChainedAction();
  gm->SetPlayerAction(1);
  gm->SetPlayerAction(3);
  EXPECT_EQ(player->chainedActionDirection, 3) << "the later swipe wins";

  // Control comes back before the replay, since a swipe without it is kept or dropped rather than
  // acted on.
  PlayerObjectControl::hasControl = true;
  ClearTriggers();
  player->ChainedActionExecuter();
  EXPECT_EQ(player->chainedActionDirection, 0);
  EXPECT_TRUE(Trigger("TauntTrigger"));
  EXPECT_EQ(PlayerObjectControl::playerDir, 3.0f);

  ClearTriggers();
  PlayerObjectControl::hasControl = true;
  player->ExecuteChainAction();
  EXPECT_FALSE(Trigger("TauntTrigger")) << "nothing buffered, nothing runs";

  // A swipe is kept as the player made it, whatever the lock; the lock forces the swipes that are
  // acted on while it holds, so a kept swipe replayed before the unlock still goes its way.
  player->lockDirection = 3;
  PlayerObjectControl::hasControl = false;
  player->chainedActionAllowed = true;
  gm->SetPlayerAction(1);
  EXPECT_EQ(player->chainedActionDirection, 1);
  EXPECT_EQ(gm->lastUserActionDirection, 1);
  PlayerObjectControl::hasControl = true;
  ClearTriggers();
  player->ChainedActionExecuter();
  EXPECT_TRUE(Trigger("TauntTrigger"));
  EXPECT_EQ(PlayerObjectControl::playerDir, 3.0f);
}

// The events just raise static flags on the manager, and the test stops there without checking the
// effects themselves.
TEST_F(PlayerTest, EffectEventsRaiseTheRequestFlags) {
  player->FlashFX();
  player->CameraShake();
  player->BossCameraShake();
  EXPECT_TRUE(GameManager::flashON);
  EXPECT_TRUE(GameManager::shakeOn);
  EXPECT_TRUE(GameManager::bossShakeOn);
}

TEST_F(PlayerTest, GenderSwapsTheBodyMeshAndKeepsItUnderEverySkin) {
  DataManagerScript::playerGender = 1;
  player->UpdatePlayerGender();
  MeshRenderer* body = player->Object().Child(1)->GetComponent<MeshRenderer>();
  EXPECT_EQ(body->mesh, player->playerMeshArray[1]);
  EXPECT_EQ(anim->GetFloat(HashName("Gender")), 1.0f);
  // Runs through all the skins after the mesh swap, because a skin change rewrites the body's
  // materials and must leave its mesh alone.
  for (int k = 0; k < static_cast<int>(Looks().skins.size()); ++k) player->UpdatePlayerMaterial(k);
  EXPECT_EQ(body->mesh, player->playerMeshArray[1]);
}

// What the samurai wears: the body's colours (every renderer but the headgear's) and the
// headgear's mesh, the weapon's mesh and colours and its glow's.
struct Worn {
  std::vector<std::vector<Color>> bodyColors;
  MeshPtr headgear, blade, glow;
  std::vector<Color> headgearColors, bladeColors, glowColors;
  // Starts as true so that a weapon without a glow object fails the check for an unlit glow.
  bool glowLit = true;
  // Compares all the fields, so two snapshots are equal only when body, headgear, blade and glow
  // all agree.
  bool operator==(const Worn&) const = default;
};
// Headgear and glow are looked up by name and may be absent; their meshes then stay null and their
// colour lists empty.
Worn WornBy(const SceneObject& samurai) {
  Worn w;
  const SceneObject* headgear = samurai.Child(1)->Find(kHeadgearObject);
  // The search includes the body's own renderer, so body and arm give two entries once the
  // headgear is skipped.
  for (MeshRenderer* r : samurai.Child(1)->GetComponentsInChildren<MeshRenderer>())
    if (&r->Object() != headgear) w.bodyColors.push_back(r->materials);
  if (headgear) {
    w.headgear = headgear->GetComponent<MeshRenderer>()->mesh;
    w.headgearColors = headgear->GetComponent<MeshRenderer>()->materials;
  }
  const MeshRenderer* blade = samurai.Child(2)->GetComponent<MeshRenderer>();
  w.blade = blade->mesh;
  w.bladeColors = blade->materials;
  if (const SceneObject* glow = samurai.Child(2)->Find(kGlowObject)) {
    w.glow = glow->GetComponent<MeshRenderer>()->mesh;
    w.glowColors = glow->GetComponent<MeshRenderer>()->materials;
    w.glowLit = glow->GetComponent<MeshRenderer>()->lit;
  }
  return w;
}

TEST_F(PlayerTest, EverySkinPutsOnItsColoursAndHeadgear) {
  const auto& skins = Looks().skins;
  for (size_t k = 0; k < skins.size(); ++k) {
    SCOPED_TRACE(skins[k].name);
    player->UpdatePlayerMaterial(static_cast<int32_t>(k));
    const Worn w = WornBy(player->Object());
    ASSERT_EQ(w.bodyColors.size(), 2u);  // the body and its arm
    for (const auto& colors : w.bodyColors) {
      ASSERT_EQ(colors.size(), static_cast<size_t>(content::kMaterialSlotCount));
      EXPECT_EQ(colors[0], skins[k].robe);
      EXPECT_EQ(colors[1], skins[k].hakama);
      EXPECT_EQ(colors[4], skins[k].sash);
      EXPECT_EQ(colors[6], skins[k].trim);
    }
    // For a skin whose headgear object is absent, the snapshot's null mesh and empty colours must
    // match the skin's own entry.
    EXPECT_EQ(w.headgear, skins[k].headgearMesh.mesh);
    EXPECT_EQ(w.headgearColors, skins[k].headgearMesh.colors);
  }
}

TEST_F(PlayerTest, EveryWeaponPutsOnItsBladeAndGlow) {
  const auto& weapons = Looks().weapons;
  for (size_t k = 0; k < weapons.size(); ++k) {
    SCOPED_TRACE(weapons[k].name);
    player->UpdatePlayerWeapon(static_cast<int32_t>(k));
    const Worn w = WornBy(player->Object());
    // Checked first so that two null meshes cannot pass as a match.
    ASSERT_TRUE(w.blade);
    EXPECT_EQ(w.blade, weapons[k].solidMesh.mesh);
    EXPECT_EQ(w.bladeColors, weapons[k].solidMesh.colors);
    EXPECT_EQ(w.glow, weapons[k].glowMesh.mesh);
    EXPECT_FALSE(w.glowLit);  // a glowing blade is as bright as its colour
  }
}

TEST_F(PlayerTest, ANumberTheLooksLackShowsTheFirstLook) {
  player->UpdatePlayerMaterial(0);
  player->UpdatePlayerWeapon(0);
  const Worn first = WornBy(player->Object());
  const int32_t skins = static_cast<int32_t>(Looks().skins.size());
  const int32_t weapons = static_cast<int32_t>(Looks().weapons.size());
  // Each number goes to both calls, so a count that lies past the end of one list must lie past
  // the end of the other too.
  for (int32_t bad : {-1, skins, weapons, 9999, INT32_MIN}) {
    SCOPED_TRACE(bad);
    // A different look goes on first, so a call that ignored the bad number and changed nothing
    // would be caught. This needs at least four skins and six weapons.
    player->UpdatePlayerMaterial(3);
    player->UpdatePlayerWeapon(5);
    ASSERT_NE(WornBy(player->Object()), first);
    player->UpdatePlayerMaterial(bad);
    player->UpdatePlayerWeapon(bad);
    EXPECT_EQ(WornBy(player->Object()), first);
  }
}

// The body is placed 1.0 above a height of 1.123, which shrinks the shadow to 0.85 of its size: x
// is 0.9 * 0.85 = 0.765 and y is 1.35 * 0.85 = 1.1475.
TEST_F(PlayerTest, ShadowStaysUnderTheBodyAndShrinksAsItRises) {
  player->baseBone->SetPosition({0.5f, 1.123f + 1.0f, -0.25f});
  world.Frames(3);
  const Vec3 s = player->shadow->LocalScale();
  EXPECT_NEAR(s.z, 0.85f, 1e-4f);
  EXPECT_NEAR(s.x, 0.9f * 0.85f, 1e-4f);
  EXPECT_NEAR(s.y, 1.35f * 0.85f, 1e-4f);
  EXPECT_NEAR(player->shadow->Position().x, 0.5f, 1e-5f);
  EXPECT_NEAR(player->shadow->Position().z, -0.25f, 1e-5f);
}

TEST_F(PlayerTest, BlinkOnlyWhenTheSamuraiTurned) {
  player->SetPlayerDirection(2, 0, 0);
  player->BlinkFX();
  EXPECT_TRUE(player->blinkFXRoutine.Running());
  // Long enough for the routine to end, so a running one below could only be new.
  world.Frames(30);
  EXPECT_FALSE(player->blinkFXRoutine.Running());
  // Facing 2 again makes the last direction equal the current one, so BlinkFX has no turn to show.
  player->SetPlayerDirection(2, 0, 0);
  player->BlinkFX();
  EXPECT_FALSE(player->blinkFXRoutine.Running());
}

}  // namespace
}  // namespace iaido
