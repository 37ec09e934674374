/*
 * Dresses three kinds of figure in the same skin and weapon and checks that they end up with equal
 * meshes and colours. A scene built by BuildFigures holds the samurai and the shrine, and the test
 * changes their looks through the game's own calls, while it builds a fresh preview for each pair.
 * WornBy reduces a figure to a Worn value, so that whole figures can be compared with ==.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Application.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/player/FigureLooks.h"
#include "game/player/PlayerObjectControl.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/FigureBuilder.h"
#include "game/scenes/ShrineArt.h"
#include "game/shrines/ShrineSetupScript.h"
#include "tests/app/BattleSceneStatics.h"

namespace iaido {
namespace {

// The battle samurai, a shrine's statue and the shop's preview figure, built as the game builds
// them, wear the same item the same way.

// What a figure wears: its body's colours (the body and its limbs, in rig order), its headgear
// and its weapon with the glow.
struct Worn {
  std::vector<std::vector<Color>> body;
  MeshPtr headgear, blade, glow;
  std::vector<Color> headgearColors, bladeColors, glowColors;
  // The defaulted comparison covers all members, so a field added to Worn joins the checks by
  // itself.
  bool operator==(const Worn&) const = default;
};

// Reads the figure by position: child 1 holds the body, its limbs and the headgear, child 2 the
// weapon and its glow. A change to that order in the figure builder has to be followed here.
Worn WornBy(const SceneObject& figure) {
  Worn w;
  const SceneObject* headgear = figure.Child(1)->Find(kHeadgearObject);
  // The headgear hangs below the body, so this search finds it as well. It is left out by its
  // address, which keeps the list to the body and the limbs.
  for (MeshRenderer* r : figure.Child(1)->GetComponentsInChildren<MeshRenderer>())
    if (&r->Object() != headgear) w.body.push_back(r->materials);
  if (headgear) {
    w.headgear = headgear->GetComponent<MeshRenderer>()->mesh;
    w.headgearColors = headgear->GetComponent<MeshRenderer>()->materials;
  }
  w.blade = figure.Child(2)->GetComponent<MeshRenderer>()->mesh;
  w.bladeColors = figure.Child(2)->GetComponent<MeshRenderer>()->materials;
  // Headgear and glow are optional. A missing one leaves its fields empty, so it matches only a
  // figure that lacks it too.
  if (const SceneObject* glow = figure.Child(2)->Find(kGlowObject)) {
    w.glow = glow->GetComponent<MeshRenderer>()->mesh;
    w.glowColors = glow->GetComponent<MeshRenderer>()->materials;
  }
  return w;
}

// Borrowed pointers into the scene, valid only as long as the application that owns it.
struct Figures {
  PlayerObjectControl* samurai = nullptr;
  ShrineSetupScript* shrine = nullptr;
  SceneObject* previews = nullptr;
};
// BuildFigures is registered as a plain function that gets nothing but the scene, so it hands its
// results back through this pointer.
Figures* built = nullptr;

void BuildFigures(Scene& scene) {
  auto content = scenes::BattleContentFrom(content::DefaultContentDir());
  built->samurai = scenes::BuildBattlePart(scene, content).player;
  built->shrine = &scenes::BuildShrine(scene, scene.CreateObject("Shrine"), *content);
  built->previews = &scene.CreateObject("Previews");
}

class LooksEverywhere : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetBattleSceneStatics(true);
    // Has to be set before the scene is loaded, because BuildFigures writes through it.
    built = &figures;
    platform = std::make_unique<headless::HeadlessPlatform>(headless::HeadlessOptions{});
    app = std::make_unique<Application>();
    app->SetPlatform(platform.get());
    app->Scenes().Register(0, "Looks", &BuildFigures);
    app->Scenes().LoadScene(0);
    app->RunFrames(1);
  }
  void TearDown() override {
    // The application goes first, as it holds a raw pointer to the platform. The statics are
    // cleared only once its scene is gone.
    app.reset();
    built = nullptr;
    testing::ClearBattleSceneStatics();
  }
  Figures figures;
  std::unique_ptr<headless::HeadlessPlatform> platform;
  std::unique_ptr<Application> app;
};

TEST_F(LooksEverywhere, EverySkinAndWeaponLooksTheSameOnTheSamuraiTheStatueAndThePreview) {
  const auto& looks = scenes::BattleContentFrom(content::DefaultContentDir())->looks;
  Scene& scene = *app->Scenes().ActiveScene();
  const size_t count = std::max(looks.skins.size(), looks.weapons.size());
  for (size_t k = 0; k < count; ++k) {
    // The shorter list stays at its last entry while the longer one runs on: with 10 skins and 8
    // weapons, k = 9 pairs skin 9 with weapon 7. Both lists must have entries, since size() - 1
    // would wrap around at zero.
    const int32_t skin = static_cast<int32_t>(std::min(k, looks.skins.size() - 1));
    const int32_t weapon = static_cast<int32_t>(std::min(k, looks.weapons.size() - 1));
    SCOPED_TRACE(looks.skins[static_cast<size_t>(skin)].name + " with " +
                 looks.weapons[static_cast<size_t>(weapon)].name);
    figures.samurai->UpdatePlayerMaterial(skin);
    figures.samurai->UpdatePlayerWeapon(weapon);
    // Skin and weapon are the fifth and sixth arguments. Samurai and shrine are dressed again on
    // each pass but the preview is new, so a piece left over from the previous look shows up as a
    // difference.
    figures.shrine->BasicShrineSetup(1, 100, 1, 0, skin, weapon, 0, 0, {});
    const SceneObject& preview = scenes::BuildSkinnedFigure(
        scene, *figures.previews, *scenes::BattleContentFrom(content::DefaultContentDir()), skin, weapon);
    const Worn onSamurai = WornBy(figures.samurai->Object());
    // Without this check, figures whose parts were not found could still compare equal.
    ASSERT_EQ(onSamurai.body.size(), 5u) << "the body and its four limbs";
    // Ties the samurai to the content, so that the figures cannot agree on a wrong colour.
    EXPECT_EQ(onSamurai.body[0][0], looks.skins[static_cast<size_t>(skin)].robe);
    EXPECT_EQ(WornBy(*figures.shrine->maleShrineModel), onSamurai) << "the statue";
    EXPECT_EQ(WornBy(*figures.shrine->femmaleShrineModel), onSamurai) << "the other statue";
    EXPECT_EQ(WornBy(preview), onSamurai) << "the preview";
  }
}

}  // namespace
}  // namespace iaido
