// How fast the headless game runs: simulated seconds per wall-clock second for a run played by
// the perfect autoplay bot, logic only and with offscreen rendering. Prints its figures.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "game/battle/GameManager.h"
#include "game/scenes/SceneRegistry.h"

namespace {

using namespace iaido;

struct Figures {
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  double meanEnemies = 0;
  int maxEnemies = 0;
  int frames = 0;
};

Figures Measure(bool render, int frames) {
  ResetGameStatics();
  ApplicationOptions ao;
  ao.seed = 3;
  ao.dataFolder = (std::filesystem::temp_directory_path() / ("iaido-bench-" + std::to_string(render))).string();
  std::filesystem::remove_all(ao.dataFolder);
  std::filesystem::create_directories(ao.dataFolder);
  // The platform outlives the application, which detaches from it on the way out.
  std::unique_ptr<headless::HeadlessPlatform> platform;
  Application app(ao);
  if (render) {
    headless::HeadlessOptions ho;
    ho.framebufferPixels = {540, 960};
    ho.offscreenGl = true;
    platform = std::make_unique<headless::HeadlessPlatform>(ho);
    if (!platform->HasGl()) {
      std::printf("offscreen GL unavailable: %s\n", platform->GlError().c_str());
      return {};
    }
    app.SetPlatform(platform.get());
  }
  GameLaunch launch;
  launch.startBattle = true;
  launch.skipTutorials = true;
  std::string error;
  if (!RegisterGameScenes(app, launch, error)) {
    std::printf("%s\n", error.c_str());
    return {};
  }
  app.Scenes().LoadScene(1);
  app::Autoplay bot(app::AutoplayMode::Perfect, 3);
  Figures f;
  long enemySum = 0;
  const double t0 = static_cast<double>(app.GetClock().UnscaledTime());
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    std::vector<InputEvent> now;
    bot.BeforeFrame(app, i, now);
    for (const InputEvent& e : now) app.GetInput().Push(e);
    app.RunFrames(1, Application::kDefaultFrameSeconds);
    if (platform) platform->FinishGpu();
    enemySum += GameManager::enemyReadyCount;
    if (GameManager::enemyReadyCount > f.maxEnemies) f.maxEnemies = GameManager::enemyReadyCount;
  }
  f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  f.simulatedSeconds = static_cast<double>(app.GetClock().UnscaledTime()) - t0;
  f.meanEnemies = static_cast<double>(enemySum) / frames;
  f.frames = frames;
  app.SetPlatform(nullptr);
  return f;
}

}  // namespace

// Arguments: "logic" or "render" to measure only that one.
int main(int argc, char** argv) {
  Log::SetQuietInfo(true);
  const std::string only = argc > 1 ? argv[1] : "";
  for (bool render : {false, true}) {
    if ((only == "logic" && render) || (only == "render" && !render)) continue;
    Figures f = Measure(render, render ? 1200 : 7200);
    if (f.frames == 0) continue;
    std::printf("%-22s %6d frames  %7.1f s simulated  %7.3f s wall  %8.1fx real time  enemies on field: mean %.2f, max %d\n",
                render ? "offscreen render" : "logic only", f.frames, f.simulatedSeconds, f.wallSeconds,
                f.simulatedSeconds / f.wallSeconds, f.meanEnemies, f.maxEnemies);
  }
  return 0;
}
