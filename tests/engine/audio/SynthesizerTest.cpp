/*
 * Renders small recipes and measures the samples instead of comparing them with stored audio.
 * Builders make a clip of one constant-level layer, and the tests then change the fields they
 * study. Zero crossings stand for pitch, RMS and peak for level, and the best self-match for the
 * period of a plucked string. Whole tracks are checked for length, step timing, note pitch and
 * tails that wrap round the loop. The last test maps note names to frequencies without rendering
 * anything.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "engine/audio/SynthRecipeParser.h"

namespace iaido {
namespace {

// The frame windows written as plain numbers in the tests assume this rate: 4800 is 0.1 s and 2400
// is 50 ms. Changing it means changing them too.
constexpr int kRate = 48000;

ClipRecipe OneLayer(LayerRecipe layer, float seconds) {
  ClipRecipe c;
  c.name = "test";
  c.lengthSeconds = seconds;
  c.peak = 0.0f;  // keep the raw level
  c.layers.push_back(std::move(layer));
  return c;
}

// With no attack, decay or release and a sustain of 1 the level is constant, and equal start and
// end frequencies rule out a sweep.
LayerRecipe Steady(Wave wave, float hz) {
  LayerRecipe l;
  l.wave = wave;
  l.freqHz = l.freqEndHz = hz;
  l.envelope.attackSeconds = 0.0f;
  l.envelope.decaySeconds = 0.0f;
  l.envelope.sustainLevel = 1.0f;
  l.envelope.releaseSeconds = 0.0f;
  return l;
}

int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  // A zero sample counts as positive, so a wave that lands exactly on 0 is not counted twice. One
  // cycle gives two crossings.
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
  return n;
}

float Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * static_cast<double>(s[i]);
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

float Peak(const std::vector<float>& s, size_t from, size_t to) {
  float p = 0.0f;
  for (size_t i = from; i < to; ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

// The lag in [minLag, maxLag] at which the signal best matches itself: its period.
int BestLag(const std::vector<float>& s, size_t from, size_t count, int minLag, int maxLag) {
  // The loop reads up to s[from + count - 1 + maxLag], so the buffer must reach that far. Equal
  // scores keep the shorter lag. The range should stay under an octave, or two whole periods could
  // match as well as one.
  int best = minLag;
  double bestScore = -1e30;
  for (int lag = minLag; lag <= maxLag; ++lag) {
    double score = 0.0;
    for (size_t i = from; i < from + count; ++i)
      score += static_cast<double>(s[i]) * static_cast<double>(s[i + static_cast<size_t>(lag)]);
    if (score > bestScore) {
      bestScore = score;
      best = lag;
    }
  }
  return best;
}

TEST(Synthesizer, OscillatorsPlayAtTheirPitch) {
  const Wave waves[] = {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle};
  Synthesizer synth(kRate);
  for (Wave w : waves) {
    std::vector<float> s = synth.RenderMono(OneLayer(Steady(w, 440.0f), 0.5f));
    ASSERT_EQ(s.size(), 24000u);
    // Integer division: 2 * 440 * 20000 / 48000 gives 366, the crossings of 440 Hz over the first
    // 20000 frames.
    EXPECT_NEAR(ZeroCrossings(s, 0, 20000), 2 * 440 * 20000 / kRate, 3) << "wave " << static_cast<int>(w);
    EXPECT_GT(Rms(s, 0, 20000), 0.4f) << "wave " << static_cast<int>(w);
    EXPECT_LE(Peak(s, 0, s.size()), 1.2f) << "wave " << static_cast<int>(w);
  }
  // A pitch scale (an instrument note) moves every oscillator with it.
  std::vector<float> up = synth.RenderMono(OneLayer(Steady(Wave::Sine, 440.0f), 0.5f), 1.5f);
  EXPECT_NEAR(ZeroCrossings(up, 0, 20000), 2 * 660 * 20000 / kRate, 3);
}

TEST(Synthesizer, APluckedStringRingsAtItsPitchAndDiesAway) {
  Synthesizer synth(kRate);
  for (float hz : {110.0f, 220.0f, 440.0f, 587.33f}) {
    LayerRecipe l = Steady(Wave::String, hz);
    l.stringDecaySeconds = 1.0f;
    std::vector<float> s = synth.RenderMono(OneLayer(l, 1.2f));
    const float period = static_cast<float>(kRate) / hz;
    // Skips the first 0.1 s, then searches 20 % either side of the expected period: at 110 Hz that
    // is 436.4 samples, so lags 349 to 523.
    const int lag = BestLag(s, 4800, 2400, static_cast<int>(period * 0.8f), static_cast<int>(period * 1.2f));
    // 587.33 Hz has a period of 81.7 samples, which a whole-number lag cannot hit exactly, hence a
    // tolerance of at least one sample.
    EXPECT_NEAR(static_cast<float>(lag), period, std::max(1.0f, period * 0.01f)) << hz << " Hz";
    const float early = Rms(s, 0, 4800), late = Rms(s, 48000, 52800);
    EXPECT_GT(early, 0.01f) << hz;
    EXPECT_LT(late, early * 0.1f) << hz << " Hz: 60 dB in a second is well down by then";
  }
}

TEST(Synthesizer, PitchSweepsGlideFromStartToEnd) {
  LayerRecipe l = Steady(Wave::Sine, 200.0f);
  l.freqEndHz = 800.0f;
  std::vector<float> s = Synthesizer(kRate).RenderMono(OneLayer(l, 1.0f));
  // 50 ms windows at both ends: about 200 Hz and about 800 Hz.
  EXPECT_NEAR(ZeroCrossings(s, 0, 2400), 20, 3);
  EXPECT_NEAR(ZeroCrossings(s, 45600, 48000), 80, 6);
  // A sweep shorter than the layer holds its end pitch after it.
  l.sweepSeconds = 0.2f;
  s = Synthesizer(kRate).RenderMono(OneLayer(l, 1.0f));
  // The window starts at 0.5 s, well after the 0.2 s sweep, so its 80 crossings in 50 ms are a
  // steady 800 Hz.
  EXPECT_NEAR(ZeroCrossings(s, 24000, 26400), 80, 3);
}

TEST(Synthesizer, TheEnvelopeShapesTheLevel) {
  LayerRecipe l = Steady(Wave::Sine, 1000.0f);
  l.envelope = {0.1f, 0.1f, 0.5f, 0.2f, 1.0f};  // attack, decay, sustain, release, linear curve
  std::vector<float> s = Synthesizer(kRate).RenderMono(OneLayer(l, 1.0f));
  auto levelAt = [&](float seconds) {
    const size_t at = static_cast<size_t>(seconds * kRate);
    return Peak(s, at - 48, at + 48);  // about one cycle around the moment
  };
  // Halfway up the 0.1 s attack is 0.5; halfway down the decay from 1 to 0.5 is 0.75; the release
  // starts at 0.8 s, so 0.9 s is halfway from 0.5 to 0.
  struct Point {
    float seconds;
    float level;
  } points[] = {{0.05f, 0.5f}, {0.1f, 1.0f}, {0.15f, 0.75f}, {0.5f, 0.5f}, {0.9f, 0.25f}};
  for (const Point& p : points) EXPECT_NEAR(levelAt(p.seconds), p.level, 0.05f) << "at " << p.seconds << " s";
  EXPECT_LT(Peak(s, s.size() - 100, s.size()), 0.01f) << "silent at the end";
}

TEST(Synthesizer, LayersStartLateAndStopEarly) {
  LayerRecipe l = Steady(Wave::Sine, 1000.0f);
  l.startSeconds = 0.25f;
  l.durationSeconds = 0.25f;
  std::vector<float> s = Synthesizer(kRate).RenderMono(OneLayer(l, 1.0f));
  EXPECT_LT(Peak(s, 0, 11900), 1e-3f);
  EXPECT_GT(Peak(s, 12500, 23500), 0.9f);
  EXPECT_LT(Peak(s, 24500, 48000), 0.01f) << "only the DC filter's settling after a hard stop";
}

TEST(Synthesizer, FiltersPassTheirBandAndCutTheRest) {
  struct Case {
    FilterType type;
    float cornerHz;
    float toneHz;
    bool passes;
  } cases[] = {
      {FilterType::LowPass, 500.0f, 100.0f, true},    {FilterType::LowPass, 500.0f, 5000.0f, false},
      {FilterType::HighPass, 2000.0f, 8000.0f, true}, {FilterType::HighPass, 2000.0f, 200.0f, false},
      {FilterType::BandPass, 1000.0f, 1000.0f, true}, {FilterType::BandPass, 1000.0f, 8000.0f, false},
  };
  Synthesizer synth(kRate);
  for (const Case& c : cases) {
    LayerRecipe l = Steady(Wave::Sine, c.toneHz);
    FilterRecipe f;
    f.type = c.type;
    f.freqHz = f.freqEndHz = c.cornerHz;
    f.q = 2.0f;
    l.filters.push_back(f);
    std::vector<float> s = synth.RenderMono(OneLayer(l, 0.5f));
    // 0.7071 is the RMS of a full-level sine, so this is the filter's gain. Starting at 0.1 s
    // leaves the filter's settling out of the measurement.
    const float gain = Rms(s, 4800, 24000) / 0.7071f;
    if (c.passes)
      EXPECT_GT(gain, 0.7f) << "corner " << c.cornerHz << ", tone " << c.toneHz;
    else
      EXPECT_LT(gain, 0.1f) << "corner " << c.cornerHz << ", tone " << c.toneHz;
  }
}

TEST(Synthesizer, ClipsAreNormalisedDeterministicAndEndQuietly) {
  ClipRecipe c = OneLayer(Steady(Wave::Noise, 0.0f), 0.3f);
  c.peak = 0.6f;
  c.echo.delaySeconds = 0.05f;
  c.reverb.mix = 0.5f;
  Synthesizer synth(kRate);
  AudioClip a = synth.Render(c);
  AudioClip b = synth.Render(c);
  // Both renders come from one Synthesizer, so no noise state or echo tail may carry over from one
  // call to the next.
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_EQ(a.channels, 1);
  EXPECT_EQ(a.sampleRate, kRate);
  EXPECT_NEAR(Peak(a.samples, 0, a.samples.size()), 0.6f, 1e-5f);
  EXPECT_LT(std::fabs(a.samples.back()), 1e-3f);
  c.layers[0].seed = 99;
  EXPECT_NE(synth.Render(c).samples, a.samples) << "a different seed, a different noise";
}

TEST(Synthesizer, TracksLoopExactlyAndPutHitsOnTheirSteps) {
  TrackRecipe t;
  t.name = "loop";
  t.bpm = 120.0f;  // a sixteenth is 0.125 s
  t.bars = 1;
  InstrumentRecipe click;
  click.clip = OneLayer(Steady(Wave::Sine, 1000.0f), 0.05f);
  click.clip.peak = 0.5f;
  t.instruments.emplace_back("click", click);
  PatternRecipe p;
  p.instrument = "click";
  p.notes = {{0, 1.0f, 0.0f}, {3, 1.0f, 0.0f}};
  p.lengthSteps = 8;  // plays twice in the 16-step bar
  t.patterns.push_back(p);
  t.peak = 0.0f;
  AudioClip clip = Synthesizer(kRate).RenderTrack(t);
  ASSERT_EQ(clip.channels, 2);
  ASSERT_EQ(clip.Frames(), 2 * kRate) << "one bar of 4/4 at 120 bpm";
  std::vector<float> left(static_cast<size_t>(clip.Frames()));
  for (size_t i = 0; i < left.size(); ++i) left[i] = clip.samples[2 * i];
  for (int step = 0; step < 16; ++step) {
    const size_t at = static_cast<size_t>(step) * 6000;
    // The 8-step pattern with hits at 0 and 3 starts again at step 8, which adds 8 and 11.
    const bool hit = step == 0 || step == 3 || step == 8 || step == 11;
    // The click lasts 0.05 s, or 2400 of the 6000 frames in a step, so it is over before the next
    // step and a silent step can be checked nearly to its end.
    if (hit)
      EXPECT_GT(Peak(left, at + 100, at + 2000), 0.3f) << "step " << step;
    else
      EXPECT_LT(Peak(left, at + 100, at + 5900), 0.05f) << "step " << step;
  }

  // A note near the end spills its tail round to the start of the loop.
  t.patterns[0].notes = {{15, 1.0f, 0.0f}};
  t.patterns[0].lengthSteps = 16;
  // Step 15 starts at 1.875 s, so a 0.25 s click runs 0.125 s past the 2 s loop. With no note at
  // step 0, sound in the first 4000 frames can only be that tail.
  t.instruments[0].second.clip.lengthSeconds = 0.25f;
  clip = Synthesizer(kRate).RenderTrack(t);
  float startPeak = 0.0f;
  for (int i = 0; i < 4000; ++i) startPeak = std::max(startPeak, std::fabs(clip.samples[2 * static_cast<size_t>(i)]));
  EXPECT_GT(startPeak, 0.3f);
}

TEST(Synthesizer, NotesScaleAnInstrumentFromItsBasePitch) {
  TrackRecipe t;
  t.name = "tune";
  t.bpm = 60.0f;
  t.bars = 1;
  t.beatsPerBar = 1;
  t.stepsPerBeat = 1;
  t.peak = 0.0f;
  InstrumentRecipe tone;
  tone.clip = OneLayer(Steady(Wave::Sine, 220.0f), 0.5f);
  tone.baseHz = 220.0f;
  t.instruments.emplace_back("tone", tone);
  PatternRecipe p;
  p.instrument = "tone";
  // 440 Hz over a base of 220 Hz doubles the pitch of the clip, whose layer is written at 220 Hz.
  p.notes = {{0, 1.0f, NoteFrequency("A4")}};
  p.lengthSteps = 1;
  t.patterns.push_back(p);
  AudioClip clip = Synthesizer(kRate).RenderTrack(t);
  std::vector<float> left;
  for (int i = 0; i < 12000; ++i) left.push_back(clip.samples[2 * static_cast<size_t>(i)]);
  EXPECT_NEAR(ZeroCrossings(left, 0, 12000), 2 * 440 / 4, 3) << "a quarter second of 440 Hz";
}

TEST(NoteFrequency, NamesMapToEqualTemperament) {
  // Each semitone is a factor of 2^(1/12) from A4 = 440 Hz: C4 is nine below, so 440 / 2^(9/12) =
  // 261.63. Bb3 and A#3 agree, and octave -1 is allowed. A malformed name gives 0: no octave, a
  // letter outside A to G, lower case or trailing text.
  struct Case {
    const char* name;
    float hz;
  } cases[] = {{"A4", 440.0f},   {"A3", 220.0f},   {"C4", 261.63f}, {"D2", 73.42f}, {"Bb3", 233.08f},
               {"A#3", 233.08f}, {"Eb5", 622.25f}, {"C-1", 8.18f},  {"H4", 0.0f},   {"A", 0.0f},
               {"", 0.0f},       {"C#", 0.0f},     {"D4x", 0.0f},   {"d4", 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(NoteFrequency(c.name), c.hz, 0.01f) << "\"" << c.name << "\"";
}

}  // namespace
}  // namespace iaido
