// The widgets of the real game scene: every primary button punches when pressed and PLAY
// breathes; the gender toggle in the shop's character view dresses the preview, the battle
// samurai and the shrines raised from then on in the chosen body, and the choice is saved.

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/Replays.h"
#include "engine/app/Application.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/SceneRegistry.h"
#include "game/scenes/ShopScreen.h"
#include "game/ui/SimpleUIButtonScript.h"
#include "game/ui/UIButtonScript.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

using D = DataManagerScript;
// Each step of the game takes this same time, so a count of frames stands for a fixed stretch of
// game time.
constexpr double kFrame = Application::kDefaultFrameSeconds;

// Runs the whole game on a save folder of its own. StartMenu comes first in a test, since App,
// Game and Press all work on the session it starts.
class WidgetsRun : public HarnessFolderTest {
 protected:
  // The saves are written before the session starts on their folder. The run then goes on until
  // scene 1 is active, for 600 frames at most, and 200 more let the menu settle before anything is
  // pressed.
  void StartMenu() {
    std::filesystem::create_directories(dir / "data");
    WriteSaves(dir / "data", [] {
      D::runCount = 6;
      AddShrines(6, 2000);
    });
    ApplicationOptions options;
    options.dataFolder = (dir / "data").string();
    GameLaunch launch;
    launch.skipTutorials = true;
    const Status started = session_->Start(options, nullptr, launch);
    ASSERT_TRUE(started) << started.GetError().Message();
    for (int i = 0; i < 600 && App().Scenes().ActiveScene()->BuildIndex() != 1; ++i) App().RunFrames(1, kFrame);
    App().RunFrames(200, kFrame);
  }
  Application& App() { return session_->App(); }
  // Looks up the active scene at each call, so it follows a scene change. A reference kept from an
  // earlier call does not.
  Scene& Game() { return *App().Scenes().ActiveScene(); }
  // Clicks the button directly, without a touch, but only if a player could reach it now: a
  // missing or inactive one fails the test before Click. The frames run afterwards give the view
  // time to change, and a slower transition needs more than the default 40.
  void Press(const std::string& name, int frames = 40) {
    ui::Button* b = FindButton(App(), name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->IsActiveAndEnabled()) << name << " is not on screen";
    b->Click();
    App().RunFrames(frames, kFrame);
  }
  // Gone before the folder is: nothing of the game is still writing into it.
  void TearDown() override {
    session_.reset();
    HarnessFolderTest::TearDown();
  }
  std::unique_ptr<GameSession> session_ = std::make_unique<GameSession>();
};

TEST_F(WidgetsRun, EveryPrimaryButtonPunchesAndPlayBreathes) {
  StartMenu();
  // Every button a player presses to move through the game, by the name `press` knows it.
  const char* primary[] = {"GameStart",
                           "TransitionMaintoShop",
                           "TransitionMainToShrine",
                           "ShowAchievmentScreen",
                           "ExitButtonPress",
                           "ExitExitMenu",
                           "ExitGame",
                           "TransitionShoptoMain",
                           "CameraShifttoShopChar",
                           "CameraShifttoShopShrine",
                           "GenderToggle",
                           "ShowConsumablesActive",
                           "ShowConsumablesPassive",
                           "PurchaseActiveConsumable:1",
                           "SetActiveConsumable:1",
                           "CloseConsumablesActive",
                           "PurchasePassiveConsumable:1",
                           "SetPassiveConsumable:1",
                           "CloseConsumablesPassive",
                           "UnlockItem:102",
                           "EquipItem:102",
                           "HideAchievmentScreen",
                           "TransitionShrineToMain",
                           "ZenGardenModeON",
                           "ZenGardenModeOFF",
                           "Pause Button",
                           "Resume",
                           "SettingsButton",
                           "SettingsCloseButton",
                           "ResetConfirmButton",
                           "ResetCancelButton",
                           "TutorialDismissButton",
                           "RewardButton1",
                           "RewardButton2",
                           "ReviveWithCrystal",
                           "RequestReviveAd",
                           "RestartSession",
                           "CloseEndGameMenu",
                           "PressAdButton",
                           "CloseAdvertisement",
                           "RequestReview",
                           "ReviewLater",
                           "WatchReplay",
                           "WatchBestReplay"};
  for (const char* name : primary) {
    bool found = false;
    // Walks the scene's components and tests each button with this name, so two buttons sharing a
    // name both need the punch. Unlike Press, it does not ask whether the button is on screen, so
    // no view has to be opened first.
    Game().ForEachComponent([&](Component& c) {
      auto* b = ComponentCast<ui::Button>(&c);
      if (!b || b->Object().Name() != name) return;
      found = true;
      EXPECT_NE(b->Object().GetComponent<SimpleUIButtonScript>(), nullptr) << name << " has no press punch";
    });
    // Without this a misspelt or removed name would pass, because the check inside the walk would
    // not run for it.
    EXPECT_TRUE(found) << "no button " << name;
  }

  // PLAY breathes by itself: its scale moves with nobody touching it.
  SceneObject& play = FindButton(App(), "GameStart")->Object();
  ASSERT_NE(play.GetComponent<UIButtonScript>(), nullptr);
  // Both extremes start from the present scale and widen over 60 frames. The two limits together
  // demand movement: a scale stuck at 0.96 fails the first, and one stuck at 0.94 fails the
  // second.
  float smallest = play.LocalScale().x, largest = smallest;
  for (int i = 0; i < 60; ++i) {
    App().RunFrames(1, kFrame);
    smallest = std::min(smallest, play.LocalScale().x);
    largest = std::max(largest, play.LocalScale().x);
  }
  EXPECT_LT(smallest, 0.95f);
  EXPECT_GT(largest, 0.97f);

  // A press swells a button past its size and settles it back where it was.
  SceneObject& exit = FindButton(App(), "ExitButtonPress")->Object();
  // The swell is measured against the button's own resting scale, which need not be 1: from a rest
  // of 0.8 it has to pass 0.84.
  const Vec3 rest = exit.LocalScale();
  FindButton(App(), "ExitButtonPress")->Click();
  float grown = 0;
  for (int i = 0; i < 40; ++i) {
    App().RunFrames(1, kFrame);
    grown = std::max(grown, exit.LocalScale().x / rest.x);
  }
  EXPECT_GT(grown, 1.05f);
  EXPECT_NEAR(exit.LocalScale().x, rest.x, 1e-3f);
}

// Follows one choice through the game: D::playerGender starts at 0, and three presses take it to
// 1, 0 and 1 again. The later steps rely on it ending at 1, since 0 is the starting value and
// would prove nothing.
TEST_F(WidgetsRun, TheGenderToggleDressesThePreviewTheBattleAndNewShrines) {
  StartMenu();
  ASSERT_EQ(D::playerGender, 0);
  Press("TransitionMaintoShop");
  auto* views = Game().FindComponent<scenes::ShopViewControls>();
  ASSERT_NE(views, nullptr);
  PlayerObjectControl* preview = views->preview;
  // The body is the mesh on the figure's second child. Comparing it with an entry of
  // playerMeshArray asks for that very mesh, not one that looks alike.
  auto body = [](PlayerObjectControl* figure) { return figure->Object().Child(1)->GetComponent<MeshRenderer>()->mesh; };
  EXPECT_EQ(body(preview), preview->playerMeshArray[0]);
  SceneObject& toggle = FindButton(App(), "GenderToggle")->Object();
  const auto* caption = toggle.GetComponent<SimpleUIButtonScript>()->displayText;
  EXPECT_EQ(caption->text, "MALE");

  Press("GenderToggle");
  EXPECT_EQ(D::playerGender, 1);
  EXPECT_EQ(caption->text, "FEMALE");
  EXPECT_EQ(body(preview), preview->playerMeshArray[1]) << "the preview wears the chosen body at once";
  Press("GenderToggle");
  EXPECT_EQ(D::playerGender, 0) << "a second press gives the first body back";
  Press("GenderToggle");
  ASSERT_EQ(D::playerGender, 1);
  // The toggle is where the samurai is dressed: gone in the shrine view, back in his.
  Press("CameraShifttoShopShrine");
  EXPECT_FALSE(toggle.ActiveInHierarchy());
  Press("CameraShifttoShopChar");
  EXPECT_TRUE(toggle.ActiveInHierarchy());
  // The menu has to be back before GameStart is pressed, because Press refuses a button that is
  // not active yet; hence 120 frames here.
  Press("TransitionShoptoMain", 120);

  // The battle samurai wears it; the run's shrine records it; the file keeps it.
  Press("GameStart", 300);
  GameManager* gm = Game().FindComponent<GameManager>();
  ASSERT_TRUE(gm->Object().ActiveSelf());
  EXPECT_EQ(body(gm->player), gm->player->playerMeshArray[1]);
  const size_t shrinesBefore = D::shrineList.size();
  // No input is given, so the run is left to end by itself. The loop stops on the first frame the
  // list has grown, or after 4000 frames.
  for (int i = 0; i < 4000 && D::shrineList.size() == shrinesBefore; ++i) App().RunFrames(1, kFrame);
  bool found = false;
  for (const Shrine& s : D::shrineList)
    if (s.shrineID == D::runCount) {
      // The new shrine is recognised by its ID, which matches the run count, and not by its place
      // in the list. The flag catches the case where no shrine matches and the check below is
      // never reached.
      found = true;
      EXPECT_EQ(s.shrineGender, 1) << "the new shrine's statue";
    }
  EXPECT_TRUE(found);
  // Reads the save back from disk, so this checks what was written and not the value still held in
  // memory.
  const std::optional<PlayerData> saved = SaveSystem::LoadPlayer();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->equippedGender, 1);
}

}  // namespace
}  // namespace iaido::app
