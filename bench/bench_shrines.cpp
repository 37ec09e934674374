// Shrines on stands, as the garden shows them at most: fifty statues built from content and
// filled from stored records with a run's kills for each of the eighteen enemy kinds. Prints the
// time to build the fifty trees, to fill them, and the objects they make.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/Timing.h"
#include "engine/app/StandaloneEngine.h"
#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"
#include "game/progress/Shrine.h"
#include "game/scenes/ShrineArt.h"
#include "game/shrines/ShrineSetupScript.h"

namespace {

using namespace iaido;
using bench::Median;
using bench::MsSince;
using bench::WallClock;

}  // namespace

int main() {
  const auto content = content::LoadBattleContent(IAIDO_CONTENT_DIR);
  constexpr int kStands = 50;
  constexpr int kRuns = 20;
  std::vector<Shrine> records;
  for (int s = 0; s < kStands; ++s) {
    std::vector<int32_t> kills;
    for (int k = 0; k < 18; ++k) kills.push_back(5 + (s * 7 + k * 13) % 56);  // 5 .. 60 a kind
    records.emplace_back(s + 1, 90000 - s * 1000, 5, s % 2, 0, s % 8, s % 6, s % 5, kills);
  }

  std::vector<double> buildMs, fillMs;
  size_t objects = 0, crystals = 0;
  StandaloneEngine engine;
  for (int run = 0; run < kRuns; ++run) {
    Scene scene(engine.Context(), 1, "bench shrines");
    auto start = WallClock::now();
    std::vector<ShrineSetupScript*> stands;
    for (int s = 0; s < kStands; ++s) {
      SceneObject& root = scene.CreateObject("Stand" + std::to_string(s));
      root.SetLocalPosition({static_cast<float>(s % 5) * 4, 0, static_cast<float>(s / 5) * 4});
      stands.push_back(&scenes::BuildShrine(scene, root, *content));
    }
    scene.EndBuild();
    buildMs.push_back(MsSince(start));
    start = WallClock::now();
    for (int s = 0; s < kStands; ++s) stands[static_cast<size_t>(s)]->BasicShrineSetup(records[static_cast<size_t>(s)]);
    scene.FlushDestroys();
    fillMs.push_back(MsSince(start));
    objects = scene.ObjectCount();
    crystals = 0;
    for (ShrineSetupScript* st : stands)
      crystals += static_cast<size_t>(st->Object().Child(0)->Child(1)->ChildCount()) * 2;
  }
  std::printf("bench_shrines: %d stands, kills 5..60 for each of 18 kinds, %d runs\n", kStands, kRuns);
  std::printf("build trees  median %8.3f ms\n", Median(buildMs));
  std::printf("fill records median %8.3f ms\n", Median(fillMs));
  std::printf("objects %zu, crystals %zu\n", objects, crystals);
  return 0;
}
