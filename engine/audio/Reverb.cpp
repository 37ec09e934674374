/*
 * Adds a reverberated copy of a mono input to two outputs, each side running through its own delay
 * lines. The lines and their positions persist between Process calls, so a tail carries across
 * buffers without a seam. Set changes only feedback and damping, so it can retune the room while
 * it rings.
 */
#include "engine/audio/Reverb.h"

#include <algorithm>

namespace iaido {

namespace {
// Line lengths in samples at 44.1 kHz, scaled to the rate.
constexpr int kCombs[2][4] = {{1116, 1277, 1422, 1557}, {1188, 1356, 1491, 1617}};
constexpr int kAllpasses[3] = {556, 441, 341};
constexpr int kSpread = 23;
// At the highest feedback, 0.98, a comb builds a steady input up fifty times, and four are summed,
// so the input is scaled down first.
constexpr float kInputGain = 0.09f;
}  // namespace

Reverb::Reverb(int sampleRate, float room, float damp) {
  const float scale = static_cast<float>(std::max(sampleRate, 8000)) / 44100.0f;
  for (int ch = 0; ch < 2; ++ch) {
    for (int i = 0; i < 4; ++i)
      combs_[ch][i].line.assign(static_cast<size_t>(std::max(1.0f, static_cast<float>(kCombs[ch][i]) * scale)), 0.0f);
    for (int i = 0; i < 3; ++i)
      allpasses_[ch][i].line.assign(
          static_cast<size_t>(std::max(1.0f, static_cast<float>(kAllpasses[i] + ch * kSpread) * scale)), 0.0f);
  }
  Set(room, damp);
}

void Reverb::Set(float room, float damp) {
  // Feedback runs from 0.7 to 0.98; staying below 1 is what makes the tail die away.
  feedback_ = 0.7f + 0.28f * std::clamp(room, 0.0f, 1.0f);
  damp_ = 0.4f * std::clamp(damp, 0.0f, 1.0f);
}

void Reverb::Clear() {
  for (auto& side : combs_)
    for (Comb& c : side) {
      std::fill(c.line.begin(), c.line.end(), 0.0f);
      c.store = 0.0f;
    }
  for (auto& side : allpasses_)
    for (Allpass& a : side) std::fill(a.line.begin(), a.line.end(), 0.0f);
}

void Reverb::Process(const float* in, float* outLeft, float* outRight, int frames) {
  const float keep = 1.0f - damp_;
  for (int ch = 0; ch < 2; ++ch) {
    float* out = ch == 0 ? outLeft : outRight;
    Comb* combs = combs_[ch];
    Allpass* allpasses = allpasses_[ch];
    for (int i = 0; i < frames; ++i) {
      const float x = in[i] * kInputGain;
      float acc = 0.0f;
      for (int k = 0; k < 4; ++k) {
        Comb& c = combs[k];
        // The slot is read before it is overwritten, so the delay is the full length of the line.
        const float y = c.line[c.at];
        // A low-pass inside the loop: each trip round dulls the echo further.
        c.store = y * keep + c.store * damp_;
        c.line[c.at] = x + c.store * feedback_;
        if (++c.at == c.line.size()) c.at = 0;
        acc += y;
      }
      for (int k = 0; k < 3; ++k) {
        Allpass& a = allpasses[k];
        const float b = a.line[a.at];
        a.line[a.at] = acc + b * 0.5f;
        acc = b - acc;
        if (++a.at == a.line.size()) a.at = 0;
      }
      // The result is added, so the caller's buffers must already hold valid samples or zeros.
      out[i] += acc;
    }
  }
}

}  // namespace iaido
