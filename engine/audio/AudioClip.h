#pragma once
// A sound in memory: float PCM, mono or interleaved stereo, at its own sample rate. Clips are
// immutable once built and shared between the sources and voices that play them.

#include <memory>
#include <string>
#include <vector>

namespace iaido {

struct AudioClip {
  std::string name;
  int sampleRate = 48000;
  int channels = 1;            // 1 mono, 2 stereo (left, right interleaved)
  std::vector<float> samples;  // Frames() * channels values, nominally within [-1, 1]

  int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  float LengthSeconds() const {
    return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0.0f;
  }
  bool Empty() const { return Frames() == 0 || sampleRate <= 0; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace iaido
