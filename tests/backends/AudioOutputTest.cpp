/*
 * Checks the two audio outputs that draw sound from a mixer through a callback given to Start. The
 * null output calls back only when the test pulls or advances it, so its frame counts can be
 * checked exactly. The SDL output is called from SDL's own thread, so its test waits for progress,
 * stops it and then reads what the disk driver wrote. Samples are interleaved stereo floats, two
 * per frame.
 */
#include <SDL.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/headless/NullAudioOutput.h"
#include "backends/sdl2/SdlAudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace iaido {
namespace {

// The clip holds one sample per frame, and the mixer puts it on both channels.
AudioClipPtr Flat(float value, int frames) {
  auto clip = std::make_shared<AudioClip>();
  clip->samples.assign(static_cast<size_t>(frames), value);
  return clip;
}

TEST(NullAudioOutput, PullsTheMixerOnlyWhenAsked) {
  AudioSystem audio(48000);
  headless::NullAudioOutput out;
  EXPECT_EQ(out.Pull(16), std::vector<float>(32, 0.0f)) << "silent before Start";
  ASSERT_TRUE(out.Start(audio.SampleRate(), [&](float* s, int n) { audio.Mix(s, n); }));
  EXPECT_EQ(out.SampleRate(), 48000);
  audio.Play(Flat(0.25f, 100), {});
  std::vector<float> pulled = out.Pull(200);
  EXPECT_FLOAT_EQ(pulled[0], 0.25f);
  // Index 199 is the right channel of the clip's last frame, and index 200 the left channel of the
  // first frame after it.
  EXPECT_FLOAT_EQ(pulled[2 * 99 + 1], 0.25f);
  EXPECT_EQ(pulled[2 * 100], 0.0f);
  out.Stop();
  audio.Play(Flat(0.25f, 100), {});
  EXPECT_EQ(out.Pull(10), std::vector<float>(20, 0.0f));
  EXPECT_EQ(audio.ActiveVoices(), 1) << "a stopped output pulls nothing from the mixer";
}

TEST(NullAudioOutput, AdvancingByFrameTimePullsWholeSecondsExactly) {
  headless::NullAudioOutput out;
  int calls = 0;
  ASSERT_TRUE(out.Start(48000, [&](float* s, int n) {
    ++calls;
    std::fill(s, s + 2 * n, 0.5f);
  }));
  out.SetCapture(true);
  // Each step is 48000 / 60 = 800 frames. The steps of 1/90 s below don't divide evenly, so the
  // fraction has to be carried over for 90 of them to add up to 48000.
  for (int i = 0; i < 60; ++i) out.Advance(1.0 / 60.0);
  EXPECT_EQ(out.FramesPulled(), 48000);
  for (int i = 0; i < 90; ++i) out.Advance(1.0 / 90.0);  // 533.33 frames each
  EXPECT_EQ(out.FramesPulled(), 96000);
  EXPECT_EQ(out.Captured().size(), 2u * 96000u);
  // 60 + 90 steps, with one callback for each.
  EXPECT_EQ(calls, 150);
  EXPECT_EQ(out.Advance(0.0), 0);
  EXPECT_EQ(out.Advance(-1.0), 0);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      // The value is copied because setenv may invalidate the pointer from getenv. The flag tells
      // a variable that was unset from one that was empty.
      old_ = old;
      had_ = true;
    }
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

TEST(SdlAudioOutput, StreamsTheMixToTheDiskDriverAndStopsCleanly) {
  const std::string file = std::string(IAIDO_BINARY_DIR) + "/sdl_audio_output_test.raw";
  std::remove(file.c_str());
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv target("SDL_DISKAUDIOFILE", file);
  AudioSystem audio(48000);
  PlayParams loop;
  loop.loop = true;
  audio.Play(Flat(0.25f, 480), loop);
  // Atomic because the callback adds to it on SDL's audio thread while the test reads it.
  std::atomic<int> frames{0};
  {
    // The inner scope destroys the output before the file is read back, and before the mixer its
    // callback refers to.
    sdl::SdlAudioOutput out;
    ASSERT_TRUE(out.Start(48000, [&](float* s, int n) {
      audio.Mix(s, n);
      frames += n;
    })) << SDL_GetError();
    EXPECT_TRUE(out.Started());
    // The deadline turns a device that never calls back into a failed check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (frames < 4 * sdl::SdlAudioOutput::kBufferFrames && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    out.Stop();
    EXPECT_FALSE(out.Started());
    // The count is taken after Stop and compared again 50 ms later, so a late callback would show.
    const int atStop = frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(frames.load(), atStop) << "no callback after Stop";
    EXPECT_GE(atStop, 4 * sdl::SdlAudioOutput::kBufferFrames);
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float s = 0.0f;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  // While the device is still paused (between opening and starting) SDL's audio thread may
  // already write buffers of silence: the mix starts after them.
  size_t first = 0;
  while (first < samples.size() && samples[first] == 0.0f) ++first;
  ASSERT_GE(samples.size() - first, 2u * 4 * sdl::SdlAudioOutput::kBufferFrames);
  EXPECT_FLOAT_EQ(samples[first], 0.25f) << "float32 stereo as mixed";
  // Right channel of frame 1000. The clip has 480 frames, so this is frame 40 of its third round
  // and shows that the loop has no gap there.
  EXPECT_FLOAT_EQ(samples[first + 2 * 1000 + 1], 0.25f);
  std::remove(file.c_str());
}

TEST(SdlAudioOutput, AFailedDeviceLeavesTheGameSilentNotBroken) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  sdl::SdlAudioOutput out;
  EXPECT_FALSE(out.Start(48000, [](float*, int) {}));
  EXPECT_TRUE(log.Contains("No sound")) << "the reason is logged";
  EXPECT_FALSE(out.Started());
  EXPECT_EQ(out.SampleRate(), 0);
  // Stopping an output that never started has to be harmless.
  out.Stop();
}

}  // namespace
}  // namespace iaido
