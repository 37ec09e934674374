// What the mixer makes as it plays: music loops mixed from their notes, the effects bus's room,
// places between the speakers and the music's duck under the big moments.

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synthesizer.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace iaido {
namespace {

using audiotest::FlatClip;
using audiotest::MixFrames;

// A short loop of distinct notes, one of them running past the loop's end.
AudioClipPtr NoteLoop(float reverbMix) {
  auto seq = std::make_shared<AudioSequence>();
  seq->loopFrames = 3000;
  seq->gain = 0.5f;
  seq->reverbMix = reverbMix;
  std::vector<float> ramp(700), buzz(900);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 700.0f;
  for (size_t i = 0; i < buzz.size(); ++i) buzz[i] = (i % 7 < 3) ? 0.6f : -0.4f;
  seq->sounds = {ramp, buzz};
  seq->notes = {{0, 0, 1.0f, 0.5f, 0.3f},
                {1000, 1, 0.2f, 0.9f, 0.0f},
                {1200, 0, 0.7f, 0.7f, 0.0f},
                {2600, 1, 1.0f, 1.0f, 0.5f}};  // the last rings on 500 frames into the next time round
  auto clip = std::make_shared<AudioClip>();
  clip->name = "loop";
  clip->channels = 2;
  clip->sequence = seq;
  return clip;
}

// Played by the mixer in buffers of odd sizes, the loop is, from its second time round, exactly the
// loop written out whole; the first time round lacks only the tail of the time before.
TEST(AudioSystemLive, AMusicLoopOfNotesPlaysAsTheWholeLoopWritten) {
  const AudioClipPtr loop = NoteLoop(0.0f);
  const AudioSequence& seq = *loop->sequence;
  std::vector<float> left(3000, 0.0f), right(3000, 0.0f);
  Synthesizer::MixLoop(seq, 0, 3000, left.data(), right.data(), nullptr);
  AudioSystem audio(48000);
  PlayParams p;
  p.loop = true;
  p.bus = AudioBus::Music;
  audio.Play(loop, p);
  std::vector<float> heard;
  for (int n : {700, 129, 1, 2048, 511, 3000, 1611})  // 8000 frames
    for (float s : MixFrames(audio, n)) heard.push_back(s);
  for (int i = 0; i < 8000; ++i) {
    const size_t at = static_cast<size_t>(i % 3000);
    const float wantL = left[at] * seq.gain, wantR = right[at] * seq.gain;
    if (i < 500) continue;  // the first time round: no tail from the time before
    ASSERT_NEAR(heard[2 * static_cast<size_t>(i)], wantL, 1e-5f) << "left, frame " << i;
    ASSERT_NEAR(heard[2 * static_cast<size_t>(i) + 1], wantR, 1e-5f) << "right, frame " << i;
  }
  // Not looping: the last notes ring out after the loop's end, then the voice is done.
  AudioSystem once(48000);
  p.loop = false;
  const VoiceId id = once.Play(loop, p);
  MixFrames(once, 3400);
  EXPECT_TRUE(once.ActiveVoices() == 1);
  MixFrames(once, 200);
  EXPECT_FALSE(once.IsPlaying(id));
  EXPECT_EQ(once.ActiveVoices(), 0);
}

// A clip's reverb send rings on in the effects bus's room after the clip has ended, on both sides
// and unlike on each; the music loop's room is its own. Each follows its bus's volume.
TEST(AudioSystemLive, TheRoomIsPlayedLiveAfterTheDrySound) {
  auto dry = std::make_shared<AudioClip>(*FlatClip(0.5f, 2400));
  AudioClipPtr plain = dry;
  auto wetClip = std::make_shared<AudioClip>(*dry);
  wetClip->reverbSend = 0.8f;
  auto tailEnergy = [](AudioSystem& audio, AudioClipPtr clip, AudioBus bus) {
    PlayParams p;
    p.bus = bus;
    audio.Play(std::move(clip), p);
    MixFrames(audio, 2400);
    const std::vector<float> tail = MixFrames(audio, 9600);
    float l = 0, r = 0, diff = 0;
    for (size_t i = 0; i < tail.size() / 2; ++i) {
      l += tail[2 * i] * tail[2 * i];
      r += tail[2 * i + 1] * tail[2 * i + 1];
      diff += std::fabs(tail[2 * i] - tail[2 * i + 1]);
    }
    return std::array<float, 3>{l, r, diff};
  };
  AudioSystem a(48000), b(48000), c(48000), d(48000);
  EXPECT_EQ(tailEnergy(a, plain, AudioBus::Effects)[0], 0.0f) << "a dry clip stops dead";
  const auto wet = tailEnergy(b, wetClip, AudioBus::Effects);
  EXPECT_GT(wet[0], 1e-3f);
  EXPECT_GT(wet[1], 1e-3f);
  EXPECT_GT(wet[2], 1.0f) << "the sides differ";
  c.SetBusVolume(AudioBus::Effects, 0.0f);
  MixFrames(c, 512);
  EXPECT_EQ(tailEnergy(c, wetClip, AudioBus::Effects)[0], 0.0f) << "a silenced bus sends nothing to the room";
  const AudioClipPtr loop = NoteLoop(1.0f);
  PlayParams p;
  p.bus = AudioBus::Music;
  p.loop = true;
  const VoiceId id = d.Play(loop, p);
  MixFrames(d, 3000);
  d.Stop(id, 0.5f);
  std::vector<float> out = MixFrames(d, 20000);
  const AudioClipPtr dryLoop = NoteLoop(0.0f);
  AudioSystem e(48000);
  const VoiceId dryId = e.Play(dryLoop, p);
  MixFrames(e, 3000);
  e.Stop(dryId, 0.5f);
  std::vector<float> dryOut = MixFrames(e, 20000);
  float withRoom = 0, without = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    withRoom += out[i] * out[i];
    without += dryOut[i] * dryOut[i];
  }
  EXPECT_GT(withRoom, without * 1.05f) << "the loop's own room adds to it";
}

TEST(AudioSystemLive, PanPlacesAMonoClipWithConstantPower) {
  struct Case {
    float pan;
    float left, right;
  } cases[] = {{0.0f, 0.5f, 0.5f}, {-1.0f, 0.7071f, 0.0f}, {1.0f, 0.0f, 0.7071f}, {0.5f, 0.2706f, 0.6533f}};
  for (const Case& c : cases) {
    AudioSystem audio(48000);
    PlayParams p;
    p.pan = c.pan;
    audio.Play(FlatClip(0.5f, 100), p);
    const std::vector<float> out = MixFrames(audio, 50);
    EXPECT_NEAR(out[40], c.left, 1e-3f) << "pan " << c.pan;
    EXPECT_NEAR(out[41], c.right, 1e-3f) << "pan " << c.pan;
  }
}

// The duck dips the music (never the effects), holds and comes back; a second, shallower duck
// during the first changes nothing, a deeper one goes deeper.
TEST(AudioSystemLive, TheMusicDucksHoldsAndComesBack) {
  AudioSystem audio(48000);
  PlayParams music;
  music.bus = AudioBus::Music;
  music.loop = true;
  audio.Play(FlatClip(0.25f, 48000), music);
  audio.Play(FlatClip(0.25f, 480000), PlayParams{});
  auto level = [&](int frames) { return MixFrames(audio, frames)[2 * (frames - 1)]; };
  EXPECT_NEAR(level(480), 0.5f, 1e-5f);
  audio.DuckMusic(0.4f, 0.05f, 0.5f, 0.25f);
  EXPECT_NEAR(level(4800), 0.25f + 0.25f * 0.4f, 1e-4f) << "down in 50 ms";
  audio.DuckMusic(0.8f, 0.05f, 0.1f, 0.25f);
  EXPECT_NEAR(level(14400), 0.25f + 0.1f, 1e-4f) << "held, the shallower duck folded in";
  EXPECT_NEAR(audio.MusicDuck(), 0.4f, 1e-4f);
  level(48000);  // past the hold and the release
  EXPECT_NEAR(level(480), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(audio.MusicDuck(), 1.0f);
  audio.DuckMusic(0.5f, 0.01f, 0.2f, 0.1f);
  level(2400);
  audio.DuckMusic(0.1f, 0.01f, 0.2f, 0.1f);
  EXPECT_NEAR(level(2400), 0.25f + 0.025f, 1e-4f) << "a deeper duck wins";
}

}  // namespace
}  // namespace iaido
