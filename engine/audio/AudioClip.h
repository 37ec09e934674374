#pragma once
// A sound in memory: float PCM, mono or interleaved stereo, at its own sample rate. Clips are
// immutable once built and shared between the sources and voices that play them.
//
// A music loop is a clip too, but kept as its notes: `sequence` holds each distinct note's
// samples once and when each plays, and the mixer plays the loop from them (stereo, one loop
// long, the tails of the last notes running on into the next time round). Its `samples` stay
// empty; a loop of half a minute costs its few notes instead of tens of megabytes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace iaido {

struct AudioSequence {
  struct Note {
    int64_t start = 0;   // frame within the loop
    uint32_t sound = 0;  // index into sounds
    float left = 1.0f, right = 1.0f;
    float send = 0.0f;  // to the loop's own reverb
  };
  int64_t loopFrames = 0;
  std::vector<Note> notes;                 // by start
  std::vector<std::vector<float>> sounds;  // mono samples at the clip's rate
  float gain = 1.0f;                       // scales the whole loop
  float reverbMix = 0.0f, reverbRoom = 0.6f, reverbDamp = 0.4f;
};

struct AudioClip {
  std::string name;
  int sampleRate = 48000;
  int channels = 1;            // 1 mono, 2 stereo (left, right interleaved)
  std::vector<float> samples;  // Frames() * channels values, nominally within [-1, 1]
  // How much of the clip the mixer sends to the effects bus's room (0: dry).
  float reverbSend = 0.0f;
  std::shared_ptr<const AudioSequence> sequence;  // a loop played from its notes; samples empty

  int Frames() const {
    if (sequence) return static_cast<int>(sequence->loopFrames);
    return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
  }
  float LengthSeconds() const {
    return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0.0f;
  }
  bool Empty() const { return Frames() == 0 || sampleRate <= 0; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace iaido
