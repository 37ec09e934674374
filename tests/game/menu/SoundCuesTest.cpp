/*
 * Sends reports through GameTrace::Report to a listening SoundCues component and checks the
 * PlayEvents that come out of the audio system. The fixture loads a small sound table, wires bank,
 * audio and random stream together, and collects the events in `played`. The tests then compare
 * clip, pitch and volume with the table's numbers, and one mixes audio to see the music duck.
 */
#include "game/menu/SoundCues.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"

namespace iaido {
namespace {

// A gives no pitch and B no volume; the tests count on 1 for both.
const char* kTable = R"({
  "clips": {"a": {"lengthSeconds": 0.05, "layers": [{"wave": "sine", "freqHz": 500}]},
            "b": {"lengthSeconds": 0.05, "layers": [{"wave": "sine", "freqHz": 700}]}},
  "sounds": [{"name": "A", "clip": "a", "volume": 0.5}, {"name": "B", "clip": "b", "pitch": 2.0}],
  "cues": {
    "hit": {"sounds": ["A", "B"], "pitchSpread": 0.05, "gainSpreadDb": 2, "lanePan": 0.5},
    "streak": {"sounds": ["A"], "countField": "streak", "semitonesPerCount": 1, "maxSemitones": 12},
    "power.kind.2": {"sounds": ["B"]},
    "boom": {"sounds": ["A"], "duck": {"level": 0.25, "holdSeconds": 1}}
  }
})";

class SoundCuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bank.LoadSoundsText(kTable, "sounds.json", 48000));
    ctx.audio = &audio;
    ctx.random = &world;
    audio.SetPlayListener([this](const PlayEvent& e) { played.push_back(e); });
    cues = &scene.CreateObject("Audio").AddComponent<SoundCues>();
    cues->bank = &bank;
    cues->Listen();
    scene.EndBuild();
  }
  // The listener captures the fixture and writes to `played`, which is destroyed before `audio`,
  // so it is detached first.
  void TearDown() override { audio.SetPlayListener(nullptr); }

  SoundBank bank;
  AudioSystem audio{48000};
  Random world{7};
  EngineContext ctx;
  Scene scene{ctx, 1, "cues"};
  SoundCues* cues = nullptr;
  std::vector<PlayEvent> played;
};

// The same hit twice in a row never sounds the same: the sounds take turns, pitch and level vary
// from the cues' own stream, and the world's random stream is not touched.
TEST_F(SoundCuesTest, RepeatedHitsVaryWithoutTouchingTheWorldsRandom) {
  const Random before = world;
  for (int i = 0; i < 6; ++i) GameTrace::Report("hit", {{"dir", 1 + i % 4}});
  ASSERT_EQ(played.size(), 6u);
  for (size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i].clipName, i % 2 == 0 ? "a" : "b") << i;
    const float base = i % 2 == 0 ? 1.0f : 2.0f;
    // A spread of 0.05 scales with the base: A stays within 0.95 to 1.05, B within 1.9 to 2.1.
    EXPECT_NEAR(played[i].pitch, base, base * 0.05f + 1e-6f) << i;
    const float vol = i % 2 == 0 ? 0.5f : 1.0f;
    // 2 dB either way is a factor of 0.794 to 1.259, hence the rounded bounds.
    EXPECT_GE(played[i].volume, vol * 0.79f) << i;
    EXPECT_LE(played[i].volume, vol * 1.26f) << i;
    // A and B alternate, so the previous play of the same sound is two events back.
    if (i >= 2) {
      EXPECT_NE(played[i].pitch, played[i - 2].pitch) << "the same sound at the same pitch twice, " << i;
    }
  }
  Random after = world;
  // Drawing from copies leaves `world` alone; equal next numbers show that the six hits drew
  // nothing from it.
  Random copy = before;
  EXPECT_EQ(after.Range(0, 1000000), copy.Range(0, 1000000)) << "the world's stream moved";
}

TEST_F(SoundCuesTest, CountsRaiseThePitchFieldsChooseAndBigMomentsDuck) {
  // Each count adds a semitone: 3 gives 2^(3/12), about 1.19, while 30 is held at 12 and gives 2.
  for (int streak : {0, 3, 12, 30}) GameTrace::Report("streak", {{"streak", streak}});
  ASSERT_EQ(played.size(), 4u);
  EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
  EXPECT_NEAR(played[1].pitch, std::exp2(3.0f / 12.0f), 1e-5f);
  EXPECT_NEAR(played[2].pitch, 2.0f, 1e-5f);
  EXPECT_NEAR(played[3].pitch, 2.0f, 1e-5f) << "at most an octave";
  played.clear();
  GameTrace::Report("power", {{"kind", 1}});
  GameTrace::Report("power", {{"kind", 2}});
  GameTrace::Report("nothing");
  ASSERT_EQ(played.size(), 1u) << "only the power of kind 2 has a cue";
  EXPECT_EQ(played[0].clipName, "b");
  EXPECT_FLOAT_EQ(audio.MusicDuck(), 1.0f);
  GameTrace::Report("boom");
  // 4800 stereo frames at 48000 Hz last 0.1 s, well inside the one-second hold, so the duck is
  // still at its level.
  std::vector<float> buffer(2 * 4800);
  audio.Mix(buffer.data(), 4800);
  EXPECT_NEAR(audio.MusicDuck(), 0.25f, 1e-3f);
}

}  // namespace
}  // namespace iaido
