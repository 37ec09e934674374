/*
 * Turns recipes into samples by summing layers into one buffer, each layer a wave source shaped by
 * filters, tremolo, drive and an envelope, then running echo, reverb, DC removal, an end fade and
 * levelling over the sum. A track goes through BuildSequence, which renders each distinct
 * instrument and pitch once and lists the notes by start frame, and MixLoop, which adds those
 * notes into a window of the loop with their tails wrapped round. SequenceTrack keeps that list
 * and sets a gain, while RenderTrack mixes it down to stereo samples. Noise comes from seeded
 * generators local to each call, so repeated renders agree. The order of the stages matters, since
 * levelling has to see everything that changes the level before it.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace iaido {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
// Envelopes and filter sweeps are evaluated every few samples and held in between.
constexpr int kControlStep = 16;
// Long enough for the biggest room to die away by 60 dB.
constexpr float kReverbTailSeconds = 4.0f;

// A xorshift generator: each output depends on the seed and on how many values were drawn before,
// so adding or moving a draw changes all the noise after it.
class NoiseSource {
 public:
  // Shifts and xors of zero give zero, so a zero state would return -1 for ever; seed 0 gets a
  // fixed nonzero state instead.
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  // Uniform in [-1, 1].
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits are a whole number from 0 to 16777215, which a float holds exactly; scaling
    // takes that to 0..2 and the subtraction centres it.
    return static_cast<float>(state_ >> 8) * (2.0f / 16777215.0f) - 1.0f;
  }

 private:
  uint32_t state_;
};

// The negated test also turns NaN into 0 frames. The product is taken in double and rounded to the
// nearest frame: 0.3 s at 48000 Hz is 14400 frames.
int Frames(float seconds, int sampleRate) {
  if (!(seconds > 0.0f)) return 0;
  return static_cast<int>(std::lround(static_cast<double>(seconds) * sampleRate));
}

// sin(2 pi phase) for a phase in [0, 1), from a table: start-up renders millions of sines.
class SineTable {
 public:
  // A power of two, because the lookup wraps its index with a mask. The array has one entry more,
  // so that interpolating from the last index, 4095, can still read its right-hand neighbour.
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i)
      values_[static_cast<size_t>(i)] = static_cast<float>(std::sin(6.283185307179586 * i / kSize));
  }
  float operator()(float phase) const {
    const float x = phase * static_cast<float>(kSize);
    const int whole = static_cast<int>(x);
    const float frac = x - static_cast<float>(whole);
    // A phase that rounds up to exactly 1 wraps to the start, where the sine is the same.
    const size_t i = static_cast<size_t>(whole & (kSize - 1));
    return values_[i] + (values_[i + 1] - values_[i]) * frac;
  }

 private:
  float values_[kSize + 1];
};

// Built on first use and shared by all renders afterwards; C++ makes the initialisation of a local
// static thread-safe, and the table is read-only from then on.
const SineTable& Sine() {
  static const SineTable table;
  return table;
}

// Band-limited step correction for the saw and square edges.
float PolyBlep(float t, float dt) {
  // A phase that does not advance has no edge to smooth, and the divisions below need a nonzero
  // dt.
  if (dt <= 0.0f) return 0.0f;
  // Just after the wrap the correction runs from -1 at t = 0 up to 0 at t = dt; the branch below
  // runs from 0 up to +1 just before the wrap. For the saw, which subtracts it, the value before
  // the jump is 1 - 1 = 0 and after it -1 + 1 = 0, so both sides meet in the middle.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// A second-order filter with two state values. Set changes the coefficients and leaves z1_ and z2_
// alone, so a sweep can call it in mid-signal without restarting the filter.
class Biquad {
 public:
  void Set(FilterType type, float freqHz, float q, int sampleRate) {
    // At 48000 Hz the ceiling is 21600 Hz. Together with the 10 Hz floor this keeps w0 strictly
    // between 0 and pi, so sw and alpha are positive and a0 is above 1, which the divisions below
    // rely on.
    const float nyquistGuard = 0.45f * static_cast<float>(sampleRate);
    freqHz = std::clamp(freqHz, 10.0f, nyquistGuard);
    q = std::max(q, 0.1f);
    const float w0 = kTwoPi * freqHz / static_cast<float>(sampleRate);
    const float cw = std::cos(w0), sw = std::sin(w0);
    const float alpha = sw / (2.0f * q);
    const float a0 = 1.0f + alpha;
    switch (type) {
      case FilterType::LowPass:
        b0_ = (1.0f - cw) * 0.5f;
        b1_ = 1.0f - cw;
        b2_ = b0_;
        break;
      case FilterType::HighPass:
        b0_ = (1.0f + cw) * 0.5f;
        b1_ = -(1.0f + cw);
        b2_ = b0_;
        break;
      case FilterType::BandPass:
        b0_ = alpha;
        b1_ = 0.0f;
        b2_ = -alpha;
        break;
    }
    // Dividing everything by a0 here lets Process leave that coefficient out of its per-sample
    // work.
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0f * cw / a0;
    a2_ = (1.0f - alpha) / a0;
  }
  float Process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  // These starting coefficients pass the input through unchanged until Set is called.
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

// A soft clip close to tanh (within a few per cent), without its cost.
float SoftClip(float x) {
  // The curve below reaches exactly 1 at x = 3 (3 * 36 / 108), so the limits join it without a
  // step.
  if (x >= 3.0f) return 1.0f;
  if (x <= -3.0f) return -1.0f;
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Slides by equal ratios, as pitch is heard: from 200 to 800 the halfway point is 400, not 500. A
// ratio needs both ends positive, so otherwise the slide is linear. A sweep time of zero holds the
// start value; RenderLayer puts the layer's duration in its place before calling.
float SweepAt(float from, float to, float t, float sweepSeconds) {
  if (from == to || sweepSeconds <= 0.0f) return from;
  if (t >= sweepSeconds) return to;
  const float x = t / sweepSeconds;
  if (from <= 0.0f || to <= 0.0f) return from + (to - from) * x;
  return from * std::pow(to / from, x);
}

// The attack is a straight line from 0 to 1, the decay a power curve down to the sustain level.
// With sustain 0.4 and curve 2, halfway through the decay gives 0.4 + 0.6 * 0.25 = 0.55. An attack
// or decay of zero fails its test and is skipped, which also avoids dividing by it.
float EnvelopeBeforeRelease(const Envelope& e, float t) {
  if (t < e.attackSeconds) return t / e.attackSeconds;
  t -= e.attackSeconds;
  if (t < e.decaySeconds) {
    const float x = t / e.decaySeconds;
    return e.sustainLevel + (1.0f - e.sustainLevel) * std::pow(1.0f - x, e.curve);
  }
  return e.sustainLevel;
}

// The release takes the last part of the duration instead of extending it: with 0.5 s and a
// release of 0.2 s it starts at 0.3 s. It falls from whatever level was reached there, so a note
// that ends during its attack or decay does not jump.
float EnvelopeAt(const Envelope& e, float t, float durationSeconds) {
  const float release = std::min(e.releaseSeconds, durationSeconds);
  const float releaseStart = durationSeconds - release;
  if (t < releaseStart || release <= 0.0f) return EnvelopeBeforeRelease(e, t);
  // The limit of 1 guards against rounding, since a negative base with a fractional curve would
  // make pow return NaN.
  const float x = std::min((t - releaseStart) / release, 1.0f);
  return EnvelopeBeforeRelease(e, releaseStart) * std::pow(1.0f - x, e.curve);
}

// The plucked string: a noise burst circulating in a delay line one period long, softened by
// a two-point average on every pass.
void RenderString(const LayerRecipe& layer, float freqHz, int sampleRate, std::vector<float>& out) {
  // The 20 Hz floor bounds the length of the delay line and keeps a zero pitch from dividing.
  const float period = static_cast<float>(sampleRate) / std::max(freqHz, 20.0f);
  // The two-point average delays by another half sample, so the line is made that much shorter to
  // stay in tune. For 440 Hz at 48000 Hz the period is 109.09 samples and the delay 108.59.
  const float delay = std::max(period - 0.5f, 1.0f);
  // The size is a power of two so that indices wrap with a mask, with spare room for the furthest
  // read, two samples beyond the whole delay. A whole delay of 108 gives a line of 128.
  int size = 8;
  while (size < static_cast<int>(delay) + 4) size *= 2;
  const int mask = size - 1;
  std::vector<float> line(static_cast<size_t>(size), 0.0f);
  // The factor for one trip round the line, chosen so the level is down to 0.001 (-60 dB) after
  // the decay time: 100 Hz for 2 s makes 200 trips at about 0.966 each. The averaging takes high
  // partials away faster than this.
  const float loss = std::pow(0.001f, 1.0f / (std::max(freqHz, 20.0f) * std::max(layer.stringDecaySeconds, 0.01f)));
  // The excitation: one period of noise, low-passed for a duller pluck.
  const int burst = static_cast<int>(std::ceil(period));
  std::vector<float> excitation(static_cast<size_t>(burst));
  NoiseSource noise(layer.seed);
  // Brightness 1 gives a factor of 1, which leaves the noise as it is; brightness 0 gives 0.05, a
  // heavy low-pass.
  const float smooth = 0.05f + 0.95f * std::clamp(layer.stringBrightness, 0.0f, 1.0f);
  float lp = 0.0f, mean = 0.0f;
  for (float& s : excitation) {
    lp += smooth * (noise.Next() - lp);
    s = lp;
    mean += lp;
  }
  // The two-point average passes a constant offset untouched, so one left in the burst would
  // circulate and fade only as slowly as the loss allows.
  mean /= static_cast<float>(burst);
  for (float& s : excitation) s -= mean;

  const int whole = static_cast<int>(delay);
  const float frac = delay - static_cast<float>(whole);
  // Early in the note n - back is negative, and the mask still maps it into the line: -108 with a
  // mask of 127 is slot 20. Such slots have not been written yet and read as silence.
  auto read = [&](int n, int back) { return line[static_cast<size_t>((n - back) & mask)]; };
  const int n = static_cast<int>(out.size());
  for (int i = 0; i < n; ++i) {
    // Delayed by `delay` and by `delay + 1`, linearly interpolated between whole samples.
    const float d0 = read(i, whole) * (1.0f - frac) + read(i, whole + 1) * frac;
    const float d1 = read(i, whole + 1) * (1.0f - frac) + read(i, whole + 2) * frac;
    float y = loss * 0.5f * (d0 + d1);
    if (i < burst) y += excitation[static_cast<size_t>(i)];
    // The burst is stored along with the fed-back signal; that is what puts the noise into the
    // loop to be heard again one period later.
    line[static_cast<size_t>(i & mask)] = y;
    out[static_cast<size_t>(i)] = y;
  }
}

// Fills out with the raw wave. Phase is counted in cycles and accumulated sample by sample, so a
// changing pitch alters the slope of the phase and never makes it jump.
void RenderOscillator(const LayerRecipe& layer, float pitchScale, int sampleRate, float durationSeconds,
                      std::vector<float>& out) {
  const float sr = static_cast<float>(sampleRate);
  const float from = layer.freqHz * pitchScale;
  const float to = layer.freqEndHz * pitchScale;
  const float sweep = layer.sweepSeconds > 0.0f ? layer.sweepSeconds : durationSeconds;
  // Exponential slide by a constant ratio per sample, then hold the end pitch.
  const int sweepFrames = std::max(1, Frames(sweep, sampleRate));
  // With an end at zero or below there is no ratio to slide by, and the pitch stays at its start
  // value; unlike SweepAt, there is no linear slide here.
  const bool sliding = from > 0.0f && to > 0.0f && from != to;
  const float ratio = sliding ? std::pow(to / from, 1.0f / static_cast<float>(sweepFrames)) : 1.0f;
  float freq = from;
  float phase = 0.0f;
  std::vector<float> partialPhase(layer.partials.size(), 0.0f);
  NoiseSource noise(layer.seed);
  float held = noise.Next();
  float vibPhase = 0.0f;
  const float vibStep = layer.vibratoHz / sr;
  const SineTable& sine = Sine();
  const int n = static_cast<int>(out.size());
  for (int i = 0; i < n; ++i) {
    // Vibrato works on a copy, so its swings do not build up in freq, which carries the slide.
    float f = freq;
    if (layer.vibratoDepth != 0.0f && layer.vibratoHz > 0.0f) {
      f *= 1.0f + layer.vibratoDepth * sine(vibPhase);
      vibPhase += vibStep;
      if (vibPhase >= 1.0f) vibPhase -= 1.0f;
    }
    // At most half a cycle per sample, so one subtraction below is enough to wrap the phase. A
    // negative pitch stands still.
    const float dt = std::clamp(f / sr, 0.0f, 0.5f);
    float s = 0.0f;
    switch (layer.wave) {
      case Wave::Sine:
        if (layer.partials.empty()) {
          s = sine(phase);
        } else {
          for (size_t k = 0; k < layer.partials.size(); ++k) {
            s += layer.partials[k].gain * sine(partialPhase[k]);
            partialPhase[k] += dt * layer.partials[k].ratio;
            // A high ratio can step over more than one cycle at once, such as 0.3 * 5 = 1.5, so
            // the whole part is removed rather than a single 1.
            if (partialPhase[k] >= 1.0f) partialPhase[k] -= std::floor(partialPhase[k]);
          }
        }
        break;
      case Wave::Square: {
        const float duty = std::clamp(layer.duty, 0.05f, 0.95f);
        s = phase < duty ? 1.0f : -1.0f;
        s += PolyBlep(phase, dt);
        // The phase measured from the falling edge, so the same correction serves there with its
        // sign reversed. With duty 0.25 a phase of 0.3 becomes 1.05 and wraps to 0.05, just past
        // the edge.
        float t2 = phase + 1.0f - duty;
        if (t2 >= 1.0f) t2 -= 1.0f;
        s -= PolyBlep(t2, dt);
        break;
      }
      case Wave::Saw: s = 2.0f * phase - 1.0f - PolyBlep(phase, dt); break;
      case Wave::Triangle: s = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
      case Wave::Noise:
        // Without a pitch each sample is a new random value. With one, a value is held for a cycle
        // and replaced when the phase wraps: 12000 Hz at a rate of 48000 holds each for 4 samples,
        // which gives coarser, darker noise.
        if (f <= 0.0f) {
          s = noise.Next();
        } else {
          s = held;
        }
        break;
      // RenderLayer sends strings to RenderString, so this case just completes the switch.
      case Wave::String: break;
    }
    phase += dt;
    if (phase >= 1.0f) {
      phase -= 1.0f;
      if (layer.wave == Wave::Noise) held = noise.Next();
    }
    out[static_cast<size_t>(i)] = s;
    if (sliding && i < sweepFrames) freq *= ratio;
    // Many multiplications leave a small rounding error, so the end pitch is set exactly once the
    // slide is over.
    if (sliding && i + 1 == sweepFrames) freq = to;
  }
}

// Adds one layer into clip, so layers overlap by summing. The source is rendered into a buffer of
// its own first, because filters, tremolo and drive must act on this layer alone.
void RenderLayer(const LayerRecipe& layer, float pitchScale, int sampleRate, std::vector<float>& clip) {
  const int total = static_cast<int>(clip.size());
  // A start beyond the clip is pulled back to its end, which leaves a count of 0 and makes the
  // layer silent. A duration of zero means the rest of the clip.
  const int start = std::min(Frames(layer.startSeconds, sampleRate), total);
  int count = layer.durationSeconds > 0.0f ? Frames(layer.durationSeconds, sampleRate) : total - start;
  count = std::min(count, total - start);
  if (count <= 0) return;
  const float sr = static_cast<float>(sampleRate);
  // Taken from the trimmed count and not from the recipe, so a layer cut off by the clip's end
  // still gets its release inside the clip.
  const float durationSeconds = static_cast<float>(count) / sr;
  std::vector<float> buf(static_cast<size_t>(count), 0.0f);
  if (layer.wave == Wave::String)
    RenderString(layer, layer.freqHz * pitchScale, sampleRate, buf);
  else
    RenderOscillator(layer, pitchScale, sampleRate, durationSeconds, buf);

  for (const FilterRecipe& fr : layer.filters) {
    // Each filter has fresh state and reads the output of the one before it, so the list is a
    // series chain.
    Biquad bq;
    const float sweep = fr.sweepSeconds > 0.0f ? fr.sweepSeconds : durationSeconds;
    const bool moving = fr.freqHz != fr.freqEndHz;
    bq.Set(fr.type, fr.freqHz, fr.q, sampleRate);
    for (int i = 0; i < count; ++i) {
      if (moving && i % kControlStep == 0)
        bq.Set(fr.type, SweepAt(fr.freqHz, fr.freqEndHz, static_cast<float>(i) / sr, sweep), fr.q, sampleRate);
      buf[static_cast<size_t>(i)] = bq.Process(buf[static_cast<size_t>(i)]);
    }
  }
  if (layer.tremoloHz > 0.0f && layer.tremoloDepth > 0.0f) {
    float tremPhase = 0.0f;
    const float tremStep = layer.tremoloHz / sr;
    for (float& s : buf) {
      // The level swings between 1 and 1 - depth, beginning at 1. With depth 0.5, half a cycle in,
      // the cosine is -1 and the factor is 1 - 0.25 * 2 = 0.5.
      s *= 1.0f - layer.tremoloDepth * 0.5f * (1.0f - std::cos(kTwoPi * tremPhase));
      tremPhase += tremStep;
      if (tremPhase >= 1.0f) tremPhase -= 1.0f;
    }
  }
  // Scales the driven signal so that an input of 1 still comes out as 1; more drive then changes
  // the shape and not the peak of a full-scale wave.
  const float driveNorm = layer.drive > 0.0f ? 1.0f / SoftClip(layer.drive) : 1.0f;
  float envFrom = EnvelopeAt(layer.envelope, 0.0f, durationSeconds);
  for (int block = 0; block < count; block += kControlStep) {
    const int end = std::min(block + kControlStep, count);
    // The envelope is computed at block ends and joined by straight lines. Each block starts from
    // the value the last one aimed for, so the level has no steps; a short last block divides by
    // its own length.
    const float envTo = EnvelopeAt(layer.envelope, static_cast<float>(end) / sr, durationSeconds);
    const float step = (envTo - envFrom) / static_cast<float>(end - block);
    float env = envFrom;
    for (int i = block; i < end; ++i) {
      float s = buf[static_cast<size_t>(i)];
      // Drive comes before the envelope, so the amount of distortion stays the same while the note
      // fades.
      if (layer.drive > 0.0f) s = SoftClip(layer.drive * s) * driveNorm;
      clip[static_cast<size_t>(start + i)] += s * env * layer.gain;
      env += step;
    }
    envFrom = envTo;
  }
}

// Works in place and does not lengthen the buffer, so echoes beyond the clip's end are lost;
// lengthSeconds has to leave room for them.
void ApplyEcho(const EchoRecipe& echo, int sampleRate, std::vector<float>& buf) {
  const int delay = Frames(echo.delaySeconds, sampleRate);
  if (delay <= 0) return;
  std::vector<float> line(static_cast<size_t>(delay), 0.0f);
  const float keep = std::clamp(echo.damp, 0.0f, 0.99f);
  // Held below 1 so each repeat is quieter than the last.
  const float feedback = std::clamp(echo.feedback, 0.0f, 0.95f);
  float lp = 0.0f;
  size_t idx = 0;
  for (float& s : buf) {
    const float d = line[idx];
    lp = d * (1.0f - keep) + lp * keep;
    // The cell is read before it is overwritten, which makes the delay exactly the line's length.
    // It stores the sample before the echo is mixed in, so mix sets the loudness of the echoes
    // without changing how long they last.
    line[idx] = s + lp * feedback;
    s += lp * echo.mix;
    if (++idx == line.size()) idx = 0;
  }
}

// A small stereo room: parallel damped combs into series allpasses, the right channel's
// allpasses a little longer than the left's. The combs are independent and the allpasses in series, so
// each line runs over the whole signal in turn (tight loops, same result as sample by sample).
void RunComb(const std::vector<float>& in, int length, float feedback, float damp, std::vector<float>& acc) {
  std::vector<float> line(static_cast<size_t>(std::max(length, 1)), 0.0f);
  const size_t size = line.size();
  const float keep = 1.0f - damp;
  // The damping state lives outside the runs, because it must carry over each wrap of the line.
  float store = 0.0f;
  // In runs that end where the line wraps, so the inner loop has no branch.
  for (size_t start = 0; start < in.size(); start += size) {
    const size_t run = std::min(size, in.size() - start);
    const float* x = in.data() + start;
    float* out = acc.data() + start;
    float* l = line.data();
    for (size_t k = 0; k < run; ++k) {
      // What is heard is the value from one line length ago, so the comb's output starts with that
      // much silence. Outputs are added to acc, which the caller clears and makes as long as in.
      const float y = l[k];
      store = y * keep + store * damp;
      l[k] = x[k] + store * feedback;
      out[k] += y;
    }
  }
}

void RunAllpass(std::vector<float>& buf, int length) {
  std::vector<float> line(static_cast<size_t>(std::max(length, 1)), 0.0f);
  const size_t size = line.size();
  for (size_t start = 0; start < buf.size(); start += size) {
    const size_t run = std::min(size, buf.size() - start);
    float* s = buf.data() + start;
    float* l = line.data();
    for (size_t k = 0; k < run; ++k) {
      const float b = l[k];
      // The line has to take the input before the next statement overwrites it in place.
      l[k] = s[k] + b * 0.5f;
      s[k] = b - s[k];
    }
  }
}

// The wet stereo of a mono send. The room runs at half the sample rate (its tail is dark
// anyway), which halves its cost. With wrap the send is a loop: the room first hears the loop's
// last seconds, so the start carries the tail of the end as it will when the loop comes round.
void RenderReverb(const ReverbRecipe& recipe, int sampleRate, const std::vector<float>& send, bool wrap,
                  std::vector<float>& wetLeft, std::vector<float>& wetRight) {
  // Four combs a side, each side its own lengths, so the two sides stay unlike each other.
  static const int kCombs[2][4] = {{1116, 1277, 1422, 1557}, {1188, 1356, 1491, 1617}};
  static const int kAllpasses[] = {556, 441, 341};
  const int halfRate = sampleRate / 2;
  // The line lengths are counted at 44100 Hz and rescaled to the halved rate, so the room sounds
  // the same size at other rates: at 48000 Hz the factor is 24000 / 44100, and 1116 becomes 607
  // samples.
  const float scale = static_cast<float>(halfRate) / 44100.0f;
  // Room size maps to a feedback of 0.7 to 0.98; staying below 1 is what makes the tail die away.
  const float feedback = 0.7f + 0.28f * std::clamp(recipe.room, 0.0f, 1.0f);
  const float damp = 0.4f * std::clamp(recipe.damp, 0.0f, 1.0f);
  const float inputGain = 0.09f;

  const size_t n = send.size();
  // Rounded up so an odd last sample gets a pair too: 5 samples make 3, the last paired with
  // send[0] when wrapping and with silence otherwise.
  const size_t m = (n + 1) / 2;
  auto down = [&](size_t j) {
    const size_t i = 2 * j;
    const float next = i + 1 < n ? send[i + 1] : (wrap ? send[0] : 0.0f);
    return 0.5f * (send[i] + next) * inputGain;
  };
  // The pre-roll is at most one pass of the loop. At 48000 Hz it is 96000 half-rate samples, so a
  // loop shorter than 4 s is heard once before its start.
  const size_t preRoll = wrap ? std::min(m, static_cast<size_t>(kReverbTailSeconds * static_cast<float>(halfRate))) : 0;
  std::vector<float> in;
  in.reserve(preRoll + m);
  for (size_t j = m - preRoll; j < m; ++j) in.push_back(down(j));
  for (size_t j = 0; j < m; ++j) in.push_back(down(j));

  wetLeft.assign(n, 0.0f);
  wetRight.assign(n, 0.0f);
  std::vector<float> acc(in.size());
  for (int ch = 0; ch < 2; ++ch) {
    const int spread = ch * 23;
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (int len : kCombs[ch]) RunComb(in, static_cast<int>(static_cast<float>(len) * scale), feedback, damp, acc);
    for (int len : kAllpasses) RunAllpass(acc, static_cast<int>(static_cast<float>(len + spread) * scale));
    // Back to the full rate, by linear interpolation.
    std::vector<float>& out = ch == 0 ? wetLeft : wetRight;
    // The pre-roll has done its work of filling the lines and is skipped, so the output lines up
    // with the send again.
    const float* h = acc.data() + preRoll;
    for (size_t j = 0; j < m; ++j) {
      // The last in-between sample leans on the first when looping, which keeps the join smooth.
      const float next = j + 1 < m ? h[j + 1] : (wrap ? h[0] : h[j]);
      out[2 * j] = h[j];
      if (2 * j + 1 < n) out[2 * j + 1] = 0.5f * (h[j] + next);
    }
  }
}

void RemoveDc(std::vector<float>& buf, int sampleRate) {
  // One-pole high-pass at about 15 Hz.
  const float r = 1.0f - kTwoPi * 15.0f / static_cast<float>(sampleRate);
  float prevIn = 0.0f, prevOut = 0.0f;
  for (float& s : buf) {
    const float y = s - prevIn + r * prevOut;
    prevIn = s;
    prevOut = y;
    s = y;
  }
}

void Normalize(std::vector<float>& buf, float peak) {
  if (!(peak > 0.0f)) return;
  float max = 0.0f;
  for (float s : buf) max = std::max(max, std::fabs(s));
  // A nearly silent buffer is left alone, since dividing by its peak would blow up rounding noise.
  // Otherwise the gain works both ways, raising quiet buffers as well as lowering loud ones.
  if (max < 1e-9f) return;
  const float g = peak / max;
  for (float& s : buf) s *= g;
}

}  // namespace

std::vector<float> Synthesizer::RenderMono(const ClipRecipe& recipe, float pitchScale) const {
  return RenderMonoImpl(recipe, pitchScale, true);
}

// Shared by Render, which leaves the room out, and RenderMono, which bakes it in. The echo runs
// before the reverb so the repeats reach the room too, and the peak is set last, after the DC
// filter and the fade have altered the level.
std::vector<float> Synthesizer::RenderMonoImpl(const ClipRecipe& recipe, float pitchScale, bool bakeReverb) const {
  // At least one sample, so a zero length still gives a valid buffer for the fade and the
  // trimming.
  std::vector<float> buf(static_cast<size_t>(std::max(Frames(recipe.lengthSeconds, sampleRate_), 1)), 0.0f);
  for (const LayerRecipe& layer : recipe.layers) RenderLayer(layer, pitchScale, sampleRate_, buf);
  ApplyEcho(recipe.echo, sampleRate_, buf);
  if (bakeReverb && recipe.reverb.mix > 0.0f) {
    std::vector<float> wetLeft, wetRight;
    RenderReverb(recipe.reverb, sampleRate_, buf, false, wetLeft, wetRight);
    for (size_t i = 0; i < buf.size(); ++i) buf[i] += recipe.reverb.mix * 0.5f * (wetLeft[i] + wetRight[i]);
  }
  RemoveDc(buf, sampleRate_);
  // A few milliseconds of fade at the very end, so a clip cut short never clicks.
  const int fade = std::min(static_cast<int>(buf.size()), sampleRate_ / 300);
  // Counts back from the end: the last sample is multiplied by 0 and the factor rises to nearly 1
  // over 160 samples at 48000 Hz.
  for (int i = 0; i < fade; ++i)
    buf[buf.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(fade);
  Normalize(buf, recipe.peak);
  return buf;
}

AudioClip Synthesizer::Render(const ClipRecipe& recipe) const {
  AudioClip clip;
  clip.name = recipe.name;
  clip.sampleRate = sampleRate_;
  clip.channels = 1;
  // The room is the mixer's, played live on the effects bus: the clip keeps only its dry sound
  // and how much of it to send there. Room left for a tail that is now the mixer's is trimmed
  // off (anything after the last sample above -100 dB).
  clip.samples = RenderMonoImpl(recipe, 1.0f, false);
  clip.reverbSend = recipe.reverb.mix;
  if (recipe.reverb.mix > 0.0f) {
    size_t keep = clip.samples.size();
    while (keep > 1 && std::fabs(clip.samples[keep - 1]) < 1e-5f) --keep;
    clip.samples.resize(keep);
    clip.samples.shrink_to_fit();
  }
  return clip;
}

// Returns null when stopped. Otherwise each sound is stored once and each note refers to it by
// index, with its own gains for left, right and send.
std::shared_ptr<AudioSequence> Synthesizer::BuildSequence(const TrackRecipe& track,
                                                          const std::atomic<bool>* stop) const {
  auto seq = std::make_shared<AudioSequence>();
  const int totalSteps = std::max(track.TotalSteps(), 1);
  // At 120 bpm with 4 steps a beat a step lasts 0.125 s. The loop length and the note times are
  // each rounded once from this exact value, so no error builds up along the track; 16 steps at
  // 48000 Hz make 96000 frames.
  const double stepSeconds = 60.0 / std::max(static_cast<double>(track.bpm), 1.0) / std::max(track.stepsPerBeat, 1);
  seq->loopFrames = std::max(1, static_cast<int>(std::lround(totalSteps * stepSeconds * sampleRate_)));
  seq->reverbMix = track.reverb.mix;
  seq->reverbRoom = track.reverb.room;
  seq->reverbDamp = track.reverb.damp;

  // Keyed by instrument and exact pitch scale. Velocity and pan are left out, as they are mere
  // gains on the note and need no new rendering.
  std::map<std::pair<size_t, float>, uint32_t> rendered;
  // One generator serves the whole track in pattern order, so an added note changes the velocities
  // of those after it.
  NoiseSource humanize(track.seed);
  for (const PatternRecipe& pattern : track.patterns) {
    // The list's size stands for not found, and such a pattern is skipped. If two instruments
    // share a name, the last one is used.
    size_t inst = track.instruments.size();
    for (size_t i = 0; i < track.instruments.size(); ++i)
      if (track.instruments[i].first == pattern.instrument) inst = i;
    if (inst == track.instruments.size()) continue;
    const InstrumentRecipe& instrument = track.instruments[inst].second;
    // Maps pan -1..1 to an angle of 0..90 degrees so the summed power stays constant. The factor
    // of root two makes the centre 1 on both sides; fully left is then 1.414 and 0.
    const float angle = (std::clamp(pattern.pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;
    const float panL = std::cos(angle) * 1.41421356f, panR = std::sin(angle) * 1.41421356f;
    const int length = pattern.lengthSteps > 0 ? pattern.lengthSteps : totalSteps;
    for (int repeat = 0; repeat < totalSteps; repeat += length) {
      for (const NoteEvent& note : pattern.notes) {
        // A relaxed load is enough for a flag that guards no other data. A note already being
        // rendered is finished first.
        if (stop && stop->load(std::memory_order_relaxed)) return nullptr;
        const int step = repeat + note.step;
        // Drops notes beyond the pattern's own length and cuts the last repeat at the track's end:
        // a pattern of 6 steps in 16 starts at 0, 6 and 12, and the third pass loses steps 4 and
        // 5.
        if (note.step >= length || step >= totalSteps) continue;
        float pitchScale = pattern.pitch;
        // Without a note pitch or a base pitch, as with plain hits, the pattern's own pitch is
        // used alone.
        if (note.freqHz > 0.0f && instrument.baseHz > 0.0f) pitchScale *= note.freqHz / instrument.baseHz;
        auto key = std::make_pair(inst, pitchScale);
        auto it = rendered.find(key);
        if (it == rendered.end()) {
          // The index is the list's size before the sound is appended, so this has to come before
          // the push_back.
          it = rendered.emplace(key, static_cast<uint32_t>(seq->sounds.size())).first;
          seq->sounds.push_back(RenderMono(instrument.clip, pitchScale));
        }
        float velocity = note.velocity;
        // The random part lies between 0 and 1, so humanizing makes notes softer and never louder,
        // down to 1 - humanize.
        if (track.humanize > 0.0f) velocity *= 1.0f - track.humanize * 0.5f * (humanize.Next() + 1.0f);
        double when = step * stepSeconds;
        // Swing delays the odd steps, counted along the track and not within the pattern, by up to
        // half a step.
        if (step % 2 == 1) when += std::clamp(static_cast<double>(track.swing), 0.0, 0.5) * stepSeconds;
        AudioSequence::Note n;
        // Rounding or swing may carry a late note to the loop's end or past it; the remainder
        // brings it round to the start.
        n.start = std::lround(when * sampleRate_) % seq->loopFrames;
        n.sound = it->second;
        const float g = pattern.gain * velocity;
        n.left = g * panL;
        n.right = g * panR;
        n.send = g * pattern.reverbSend;
        seq->notes.push_back(n);
      }
    }
  }
  // Notes that start together keep their pattern order, so the sums come out the same each time.
  std::stable_sort(seq->notes.begin(), seq->notes.end(),
                   [](const AudioSequence::Note& a, const AudioSequence::Note& b) { return a.start < b.start; });
  return seq;
}

// The window has to lie within one loop, and the buffers must be cleared beforehand if nothing is
// to be added to. In a loop of 1000, a note at 900 with 300 samples and a window of 0..100 gives
// j0 = -900, which is skipped, then 100: samples 100 to 199 land on frames 0 to 99. The next j0,
// 1100, is past the sound and ends the search.
void Synthesizer::MixLoop(const AudioSequence& seq, int64_t from, int frames, float* left, float* right, float* send) {
  const int64_t loop = seq.loopFrames;
  for (const AudioSequence::Note& note : seq.notes) {
    const std::vector<float>& samples = seq.sounds[note.sound];
    const int64_t size = static_cast<int64_t>(samples.size());
    // The note's sample j lands on loop frame (start + j) mod loop: every time round that overlaps.
    for (int64_t j0 = from - note.start; j0 < size; j0 += loop) {
      if (j0 + frames <= 0) continue;
      const int64_t a = std::max<int64_t>(j0, 0), b = std::min<int64_t>(j0 + frames, size);
      for (int64_t j = a; j < b; ++j) {
        const float x = samples[static_cast<size_t>(j)];
        const size_t o = static_cast<size_t>(j - j0);
        left[o] += x * note.left;
        right[o] += x * note.right;
        if (send) send[o] += x * note.send;
      }
    }
  }
}

AudioClip Synthesizer::SequenceTrack(const TrackRecipe& track, const std::atomic<bool>* stop) const {
  AudioClip clip;
  clip.name = track.name;
  clip.sampleRate = sampleRate_;
  clip.channels = 2;
  std::shared_ptr<AudioSequence> seq = BuildSequence(track, stop);
  // When stopped, the clip has its name and format but no sequence.
  if (!seq) return clip;
  // The loop's level: its loudest sample, the tails wrapped round as they are heard from the
  // second time on, brought to the track's peak (the room comes on top of that).
  if (track.peak > 0.0f) {
    constexpr int kPiece = 4096;
    // Measuring in pieces avoids holding the whole loop in memory; the pieces are cleared each
    // time because MixLoop adds.
    std::vector<float> l(kPiece), r(kPiece);
    float max = 0.0f;
    for (int64_t at = 0; at < seq->loopFrames; at += kPiece) {
      const int n = static_cast<int>(std::min<int64_t>(kPiece, seq->loopFrames - at));
      std::fill(l.begin(), l.end(), 0.0f);
      std::fill(r.begin(), r.end(), 0.0f);
      MixLoop(*seq, at, n, l.data(), r.data(), nullptr);
      for (int i = 0; i < n; ++i)
        max = std::max({max, std::fabs(l[static_cast<size_t>(i)]), std::fabs(r[static_cast<size_t>(i)])});
    }
    // The gain is stored with the sequence and the shared sounds stay unscaled. A silent track
    // keeps the default gain.
    if (max > 1e-9f) seq->gain = track.peak / max;
  }
  clip.sequence = std::move(seq);
  return clip;
}

AudioClip Synthesizer::RenderTrack(const TrackRecipe& track, const std::atomic<bool>* stop) const {
  AudioClip clip;
  clip.name = track.name;
  clip.sampleRate = sampleRate_;
  clip.channels = 2;
  std::shared_ptr<AudioSequence> seq = BuildSequence(track, stop);
  if (!seq) return clip;
  const size_t loopFrames = static_cast<size_t>(seq->loopFrames);
  std::vector<float> left(loopFrames, 0.0f), right(loopFrames, 0.0f), send(loopFrames, 0.0f);
  MixLoop(*seq, 0, static_cast<int>(loopFrames), left.data(), right.data(), send.data());
  // Checked again before the reverb, which is long work over the whole loop.
  if (stop && stop->load(std::memory_order_relaxed)) return clip;
  if (track.reverb.mix > 0.0f) {
    std::vector<float> wetLeft, wetRight;
    RenderReverb(track.reverb, sampleRate_, send, true, wetLeft, wetRight);
    for (size_t i = 0; i < send.size(); ++i) {
      left[i] += track.reverb.mix * wetLeft[i];
      right[i] += track.reverb.mix * wetRight[i];
    }
  }
  // The loop's mean is its DC; removing it keeps the join seamless.
  for (std::vector<float>* ch : {&left, &right}) {
    // Summed in double, as a float total over a long loop would lose the small samples.
    // Subtracting one constant treats both ends alike, while a filter such as RemoveDc starts from
    // rest and would make the start differ from the end.
    double sum = 0.0;
    for (float s : *ch) sum += static_cast<double>(s);
    const float mean = static_cast<float>(sum / static_cast<double>(ch->size()));
    for (float& s : *ch) s -= mean;
  }
  clip.samples.resize(2 * left.size());
  float max = 0.0f;
  for (size_t i = 0; i < left.size(); ++i) {
    clip.samples[2 * i] = left[i];
    clip.samples[2 * i + 1] = right[i];
    // One peak for both channels, so a single gain keeps the stereo balance. Here the peak
    // includes the room, whereas SequenceTrack measures the dry notes.
    max = std::max({max, std::fabs(left[i]), std::fabs(right[i])});
  }
  if (track.peak > 0.0f && max > 1e-9f)
    for (float& s : clip.samples) s *= track.peak / max;
  return clip;
}

}  // namespace iaido
