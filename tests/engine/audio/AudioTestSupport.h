#pragma once
// Small fixtures for the mixer tests: flat clips whose every sample is known, and a helper that
// mixes a number of frames into a fresh buffer.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace iaido::audiotest {

inline AudioClipPtr FlatClip(float value, int frames, int sampleRate = 48000, int channels = 1) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "flat";
  clip->sampleRate = sampleRate;
  clip->channels = channels;
  clip->samples.assign(static_cast<size_t>(frames * channels), value);
  return clip;
}

inline std::vector<float> MixFrames(AudioSystem& audio, int frames) {
  std::vector<float> out(static_cast<size_t>(2 * frames), 123.0f);
  audio.Mix(out.data(), frames);
  return out;
}

// The number of leading frames whose left sample is not silent.
inline int SoundingFrames(const std::vector<float>& stereo) {
  int last = -1;
  for (size_t i = 0; i < stereo.size() / 2; ++i)
    if (std::fabs(stereo[2 * i]) > 1e-6f) last = static_cast<int>(i);
  return last + 1;
}

}  // namespace iaido::audiotest
