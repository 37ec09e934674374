// Nothing under a card that covers the screen takes a press, by finger or by name: the harness
// refuses a scripted press under the exit dialog with one log line, the crystal revive under the
// advertisement card is covered, a crystal revive pressed on the frame the advertisement ends
// charges nothing (the advertisement revives), and no swipe acts while a tutorial card holds the
// battle.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSession.h"
#include "app/HarnessScript.h"
#include "app/Replays.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/menu/AdCardScript.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/SceneRegistry.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

using D = DataManagerScript;
using nlohmann::json;
constexpr double kFrame = Application::kDefaultFrameSeconds;

class ModalCardsRun : public HarnessFolderTest {
 protected:
  void StartRun(bool skipTutorials) {
    std::filesystem::create_directories(dir / "data");
    WriteSaves(dir / "data", [skipTutorials] {
      D::totalCrystal = 100;
      if (!skipTutorials) D::tutorialCompletion.assign(D::tutorialCompletion.size(), false);
    });
    ApplicationOptions options;
    options.dataFolder = (dir / "data").string();
    GameLaunch launch;
    launch.startBattle = true;
    launch.skipTutorials = skipTutorials;
    session_->Create(options);
    App().StandInServices().Ads().SetFill(true);
    ASSERT_TRUE(session_->Prepare(launch));
    session_->Begin(nullptr, launch);
    gm_ = App().Scenes().ActiveScene()->FindComponent<GameManager>();
    ASSERT_NE(gm_, nullptr);
  }
  Application& App() { return session_->App(); }
  void Frames(int n) { App().RunFrames(n, kFrame); }
  // Gone before the folder is: nothing of the game is still writing into it.
  void TearDown() override {
    session_.reset();
    HarnessFolderTest::TearDown();
  }
  std::unique_ptr<GameSession> session_ = std::make_unique<GameSession>();
  GameManager* gm_ = nullptr;
};

TEST_F(ModalCardsRun, AScriptedPressUnderTheExitDialogIsRefusedWithOneLogLine) {
  std::filesystem::create_directories(dir / "data");
  WriteSaves(dir / "data", [] {});
  std::ofstream(dir / "script.txt") << "250 press ExitButtonPress\n"
                                       "260 press GameStart\n"
                                       "270 press ExitExitMenu\n"
                                       "280 press GameStart\n";
  LogCapture log;
  std::string err;
  ASSERT_EQ(Run({"--headless", "--frames", "400", "--data-dir", (dir / "data").string(), "--script",
                 (dir / "script.txt").string(), "--dump", (dir / "d.jsonl").string(), "--dump-every", "5"},
                &err),
            0)
      << err;
  std::map<int, json> at;
  std::ifstream in(dir / "d.jsonl");
  for (std::string line; std::getline(in, line);) {
    json d = json::parse(line);
    at[d.at("frame").get<int>()] = d;
  }
  EXPECT_EQ(at.at(265).at("screen"), "exitDialog") << "PLAY under the dialog did nothing";
  EXPECT_EQ(at.at(275).at("screen"), "menu");
  EXPECT_EQ(at.at(395).at("screen"), "battle") << "the same press once the dialog is gone";
  int refusals = 0;
  for (const LogCapture::Line& l : log.Lines())
    if (l.text.find("press GameStart refused at frame 260: the exit dialog covers it") != std::string::npos) ++refusals;
  EXPECT_EQ(refusals, 1);
}

TEST_F(ModalCardsRun, AButtonScrolledOutOfItsListsViewIsStillPressableByName) {
  std::filesystem::create_directories(dir / "data");
  WriteSaves(dir / "data", [] { D::totalCrystal = 1000; });
  // The last skin's card lies far below the list's view.
  std::ofstream(dir / "script.txt") << "250 press TransitionMaintoShop\n"
                                       "300 press UnlockItem:112\n";
  std::string err;
  ASSERT_EQ(Run({"--headless", "--frames", "310", "--data-dir", (dir / "data").string(), "--script",
                 (dir / "script.txt").string(), "--dump", (dir / "d.json").string()},
                &err),
            0)
      << err;
  std::ifstream in(dir / "d.json");
  const json d = json::parse(in);
  EXPECT_EQ(d.at("DataManagerScript").at("playerSkin"), 11);
  EXPECT_EQ(d.at("DataManagerScript").at("totalCrystal"), 500);
}

TEST_F(ModalCardsRun, ACrystalReviveUnderOrJustAfterTheRevivingAdvertisementChargesNothing) {
  StartRun(true);
  Frames(60);
  GameManager::lpScore = 1000;  // worth a revive
  for (int i = 0; i < 3000 && !gm_->ReviveOfferUp(); ++i) Frames(1);
  ASSERT_TRUE(gm_->ReviveOfferUp());
  ui::Button* crystal = FindButton(App(), "ReviveWithCrystal");
  ASSERT_NE(crystal, nullptr);
  EXPECT_EQ(CardOver(App(), *crystal), "");
  FindButton(App(), "RequestReviveAd")->Click();
  Frames(2);
  auto* card = App().Scenes().ActiveScene()->FindComponent<AdCardScript>();
  ASSERT_TRUE(card->Showing());
  EXPECT_EQ(CardOver(App(), *crystal), "the advertisement card") << "a finger could not reach it";
  // The advertisement plays to its end; on that very frame the crystal revive is pressed.
  for (int i = 0; i < 600 && card->Showing(); ++i) Frames(1);
  ASSERT_FALSE(card->Showing());
  crystal->Click();
  Frames(2);
  EXPECT_FALSE(gm_->gameOver) << "revived";
  EXPECT_EQ(gm_->adReviveChancesLeft, 0) << "by the advertisement";
  EXPECT_EQ(D::totalCrystal, 100) << "and not charged for it";
  EXPECT_EQ(gm_->crystalReviveCost, 25);
}

TEST_F(ModalCardsRun, NoSwipeActsWhileATutorialCardHoldsTheBattle) {
  StartRun(false);
  for (int i = 0; i < 600 && !TutorialManagerScript::tutorialOn; ++i) Frames(1);
  ASSERT_TRUE(TutorialManagerScript::tutorialOn) << "the first card";
  // A pickup showing in lane 1, and a swipe toward it through the touch path.
  GameManager::powerSpawned = true;
  GameManager::spawnedPowerType = 1;
  gm_->powerSpawnDir = 1;
  const int32_t lp = GameManager::lpScore;
  const auto stroke = SwipeStrokePoints(App().GetRenderer().FramebufferPixels(), 1);
  App().GetInput().Push(InputEvent::Down(0, stroke[0]));
  Frames(1);
  App().GetInput().Push(InputEvent::Move(0, stroke[1]));
  Frames(1);
  App().GetInput().Push(InputEvent::Up(0, stroke[2]));
  Frames(3);
  ASSERT_TRUE(TutorialManagerScript::tutorialOn);
  EXPECT_TRUE(GameManager::powerSpawned) << "the pickup is not caught";
  EXPECT_EQ(GameManager::lpScore, lp);
  EXPECT_EQ(gm_->lastUserActionDirection, 0) << "the swipe did not act";
}

}  // namespace
}  // namespace iaido::app
