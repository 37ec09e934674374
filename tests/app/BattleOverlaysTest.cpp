/*
 * Drives the battle scene with its overlays on a headless platform and checks the cards, the
 * wrong-way warning, the boss sequence and the reward screen through scene state. A test calls
 * Start to make the platform, then Load to build the scene and find its GameManager, and usually
 * scenes::StartBattle after that. From there it either calls the game's methods and buttons
 * directly or lets the autoplay bot push input, with RunFrames advancing the game between checks.
 * Progress and tutorial state live in statics, so the fixture resets them around each test. The
 * last test writes pictures and runs only on request.
 */
#include "game/scenes/BattleOverlays.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/battle/BossBattleOverlayScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/PostwaveRewardScreenScript.h"
#include "game/battle/TutorialManagerScript.h"
#include "game/player/PlayerObjectControl.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/BattleScene.h"
#include "tests/app/BattleSceneStatics.h"

namespace iaido {
namespace {

class BattleOverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetBattleSceneStatics(false);
    // The final 1 overwrites a value already in the environment, so a developer's own SDL settings
    // can't bring up a real window or sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // GoogleTest calls this before the fixture's members are destroyed, so the application and its
  // scene still exist while the statics are cleared.
  void TearDown() override { testing::ClearBattleSceneStatics(); }
  // Makes the platform (the fixture keeps it past the application) and loads the battle.
  headless::HeadlessPlatform& Start(const headless::HeadlessOptions& options = {}) {
    platformStore = std::make_unique<headless::HeadlessPlatform>(options);
    return *platformStore;
  }
  // Needs Start first, because the application is handed the raw pointer from platformStore. An
  // ASSERT here leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE;
  // otherwise a test would go on with a null scene or gm.
  void Load() {
    app.Scenes().Register(0, "Battle", &testing::BuildBattleWithOverlays);
    app.Scenes().LoadScene(0);
    app.SetPlatform(platformStore.get());
    app.RunFrames(1);
    scene = app.Scenes().ActiveScene();
    ASSERT_NE(scene, nullptr);
    gm = scene->FindComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
  }
  // Gives null both when no object has the name and when the object carries no Button.
  ui::Button* ButtonNamed(const char* name) const {
    SceneObject* o = scene->Find(name);
    return o ? o->GetComponent<ui::Button>() : nullptr;
  }
  std::unique_ptr<headless::HeadlessPlatform> platformStore;  // outlives the application
  // Members are destroyed in reverse order of declaration, so keep this below platformStore: the
  // application holds a pointer to that platform.
  Application app;
  Scene* scene = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(BattleOverlaysTest, WiresTheControllerAndPressesThroughCardsAndRewards) {
  Start();
  ASSERT_NO_FATAL_FAILURE(Load());
  EXPECT_NE(gm->tutMgr, nullptr);
  EXPECT_NE(gm->bossfightoverlay, nullptr);
  EXPECT_NE(gm->waveIncomingOverlay, nullptr);
  EXPECT_NE(gm->postwaveRewardScreen, nullptr);
  EXPECT_NE(gm->bossCamera, nullptr);
  EXPECT_NE(gm->bossCamera2, nullptr);
  EXPECT_NE(gm->cameraBorderFX, nullptr);
  EXPECT_NE(gm->bossKillImageTop, nullptr);
  EXPECT_NE(gm->BG_ImageSprite, nullptr);
  EXPECT_NE(gm->lpScoreText, nullptr);
  EXPECT_NE(gm->playerLocation, nullptr);
  EXPECT_NE(gm->gameMusicObj, nullptr);
  EXPECT_NE(gm->bossMusicObj, nullptr);
  EXPECT_TRUE(gm->gongTemplate);
  // These sizes are asserted, not just expected, because the offered reward is later used as an
  // index into the strings.
  ASSERT_EQ(gm->postwaveRewardScreen->rewardImageArray.size(), 6u);
  ASSERT_EQ(gm->postwaveRewardScreen->rewardStringArray.size(), 6u);

  ASSERT_TRUE(scenes::StartBattle(*scene));
  app.RunFrames(2);
  // The camera's flight into the battle ends with the first check.
  gm->FirstTutorialCheck();
  app.RunFrames(2);
  ASSERT_TRUE(gm->tutMgr->tutorial1_1->ActiveSelf());
  EXPECT_FLOAT_EQ(app.Context().clock->TimeScale(), 0);
  ui::Button* dismiss = ButtonNamed("TutorialDismissButton");
  ASSERT_NE(dismiss, nullptr);
  ASSERT_TRUE(dismiss->IsActiveAndEnabled());
  // The click takes effect at once: the card, its completion flag and the time scale are checked
  // before another frame runs. The dismiss control itself is checked only after one more frame.
  dismiss->Click();
  EXPECT_FALSE(gm->tutMgr->tutorial1_1->ActiveSelf());
  EXPECT_TRUE(DataManagerScript::tutorialCompletion[0]);
  EXPECT_FLOAT_EQ(app.Context().clock->TimeScale(), gm->gamespeed);
  app.RunFrames(1);
  EXPECT_FALSE(dismiss->Object().ActiveSelf()) << "no card, no dismiss control";

  // A later card gets the same control.
  gm->TutorialCheck(5);
  app.RunFrames(1);
  ASSERT_TRUE(dismiss->IsActiveAndEnabled());
  dismiss->Click();
  EXPECT_TRUE(DataManagerScript::tutorialCompletion[5]);

  gm->PostWaveRewardFire();
  app.RunFrames(1);
  ui::Button* first = ButtonNamed("RewardButton1");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(ButtonNamed("RewardButton2"), nullptr);
  // Taken before the click so the claim can be compared with what was on offer. It is an index: an
  // offer of 3 must show rewardStringArray[3] and leave rewardClaimed at 3.
  const int32_t offered = gm->postwaveRewardScreen->rew1;
  auto* text = gm->postwaveRewardScreen->rewardText1;
  EXPECT_EQ(text->text, gm->postwaveRewardScreen->rewardStringArray[static_cast<size_t>(offered)]);
  first->Click();
  EXPECT_EQ(gm->postwaveRewardScreen->rewardClaimed, offered);
  EXPECT_FALSE(gm->postwaveRewardScreen->Object().ActiveSelf());
  EXPECT_FALSE(TutorialManagerScript::tutorialOn);
}

// Play starts the camera's flight; the first card waits for the landing and then holds the battle.
TEST_F(BattleOverlaysTest, TheFirstCardWaitsForTheCameraToLandAndFreezesTheBattle) {
  Start();
  ASSERT_NO_FATAL_FAILURE(Load());
  Camera* camera = gm->mainCamera;
  ASSERT_NE(camera, nullptr);
  // Must be read before StartBattle, while the camera still has the battle's view; the flight then
  // starts from a smaller size and has to come back to exactly this one.
  const float landed = camera->orthographicSize;
  ASSERT_TRUE(scenes::StartBattle(*scene));
  app.RunFrames(30);
  // The flight widens from the menu's view to the battle's.
  EXPECT_LT(camera->orthographicSize, landed) << "still flying out";
  EXPECT_FALSE(gm->tutMgr->tutorial1_1->ActiveSelf());
  EXPECT_GT(app.Context().clock->TimeScale(), 0);
  // Brings the total to 70 frames, so the landing has to fall after frame 30 and no later than
  // frame 70.
  app.RunFrames(40);
  EXPECT_FLOAT_EQ(camera->orthographicSize, landed);
  EXPECT_TRUE(gm->tutMgr->tutorial1_1->ActiveSelf());
  EXPECT_FLOAT_EQ(app.Context().clock->TimeScale(), 0);
}

// The wrong-way warning is a moment's telling-off while the samurai lives; when the run is over,
// the same band and message tell how it ended and stay.
TEST_F(BattleOverlaysTest, TheWrongWayWarningFadesUnlessTheRunIsOver) {
  Start();
  ASSERT_NO_FATAL_FAILURE(Load());
  // Set before the battle starts, so the tutorial entries already count as completed when the run
  // begins.
  DataManagerScript::tutorialCompletion.assign(15, true);
  ASSERT_TRUE(scenes::StartBattle(*scene));
  app.RunFrames(2);
  std::vector<SceneObject*> warning = {gm->deathMessageImage, gm->deathMessage_wrongway, gm->speedlines};
  for (SceneObject* o : warning) ASSERT_NE(o, nullptr);
  auto show = [&] {
    for (SceneObject* o : warning) o->SetActive(true);
  };
  auto shown = [&] {
    return std::all_of(warning.begin(), warning.end(), [](SceneObject* o) { return o->ActiveSelf(); });
  };
  // Not the opposite of shown: with one of the three objects still active both are false, so the
  // checks require all three to appear and vanish together.
  auto hidden = [&] {
    return std::none_of(warning.begin(), warning.end(), [](SceneObject* o) { return o->ActiveSelf(); });
  };
  show();
  app.RunFrames(30);
  EXPECT_TRUE(shown());
  app.RunFrames(40);
  EXPECT_TRUE(hidden());

  // Only the flag is set; no death is played out. The 180 frames that follow are well past the 70
  // by which the same warning had gone.
  gm->gameOver = true;
  show();
  app.RunFrames(180);
  EXPECT_TRUE(shown());
}

// The perfect bot through the first boss: the card at level 6, the title, the close-up, the
// reward screen, and on into the next wave.
TEST_F(BattleOverlaysTest, ThePerfectBotClearsTheFirstBossAndClaimsItsReward) {
  // About ten seconds of a debug build.
  Start();
  ASSERT_NO_FATAL_FAILURE(Load());
  std::vector<std::string> events;
  // Each kind is copied into an owned string, so the list doesn't depend on the view after the
  // call returns.
  GameTrace::SetSink([&](std::string_view kind, const std::vector<TraceField>&) { events.emplace_back(kind); });
  ASSERT_TRUE(scenes::StartBattle(*scene));
  app::Autoplay bot(app::AutoplayMode::Perfect, 7);
  auto claimed = [&] { return std::find(events.begin(), events.end(), "rewardClaimed") != events.end(); };
  int frame = 0;
  // The frame cap keeps a stuck run from looping forever. The checks below tell the endings apart:
  // a death fails the gameOver check, and running out of frames fails the claimed one.
  for (; frame < 40000 && !claimed() && !gm->gameOver; ++frame) {
    std::vector<InputEvent> now;
    bot.BeforeFrame(app, frame, now);
    // Input is pushed before the frame runs, so the bot's decision is available to the very frame
    // it was made for.
    for (const InputEvent& e : now) app.GetInput().Push(e);
    app.RunFrames(1);
  }
  std::printf("first reward claimed after %d frames: level %d, wave %d, %d LP\n", frame, gm->difficulty_Level,
              gm->waveNumber, GameManager::lpScore);
  EXPECT_FALSE(gm->gameOver);
  EXPECT_TRUE(claimed());
  EXPECT_GE(gm->waveNumber, 2);
  EXPECT_GE(std::count(events.begin(), events.end(), "tutorialDismissed"), 2);
  EXPECT_FALSE(TutorialManagerScript::tutorialOn);
  EXPECT_FLOAT_EQ(app.Context().clock->TimeScale(), gm->gamespeed);
  // The sink refers to the local events list, so it is detached before that list goes out of
  // scope.
  GameTrace::SetSink({});
}

// Pictures of the overlays for a person to look at: set IAIDO_OVERLAY_SHOTS to a folder.
TEST_F(BattleOverlaysTest, Screenshots) {
  const char* dir = std::getenv("IAIDO_OVERLAY_SHOTS");
  if (!dir) GTEST_SKIP() << "set IAIDO_OVERLAY_SHOTS to a folder to write the pictures";
  headless::HeadlessOptions o;
  o.framebufferPixels = {540, 960};
  o.offscreenGl = true;
  headless::HeadlessPlatform& platform = Start(o);
  // Checked before loading the scene, since reading pixels back needs the GL context; a machine
  // without one skips the test instead of failing it.
  if (!platform.HasGl()) GTEST_SKIP() << "no offscreen GL context: " << platform.GlError();
  ASSERT_NO_FATAL_FAILURE(Load());
  ASSERT_TRUE(scenes::StartBattle(*scene));
  // A failed read leaves only this lambda, so that picture is missing and the test fails, but the
  // remaining ones are still taken. The name "card1" becomes card1.png in the chosen folder.
  auto shot = [&](const std::string& name) {
    PixelImage image;
    ASSERT_TRUE(platform.ReadPixels(image));
    std::string error;
    EXPECT_TRUE(WritePng(std::string(dir) + "/" + name + ".png", image, &error)) << error;
  };
  app.RunFrames(3);
  shot("card1");
  ui::Button* dismiss = ButtonNamed("TutorialDismissButton");
  dismiss->Click();
  gm->tutMgr->Tutorial_5_Start();
  app.RunFrames(3);
  shot("card5");
  dismiss->Click();
  for (int check : {1, 2, 3, 5}) {
    gm->TutorialCheck(check);
    app.RunFrames(2);
    shot("check" + std::to_string(check));
    // Closes the card before the next check asks for its own, so each picture starts from a
    // dismissed card.
    dismiss->Click();
  }
  gm->bossfightoverlay->BossFightStart(2);
  app.RunFrames(90);
  shot("title");
  app.RunFrames(200);
  gm->BossCameraShake();
  app.RunFrames(60);
  shot("closeup");
  // Nothing here opens the reward screen directly; its picture is simply taken 260 frames after
  // BossCameraShake, 60 before the close-up and 200 after it.
  app.RunFrames(200);
  shot("reward");
}

}  // namespace
}  // namespace iaido
