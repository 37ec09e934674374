/*
 * Checks the parsers that turn sound-table and music JSON into recipe structs. Each parser gets
 * one document that must succeed, with some fields left out to show the defaults, and then a table
 * of broken documents that must fail. Small builders wrap a layer or a pattern in an otherwise
 * valid document, so the failure reported is the one under test. Each broken document is parsed
 * into a fresh recipe; the error must contain the expected text, and the recipe must stay empty.
 */
#include "engine/audio/SynthRecipeParser.h"

#include <gtest/gtest.h>
#include <string>

namespace iaido {
namespace {

// A minimal table around one layer, so each case shows only what it breaks.
std::string TableWithLayer(const std::string& layer) {
  // The layer lands at /clips/blip/layers/0, which is the path the expected messages use. The
  // argument is pasted in as raw JSON, so it must be a complete object.
  return R"({"clips": {"blip": {"lengthSeconds": 0.1, "layers": [)" + layer +
         R"(]}}, "sounds": [{"name": "Blip", "clip": "blip"}]})";
}

TEST(SoundTableParser, ReadsRecipesWithTheirDefaults) {
  const std::string text = R"({
    "_about": "comments are keys starting with an underscore",
    "clips": {
      "blip": {"lengthSeconds": 0.2, "peak": 0.5,
               "layers": [{"wave": "square", "freqHz": 300, "freqEndHz": 150, "duty": 0.25,
                           "envelope": {"attackSeconds": 0.01, "sustain": 0.3},
                           "filters": [{"type": "highpass", "freqHz": 80, "q": 1.5}]},
                          {"wave": "sine", "freqHz": 100, "partials": [[1, 1], [2.5, 0.5]]}],
               "echo": {"delaySeconds": 0.1}},
      "hiss": {"lengthSeconds": 0.1, "layers": [{"wave": "noise"}]}
    },
    "sounds": [{"name": "Blip", "clip": "blip", "volume": 0.5, "pitch": 1.2}, {"name": "Hiss", "clip": "hiss"}],
    "ranges": {"blips": 0.1}
  })";
  SoundTableRecipe t;
  std::string error;
  ASSERT_TRUE(ParseSoundTable(text, "sounds.json", t, error)) << error;
  ASSERT_EQ(t.clips.size(), 2u);
  // Clips are picked by name, so the test does not depend on their order in the vector; sounds, by
  // contrast, are checked by index.
  const ClipRecipe& blip = t.clips[0].name == "blip" ? t.clips[0] : t.clips[1];
  EXPECT_FLOAT_EQ(blip.lengthSeconds, 0.2f);
  EXPECT_FLOAT_EQ(blip.peak, 0.5f);
  ASSERT_EQ(blip.layers.size(), 2u);
  const LayerRecipe& sq = blip.layers[0];
  EXPECT_EQ(sq.wave, Wave::Square);
  EXPECT_FLOAT_EQ(sq.freqHz, 300.0f);
  EXPECT_FLOAT_EQ(sq.freqEndHz, 150.0f);
  EXPECT_FLOAT_EQ(sq.duty, 0.25f);
  EXPECT_FLOAT_EQ(sq.envelope.attackSeconds, 0.01f);
  EXPECT_FLOAT_EQ(sq.envelope.sustainLevel, 0.3f);
  // The envelope names only attack and sustain, so decay must keep the value of a
  // default-constructed Envelope.
  EXPECT_FLOAT_EQ(sq.envelope.decaySeconds, Envelope{}.decaySeconds);
  ASSERT_EQ(sq.filters.size(), 1u);
  EXPECT_EQ(sq.filters[0].type, FilterType::HighPass);
  EXPECT_FLOAT_EQ(sq.filters[0].freqEndHz, 80.0f) << "no sweep unless asked";
  // With no freqEndHz the end pitch copies this layer's own freqHz of 100, so leaving the key out
  // means a constant pitch.
  EXPECT_FLOAT_EQ(blip.layers[1].freqEndHz, 100.0f);
  ASSERT_EQ(blip.layers[1].partials.size(), 2u);
  EXPECT_FLOAT_EQ(blip.layers[1].partials[1].ratio, 2.5f);
  EXPECT_FLOAT_EQ(blip.echo.delaySeconds, 0.1f);
  ASSERT_EQ(t.sounds.size(), 2u);
  EXPECT_EQ(t.sounds[0].clip, "blip");
  EXPECT_FLOAT_EQ(t.sounds[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(t.sounds[1].pitch, 1.0f);
  ASSERT_EQ(t.ranges.size(), 1u);
  EXPECT_FLOAT_EQ(t.ranges[0].second, 0.1f);
}

// `n` copies of `item`, joined by `separator`.
std::string Repeated(const std::string& item, int n, const std::string& separator = ", ") {
  std::string out;
  // The separator goes before each item but the first, so three copies hold two separators and
  // zero copies give an empty string. A stray comma at either end would make the document fail as
  // bad JSON instead of at the limit being tested.
  for (int i = 0; i < n; ++i) out += (i ? separator : "") + item;
  return out;
}

TEST(SoundTableParser, ErrorsNameTheFileThePlaceAndWhatWasExpected) {
  // Paths run from the root with array positions counted from 0, and a bare / is the root itself.
  // The count case sits one past its limit, 65 layers against 64, so a limit loosened by one would
  // be noticed. The 60 nested arrays plus the outer object make 61 levels, under the limit of 64,
  // so that input gets as far as the type check on /clips, while 100000 levels must be turned away
  // by the depth check.
  struct Case {
    std::string text;
    // A fragment to be found anywhere in the error, not the whole text: some entries stop before
    // the details of a JSON parse error, or list only the first of the allowed keys.
    std::string expected;
  } cases[] = {
      {R"({"clips": {)", "sounds.json: expected valid JSON (parse error at line 1, column 12"},
      {"[1, 2]", "sounds.json: /: expected an object, got an array"},
      {R"({"clips": {}, "sounds": []})",
       "sounds.json: /clips: expected an object of named clip recipes, got an object"},
      {R"({"clips": {"a": {"layers": [{"wave": "sine"}]}}, "sounds": [{"name": "A", "clip": "a"}]})",
       "sounds.json: /clips/a/lengthSeconds: expected a number from 0.001 to 30, got nothing"},
      {TableWithLayer(R"({"wave": "sinus"})"),
       R"(sounds.json: /clips/blip/layers/0/wave: expected one of "sine", "square", "saw", "triangle", "noise", "string", got "sinus")"},
      {TableWithLayer(R"({"wave": "sine", "freqHz": "high"})"),
       R"(sounds.json: /clips/blip/layers/0/freqHz: expected a number from 1 to 20000, got "high")"},
      {TableWithLayer(R"({"wave": "saw", "gain": -1})"),
       "sounds.json: /clips/blip/layers/0/gain: expected a number from 0 to 10, got -1"},
      {TableWithLayer(R"({"wave": "sine", "frequency": 440})"),
       R"(sounds.json: /clips/blip/layers/0/frequency: expected one of the keys "wave", "freqHz")"},
      {TableWithLayer(R"({"wave": "sine", "filters": [{"type": "notch", "freqHz": 100}]})"),
       R"(sounds.json: /clips/blip/layers/0/filters/0/type: expected one of "lowpass", "highpass", "bandpass", got "notch")"},
      {TableWithLayer(R"({"wave": "sine", "filters": [{"type": "lowpass"}]})"),
       "sounds.json: /clips/blip/layers/0/filters/0/freqHz: expected a number from 10 to 20000, got nothing"},
      {TableWithLayer(R"({"wave": "sine", "envelope": {"sustain": 2}})"),
       "sounds.json: /clips/blip/layers/0/envelope/sustain: expected a number from 0 to 1, got 2"},
      {TableWithLayer(R"({"wave": "sine", "partials": [[1, 1], [2]]})"),
       "sounds.json: /clips/blip/layers/0/partials/1: expected a [ratio, gain] pair, got an array"},
      {TableWithLayer(R"({"wave": "saw", "partials": [[1, 1]]})"),
       R"(sounds.json: /clips/blip/layers/0/partials: expected no partials on a layer whose wave is not "sine")"},
      {TableWithLayer(R"({"wave": "sine", "seed": 1.5})"),
       "sounds.json: /clips/blip/layers/0/seed: expected a whole number from 0 to 2147483647, got 1.5"},
      {R"({"clips": {"a": {"lengthSeconds": 0.1, "layers": []}}, "sounds": [{"name": "A", "clip": "a"}]})",
       "sounds.json: /clips/a/layers: expected a non-empty array of layers, got an array"},
      {R"({"clips": {"a": {"lengthSeconds": 0.1, "layers": [{"wave": "sine"}]}}, "sounds": [{"name": "A", "clip": "b"}]})",
       R"(sounds.json: /sounds/0/clip: expected the name of a clip in /clips, got "b")"},
      {R"({"clips": {"a": {"lengthSeconds": 0.1, "layers": [{"wave": "sine"}]}}, "sounds": [{"clip": "a"}]})",
       "sounds.json: /sounds/0/name: expected a string, got nothing"},
      {R"({"clips": {"a": {"lengthSeconds": 0.1, "layers": [{"wave": "sine"}]}}, "sounds": [{"name": "A", "clip": "a", "pitch": 0}]})",
       "sounds.json: /sounds/0/pitch: expected a number from 0.05 to 8, got 0"},
      {R"({"clips": {"a": {"lengthSeconds": 0.1, "layers": [{"wave": "sine"}]}}, "sounds": [{"name": "A", "clip": "a"}], "ranges": {"x": "one"}})",
       R"(sounds.json: /ranges/x: expected a number from 0 to 100000, got "one")"},
      // A deep value where an object belongs is named by its kind, never written out.
      {R"({"clips": )" + std::string(60, '[') + std::string(60, ']') + "}",
       "sounds.json: /clips: expected an object of named clip recipes, got an array"},
      {std::string(100000, '[') + std::string(100000, ']'),
       "sounds.json: expected arrays and objects nested at most 64 deep"},
      {R"({"clips": {"a": {"lengthSeconds": 1e400}}})",
       "sounds.json: expected valid JSON (number overflow parsing '1e400')"},
      {R"({"clips": {"a": {"lengthSeconds": 0.1, "layers": [)" + Repeated(R"({"wave": "sine"})", 65) + "]}}}",
       "sounds.json: /clips/a/layers: expected at most 64 layers, got 65"},
  };
  for (const Case& c : cases) {
    SoundTableRecipe t;
    std::string error;
    // EXPECT rather than ASSERT lets the remaining cases run after one fails, and the streamed
    // text shows which one it was.
    EXPECT_FALSE(ParseSoundTable(c.text, "sounds.json", t, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos)
        << "text: " << c.text << "\nerror:    " << error << "\nexpected: " << c.expected;
    // The bad value may come late: in the case where the range x is "one", the clips and sounds
    // before it are well formed, yet both lists must still be empty after the failure.
    EXPECT_TRUE(t.clips.empty() && t.sounds.empty()) << "nothing half-read is handed out";
  }
}

// Wraps pattern text in a valid track, so a bad pattern is reported under
// /tracks/battle/patterns/0. The only instrument is drum, which makes another instrument name an
// error. Several patterns can be passed if they are already joined by commas, as the case with 65
// patterns does.
std::string TrackWithPattern(const std::string& pattern) {
  return R"({"tracks": {"battle": {"bpm": 120, "instruments": {"drum": {"lengthSeconds": 0.1, "layers": [{"wave": "noise"}]}}, "patterns": [)" +
         pattern + "]}}}";
}

TEST(MusicParser, ReadsTracksPatternsAndNotes) {
  const std::string text = R"({"tracks": {"battle": {
    "bpm": 132, "bars": 2, "swing": 0.1, "reverb": {"mix": 0.5},
    "instruments": {
      "drum": {"lengthSeconds": 0.1, "layers": [{"wave": "noise"}]},
      "koto": {"lengthSeconds": 1.0, "baseHz": 220, "layers": [{"wave": "string", "freqHz": 220}]}
    },
    "patterns": [
      {"instrument": "drum", "hits": "X.x.o..."},
      {"instrument": "koto", "pan": -0.5, "notes": "D4 . | A4:0.5 - Bb3"}
    ]}}})";
  MusicRecipe m;
  std::string error;
  ASSERT_TRUE(ParseMusic(text, "music.json", m, error)) << error;
  ASSERT_EQ(m.tracks.size(), 1u);
  const TrackRecipe& t = m.tracks[0];
  EXPECT_EQ(t.name, "battle");
  // Two bars at the default of 16 steps each, 4 beats of 4 steps.
  EXPECT_EQ(t.TotalSteps(), 32);
  EXPECT_FLOAT_EQ(t.reverb.mix, 0.5f);
  ASSERT_EQ(t.patterns.size(), 2u);
  const PatternRecipe& drum = t.patterns[0];
  EXPECT_EQ(drum.lengthSteps, 8);
  // In X.x.o... the letters at steps 0, 2 and 4 become notes and the dots only advance the step,
  // so eight characters hold three notes.
  ASSERT_EQ(drum.notes.size(), 3u);
  EXPECT_EQ(drum.notes[1].step, 2);
  EXPECT_FLOAT_EQ(drum.notes[0].velocity, 1.0f);
  EXPECT_LT(drum.notes[2].velocity, drum.notes[1].velocity) << "o is a ghost, softer than x";
  const PatternRecipe& koto = t.patterns[1];
  // The steps are D4 at 0, a rest at 1, A4 at 2, the dash at 3 and Bb3 at 4; the dash takes a step
  // but adds no note. A length of 5 does not divide the track's 32 steps and is still accepted.
  EXPECT_EQ(koto.lengthSteps, 5) << "bar lines do not count as steps";
  ASSERT_EQ(koto.notes.size(), 3u);
  EXPECT_EQ(koto.notes[1].step, 2);
  EXPECT_FLOAT_EQ(koto.notes[1].velocity, 0.5f);
  // The :0.5 suffix sets only the velocity, so A4 still gives 440 Hz.
  EXPECT_NEAR(koto.notes[1].freqHz, 440.0f, 0.01f);
  EXPECT_EQ(koto.notes[2].step, 4);
}

// Steps in these messages count from 0 and include rests: in "D4 . H4" the bad name is at step 2.
// A pattern must hold exactly one of hits and notes, and at least one step. The step limit is
// tried through both notations, each with 12289 steps against 12288, because a check on only one
// of them would let the other run past it.
TEST(MusicParser, ErrorsNameTheFileThePlaceAndWhatWasExpected) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {R"({"tracks": {"battle": }})", "music.json: expected valid JSON (parse error at line 1"},
      {R"({"track": {}})", R"(music.json: /track: expected one of the keys "tracks", got the unknown key "track")"},
      {TrackWithPattern(R"({"instrument": "flute", "hits": "X"})"),
       R"(music.json: /tracks/battle/patterns/0/instrument: expected the name of an instrument in /tracks/battle/instruments, got "flute")"},
      {TrackWithPattern(R"({"instrument": "drum", "hits": "X.y."})"),
       "music.json: /tracks/battle/patterns/0/hits: expected a step string of X, x, o and ., got 'y' at step 2"},
      {TrackWithPattern(R"({"instrument": "drum", "notes": "D4 . H4"})"),
       R"(music.json: /tracks/battle/patterns/0/notes: expected note names such as "D4", "F#3", "Bb2" or rests ".", got "H4" at step 2)"},
      {TrackWithPattern(R"({"instrument": "drum", "notes": "D4:loud"})"),
       R"(music.json: /tracks/battle/patterns/0/notes: expected a velocity above 0 and up to 2 after ':', got "D4:loud" at step 0)"},
      {TrackWithPattern(R"({"instrument": "drum", "hits": "X", "notes": "D4"})"),
       R"(music.json: /tracks/battle/patterns/0: expected exactly one of "hits" and "notes", got an object)"},
      {TrackWithPattern(R"({"instrument": "drum", "hits": ""})"),
       "music.json: /tracks/battle/patterns/0: expected at least one step, got an object"},
      {TrackWithPattern(R"({"instrument": "drum", "hits": "X", "pan": 2})"),
       "music.json: /tracks/battle/patterns/0/pan: expected a number from -1 to 1, got 2"},
      {R"({"tracks": {"battle": {"instruments": {"d": {"lengthSeconds": 0.1, "layers": [{"wave": "noise"}]}}, "patterns": [{"instrument": "d", "hits": "X"}]}}})",
       "music.json: /tracks/battle/bpm: expected a number from 20 to 300, got nothing"},
      {R"({"tracks": {"battle": {"bpm": 100, "bars": 0, "instruments": {"d": {"lengthSeconds": 0.1, "layers": [{"wave": "noise"}]}}, "patterns": [{"instrument": "d", "hits": "X"}]}}})",
       "music.json: /tracks/battle/bars: expected a whole number from 1 to 64, got 0"},
      {R"({"tracks": {"battle": {"bpm": 100, "instruments": {"d": {"lengthSeconds": 0.1, "layers": [{"wave": "sine", "gain": "loud"}]}}, "patterns": [{"instrument": "d", "hits": "X"}]}}})",
       R"(music.json: /tracks/battle/instruments/d/layers/0/gain: expected a number from 0 to 10, got "loud")"},
      // Runaway patterns would stall start-up rendering them.
      {TrackWithPattern(R"({"instrument": "drum", "hits": ")" + std::string(12289, 'x') + R"("})"),
       "music.json: /tracks/battle/patterns/0: expected at most 12288 steps, got 12289"},
      {TrackWithPattern(R"({"instrument": "drum", "notes": ")" + Repeated("D4", 12289, " ") + R"("})"),
       "music.json: /tracks/battle/patterns/0: expected at most 12288 steps, got 12289"},
      {TrackWithPattern(Repeated(R"({"instrument": "drum", "hits": "X"})", 65)),
       "music.json: /tracks/battle/patterns: expected at most 64 patterns, got 65"},
  };
  for (const Case& c : cases) {
    MusicRecipe m;
    std::string error;
    EXPECT_FALSE(ParseMusic(c.text, "music.json", m, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos)
        << "text: " << c.text << "\nerror:    " << error << "\nexpected: " << c.expected;
    // The track list must be empty even when the fault lies in one pattern and the track's tempo
    // and instruments were readable.
    EXPECT_TRUE(m.tracks.empty());
  }
}

}  // namespace
}  // namespace iaido
