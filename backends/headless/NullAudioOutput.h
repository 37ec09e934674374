#pragma once
// No sound device. Nothing pulls by itself: a test or the harness pulls frames from the mixer,
// either a count at a time or by the game time that passed, so sound advances in step with the
// fixed frame time and a run is reproducible. With capture on, what was pulled is kept (for a
// WAV of a harness run).

#include <cstdint>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace iaido::headless {

class NullAudioOutput : public AudioOutput {
 public:
  bool Start(int sampleRate, FillCallback fill) override;
  void Stop() override;
  bool Started() const override { return started_; }
  int SampleRate() const override { return started_ ? sampleRate_ : 0; }

  // Fills 2 * frames samples from the callback; silence, returning 0, when stopped.
  int Pull(float* interleavedStereo, int frames);
  std::vector<float> Pull(int frames);
  // Pulls as many frames as `seconds` of sound hold, carrying the fraction of a frame over to
  // the next call (sixty calls of 1/60 s pull exactly one second). Returns the frames pulled.
  int Advance(double seconds);

  int64_t FramesPulled() const { return framesPulled_; }
  void SetCapture(bool capture) { capture_ = capture; }
  // Interleaved stereo pulled while capture was on.
  const std::vector<float>& Captured() const { return captured_; }
  void ClearCaptured() { captured_.clear(); }

 private:
  FillCallback fill_;
  int sampleRate_ = 0;
  bool started_ = false;
  bool capture_ = false;
  double pendingFrames_ = 0.0;
  int64_t framesPulled_ = 0;
  std::vector<float> scratch_;
  std::vector<float> captured_;
};

}  // namespace iaido::headless
