// The review invitation in the real game scene: accepting it closes the invitation, and the
// review flow still runs to the stand-in store, whose thank-you note shows and goes away.

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Replays.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/GameTrace.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/EndGameManagerScript.h"
#include "game/scenes/SceneRegistry.h"

namespace iaido::app {
namespace {

namespace fs = std::filesystem;

TEST(ReviewThanksRun, AcceptingTheInvitationThanksAndRaisesTheRequestNumber) {
  const fs::path dir = fs::temp_directory_path() / ("iaido-review-thanks-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Log::SetQuietInfo(true);
  ResetGameStatics();
  std::vector<std::string> events;
  GameTrace::SetSink([&events](std::string_view kind, const std::vector<TraceField>&) { events.emplace_back(kind); });
  {
    ApplicationOptions options;
    options.dataFolder = dir.string();
    Application app(options);
    GameLaunch launch;
    launch.startBattle = true;
    launch.skipTutorials = true;
    ASSERT_TRUE(StartGame(app, launch));
    app.RunFrames(3);
    Scene* scene = app.Scenes().ActiveScene();
    ASSERT_NE(scene, nullptr);
    auto* end = scene->FindComponent<EndGameManagerScript>();
    SceneObject* note = scene->Find("Review Thanks Note");
    ASSERT_TRUE(end && end->reviewScreen && note);
    // As the results screen opens it when a run earns it.
    end->reviewScreen->SetActive(true);
    const int32_t before = DataManagerScript::reviewRequestNumber;
    ui::Button* accept = FindButton(app, "RequestReview");
    ASSERT_NE(accept, nullptr);
    accept->Click();
    app.RunFrames(5);
    EXPECT_FALSE(end->reviewScreen->ActiveSelf()) << "the invitation closes";
    EXPECT_TRUE(note->ActiveSelf()) << "the flow went on to the store after the invitation closed";
    EXPECT_EQ(DataManagerScript::reviewRequestNumber, before + 1000000000);
    app.RunFrames(150);  // 2.5 s
    EXPECT_FALSE(note->ActiveSelf());
  }
  GameTrace::SetSink(nullptr);
  ResetGameStatics();
  fs::remove_all(dir);
  EXPECT_EQ(std::count(events.begin(), events.end(), "reviewThanks"), 1);
}

}  // namespace
}  // namespace iaido::app
