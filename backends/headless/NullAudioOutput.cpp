/*
 * Hands sound to whoever pulls it, with no device or thread of its own. Start stores the callback,
 * Advance turns elapsed seconds into a frame count, and both it and the vector Pull go through the
 * raw Pull, the one place that calls the callback, counts frames and captures.
 */
#include "backends/headless/NullAudioOutput.h"

#include <algorithm>
#include <cmath>

namespace iaido::headless {

bool NullAudioOutput::Start(int sampleRate, FillCallback fill) {
  Stop();
  if (sampleRate <= 0 || !fill) return false;
  fill_ = std::move(fill);
  sampleRate_ = sampleRate;
  started_ = true;
  return true;
}

void NullAudioOutput::Stop() {
  started_ = false;
  fill_ = nullptr;
  sampleRate_ = 0;
  pendingFrames_ = 0.0;
}

int NullAudioOutput::Pull(float* interleavedStereo, int frames) {
  if (frames <= 0 || !interleavedStereo) return 0;
  if (!started_) {
    std::fill(interleavedStereo, interleavedStereo + 2 * static_cast<size_t>(frames), 0.0f);
    return 0;
  }
  fill_(interleavedStereo, frames);
  framesPulled_ += frames;
  if (capture_)
    captured_.insert(captured_.end(), interleavedStereo, interleavedStereo + 2 * static_cast<size_t>(frames));
  return frames;
}

std::vector<float> NullAudioOutput::Pull(int frames) {
  std::vector<float> out(2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
  Pull(out.data(), frames);
  return out;
}

// At 22050 Hz a 1/60 s step is 367.5 frames: the first call pulls 367, the next 368. The 1e-6
// stops a sum rounded to just under a whole number from losing a frame; max then keeps the carry
// from going negative. The negated test also turns away NaN.
int NullAudioOutput::Advance(double seconds) {
  if (!started_ || !(seconds > 0.0)) return 0;
  pendingFrames_ += seconds * sampleRate_;
  const int frames = static_cast<int>(std::floor(pendingFrames_ + 1e-6));
  if (frames <= 0) return 0;
  pendingFrames_ = std::max(0.0, pendingFrames_ - frames);
  scratch_.resize(2 * static_cast<size_t>(frames));
  return Pull(scratch_.data(), frames);
}

}  // namespace iaido::headless
