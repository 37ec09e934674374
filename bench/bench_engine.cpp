// The engine's own cost per frame: the loop over a scene with 2,000 objects (each with one
// component), 500 running tweens and 300 routines waiting on timers, no rendering.
// Goal: under 0.5 ms per frame.

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/app/Application.h"

// Every heap allocation is counted, so the figures show whether a frame allocates.
namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// malloc and free stand behind new and delete here; g++ cannot see that they pair up.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }

namespace iaido {
namespace {

constexpr int kObjects = 2000;
constexpr int kTweens = 500;
constexpr int kRoutines = 300;

struct Spinner : Component {
  float angle = 0;
  RoutineHandle timer;
  void OnFrame() override { angle += Engine().clock->DeltaTime(); }
  // Waits on a half-second timer, forever: a few of the 300 wake in any given frame.
  Routine Pulse(float offsetSeconds) {
    co_await WaitSeconds{offsetSeconds};
    for (;;) {
      angle = 0;
      co_await WaitSeconds{0.5f};
    }
  }
};

void BuildScene(Scene& scene, TweenEngine& tweens) {
  std::vector<Spinner*> spinners;
  std::vector<SceneObject*> objects;
  // 200 roots of 9 children: a hierarchy, so world-space tweens do real work.
  for (int root = 0; objects.size() < kObjects; ++root) {
    SceneObject& r = scene.CreateObject("root");
    r.SetLocalPosition({static_cast<float>(root), 0, 0});
    objects.push_back(&r);
    spinners.push_back(&r.AddComponent<Spinner>());
    for (int c = 0; c < 9 && objects.size() < kObjects; ++c) {
      SceneObject& child = scene.CreateObject("child", &r);
      child.SetLocalPosition({0, static_cast<float>(c), 0});
      objects.push_back(&child);
      spinners.push_back(&child.AddComponent<Spinner>());
    }
  }
  scene.EndBuild();
  for (int i = 0; i < kTweens; ++i) {
    SceneObject& o = *objects[static_cast<size_t>(i * 4)];
    switch (i % 4) {
      case 0: tweens.Scale(o, {1.2f, 1.2f, 1.2f}, 0.4f).PingPong().Ease(Ease::InOutSine); break;
      case 1: tweens.Move(o, o.Position() + Vec3{0, 1, 0}, 0.7f).Repeat().Ease(Ease::InOutExpo); break;
      case 2: tweens.Rotate(o, {0, 90, 0}, 1.0f).PingPong().Ease(Ease::OutBack); break;
      default:
        tweens.Value(o, 0, 1, 0.35f, [s = spinners[static_cast<size_t>(i * 4)]](float v) { s->angle = v; })
            .PingPong()
            .IgnoreTimeScale();
        break;
    }
  }
  for (int i = 0; i < kRoutines; ++i) {
    Spinner& s = *spinners[static_cast<size_t>(i * 6)];
    s.timer.Start(s, s.Pulse(static_cast<float>(i) / kRoutines));
  }
}

// The application with the benchmark scene loaded and its first-frame calls out of the way.
std::unique_ptr<Application> StartBenchScene() {
  ApplicationOptions options;
  options.dataFolder = "bench-data";
  auto app = std::make_unique<Application>(options);
  Application& a = *app;
  app->Scenes().Register(0, "bench", [&a](Scene& s) { BuildScene(s, a.Tweens()); });
  app->Scenes().LoadScene(0);
  app->RunFrames(10);
  return app;
}

// Runs the benchmark's frames and counts the allocations they make.
void TimeFrames(benchmark::State& state, Application& app) {
  const long long allocationsBefore = gAllocations.load();
  for (auto _ : state) app.RunFrame(1.0 / 60);
  state.counters["allocs/frame"] =
      static_cast<double>(gAllocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
}

void BM_EngineFrame(benchmark::State& state) {
  auto app = StartBenchScene();
  if (app->Scenes().ActiveScene()->ObjectCount() != kObjects || app->Tweens().RunningCount() != kTweens ||
      app->Routines().RunningCount() != kRoutines) {
    state.SkipWithError("the scene is not what it should be");
    return;
  }
  TimeFrames(state, *app);
  state.counters["objects"] = static_cast<double>(app->Scenes().ActiveScene()->ObjectCount());
  state.counters["tweens"] = app->Tweens().RunningCount();
  state.counters["routines"] = app->Routines().RunningCount();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The same scene at time scale 0 (paused): only unscaled tweens move.
void BM_EngineFramePaused(benchmark::State& state) {
  auto app = StartBenchScene();
  app->GetClock().SetTimeScale(0);
  TimeFrames(state, *app);
}
BENCHMARK(BM_EngineFramePaused)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iaido

BENCHMARK_MAIN();
