/*
 * Measures the loudness and the peaks of audio fed in as a stream. Add filters each sample, sums
 * the squared results over the channels and stores one mean in steps_ for each full tenth of a
 * second; the loudness queries read only those steps, so a step still being filled does not count.
 * The peaks come from the unfiltered samples. Filter, history and step state carry over between
 * calls, so a signal may arrive in pieces of any length as long as they come in order.
 */
#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace iaido {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kNoLoudness = -std::numeric_limits<double>::infinity();

// A mean square of 1.0 gives -0.691 and 0.1 gives -10.691; silence gives minus infinity, which
// falls below any gate.
double Lufs(double meanSquare) { return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : kNoLoudness; }
}  // namespace

// The vectors and stepFrames_ use the clamped members, which are declared earlier and so are set
// first. A step is 4800 frames at 48000 Hz; the division drops any remainder, so 11025 Hz gives
// 1102.
LoudnessMeter::LoudnessMeter(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 8000)),
      channels_(std::max(channels, 1)),
      shelf_(static_cast<size_t>(channels_)),
      highPass_(static_cast<size_t>(channels_)),
      stepFrames_(sampleRate_ / 10),
      history_(static_cast<size_t>(channels_)) {
  const double fs = static_cast<double>(sampleRate_);
  // The K-weighting filters, worked out for this rate (at 48 kHz they are the standard's table).
  {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / fs);
    // vh is the shelf's gain as a factor, about 1.585. With these coefficients the filter passes
    // DC at 1 and reaches vh at the top of the band.
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad b;
    b.b0 = (vh + vb * k / q + k * k) / a0;
    b.b1 = 2.0 * (k * k - vh) / a0;
    b.b2 = (vh - vb * k / q + k * k) / a0;
    b.a1 = 2.0 * (k * k - 1.0) / a0;
    b.a2 = (1.0 - k / q + k * k) / a0;
    // Every channel gets the same coefficients but its own copy, because z1 and z2 hold that
    // channel's running state.
    std::fill(shelf_.begin(), shelf_.end(), b);
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / fs);
    const double a0 = 1.0 + k / q + k * k;
    Biquad b;
    // These three sum to zero, so a constant offset in the signal adds nothing to the loudness
    // once the filter has settled.
    b.b0 = 1.0;
    b.b1 = -2.0;
    b.b2 = 1.0;
    b.a1 = 2.0 * (k * k - 1.0) / a0;
    b.a2 = (1.0 - k / q + k * k) / a0;
    std::fill(highPass_.begin(), highPass_.end(), b);
  }
  // The interpolator: a Blackman-windowed sinc at the original band's edge, cut into four
  // phases of 16 taps, each phase scaled to pass DC unchanged.
  const int taps = kOversample * kTapsPerPhase;
  for (int p = 0; p < kOversample; ++p) {
    double sum = 0.0;
    for (int t = 0; t < kTapsPerPhase; ++t) {
      // Phase p takes every fourth tap of the 64. The centre lies at 31.5, so x runs from -7.875
      // to 7.875 input samples.
      const int n = t * kOversample + p;
      const double x = (static_cast<double>(n) - (taps - 1) / 2.0) / kOversample;
      const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(kPi * x) / (kPi * x);
      const double w = 0.42 - 0.5 * std::cos(2.0 * kPi * n / (taps - 1)) + 0.08 * std::cos(4.0 * kPi * n / (taps - 1));
      phases_[static_cast<size_t>(p)][static_cast<size_t>(t)] = static_cast<float>(sinc * w);
      sum += sinc * w;
    }
    // Without this the phases would differ slightly in gain, and a steady signal would show false
    // peaks between its samples.
    for (float& c : phases_[static_cast<size_t>(p)]) c = static_cast<float>(static_cast<double>(c) / sum);
  }
  for (auto& h : history_) h.fill(0.0f);
}

// The buffer must hold frames * channels_ values.
void LoudnessMeter::Add(const float* interleaved, int64_t frames) {
  for (int64_t i = 0; i < frames; ++i) {
    double power = 0.0;
    for (int c = 0; c < channels_; ++c) {
      const float x = interleaved[i * channels_ + c];
      const size_t ch = static_cast<size_t>(c);
      const double y = highPass_[ch].Run(shelf_[ch].Run(static_cast<double>(x)));
      // Channels are added, not averaged: the same signal in two channels reads about 3 LU louder
      // than in one.
      power += y * y;
      samplePeak_ = std::max(samplePeak_, std::fabs(x));
      // The newest sample into the history ring, then every phase between it and the last.
      auto& h = history_[ch];
      h[static_cast<size_t>(historyAt_)] = x;
      for (const auto& phase : phases_) {
        float v = 0.0f;
        // Walks back from the newest sample. Adding kTapsPerPhase keeps the index from going
        // negative: at position 0, t = 1 reads slot 15.
        for (int t = 0; t < kTapsPerPhase; ++t)
          v += phase[static_cast<size_t>(t)] * h[static_cast<size_t>((historyAt_ - t + kTapsPerPhase) % kTapsPerPhase)];
        truePeak_ = std::max(truePeak_, std::fabs(v));
      }
    }
    // All channels share one write position, so it moves only after the whole frame is stored.
    historyAt_ = (historyAt_ + 1) % kTapsPerPhase;
    stepSum_ += power;
    if (++inStep_ == stepFrames_) {
      steps_.push_back(stepSum_ / stepFrames_);
      stepSum_ = 0.0;
      inStep_ = 0;
    }
  }
  frames_ += frames;
  // No phase lands exactly on an input sample, so the interpolated peak alone could come out below
  // the sample peak.
  truePeak_ = std::max(truePeak_, samplePeak_);
}

// The caller must keep firstStep + steps within steps_ and steps above zero; nothing is checked
// here.
double LoudnessMeter::WindowLoudness(size_t firstStep, size_t steps) const {
  double sum = 0.0;
  for (size_t k = 0; k < steps; ++k) sum += steps_[firstStep + k];
  return Lufs(sum / static_cast<double>(steps));
}

double LoudnessMeter::Integrated() const {
  std::vector<double> blocks;  // mean squares of the 400 ms blocks
  for (size_t s = 0; s + 4 <= steps_.size(); ++s)
    blocks.push_back((steps_[s] + steps_[s + 1] + steps_[s + 2] + steps_[s + 3]) / 4.0);
  // Averages the power, not the decibels, of the blocks strictly above the threshold. Zero means
  // that none passed.
  auto gatedMean = [&](double threshold) {
    double sum = 0.0;
    size_t n = 0;
    for (double z : blocks)
      if (Lufs(z) > threshold) {
        sum += z;
        ++n;
      }
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0.0) return kNoLoudness;
  // If the first pass averages -20 LUFS, the second keeps only blocks above -30.
  return Lufs(gatedMean(Lufs(absolute) - 10.0));
}

double LoudnessMeter::MaxShortTerm() const {
  double best = kNoLoudness;
  // Written as s + 30 <= size because size - 30 would wrap around, being unsigned, when there are
  // fewer than 30 steps.
  for (size_t s = 0; s + 30 <= steps_.size(); ++s) best = std::max(best, WindowLoudness(s, 30));
  return best;
}

double LoudnessMeter::MaxMomentary() const {
  double best = kNoLoudness;
  for (size_t s = 0; s + 4 <= steps_.size(); ++s) best = std::max(best, WindowLoudness(s, 4));
  return best;
}

double LoudnessMeter::SamplePeakDb() const {
  return samplePeak_ > 0.0f ? 20.0 * std::log10(static_cast<double>(samplePeak_)) : kNoLoudness;
}

double LoudnessMeter::TruePeakDb() const {
  return truePeak_ > 0.0f ? 20.0 * std::log10(static_cast<double>(truePeak_)) : kNoLoudness;
}

}  // namespace iaido
