// The scene's own bookkeeping as it grows: scenes of 2,000 to 32,000 objects, two components each,
// three quarters of them under hidden screens (as the battle's menus and shops are), timed for
// one frame pass and for tearing the whole scene down. A pass that visits only what is live costs
// the same whatever is hidden; a teardown linear in the components costs the same per component
// at every size.
//
//   bench_scene

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/Timing.h"
#include "engine/scene/Scene.h"

namespace {

using namespace iaido;

struct Ticker : Component {
  long* ticks;
  explicit Ticker(long* t) : ticks(t) {}
  void OnFrame() override { ++*ticks; }
};

struct Figures {
  double passUs = 0;  // one frame pass, median of 51
  double teardownNsPerComponent = 0;
};

Figures Measure(int objects) {
  std::vector<double> teardowns, passes;
  for (int run = 0; run < 5; ++run) {
    EngineContext context;
    long ticks = 0;
    auto scene = std::make_unique<Scene>(context, 0, "bench");
    // Four screens of objects; only the first is shown.
    SceneObject* screens[4];
    for (int s = 0; s < 4; ++s) screens[s] = &scene->CreateObject("Screen" + std::to_string(s));
    for (int i = 0; i < objects; ++i) {
      SceneObject& o = scene->CreateObject("Object", screens[i % 4]);
      o.AddComponent<Ticker>(&ticks);
      o.AddComponent<Ticker>(&ticks);
    }
    for (int s = 1; s < 4; ++s) screens[s]->SetActive(false);
    scene->EndBuild();
    scene->RunFramePass();
    for (int frame = 0; frame < 51; ++frame) {
      const auto t0 = bench::WallClock::now();
      scene->RunFramePass();
      passes.push_back(bench::MsSince(t0) * 1000.0);
    }
    const auto t0 = bench::WallClock::now();
    scene.reset();
    teardowns.push_back(bench::MsSince(t0) * 1e6 / (2.0 * objects));
  }
  return {bench::Median(passes), bench::Median(teardowns)};
}

}  // namespace

int main() {
  std::printf("bench_scene: two components an object, three quarters of the objects hidden\n");
  std::vector<Figures> all;
  const int sizes[] = {2000, 8000, 32000};
  for (int objects : sizes) {
    all.push_back(Measure(objects));
    std::printf("%6d objects: a frame pass %8.1f us (%5.1f ns a live component), teardown %6.1f ns a component\n",
                objects, all.back().passUs, all.back().passUs * 1000.0 / (objects / 2.0),
                all.back().teardownNsPerComponent);
  }
  std::printf("teardown per component, 32,000 objects against 2,000: ratio %.2f (goal: linear, about 1)\n",
              all.back().teardownNsPerComponent / all.front().teardownNsPerComponent);
  return 0;
}
