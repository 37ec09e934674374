/*
 * Gives each configured sound its own audio source and plays a random one from the range a code
 * selects. PlaySound and PlayVoice share Pick and Ready; a pitch drawn by PlaySound stays for a
 * later PlayVoice on that source.
 */
#include "game/menu/AudioManager.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"

namespace iaido {

AudioManager* AudioManager::current = nullptr;

// For 12.3, x is 123 and m is 3: 122.7 is cut to 122 and divided to give first 12, and 3 + 12 + 1
// gives end 16.
AudioManager::Range AudioManager::RangeOf(float num1) {
  float x = num1 * 10.0f;
  float m = std::fmod(x, 10.0f);
  int32_t first = static_cast<int32_t>(x - m / 10.0f) / 10;
  int32_t end = static_cast<int32_t>((m + static_cast<float>(first)) + 1.0f);
  return {first, end};
}

void AudioManager::OnCreate() {
  for (Sound& s : sounds) {
    AudioSource& source = Object().AddComponent<AudioSource>(nullptr, s.volume, s.pitch);
    source.SetPlayOnEnable(false);
    s.source = &source;
  }
  current = this;
}

void AudioManager::OnDestroy() {
  // Cleared only if still this one, so a player created since keeps its place.
  if (current == this) current = nullptr;
}

Sound* AudioManager::Pick(float num1) {
  Range r = RangeOf(num1);
  int32_t index = Engine().random->Range(r.first, r.end);
  if (index < 0 || index >= static_cast<int32_t>(sounds.size())) return nullptr;  // a code past the table
  return &sounds[static_cast<size_t>(index)];
}

void AudioManager::PlaySound(float num1) {
  Sound* s = Pick(num1);
  if (!s || !s->source || !s->source->Enabled()) return;
  float pitch = Engine().random->Range(0.7f, 1.5f);
  s->source->SetPitch(pitch);
  Ready(*s);
  s->source->Play();
}

void AudioManager::PlayVoice(float num1) {
  Sound* s = Pick(num1);
  if (!s || !s->source || !s->source->Enabled()) return;
  Ready(*s);
  s->source->Play();
}

void AudioManager::Ready(Sound& s) {
  if (!s.source->Clip()) s.source->SetClip(s.clip.Get());
}

}  // namespace iaido
