// The game's own sound and music content: every recipe renders to something that sounds (no
// NaN, no clipping, no DC, no click at the ends) and every labelled range code picks sounds
// that exist.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synthesizer.h"

namespace iaido {
namespace {

// IAIDO_SOURCE_DIR must reach this test from the build as a string literal, since it is passed
// straight to std::string.
const std::string kContent = std::string(IAIDO_SOURCE_DIR) + "/content";

struct Levels {
  bool finite = true;
  float peak = 0.0f;
  float rms = 0.0f;
  float mean = 0.0f;
};

// One channel of an interleaved clip.
Levels Measure(const AudioClip& clip, int channel) {
  Levels l;
  // Sums run in double so that the many small terms of a long clip are not rounded away. The
  // divisions after the loop need at least one frame: an empty clip would give NaN for mean and
  // rms.
  double sum = 0.0, sumSq = 0.0;
  const int frames = clip.Frames();
  for (int i = 0; i < frames; ++i) {
    const float s = clip.samples[static_cast<size_t>(i * clip.channels + channel)];
    // NaN needs its own flag: std::max keeps the old peak when the new value is NaN, so the peak
    // alone would look normal.
    if (!std::isfinite(s)) l.finite = false;
    l.peak = std::max(l.peak, std::fabs(s));
    sum += static_cast<double>(s);
    sumSq += static_cast<double>(s) * static_cast<double>(s);
  }
  l.mean = static_cast<float>(sum / frames);
  l.rms = static_cast<float>(std::sqrt(sumSq / frames));
  return l;
}

// Loads both content files once for the whole suite. The outcomes are stored rather than asserted
// during loading, so a broken music file fails the music test and leaves the sound tests able to
// run.
class SoundContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bank_ = new SoundBank;
    const Status sounds = bank_->LoadSounds(kContent + "/sounds.json", 48000);
    soundsOk_ = sounds.Ok();
    soundsError_ = sounds.GetError().Message();
    const Status music = bank_->LoadMusic(kContent + "/music.json", 48000);
    musicOk_ = music.Ok();
    musicError_ = music.GetError().Message();
  }
  static void TearDownTestSuite() {
    delete bank_;
    bank_ = nullptr;
  }
  static SoundBank* bank_;
  static bool soundsOk_, musicOk_;
  static std::string soundsError_, musicError_;
};
SoundBank* SoundContent::bank_ = nullptr;
bool SoundContent::soundsOk_ = false;
bool SoundContent::musicOk_ = false;
std::string SoundContent::soundsError_;
std::string SoundContent::musicError_;

TEST_F(SoundContent, EverySoundRendersCleanly) {
  ASSERT_TRUE(soundsOk_) << soundsError_;
  ASSERT_FALSE(bank_->Sounds().empty());
  for (size_t i = 0; i < bank_->Sounds().size(); ++i) {
    const SoundEntry& s = bank_->Sounds()[i];
    SCOPED_TRACE("sound " + std::to_string(i) + " \"" + s.name + "\"");
    const AudioClipPtr made = s.clip.Get();
    ASSERT_TRUE(made);
    const AudioClip& clip = *made;
    EXPECT_EQ(clip.channels, 1);
    EXPECT_GT(clip.LengthSeconds(), 0.02f);
    Levels l = Measure(clip, 0);
    EXPECT_TRUE(l.finite);
    EXPECT_LE(l.peak, 0.95f) << "headroom below clipping";
    EXPECT_GT(l.peak, 0.1f) << "audible";
    EXPECT_LT(std::fabs(l.mean), 0.01f) << "no DC";
    EXPECT_GT(s.volume, 0.0f);
    EXPECT_LE(s.volume * l.peak, 1.0f);
    // Begins from silence and ends in it, so no click either way.
    EXPECT_LT(std::fabs(clip.samples.front()), 0.1f);
    const size_t tail = std::min<size_t>(clip.samples.size(), 96);
    float endPeak = 0.0f;
    for (size_t k = clip.samples.size() - tail; k < clip.samples.size(); ++k)
      endPeak = std::max(endPeak, std::fabs(clip.samples[k]));
    EXPECT_LT(endPeak, 0.05f);
  }
}

// The sound player turns a code into indexes in single precision: x = code * 10, m = x mod 10,
// first = trunc(x - m / 10) / 10, end = trunc(m + first + 1).
void DecodeRange(float code, int& first, int& end) {
  const float x = code * 10.0f;
  const float m = std::fmod(x, 10.0f);
  // Code 3.2 gives x = 32 and m = 2; 32 - 0.2 = 31.8 truncates to 31, and integer division by 10
  // gives first = 3. Then end = 2 + 3 + 1 = 6, exclusive, so sounds 3, 4 and 5 can be picked.
  first = static_cast<int>(x - m / 10.0f) / 10;
  end = static_cast<int>((m + static_cast<float>(first)) + 1.0f);
}

TEST_F(SoundContent, LabelledRangeCodesPickTheSoundsTheySay) {
  ASSERT_TRUE(soundsOk_) << soundsError_;
  ASSERT_FALSE(bank_->Ranges().empty());
  const int count = static_cast<int>(bank_->Sounds().size());
  std::vector<bool> covered(static_cast<size_t>(count), false);
  for (const auto& [label, code] : bank_->Ranges()) {
    int first = 0, end = 0;
    DecodeRange(code, first, end);
    // The tenths digit plus one, found by rounding instead of truncation: 3.2 means three choices.
    // If m came out a hair under 2, the truncated end would drop from 6 to 5 and the two counts
    // would differ.
    const int intended = static_cast<int>(std::lround((code - std::floor(code)) * 10.0f)) + 1;
    EXPECT_EQ(end - first, intended) << label << " = " << code << " loses a choice to rounding";
    EXPECT_GE(first, 0) << label;
    EXPECT_LE(end, count) << label << " = " << code << " reaches past the table";
    // The checks above do not stop the test, so the loop is clamped to the table to keep a bad
    // range from indexing outside covered.
    for (int i = std::max(first, 0); i < std::min(end, count); ++i) covered[static_cast<size_t>(i)] = true;
  }
  for (int i = 0; i < count; ++i)
    EXPECT_TRUE(covered[static_cast<size_t>(i)])
        << "sound " << i << " \"" << bank_->Sounds()[static_cast<size_t>(i)].name << "\" is in no labelled range";
}

TEST_F(SoundContent, TheMusicLoopsRenderCleanlyAndJoinWithoutASeam) {
  ASSERT_TRUE(musicOk_) << musicError_;
  for (const char* name : {"battle", "boss"}) {
    SCOPED_TRACE(name);
    AudioClipPtr loop = bank_->Music(name);
    ASSERT_TRUE(loop);
    ASSERT_TRUE(loop->sequence);
    EXPECT_EQ(loop->channels, 2);
    EXPECT_GT(loop->LengthSeconds(), 8.0f);
    // The loop as it sounds from the second time round (the room aside, which the mixer adds).
    const AudioSequence& seq = *loop->sequence;
    AudioClip whole;
    whole.channels = 2;
    std::vector<float> left(static_cast<size_t>(seq.loopFrames)), right(left.size());
    Synthesizer::MixLoop(seq, 0, static_cast<int>(seq.loopFrames), left.data(), right.data(), nullptr);
    for (size_t i = 0; i < left.size(); ++i) {
      whole.samples.push_back(left[i] * seq.gain);
      whole.samples.push_back(right[i] * seq.gain);
    }
    const AudioClip* clip = &whole;
    for (int ch = 0; ch < 2; ++ch) {
      Levels l = Measure(*clip, ch);
      EXPECT_TRUE(l.finite);
      EXPECT_LE(l.peak, 0.95f);
      EXPECT_GT(l.rms, 0.03f);
      EXPECT_LT(std::fabs(l.mean), 2e-3f);
      const float last = clip->samples[clip->samples.size() - 2 + static_cast<size_t>(ch)];
      const float first = clip->samples[static_cast<size_t>(ch)];
      EXPECT_LT(std::fabs(last - first), 0.1f) << "channel " << ch << " jumps where the loop comes round";
    }
  }
}

// The loudest moment a battle has: four kills (each a swish, a thud, a slice and a cry) and a bomb
// landing on the same frame over the boss music. The mix stays under -1 dBTP and never reaches
// full scale.
TEST_F(SoundContent, FourKillsAndABombTogetherStayUnderMinusOneDbtp) {
  ASSERT_TRUE(soundsOk_ && musicOk_);
  AudioSystem audio(48000);
  PlayParams music;
  music.bus = AudioBus::Music;
  music.loop = true;
  audio.Play(bank_->Music("boss"), music);
  std::vector<float> out(2 * 48000 * 3);
  audio.Mix(out.data(), 48000);
  auto play = [&](const char* name, float pan) {
    for (const SoundEntry& e : bank_->Sounds()) {
      const AudioClipPtr clip = e.clip.Get();
      if (clip->name != name) continue;
      PlayParams p;
      p.volume = e.volume;
      p.pan = pan;
      ASSERT_NE(audio.Play(clip, p), 0u) << name;
      return;
    }
    FAIL() << "no sound plays " << name;
  };
  for (float pan : {-0.6f, -0.2f, 0.2f, 0.6f})
    for (const char* name : {"swish_heavy", "thud_a", "hit_slice", "cry_a"}) play(name, pan);
  play("bomb_boom", 0.0f);
  audio.Mix(out.data() + 2 * 48000, 2 * 48000);
  LoudnessMeter meter(48000, 2);
  meter.Add(out.data(), 3 * 48000);
  EXPECT_LE(meter.TruePeakDb(), -1.0);
  EXPECT_LT(meter.SamplePeakDb(), -1.9);
  EXPECT_GT(meter.MaxMomentary(), -14.0) << "and it is loud";
}

}  // namespace
}  // namespace iaido
