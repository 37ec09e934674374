// The battle tests' world steps the game's own frames: the same calls in the same order as a
// headless application, and touches stamped with the same frame times.

#include "tests/game/battle/BattleTestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/app/Application.h"

namespace iaido {
namespace {

using Journal = std::vector<std::string>;

// Notes its first-frame call, fixed steps, frames, routine resumes, tween updates and its own
// destruction, and the start stamp of every touch it sees begin.
struct Stages : Component {
  Journal* journal;
  RoutineHandle routine;
  int framesLeft = 4;
  explicit Stages(Journal* j) : journal(j) {}
  void OnStart() override {
    journal->push_back("start");
    routine.Start(*this, Tick());
    Engine().tweens->Value(Object(), 0, 1, 10, [this](float) { journal->push_back("tween"); });
  }
  void OnFixedStep() override { journal->push_back("fixed"); }
  void OnFrame() override {
    journal->push_back("frame");
    for (const Touch& t : Engine().input->Touches())
      if (t.phase == TouchPhase::Began) journal->push_back("touch at " + std::to_string(t.startTimeSeconds));
    if (--framesLeft == 0) OwnerScene().Destroy(Object());
  }
  void OnDestroy() override { journal->push_back("destroy"); }
  Routine Tick() {
    for (;;) {
      co_await NextFrame{};
      journal->push_back("routine");
    }
  }
};

// Frame lengths that owe zero, one and two fixed steps.
constexpr double kFrames[] = {0.01, 0.02, 0.045, 0.02, 0.02};

TEST(BattleTestWorld, StepsTheFramesOfTheGameLoop) {
  Journal game;
  {
    Application app(ApplicationOptions{.dataFolder = ::testing::TempDir() + "iaido-world-test", .seed = 1});
    app.Scenes().Register(0, "Stages", [](Scene&) {});
    app.Scenes().LoadScene(0);
    app.Scenes().ActiveScene()->CreateObject("Stages").AddComponent<Stages>(&game);
    for (size_t i = 0; i < std::size(kFrames); ++i) {
      if (i == 2) app.GetInput().Push(InputEvent::Down(0, {10, 10}));
      app.RunFrame(kFrames[i]);
    }
  }
  Journal world;
  {
    testing::BattleTestWorld w;
    w.scene->EndBuild();
    w.scene->CreateObject("Stages").AddComponent<Stages>(&world);
    for (size_t i = 0; i < std::size(kFrames); ++i) {
      if (i == 2) w.input.Push(InputEvent::Down(0, {10, 10}));
      w.Frame(kFrames[i]);
    }
  }
  ASSERT_FALSE(game.empty());
  EXPECT_EQ(game.front(), "start") << "the first-frame call comes before the first fixed step";
  EXPECT_EQ(world, game);
}

}  // namespace
}  // namespace iaido
