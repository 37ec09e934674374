#pragma once
// Renders recipes to clips. Deterministic: the same recipe and rate give the same samples.
// Sound clips come out mono; music tracks stereo, exactly one loop long, with the tails of the
// last notes and of the reverb wrapped round to the start so the loop joins without a seam.

#include <atomic>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"

namespace iaido {

class Synthesizer {
 public:
  explicit Synthesizer(int sampleRate = 48000) : sampleRate_(sampleRate) {}
  int SampleRate() const { return sampleRate_; }

  AudioClip Render(const ClipRecipe& recipe) const;
  // pitchScale multiplies every oscillator pitch (instrument notes).
  std::vector<float> RenderMono(const ClipRecipe& recipe, float pitchScale = 1.0f) const;
  // With `stop` set (from another thread) the render gives up between notes and returns an
  // empty clip.
  AudioClip RenderTrack(const TrackRecipe& track, const std::atomic<bool>* stop = nullptr) const;

 private:
  int sampleRate_;
};

}  // namespace iaido
