/*
 * Checks how a decimal sound code becomes a range of sound indices, and that playing a code picks
 * an enabled source inside that range. Pitch serves as the trace of a play: PlaySound changes it,
 * while PlayVoice leaves it alone.
 */
#include "game/menu/AudioManager.h"

#include <gtest/gtest.h>
#include <set>

#include "engine/app/StandaloneEngine.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"

namespace iaido {
namespace {

TEST(AudioManagerRange, CodesSelectTheirIndexRange) {
  struct Case {
    float code;
    int32_t first, end;
  };
  // The end is exclusive: the whole part is the first index and the tenths add further ones, so
  // 12.3 covers 12 to 15.
  const Case cases[] = {{0.0f, 0, 1}, {3.2f, 3, 6}, {12.3f, 12, 16}, {4.0f, 4, 5}, {7.9f, 7, 17}, {1.1f, 1, 3}};
  for (const Case& c : cases) {
    auto r = AudioManager::RangeOf(c.code);
    EXPECT_EQ(r.first, c.first) << c.code;
    EXPECT_EQ(r.end, c.end) << c.code;
  }
}

TEST(AudioManagerPlay, PicksWithinTheRangeAndSkipsDisabledSources) {
  StandaloneEngine engine({.seed = 7, .dataFolder = {}});
  Scene scene(engine.Context(), 1, "audio");
  auto& manager = scene.CreateObject("Audio").AddComponent<AudioManager>();
  manager.sounds.resize(8);
  scene.EndBuild();
  ASSERT_NE(manager.sounds[7].source, nullptr) << "one source per sound on creation";
  // A known starting pitch lets any later difference show which sounds were played.
  for (auto& s : manager.sounds) s.source->SetPitch(1.0f);
  manager.sounds[4].source->SetEnabled(false);
  // With three candidates, 200 draws make missing one vanishingly unlikely, and the fixed seed
  // keeps the run repeatable.
  for (int i = 0; i < 200; ++i) manager.PlaySound(3.2f);
  std::set<int> changed;
  for (int i = 0; i < 8; ++i)
    if (manager.sounds[static_cast<size_t>(i)].source->Pitch() != 1.0f) changed.insert(i);
  EXPECT_EQ(changed, (std::set<int>{3, 5})) << "3.2 picks 3, 4 or 5; the disabled 4 keeps its pitch";
  for (int i : changed) {
    float p = manager.sounds[static_cast<size_t>(i)].source->Pitch();
    EXPECT_GE(p, 0.7f);
    EXPECT_LE(p, 1.5f);
  }
  manager.PlaySound(0.0f);
  EXPECT_NE(manager.sounds[0].source->Pitch(), 1.0f) << "0.0 always plays sound 0";
  manager.PlayVoice(6.0f);
  EXPECT_EQ(manager.sounds[6].source->Pitch(), 1.0f) << "a voice keeps its pitch";
}

}  // namespace
}  // namespace iaido
