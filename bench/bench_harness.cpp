// How fast the headless game runs: simulated seconds per wall-clock second for a run played by
// the perfect autoplay bot, logic only and with offscreen rendering, and logic again with an
// active power fired every few seconds (the bot aims each throw). Prints its figures.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/BotBattle.h"
#include "engine/core/Log.h"
#include "game/battle/GameManager.h"

namespace {

using namespace iaido;

struct Figures {
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  double meanEnemies = 0;
  int maxEnemies = 0;
  int frames = 0;
  // Frames with a full field (four enemies): their count, simulated and wall seconds.
  int fullFrames = 0;
  double fullSimulated = 0;
  double fullWall = 0;
};

// Every this many frames the powers run refills the equipped power and fires it; the powers cycle
// through kunai, shuriken, bomb and lightning.
constexpr int kPowerEveryFrames = 180;

Figures Measure(bool render, int frames, bool powers = false) {
  bench::BotBattleOptions options;
  options.folderName = "iaido-bench-" + std::to_string(render);
  options.render = render;
  std::unique_ptr<bench::BotBattle> battle = bench::BotBattle::Start(options);
  if (!battle) return {};
  Application& app = battle->App();
  Figures f;
  long enemySum = 0;
  const double t0 = static_cast<double>(app.GetClock().UnscaledTime());
  auto start = std::chrono::steady_clock::now();
  int fired = 0;
  for (int i = 0; i < frames; ++i) {
    // Looked up each time: a run that ends reloads the scene.
    Scene* scene = powers && i % kPowerEveryFrames == kPowerEveryFrames - 1 ? app.Scenes().ActiveScene() : nullptr;
    GameManager* gm = scene ? scene->FindComponent<GameManager>() : nullptr;
    if (gm && gm->IsActiveAndEnabled() && !gm->gameOver && !gm->powerupDirInputEnabled) {
      gm->equippedPower = 1 + fired % 4;
      gm->equippedPowerUsesLeft = 1;
      gm->ExecuteActivePower();
      ++fired;
    }
    const bool full = GameManager::enemyReadyCount >= 4;
    const auto frameStart = std::chrono::steady_clock::now();
    const float before = app.GetClock().UnscaledTime();
    battle->Step(i);
    battle->FinishGpu();
    if (full) {
      ++f.fullFrames;
      f.fullSimulated += static_cast<double>(app.GetClock().UnscaledTime() - before);
      f.fullWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
    }
    enemySum += GameManager::enemyReadyCount;
    if (GameManager::enemyReadyCount > f.maxEnemies) f.maxEnemies = GameManager::enemyReadyCount;
  }
  f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  f.simulatedSeconds = static_cast<double>(app.GetClock().UnscaledTime()) - t0;
  f.meanEnemies = static_cast<double>(enemySum) / frames;
  f.frames = frames;
  return f;
}

}  // namespace

// Arguments: "logic", "render" or "powers" to measure only that one.
int main(int argc, char** argv) {
  Log::SetQuietInfo(true);
  const std::string only = argc > 1 ? argv[1] : "";
  for (int kind = 0; kind < 3; ++kind) {
    const bool render = kind == 1;
    const bool powers = kind == 2;
    if ((only == "logic" && kind != 0) || (only == "render" && kind != 1) || (only == "powers" && kind != 2)) continue;
    // Logic: levels 1 to 19 (three bosses); rendering: the first minute.
    Figures f = Measure(render, render ? 3600 : 21000, powers);
    if (f.frames == 0) continue;
    const char* name = render ? "offscreen render" : powers ? "logic, powers" : "logic only";
    std::printf(
        "%-18s whole run   %6d frames  %7.1f s simulated  %7.3f s wall  %8.1fx real time  enemies: mean %.2f, max %d\n",
        name, f.frames, f.simulatedSeconds, f.wallSeconds, f.simulatedSeconds / f.wallSeconds, f.meanEnemies,
        f.maxEnemies);
    if (f.fullFrames > 0)
      std::printf(
          "%-18s four enemies %5d frames  %7.1f s simulated  %7.3f s wall  %8.1fx real time  %6.1f us a frame\n", name,
          f.fullFrames, f.fullSimulated, f.fullWall, f.fullSimulated / f.fullWall, 1e6 * f.fullWall / f.fullFrames);
  }
  return 0;
}
