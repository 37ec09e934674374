/*
 * Tests the software mixer alone, without a scene or an audio device: clips go in through Play and
 * samples come out through Mix. MixFrames pulls a given number of frames of interleaved stereo, so
 * out[2 * i] is left and out[2 * i + 1] right for frame i. Time advances only as frames are mixed,
 * which makes lengths and fades exact to count. Bus, master and group changes ramp over the next
 * buffer, so tests mix one buffer after a change before they measure. The last test runs the mixer
 * on a second thread while the first one plays, stops and retunes voices.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

#include "tests/engine/audio/AudioTestSupport.h"

namespace iaido {
namespace {

using audiotest::FlatClip;
using audiotest::MixFrames;
using audiotest::SoundingFrames;

TEST(AudioSystemMix, APlayedClipSoundsForItsLengthThenSilence) {
  AudioSystem audio(48000);
  VoiceId id = audio.Play(FlatClip(0.25f, 100), {});
  // Zero is the id for "no voice". Play returns it when it starts nothing.
  ASSERT_NE(id, 0u);
  std::vector<float> out = MixFrames(audio, 256);
  for (int i = 0; i < 100; ++i) {
    ASSERT_FLOAT_EQ(out[2 * i], 0.25f) << "left, frame " << i;
    ASSERT_FLOAT_EQ(out[2 * i + 1], 0.25f) << "a mono clip plays on both sides, frame " << i;
  }
  for (int i = 100; i < 256; ++i) ASSERT_EQ(out[2 * i], 0.0f) << "frame " << i;
  EXPECT_FALSE(audio.IsPlaying(id));
  EXPECT_EQ(audio.ActiveVoices(), 0);
  // Nothing more: the next buffer is silent and the buffer is overwritten, not added to.
  out = MixFrames(audio, 64);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
}

// In the background the mixer is silent and holds every voice where it was.
TEST(AudioSystemMix, SuspendedMixIsSilentAndResumesWhereItStopped) {
  AudioSystem audio(48000);
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = 48000;
  // Values start at 0.001 rather than 0, so each sample tells its own position and none looks like
  // silence.
  for (int i = 0; i < 200; ++i) clip->samples.push_back(static_cast<float>(i + 1) / 1000.0f);
  audio.Play(clip, {});
  MixFrames(audio, 50);
  audio.SetSuspended(true);
  for (int b = 0; b < 3; ++b) {
    std::vector<float> out = MixFrames(audio, 100);
    ASSERT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; })) << "buffer " << b;
  }
  audio.SetSuspended(false);
  std::vector<float> out = MixFrames(audio, 10);
  // Fifty frames were heard before the pause. Had the voice moved on through the 300 suspended
  // frames, the 200-sample clip would be over and this would read 0.
  EXPECT_NEAR(out[0], 0.051f, 1e-6f) << "the 51st sample comes next";
}

TEST(AudioSystemMix, AClipSpanningBuffersContinuesWhereItLeftOff) {
  AudioSystem audio(48000);
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = 48000;
  for (int i = 0; i < 300; ++i) clip->samples.push_back(static_cast<float>(i) / 1000.0f);
  audio.Play(clip, {});
  std::vector<float> all;
  for (int b = 0; b < 4; ++b) {
    std::vector<float> out = MixFrames(audio, 100);
    for (int i = 0; i < 100; ++i) all.push_back(out[2 * i]);
  }
  // Neighbouring samples differ by 0.001, so one sample skipped or repeated at a buffer edge, such
  // as frame 100 or 200, breaks the 1e-6 tolerance.
  for (int i = 0; i < 300; ++i) ASSERT_NEAR(all[i], static_cast<float>(i) / 1000.0f, 1e-6f) << i;
  EXPECT_EQ(all[300], 0.0f);
}

TEST(AudioSystemMix, StereoClipsKeepTheirSides) {
  AudioSystem audio(48000);
  auto clip = std::make_shared<AudioClip>();
  clip->channels = 2;
  clip->samples = {0.1f, -0.2f, 0.1f, -0.2f};
  audio.Play(clip, {});
  std::vector<float> out = MixFrames(audio, 3);
  EXPECT_FLOAT_EQ(out[0], 0.1f);
  EXPECT_FLOAT_EQ(out[1], -0.2f);
  // The right side of the second frame. Index 4 below is the left side of the third, past the end
  // of the two-frame clip.
  EXPECT_FLOAT_EQ(out[3], -0.2f);
  EXPECT_EQ(out[4], 0.0f);
}

TEST(AudioSystemMix, PitchAndSampleRateChangeTheLength) {
  struct Case {
    float pitch;
    int clipRate;
    int expectedFrames;
  } cases[] = {
      {1.0f, 48000, 480}, {2.0f, 48000, 240}, {0.5f, 48000, 960},
      {1.0f, 24000, 960}, {2.0f, 24000, 480}, {1.5f, 48000, 320},
  };
  for (const Case& c : cases) {
    AudioSystem audio(48000);
    PlayParams p;
    p.pitch = c.pitch;
    audio.Play(FlatClip(0.5f, 480, c.clipRate), p);
    std::vector<float> out = MixFrames(audio, 2000);
    // The expected length is 480 x 48000 / clip rate / pitch. At 24000 Hz and pitch 1 that is 960
    // frames, and at 48000 Hz and pitch 1.5 it is 320. One frame of slack allows for rounding at
    // the end.
    EXPECT_NEAR(SoundingFrames(out), c.expectedFrames, 1) << "pitch " << c.pitch << ", clip at " << c.clipRate << " Hz";
  }
}

TEST(AudioSystemMix, PitchRaisesTheFrequencyOfWhatPlays) {
  // One second of a 100 Hz sine played at pitch 2 crosses zero twice as often.
  auto clip = std::make_shared<AudioClip>();
  // The 0.1 radian offset puts the zeros of the sine between samples, so each crossing shows as
  // one clear change of sign.
  for (int i = 0; i < 48000; ++i)
    clip->samples.push_back(0.5f * std::sin(2.0f * 3.14159265f * 100.0f * static_cast<float>(i) / 48000.0f + 0.1f));
  AudioSystem audio(48000);
  PlayParams p;
  p.pitch = 2.0f;
  audio.Play(clip, p);
  std::vector<float> out = MixFrames(audio, 24000);
  int crossings = 0;
  // Compares the signs of neighbouring left samples. Each cycle crosses zero twice, so 100 cycles
  // give about 200.
  for (int i = 1; i < 24000; ++i) crossings += (out[2 * i - 2] < 0.0f) != (out[2 * i] < 0.0f) ? 1 : 0;
  EXPECT_NEAR(crossings, 200, 2) << "half a second of 200 Hz: 100 cycles";
}

TEST(AudioSystemMix, VoicesAddAndVolumesMultiply) {
  struct Case {
    float voiceVolume;
    float effectsBus;
    float master;
    int voices;
    float expected;
  } cases[] = {
      {1.0f, 1.0f, 1.0f, 2, 0.4f},  {0.5f, 1.0f, 1.0f, 1, 0.1f},   {1.0f, 0.5f, 1.0f, 1, 0.1f},
      {1.0f, 1.0f, 0.25f, 2, 0.1f}, {0.5f, 0.5f, 0.5f, 3, 0.075f}, {1.0f, 0.0f, 1.0f, 2, 0.0f},
  };
  for (const Case& c : cases) {
    AudioSystem audio(48000);
    audio.SetBusVolume(AudioBus::Effects, c.effectsBus);
    audio.SetMasterVolume(c.master);
    MixFrames(audio, 16);  // bus and master changes ramp over one buffer
    PlayParams p;
    p.volume = c.voiceVolume;
    for (int v = 0; v < c.voices; ++v) audio.Play(FlatClip(0.2f, 1000), p);
    std::vector<float> out = MixFrames(audio, 100);
    // Index 100 is the left side of frame 50. For the fifth case, 0.2 x 0.5 x 0.5 x 0.5 is 0.025
    // per voice, and three voices make 0.075.
    EXPECT_NEAR(out[100], c.expected, 1e-5f)
        << c.voiceVolume << " x " << c.effectsBus << " x " << c.master << " x " << c.voices << " voices";
  }
}

TEST(AudioSystemMix, MusicAndEffectsBusesAreSeparate) {
  AudioSystem audio(48000);
  audio.SetBusVolume(AudioBus::Music, 0.0f);
  audio.SetBusVolume(AudioBus::Effects, 0.5f);
  MixFrames(audio, 16);
  PlayParams music;
  music.bus = AudioBus::Music;
  audio.Play(FlatClip(0.3f, 1000), music);
  std::vector<float> out = MixFrames(audio, 50);
  EXPECT_EQ(out[60], 0.0f) << "muted music";
  audio.Play(FlatClip(0.3f, 1000), {});
  out = MixFrames(audio, 50);
  // The muted music voice still has frames left in this buffer. Only the effect is heard, at 0.3 x
  // 0.5.
  EXPECT_NEAR(out[60], 0.15f, 1e-6f) << "effects at half volume, music still muted";
  EXPECT_FLOAT_EQ(audio.BusVolume(AudioBus::Music), 0.0f);
  EXPECT_FLOAT_EQ(audio.BusVolume(AudioBus::Effects), 0.5f);
}

TEST(AudioSystemMix, BusVolumeChangesRampInsteadOfJumping) {
  AudioSystem audio(48000);
  audio.Play(FlatClip(0.5f, 10000), {});
  MixFrames(audio, 100);
  audio.SetBusVolume(AudioBus::Effects, 0.0f);
  std::vector<float> out = MixFrames(audio, 100);
  // An even ramp from 0.5 to 0 over 100 frames moves 0.005 per frame. The limit of 0.5 / 90, about
  // 0.0056, leaves a little slack but fails on any jump.
  for (int i = 1; i < 100; ++i) ASSERT_LE(std::fabs(out[2 * i] - out[2 * i - 2]), 0.5f / 90.0f) << i;
  EXPECT_LT(out[198], 0.01f);
}

TEST(AudioSystemMix, LoopingWrapsAroundUntilStopped) {
  AudioSystem audio(48000);
  auto clip = std::make_shared<AudioClip>();
  clip->samples = {0.1f, 0.2f, 0.3f};
  PlayParams p;
  p.loop = true;
  VoiceId id = audio.Play(clip, p);
  std::vector<float> out = MixFrames(audio, 7);
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
  EXPECT_TRUE(audio.IsPlaying(id));
  audio.Stop(id);
  // The id stops counting as playing before its sound has died away, since the voice still needs
  // its short fade. The mix that follows carries it through.
  EXPECT_FALSE(audio.IsPlaying(id)) << "a stopped voice stops counting at once";
  MixFrames(audio, 48000 / 100);  // longer than the click-free stop ramp
  EXPECT_EQ(audio.ActiveVoices(), 0);
}

TEST(AudioSystemMix, StopFadesOutWithoutAClick) {
  AudioSystem audio(48000);
  VoiceId id = audio.Play(FlatClip(0.5f, 48000), {});
  MixFrames(audio, 10);
  audio.Stop(id);
  std::vector<float> out = MixFrames(audio, 1000);
  EXPECT_GT(out[0], 0.45f);
  float biggestStep = 0.0f;
  for (int i = 1; i < 1000; ++i) biggestStep = std::max(biggestStep, std::fabs(out[2 * i] - out[2 * i - 2]));
  // A hard cut would be one step of 0.5. Steps under 0.01 mean the fall from 0.5 is spread over
  // more than 50 frames.
  EXPECT_LT(biggestStep, 0.01f);
  const int fadeFrames = static_cast<int>(AudioSystem::kMinFadeSeconds * 48000.0f);
  // Two frames of slack after the shortest fade, then the output must be exactly zero.
  EXPECT_EQ(out[2 * (fadeFrames + 2)], 0.0f);
}

TEST(AudioSystemMix, TheLimiterKeepsPilesOfVoicesBelowFullScale) {
  // Room for 64 voices, so all 40 sound together and none is stolen. Unlimited, they would add up
  // to 40 x 0.8 = 32.
  AudioSystem audio(48000, 64);
  for (int i = 0; i < 40; ++i) audio.Play(FlatClip(0.8f, 4800), {});
  std::vector<float> out = MixFrames(audio, 4800);
  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  EXPECT_LE(peak, AudioSystem::kLimiterThreshold + 1e-6f);
  EXPECT_GT(peak, 0.5f) << "ducked, not silenced";
  // Once the pile has passed, a quiet sound comes back at its own level.
  MixFrames(audio, 48000);
  audio.Play(FlatClip(0.1f, 1000), {});
  out = MixFrames(audio, 100);
  // Checks that the limiter's gain has recovered. If it were still ducking from the pile, 0.1
  // would come out lower.
  EXPECT_NEAR(out[50], 0.1f, 1e-3f);
}

TEST(AudioSystemMix, AFullMixerStealsTheOldestEffectButNeverTheMusic) {
  AudioSystem audio(48000, 3);
  PlayParams music;
  music.bus = AudioBus::Music;
  music.loop = true;
  VoiceId song = audio.Play(FlatClip(0.1f, 100), music);
  VoiceId first = audio.Play(FlatClip(0.1f, 1000), {});
  VoiceId second = audio.Play(FlatClip(0.1f, 1000), {});
  // The song, first and second fill all three places. The song is the oldest voice, but music is
  // passed over, so the oldest effect gives up its place.
  VoiceId third = audio.Play(FlatClip(0.1f, 1000), {});
  EXPECT_NE(third, 0u);
  EXPECT_TRUE(audio.IsPlaying(song));
  EXPECT_FALSE(audio.IsPlaying(first));
  EXPECT_TRUE(audio.IsPlaying(second));
  EXPECT_TRUE(audio.IsPlaying(third));
  AudioSystem musicOnly(48000, 1);
  musicOnly.Play(FlatClip(0.1f, 100), music);
  // The only place belongs to music, so there is nothing to steal and the effect is refused with
  // id 0.
  EXPECT_EQ(musicOnly.Play(FlatClip(0.1f, 100), {}), 0u);
}

TEST(AudioSystemMix, EmptyClipsAndBadValuesAreHarmless) {
  AudioSystem audio(48000);
  EXPECT_EQ(audio.Play(nullptr, {}), 0u);
  EXPECT_EQ(audio.Play(FlatClip(0.5f, 0), {}), 0u);
  PlayParams p;
  // A NaN let through into the playback position would spread to the samples, which is what the
  // finite check below would catch.
  p.pitch = std::nanf("");
  p.volume = -3.0f;
  VoiceId id = audio.Play(FlatClip(0.5f, 10), p);
  audio.SetPitch(id, -1.0f);
  audio.Stop(0);
  // Ids that name no voice are ignored, whether zero or never handed out.
  audio.Stop(9999);
  std::vector<float> out = MixFrames(audio, 20);
  for (float s : out) ASSERT_TRUE(std::isfinite(s));
  EXPECT_EQ(out[0], 0.0f) << "negative volume clamps to silence";
}

TEST(AudioSystemMix, GroupsStopAndRetuneTogether) {
  AudioSystem audio(48000);
  uint32_t g = audio.NewGroup();
  EXPECT_NE(g, audio.NewGroup());
  PlayParams p;
  p.group = g;
  audio.Play(FlatClip(0.1f, 1000), p);
  audio.Play(FlatClip(0.1f, 1000), p);
  VoiceId other = audio.Play(FlatClip(0.1f, 1000), {});
  audio.SetGroupVolume(g, 0.5f);
  MixFrames(audio, 10);  // the change ramps over this buffer
  std::vector<float> out = MixFrames(audio, 10);
  // Two grouped voices give 2 x 0.1 x 0.5 = 0.1, and the ungrouped one adds its full 0.1.
  EXPECT_NEAR(out[0], 0.2f, 1e-6f) << "two voices at half volume and one at full";
  audio.StopGroup(g);
  EXPECT_FALSE(audio.GroupPlaying(g));
  EXPECT_TRUE(audio.IsPlaying(other));
}

TEST(AudioSystemMix, PlayListenerHearsEachPlay) {
  AudioSystem audio(48000);
  std::vector<PlayEvent> heard;
  audio.SetPlayListener([&](const PlayEvent& e) {
    heard.push_back(e);
    // Play has to call the listener without holding a non-recursive lock that this call also
    // needs, or the two would deadlock.
    audio.ActiveVoices();  // may call back into the mixer
  });
  PlayParams p;
  p.pitch = 1.25f;
  p.bus = AudioBus::Music;
  audio.Play(FlatClip(0.1f, 10), p);
  // No buffer has been mixed yet, so the event comes from Play itself and not from the first mix.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].clipName, "flat");
  EXPECT_FLOAT_EQ(heard[0].pitch, 1.25f);
  EXPECT_EQ(heard[0].bus, AudioBus::Music);
}

TEST(AudioSystemThreads, MixOnADeviceThreadWhileTheGamePlays) {
  AudioSystem audio(48000, 16);
  std::atomic<bool> done{false};
  std::atomic<int> badSamples{0};
  // Stands in for a sound device that asks for 256 frames again and again. It counts bad samples
  // in an atomic, and the main thread checks the total after the join.
  std::thread device([&] {
    std::vector<float> buf(2 * 256);
    while (!done) {
      audio.Mix(buf.data(), 256);
      for (float s : buf)
        if (!std::isfinite(s) || std::fabs(s) > 1.0f) ++badSamples;
    }
  });
  uint32_t g = audio.NewGroup();
  for (int i = 0; i < 3000; ++i) {
    PlayParams p;
    p.group = g;
    p.pitch = 0.7f + static_cast<float>(i % 9) * 0.1f;
    // Clips last 64 to 263 frames and only 16 voices fit, so voices ending, being stolen and being
    // stopped can all meet a mix in progress. Sixteen voices at 0.3 could sum to 4.8, so the bound
    // of 1.0 depends on the limiter as well.
    VoiceId id = audio.Play(FlatClip(0.3f, 64 + i % 200), p);
    if (i % 3 == 0) audio.Stop(id);
    if (i % 7 == 0) audio.SetGroupVolume(g, static_cast<float>(i % 5) * 0.2f);
    if (i % 11 == 0) audio.StopGroup(g);
    audio.IsPlaying(id);
  }
  // Must come before the join, because the device loop ends only when it sees this flag.
  done = true;
  device.join();
  EXPECT_EQ(badSamples.load(), 0);
}

}  // namespace
}  // namespace iaido
