#pragma once
// Reads sound and music recipes from JSON content. Times are in seconds and pitches in Hz, and
// the keys say so ("lengthSeconds", "freqHz"); keys starting with "_" are comments. Unknown
// keys, wrong types and values out of range are errors, reported once as
//   <file>: <JSON pointer>: expected <what>, got <what was there>
// so a typo in content stops start-up with the place to fix.
//
// A sound table:
//   { "clips":  { "<clip>": <clip recipe>, ... },
//     "sounds": [ { "name": "...", "clip": "<clip>", "volume": 1, "pitch": 1 }, ... ],
//     "ranges": { "<label>": <range code>, ... } }      (labels for the codes clips pass)
// A clip recipe:
//   { "lengthSeconds": 0.3, "peak": 0.8, "layers": [ <layer>, ... ],
//     "echo": { "delaySeconds", "feedback", "mix", "damp" }, "reverb": { "mix", "room", "damp" } }
// A layer:
//   { "wave": "sine|square|saw|triangle|noise|string", "freqHz", "freqEndHz", "sweepSeconds",
//     "startSeconds", "durationSeconds", "gain", "duty", "vibratoHz", "vibratoDepth",
//     "tremoloHz", "tremoloDepth", "drive",
//     "stringDecaySeconds", "stringBrightness", "seed", "partials": [[ratio, gain], ...],
//     "envelope": { "attackSeconds", "decaySeconds", "sustain", "releaseSeconds", "curve" },
//     "filters": [ { "type": "lowpass|highpass|bandpass", "freqHz", "freqEndHz", "q",
//                    "sweepSeconds" }, ... ] }
// A music file:
//   { "tracks": { "<track>": { "bpm", "bars", "beatsPerBar", "stepsPerBeat", "swing",
//       "humanize", "seed", "peak", "reverb": {...},
//       "instruments": { "<name>": <clip recipe> + "baseHz", ... },
//       "patterns": [ { "instrument", "gain", "pan", "reverbSend", "pitch",
//                       "hits": "X..x.." | "notes": "D4 . A4:0.6 -" }, ... ] } } }
//   "hits" has one character per step: X full, x softer, o ghost, . rest.
//   "notes" has one token per step: a note name with octave (C4, F#3, Bb2) and an optional
//   ":velocity", or "." / "-" for a rest. A pattern shorter than the track repeats.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/SynthRecipe.h"

namespace iaido {

// What to play when something happens: one of a few sounds of the table (taken in turn), a little
// pitch and level variation so no two in a row sound alike, a place by the event's lane, a pitch
// that climbs with a count of the event's, and a duck of the music.
struct CueRecipe {
  std::string event;
  std::vector<std::string> sounds;  // names in the sound table
  float volume = 1.0f;              // times the sound's own
  float pitchSpread = 0.0f;         // each play within +- this fraction of the pitch
  float gainSpreadDb = 0.0f;        // and within +- this many dB
  float lanePan = 0.0f;             // 0..1: how far to its side an event with a lane (`dir`) sounds
  std::string countField;           // a number field of the event that raises the pitch ...
  float semitonesPerCount = 0.0f;   // ... by this much a count,
  float maxSemitones = 12.0f;       // at most this far
  float duckLevel = 1.0f;           // the music dips to this (1: no duck) ...
  float duckAttackSeconds = 0.03f, duckHoldSeconds = 0.0f, duckReleaseSeconds = 0.5f;
};

struct SoundTableRecipe {
  struct Entry {
    std::string name;
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
  };
  std::vector<ClipRecipe> clips;
  std::vector<Entry> sounds;
  std::vector<std::pair<std::string, float>> ranges;
  std::vector<CueRecipe> cues;
};

struct MusicRecipe {
  std::vector<TrackRecipe> tracks;
};

// Each returns false and sets error on the first fault; `file` only labels the messages.
bool ParseSoundTable(std::string_view jsonText, std::string_view file, SoundTableRecipe& out, std::string& error);
bool ParseMusic(std::string_view jsonText, std::string_view file, MusicRecipe& out, std::string& error);

// A note name ("A4", "C#5", "Bb2") as Hz with A4 = 440; 0 when it is not a note name.
float NoteFrequency(std::string_view name);

}  // namespace iaido
