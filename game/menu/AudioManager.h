#pragma once
// The sound player: one audio source per configured sound, played by range code. A range code
// is first index + count / 10: 12.3 picks one of sounds 12 to 15, 4.0 plays sound 4.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PendingClip.h"
#include "engine/scene/Component.h"

namespace iaido {

struct Sound {
  std::string name;
  PendingClip clip;  // made when first played, if the background has not made it before
  float volume = 1.0f;
  float pitch = 1.0f;
  AudioSource* source = nullptr;
};

class AudioManager : public Component {
 public:
  std::vector<Sound> sounds;

  // The index range [first, end) a code selects, in single precision as the clips expect.
  struct Range {
    int32_t first = 0;
    int32_t end = 0;
  };
  static Range RangeOf(float num1);

  // A random sound of the range at a random pitch from 0.7 to 1.5 (the pitch stays on the source).
  void PlaySound(float num1);
  // A random sound of the range at its current pitch.
  void PlayVoice(float num1);

  // The scene's sound player, set when it is created (the characters' clip events reach it).
  static AudioManager* current;
  static void ResetStatics() { current = nullptr; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Sound* Pick(float num1);
  // The sound's clip on its source, made now if need be.
  static void Ready(Sound& s);
};

}  // namespace iaido
