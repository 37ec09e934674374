#pragma once
// Recipes for the sounds the game makes for itself at start-up: layers of oscillators, noise and
// plucked strings, each shaped by an envelope, filters and pitch sweeps, summed into one clip;
// and music loops sequenced from such instruments. Plain immutable data: SynthRecipeParser
// reads them from content, Synthesizer renders them.

#include <cstdint>
#include <string>
#include <vector>

namespace iaido {

enum class Wave { Sine, Square, Saw, Triangle, Noise, String };

// Attack rises linearly; decay falls to the sustain level, release (at the layer's end) to
// silence, both along (1 - x)^curve, so a larger curve dies away faster at first.
struct Envelope {
  float attackSeconds = 0.002f;
  float decaySeconds = 0.1f;
  float sustainLevel = 0.0f;
  float releaseSeconds = 0.02f;
  float curve = 2.0f;
};

enum class FilterType { LowPass, HighPass, BandPass };

// A resonant two-pole filter whose corner moves exponentially from freqHz to freqEndHz over
// sweepSeconds (0: the whole layer).
struct FilterRecipe {
  FilterType type = FilterType::LowPass;
  float freqHz = 1000.0f;
  float freqEndHz = 1000.0f;
  float q = 0.707f;
  float sweepSeconds = 0.0f;
};

struct Partial {
  float ratio = 1.0f;
  float gain = 1.0f;
};

struct LayerRecipe {
  Wave wave = Wave::Sine;
  // Oscillator pitch, sliding exponentially to freqEndHz over sweepSeconds (0: the whole layer).
  // For noise, a non-zero pitch holds each random value for one period (a grittier noise).
  float freqHz = 440.0f;
  float freqEndHz = 440.0f;
  float sweepSeconds = 0.0f;
  float startSeconds = 0.0f;
  float durationSeconds = 0.0f;  // 0: to the end of the clip
  float gain = 1.0f;
  float duty = 0.5f;  // square waves
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  // fraction of the pitch
  float tremoloHz = 0.0f;
  float tremoloDepth = 0.0f;        // 0..1: how far the level dips each tremolo cycle
  float drive = 0.0f;               // soft saturation after the filters; 0 is clean
  float stringDecaySeconds = 1.0f;  // plucked string: time to fall by 60 dB
  float stringBrightness = 0.7f;    // plucked string: 0 dull .. 1 bright pluck
  std::vector<Partial> partials;    // sine layers: when given, the sum of these sines replaces the one
  Envelope envelope;
  std::vector<FilterRecipe> filters;  // applied in order
  uint32_t seed = 1;
};

struct EchoRecipe {
  float delaySeconds = 0.0f;  // 0: no echo
  float feedback = 0.3f;
  float mix = 0.3f;
  float damp = 0.3f;  // 0 bright repeats .. 1 dark
};

struct ReverbRecipe {
  float mix = 0.0f;  // 0: no reverb
  float room = 0.6f;
  float damp = 0.4f;
};

struct ClipRecipe {
  std::string name;
  float lengthSeconds = 0.5f;
  std::vector<LayerRecipe> layers;
  EchoRecipe echo;
  ReverbRecipe reverb;
  float peak = 0.8f;  // the clip is scaled so its loudest sample has this level; 0: left as is
};

// A note or hit of a pattern: which step, how hard, at what pitch.
struct NoteEvent {
  int step = 0;
  float velocity = 1.0f;
  float freqHz = 0.0f;  // 0: the instrument's own pitch
};

struct PatternRecipe {
  std::string instrument;
  std::vector<NoteEvent> notes;
  int lengthSteps = 0;  // the pattern repeats every lengthSteps across the loop
  float gain = 1.0f;
  float pan = 0.0f;         // -1 left .. 1 right
  float reverbSend = 0.0f;  // 0..1 of the signal sent to the track's reverb
  float pitch = 1.0f;       // scales the pitch of every note or hit
};

struct InstrumentRecipe {
  ClipRecipe clip;
  float baseHz = 0.0f;  // the pitch the clip's layers are written at; notes scale from it
};

struct TrackRecipe {
  std::string name;
  float bpm = 120.0f;
  int bars = 4;
  int beatsPerBar = 4;
  int stepsPerBeat = 4;
  float swing = 0.0f;     // 0..0.5: how late the off-beat steps fall, as a fraction of a step
  float humanize = 0.0f;  // 0..1: random spread of note velocities
  uint32_t seed = 1;
  std::vector<std::pair<std::string, InstrumentRecipe>> instruments;
  std::vector<PatternRecipe> patterns;
  ReverbRecipe reverb;
  float peak = 0.7f;

  int TotalSteps() const { return bars * beatsPerBar * stepsPerBeat; }
};

}  // namespace iaido
