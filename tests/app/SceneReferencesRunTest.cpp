// Every real scene of the game, built as the game builds it and visited screen by screen, leaves
// no required reference of any component unset (nor of what any of their templates makes): the
// loading screen, the menu, the shop and the powers store, the achievements, the shrine gallery
// and the garden, the settings, the battle, the results, and the battle of a replay being watched.

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/Replays.h"
#include "engine/app/Application.h"
#include "engine/scene/References.h"
#include "engine/ui/Button.h"
#include "game/battle/GameManager.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/SceneRegistry.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

using D = DataManagerScript;

class SceneReferencesRun : public HarnessFolderTest {
 protected:
  // The game started on the data folder; null when it could not start.
  GameSession* Start(bool battle) {
    session_ = std::make_unique<GameSession>();
    ApplicationOptions options;
    options.dataFolder = (dir / "data").string();
    GameLaunch launch;
    launch.startBattle = battle;
    launch.skipTutorials = true;
    const Status started = session_->Start(options, nullptr, launch);
    EXPECT_TRUE(started) << (started ? "" : started.GetError().Message());
    return started ? session_.get() : nullptr;
  }
  Application& App() { return session_->App(); }
  // Every required reference of the active scene, and of what its templates make, is set.
  void ExpectWired(const std::string& where) {
    ASSERT_FALSE(App().Scenes().BuildFailure()) << where << ": " << App().Scenes().BuildFailure()->Message();
    const Status wired = CheckReferences(*App().Scenes().ActiveScene(), ReferenceCheck{.templates = true});
    EXPECT_TRUE(wired) << where << ": " << (wired ? "" : wired.GetError().Message());
  }
  void Press(const std::string& name) {
    ui::Button* b = FindButton(App(), name);
    ASSERT_NE(b, nullptr) << "no button " << name;
    b->Click();
    App().RunFrames(30, Application::kDefaultFrameSeconds);
  }
  void RunUntil(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit && !done(); ++i) App().RunFrames(1, Application::kDefaultFrameSeconds);
  }
  // Gone before the folder is: nothing of the game is still writing into it.
  void TearDown() override {
    session_.reset();
    HarnessFolderTest::TearDown();
  }
  std::unique_ptr<GameSession> session_;
};

TEST_F(SceneReferencesRun, EveryScreenOfEverySceneHasItsRequiredReferencesSet) {
  // A player with enough shrines for the gallery, the garden and the awards.
  std::filesystem::create_directories(dir / "data");
  WriteSaves(dir / "data", [] {
    D::totalCrystal = 500;
    D::runCount = 6;
    D::bestLP = 2000;
    AddShrines(6, 2000);
  });
  ASSERT_NE(Start(false), nullptr);
  ExpectWired("loading screen");
  RunUntil([&] { return App().Scenes().ActiveScene()->BuildIndex() == 1; });
  App().RunFrames(200, Application::kDefaultFrameSeconds);
  ExpectWired("menu");
  for (const auto& [open, close, where] : {std::tuple{"TransitionMaintoShop", "TransitionShoptoMain", "shop"},
                                           {"ShowConsumablesActive", "CloseConsumablesActive", "powers store"},
                                           {"ShowConsumablesPassive", "CloseConsumablesPassive", "powers store"},
                                           {"ShowAchievmentScreen", "HideAchievmentScreen", "achievements"}}) {
    Press(open);
    ExpectWired(where);
    Press(close);
  }
  Press("TransitionMainToShrine");
  ExpectWired("shrine gallery");
  Press("ZenGardenModeON");
  ExpectWired("garden");
  Press("ZenGardenModeOFF");
  Press("TransitionShrineToMain");
  App().RunFrames(200, Application::kDefaultFrameSeconds);  // the camera's flight back
  Press("GameStart");
  App().RunFrames(400, Application::kDefaultFrameSeconds);
  ASSERT_TRUE(App().Scenes().ActiveScene()->FindComponent<GameManager>()->Object().ActiveSelf());
  ExpectWired("battle");
  // The settings open from the pause menu.
  Press("Pause Button");
  Press("SettingsButton");
  ExpectWired("settings");
  Press("SettingsCloseButton");
  Press("Resume");
  // The run ends (nobody strikes) and the results show.
  auto resultsUp = [&] {
    auto* end = FindButton(App(), "RestartSession");
    return end && end->Object().ActiveInHierarchy();
  };
  RunUntil(resultsUp);
  ASSERT_TRUE(resultsUp());
  ExpectWired("results");
}

TEST_F(SceneReferencesRun, TheBattleOfAReplayBeingWatchedHasItsRequiredReferencesSet) {
  // A replay is watched in a game scene that starts its run at once.
  ASSERT_NE(Start(true), nullptr);
  ExpectWired("replay watching");
  App().RunFrames(300, Application::kDefaultFrameSeconds);
  ExpectWired("replay watching, the run under way");
}

}  // namespace
}  // namespace iaido::app
