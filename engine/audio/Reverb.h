#pragma once
// A small stereo room played live: four damped feedback combs a side in parallel, then three
// all-passes in series, the right side's lines a little longer than the left's so the two stay
// unlike each other. The mixer runs one on the effects bus, and one for each music loop, fed by
// what the voices send it; nothing reverberated is ever stored. Its lines (about 60 KB) are
// allocated once, when it is made.

#include <cstddef>
#include <vector>

namespace iaido {

class Reverb {
 public:
  // room 0..1 (how long it rings), damp 0..1 (how dark the tail gets).
  Reverb(int sampleRate, float room, float damp);
  void Set(float room, float damp);
  // Adds the room's answer to `frames` samples of the mono `in` into outLeft / outRight.
  void Process(const float* in, float* outLeft, float* outRight, int frames);
  void Clear();

 private:
  struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float store = 0.0f;
  };
  struct Allpass {
    std::vector<float> line;
    size_t at = 0;
  };
  Comb combs_[2][4];
  Allpass allpasses_[2][3];
  float feedback_ = 0.8f;
  float damp_ = 0.2f;
};

}  // namespace iaido
