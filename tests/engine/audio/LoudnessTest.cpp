// The loudness meter against signals whose loudness is known from the standard: a 1 kHz tone, the
// two gates, and peaks that fall between samples.

#include "engine/audio/Loudness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace iaido {
namespace {

constexpr int kRate = 48000;

// Interleaved stereo: a sine of `amplitude` (each side's own) at `hz` for `seconds`.
std::vector<float> Tone(double hz, double seconds, float left, float right, double phase = 0.0) {
  const size_t n = static_cast<size_t>(seconds * kRate);
  std::vector<float> s(2 * n);
  for (size_t i = 0; i < n; ++i) {
    const float v = static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / kRate + phase));
    s[2 * i] = v * left;
    s[2 * i + 1] = v * right;
  }
  return s;
}

double IntegratedOf(const std::vector<std::vector<float>>& parts) {
  LoudnessMeter meter(kRate, 2);
  for (const auto& p : parts) meter.Add(p.data(), static_cast<int64_t>(p.size() / 2));
  return meter.Integrated();
}

// A full-scale 1 kHz sine on one channel reads -3.01 LUFS; the K-weighting leaves 1 kHz alone,
// so each halving of the level is 6.02 LU less, and the second channel adds 3.01.
TEST(LoudnessMeter, AThousandHertzToneReadsItsLevel) {
  struct Case {
    float left, right;
    double lufs;
  } cases[] = {{1.0f, 0.0f, -3.01}, {0.5f, 0.0f, -9.03}, {0.1f, 0.1f, -20.0}, {0.01f, 0.01f, -40.0}};
  for (const Case& c : cases) {
    const double got = IntegratedOf({Tone(997.0, 5.0, c.left, c.right)});
    EXPECT_NEAR(got, c.lufs, 0.1) << c.left << " / " << c.right;
  }
  // The weighting: a low tone counts for less, a high one for a little more.
  EXPECT_LT(IntegratedOf({Tone(40.0, 5.0, 0.1f, 0.1f)}), -21.0);
  EXPECT_GT(IntegratedOf({Tone(5000.0, 5.0, 0.1f, 0.1f)}), -20.0 + 2.0);
}

// Silence is gated out absolutely, a much quieter stretch relatively: neither drags the
// integrated loudness down, and a stretch inside 10 LU still counts.
TEST(LoudnessMeter, TheGatesLeaveOutSilenceAndTheQuietStretches) {
  const auto loud = Tone(997.0, 10.0, 0.1f, 0.1f);  // -20
  EXPECT_NEAR(IntegratedOf({loud, std::vector<float>(2 * 10 * kRate, 0.0f)}), -20.0, 0.1);
  EXPECT_NEAR(IntegratedOf({loud, Tone(997.0, 10.0, 0.01f, 0.01f)}), -20.0, 0.15) << "-40 is under the relative gate";
  // -20 and -26 (inside the gate): their power mean, -22.03.
  EXPECT_NEAR(IntegratedOf({loud, Tone(997.0, 10.0, 0.05f, 0.05f)}), -22.03, 0.15);
  LoudnessMeter quiet(kRate, 2);
  const auto hush = Tone(997.0, 2.0, 1e-5f, 1e-5f);
  quiet.Add(hush.data(), static_cast<int64_t>(hush.size() / 2));
  EXPECT_TRUE(std::isinf(quiet.Integrated())) << "all under -70";
}

TEST(LoudnessMeter, ShortTermAndMomentaryFindTheLoudestMoment) {
  LoudnessMeter meter(kRate, 2);
  const auto quiet = Tone(997.0, 6.0, 0.01f, 0.01f);
  const auto burst = Tone(997.0, 0.5, 0.5f, 0.5f);  // -6 for half a second
  meter.Add(quiet.data(), 6 * kRate);
  meter.Add(burst.data(), kRate / 2);
  meter.Add(quiet.data(), 6 * kRate);
  EXPECT_NEAR(meter.MaxMomentary(), -6.0, 0.3);
  // Three seconds holding the half second: about 7.8 LU under it.
  EXPECT_NEAR(meter.MaxShortTerm(), -6.0 + 10.0 * std::log10(0.5 / 3.0), 0.5);
}

// A tone at a quarter of the rate sampled 45 degrees off its crests: every sample is 3 dB under the
// wave's true crest, which the oversampled peak finds.
TEST(LoudnessMeter, TruePeakFindsTheCrestBetweenSamples) {
  LoudnessMeter meter(kRate, 2);
  const auto tone = Tone(kRate / 4.0, 1.0, 0.9f, 0.9f, 3.14159265358979 / 4.0);
  meter.Add(tone.data(), kRate);
  const double crest = 20.0 * std::log10(0.9);
  EXPECT_NEAR(meter.SamplePeakDb(), crest - 3.01, 0.05);
  EXPECT_NEAR(meter.TruePeakDb(), crest, 0.5);
  EXPECT_GE(meter.TruePeakDb(), meter.SamplePeakDb());
}

}  // namespace
}  // namespace iaido
