// One battle frame as the player gets it: the perfect bot plays from level 1, and every frame is
// timed from input to the submitted GL calls (logic, draw list, submit; the GPU is waited for
// outside the timed part). Prints the mean, median and 99th percentile of the frames with a full
// field (four enemies), what such a frame hands the driver, the heap allocations (operator new) of
// steady frames (frames in which no object was created or destroyed and no scene loaded, with at
// least one enemy on the field) and those of the frames in which one enemy was spawned. Logic
// alone is counted too.
//
//   bench_frame [frames]    (default 6000)

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/BotBattle.h"
#include "bench/Timing.h"
#include "engine/core/Log.h"
#include "game/battle/GameManager.h"

namespace {

std::atomic<long> gNews{0};

}  // namespace

// Counting allocator: every C++ allocation of the process goes through here.
void* operator new(std::size_t n) {
  gNews.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  gNews.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace iaido;

struct Figures {
  std::vector<double> fullFrameMs;
  size_t batches = 0, vertices = 0;  // of the last four-enemy frame: what the submit hands the driver
  long steadyFrames = 0;
  long steadyNews = 0;
  long steadyFramesThatAllocated = 0;
  long maxSteadyNews = 0;
  size_t staticVertices = 0, meshesShaded = 0, meshes = 0;
  std::vector<double> spawnNews;  // frames that spawned one enemy and destroyed nothing
};

Figures Measure(bool render, int frames) {
  bench::BotBattleOptions options;
  options.folderName = "iaido-bench-frame-" + std::to_string(render);
  options.render = render;
  options.pixels = {1080, 1920};
  options.sizeRenderer = true;
  std::unique_ptr<bench::BotBattle> battle = bench::BotBattle::Start(options);
  if (!battle) return {};
  Application& app = battle->App();
  Figures f;
  f.fullFrameMs.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    Scene* sceneBefore = app.Scenes().ActiveScene();
    const size_t objectsBefore = sceneBefore ? sceneBefore->ObjectCount() : 0;
    const uint64_t createdBefore = sceneBefore ? sceneBefore->ObjectsCreated() : 0;
    const bool full = GameManager::enemyReadyCount >= 4;
    const int readyBefore = GameManager::enemyReadyCount;
    const long newsBefore = gNews.load(std::memory_order_relaxed);
    const auto t0 = bench::WallClock::now();
    battle->Step(i);
    const auto t1 = bench::WallClock::now();
    const long news = gNews.load(std::memory_order_relaxed) - newsBefore;
    battle->FinishGpu();
    Scene* sceneAfter = app.Scenes().ActiveScene();
    // Warm-up: the first second fills the reused buffers.
    if (i < 60) continue;
    if (full) {
      f.fullFrameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      f.batches = app.GetRenderer().LastStats().batches;
      f.vertices = app.GetRenderer().LastStats().vertices;
      f.staticVertices = app.GetRenderer().LastStats().staticVertices;
      f.meshesShaded = app.GetRenderer().LastStats().meshesShaded;
      f.meshes = static_cast<size_t>(app.GetRenderer().LastStats().meshes);
    }
    if (sceneAfter && sceneAfter == sceneBefore && GameManager::enemyReadyCount == readyBefore + 1 &&
        sceneAfter->ObjectCount() > objectsBefore)
      f.spawnNews.push_back(static_cast<double>(news));
    if (sceneAfter && sceneAfter == sceneBefore && sceneAfter->ObjectCount() == objectsBefore &&
        sceneAfter->ObjectsCreated() == createdBefore && GameManager::enemyReadyCount > 0) {
      ++f.steadyFrames;
      f.steadyNews += news;
      if (news > 0) ++f.steadyFramesThatAllocated;
      f.maxSteadyNews = std::max(f.maxSteadyNews, news);
    }
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetQuietInfo(true);
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const int frames = argc > 1 ? std::max(600, std::atoi(argv[1])) : 6000;
  std::printf("bench_frame: the perfect bot's battle, %d frames, 1080x1920\n", frames);
  for (bool render : {false, true}) {
    Figures f = Measure(render, frames);
    const char* name = render ? "rendered" : "logic only";
    if (render) {
      if (f.fullFrameMs.empty()) continue;
      double sum = 0;
      for (double ms : f.fullFrameMs) sum += ms;
      std::printf(
          "%-11s four-enemy frame CPU (logic + draw list + submit), %zu frames: mean %.3f ms (goal <= 0.45), "
          "median %.3f ms, p99 %.3f ms (goal <= 0.8)\n",
          name, f.fullFrameMs.size(), sum / static_cast<double>(f.fullFrameMs.size()),
          bench::Percentile(f.fullFrameMs, 0.5), bench::Percentile(f.fullFrameMs, 0.99));
      std::printf(
          "%-11s a four-enemy frame submits %zu batches, %zu vertices of its own and %zu from static buffers; "
          "%zu of its %zu meshes lit again\n",
          name, f.batches, f.vertices, f.staticVertices, f.meshesShaded, f.meshes);
    } else if (!f.fullFrameMs.empty()) {
      std::printf("%-11s four-enemy frame CPU, %zu frames: median %.3f ms, p99 %.3f ms\n", name, f.fullFrameMs.size(),
                  bench::Percentile(f.fullFrameMs, 0.5), bench::Percentile(f.fullFrameMs, 0.99));
    }
    if (f.steadyFrames > 0)
      std::printf("%-11s steady battle frames %ld: %.2f new per frame (goal 0), %ld frames allocated, at most %ld\n",
                  name, f.steadyFrames, static_cast<double>(f.steadyNews) / static_cast<double>(f.steadyFrames),
                  f.steadyFramesThatAllocated, f.maxSteadyNews);
    if (!f.spawnNews.empty())
      std::printf("%-11s a frame that spawns an enemy, %zu of them: median %.0f new, most %.0f (goal <= 20)\n", name,
                  f.spawnNews.size(), bench::Median(f.spawnNews),
                  *std::max_element(f.spawnNews.begin(), f.spawnNews.end()));
  }
  return 0;
}
