/*
 * Runs a two-scene application in which a loading scene hands over to the game scene, and checks
 * that the second scene becomes active and the fill amount stays in order. A watcher on the
 * loading object samples the image once a frame into a vector owned by the test, so the samples
 * can still be read after the loading scene has given way.
 */
#include "game/menu/SceneLoaderScript.h"

#include <gtest/gtest.h>
#include <vector>

#include "engine/app/Application.h"
#include "engine/ui/Image.h"

namespace iaido {
namespace {

struct FillWatcher : Component {
  ui::Image* fill = nullptr;
  std::vector<float>* seen = nullptr;
  void OnFrame() override { seen->push_back(fill->fillAmount); }
};

TEST(SceneLoaderScript, LoadsTheGameSceneInTheBackgroundShowingProgress) {
  Application app;
  std::vector<float> seen;
  bool gameBuilt = false;
  app.Scenes().Register(0, "Loading", [&](Scene& s) {
    SceneObject& screen = s.CreateObject("LoadingScreen");
    auto& fill = screen.AddComponent<ui::Image>();
    fill.fillAmount = 0;
    auto& loader = screen.AddComponent<SceneLoaderScript>();
    loader.fill = &fill;
    auto& watcher = screen.AddComponent<FillWatcher>();
    watcher.fill = &fill;
    watcher.seen = &seen;
  });
  app.Scenes().Register(1, "Game", [&](Scene& s) {
    gameBuilt = true;
    s.CreateObject("Menu");
  });
  app.Scenes().LoadScene(0);
  app.RunFrames(6);
  ASSERT_TRUE(gameBuilt);
  ASSERT_NE(app.Scenes().ActiveScene(), nullptr);
  EXPECT_EQ(app.Scenes().ActiveScene()->BuildIndex(), 1);
  ASSERT_FALSE(seen.empty()) << "the loading screen ran at least one frame";
  // Neighbouring samples may be equal, because a frame can pass without progress; a drop fails.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "progress only grows";
  EXPECT_LE(seen.back(), 1.0f);
}

}  // namespace
}  // namespace iaido
