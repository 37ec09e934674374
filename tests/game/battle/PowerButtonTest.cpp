// The battle scene's power button: wired to the session controller, up at the run's start only
// for a power the profile has equipped and owns uses of.

#include <gtest/gtest.h>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/GameManager.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/BattleScene.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido {
namespace {

// Builds the whole game scene once per case, checks that the button is hidden in the menu, then
// starts the battle and checks whether it shows. Power 0 stays hidden even with 3 uses owned,
// power 2 stays hidden with none, and power 2 with one use appears.
TEST(PowerButton, TheSceneWiresItAndTheRunStartShowsItOnlyForAPowerToUse) {
  struct Case {
    int equipped, owned;
    bool shown;
  } cases[] = {{0, 3, false}, {2, 0, false}, {2, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("power " + std::to_string(c.equipped) + ", owned " + std::to_string(c.owned));
    testing::ResetBattleStatics();
    Application app(ApplicationOptions{.dataFolder = std::string(IAIDO_BINARY_DIR) + "/power-button-data", .seed = 1});
    app.Scenes().Register(scenes::kGameSceneIndex, scenes::kGameSceneName,
                          [](Scene& s) { scenes::BuildGameScene(s, std::string(IAIDO_SOURCE_DIR) + "/content"); });
    app.Scenes().LoadScene(scenes::kGameSceneIndex);
    Scene& scene = *app.Scenes().ActiveScene();
    GameManager* gm = scene.Find("GameManager")->GetComponent<GameManager>();
    ASSERT_NE(gm->powerButtonObject, nullptr);
    EXPECT_FALSE(gm->powerButtonObject->ActiveSelf()) << "hidden in the menu";
    // The profile is static data, so it is filled in after the reset and the menu check but before
    // StartBattle. Uses are stored at power - 1, so index 1 holds those of power 2.
    DataManagerScript::equippedPowerActive = c.equipped;
    DataManagerScript::activePowerCount = {0, c.owned, 0, 0};
    ASSERT_TRUE(scenes::StartBattle(scene));
    app.RunFrames(2);
    EXPECT_EQ(gm->powerButtonObject->ActiveSelf(), c.shown);
  }
}

}  // namespace
}  // namespace iaido
