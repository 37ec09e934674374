// Cost of playing the battle's animators: a field's worth of enemies, effects and the samurai,
// each posing a dozen parts and calling a few events per cycle.
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimationJson.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Scene.h"

namespace iaido {
namespace {

// Times one animation step over a crowd of identical figures. A JSON library with one looping clip
// and one controller is generated and parsed, then a scene is filled with actors, each a root
// carrying an animator and an event receiver above a body with numbered parts. Names tie the
// pieces together: track paths, controller, parameter and event names in the JSON must match those
// used when the scene is built. Only the advance loop is timed; parsing and scene construction
// happen before it.
class Counter : public Component, public AnimationEventReceiver {
 public:
  Counter() {
    RegisterEvent("Step", [this](const AnimationEventArg& a) { sum += a.Int(); });
  }
  long sum = 0;
};

// Each part gets a rotation and a position track. The comma between the two sits at the end of the
// rotation text, and the one between parts is added before every part but the first, so the array
// stays valid JSON.
std::string BenchClips(int parts) {
  std::string tracks;
  for (int i = 0; i < parts; ++i) {
    std::string path = "Body/Part" + std::to_string(i);
    tracks +=
        std::string(i ? "," : "") + R"({ "path": ")" + path +
        R"(", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0, 90, 0] }, { "time": 1, "value": [0, 0, 0] } ] },)" +
        R"({ "path": ")" + path +
        R"(", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 1, 0] } ] })";
  }
  return R"({ "clips": [ { "name": "Loop", "length": 1, "loop": true, "tracks": [ )" + tracks +
         R"( ], "events": [ { "time": 0.1, "operation": "Step", "int": 1 }, { "time": 0.5, "operation": "Step", "int": 2 },
                            { "time": 0.9, "operation": "Step", "int": 3 } ] } ],
    "controllers": [ { "name": "C", "parameters": [ { "name": "Speed", "type": "float", "default": 1 } ],
      "layers": [ { "name": "Base Layer", "states": [ { "name": "Loop", "clip": "Loop", "speedParameter": "Speed" } ] } ] } ] })";
}

void BM_AdvanceAnimators(benchmark::State& state) {
  const int animators = static_cast<int>(state.range(0));
  const int parts = static_cast<int>(state.range(1));
  AnimationLibrary lib = ParseAnimationLibraryText(BenchClips(parts), "bench.json");
  EngineContext context;
  AnimationSystem system;
  context.animation = &system;
  Scene scene(context, 0, "bench");
  for (int a = 0; a < animators; ++a) {
    SceneObject& root = scene.CreateObject("Actor" + std::to_string(a));
    SceneObject& body = scene.CreateObject("Body", &root);
    for (int p = 0; p < parts; ++p) scene.CreateObject("Part" + std::to_string(p), &body);
    // Speeds run from 1.0 to 1.6 in seven steps, so actors drift out of phase and their events
    // spread over different frames.
    root.AddComponent<Animator>(lib.FindController("C")).SetFloat("Speed", 1.0f + 0.1f * static_cast<float>(a % 7));
    root.AddComponent<Counter>();
  }
  scene.EndBuild();
  for (auto _ : state) system.Advance(1.0f / 60, 1.0f / 60);
  state.counters["animators"] = animators;
  // Two tracks per part: 40 animators with 12 parts give 960.
  state.counters["tracks"] = animators * parts * 2;
  // A rate divides the count by elapsed time and the invert flag flips it, leaving seconds per
  // iteration, which the console prints with a prefix such as u.
  state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // What one more animated figure costs a frame.
  state.counters["per_figure"] = benchmark::Counter(static_cast<double>(state.iterations()) * animators,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel("goal: per_figure <= 10us");
}

BENCHMARK(BM_AdvanceAnimators)->Args({10, 12})->Args({40, 12})->Args({100, 24})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iaido

BENCHMARK_MAIN();
