#pragma once
// A loudness meter after ITU-R BS.1770: each channel K-weighted (a high shelf of about +4 dB
// above 1.5 kHz, the head's effect, then a high-pass at 38 Hz), mean squares over 400 ms blocks
// that overlap by three quarters, and the integrated loudness gated twice: blocks under -70
// LUFS are left out, then blocks more than 10 LU under the mean of the rest. Short-term loudness
// is the same over 3 s windows, momentary over one block. True peak is found by oversampling
// four times (a windowed-sinc interpolator), so a peak between two samples counts.
//
//   LoudnessMeter meter(48000, 2);
//   meter.Add(samples.data(), frames);   // interleaved, as often as needed
//   double lufs = meter.Integrated();    // -inf when everything was gated away

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace iaido {

class LoudnessMeter {
 public:
  LoudnessMeter(int sampleRate, int channels);

  void Add(const float* interleaved, int64_t frames);

  double Integrated() const;
  // The loudest 3 s window and 400 ms block (stepped by 100 ms), in LUFS; -inf when too short.
  double MaxShortTerm() const;
  double MaxMomentary() const;
  // dB of full scale: the loudest sample, and the loudest reconstructed between samples.
  double SamplePeakDb() const;
  double TruePeakDb() const;
  int64_t Frames() const { return frames_; }

 private:
  struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double Run(double x) {
      const double y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  static constexpr int kOversample = 4;
  static constexpr int kTapsPerPhase = 16;

  // The power of each 100 ms step so far (summed over channels); blocks are four in a row.
  double WindowLoudness(size_t firstStep, size_t steps) const;

  int sampleRate_;
  int channels_;
  int64_t frames_ = 0;
  std::vector<Biquad> shelf_, highPass_;
  int stepFrames_;
  int64_t inStep_ = 0;
  double stepSum_ = 0.0;
  std::vector<double> steps_;
  // True peak: the last kTapsPerPhase samples of each channel and the interpolator's phases.
  std::vector<std::array<float, kTapsPerPhase>> history_;
  std::array<std::array<float, kTapsPerPhase>, kOversample> phases_{};
  int historyAt_ = 0;
  float samplePeak_ = 0.0f;
  float truePeak_ = 0.0f;
};

}  // namespace iaido
