#pragma once
// Renders recipes to clips. Deterministic: the same recipe and rate give the same samples.
// Sound clips come out mono and dry (their room is the mixer's, played live). A music track is
// kept as its notes (SequenceTrack: each distinct note rendered once, the mixer plays the loop
// from them); RenderTrack writes the whole loop out instead, stereo, exactly one loop long, with
// the tails of the last notes and of the reverb wrapped round to the start so the loop joins
// without a seam (for listening and for checking the sequence against).

#include <atomic>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"

namespace iaido {

class Synthesizer {
 public:
  explicit Synthesizer(int sampleRate = 48000) : sampleRate_(sampleRate) {}
  int SampleRate() const { return sampleRate_; }

  AudioClip Render(const ClipRecipe& recipe) const;
  // pitchScale multiplies every oscillator pitch (instrument notes). The clip's reverb, if any,
  // is baked in.
  std::vector<float> RenderMono(const ClipRecipe& recipe, float pitchScale = 1.0f) const;
  // With `stop` set (from another thread) these give up between notes and return an empty clip.
  AudioClip SequenceTrack(const TrackRecipe& track, const std::atomic<bool>* stop = nullptr) const;
  AudioClip RenderTrack(const TrackRecipe& track, const std::atomic<bool>* stop = nullptr) const;
  // Adds loop frames [from, from + frames) of the sequence, every note's tail wrapped round, into
  // left, right and (when not null) the reverb send.
  static void MixLoop(const AudioSequence& seq, int64_t from, int frames, float* left, float* right, float* send);

 private:
  std::vector<float> RenderMonoImpl(const ClipRecipe& recipe, float pitchScale, bool bakeReverb) const;
  std::shared_ptr<AudioSequence> BuildSequence(const TrackRecipe& track, const std::atomic<bool>* stop) const;
  int sampleRate_;
};

}  // namespace iaido
