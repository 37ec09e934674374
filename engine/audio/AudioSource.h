#pragma once
// A component that plays clips through the engine's AudioSystem (Engine().audio; with none, every
// call is silently a no-op). The AudioSystem must outlive the scenes whose sources use it.
//
//   Play()        restarts the source's own clip from the beginning (the previous play stops).
//   PlayOneShot() starts another voice that overlaps whatever is playing; Stop() ends those too.
//   Volume and pitch changes reach the voices already playing.
//   A source that is disabled, or whose object is inactive, plays nothing: Play and PlayOneShot
//   do nothing, and disabling or deactivating stops what was playing.
//   With play-on-enable set (off by default) the source plays each time it becomes enabled.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"

namespace iaido {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip, float volume = 1.0f, float pitch = 1.0f)
      : clip_(std::move(clip)), volume_(volume), pitch_(pitch) {}

  const AudioClipPtr& Clip() const { return clip_; }
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  // Applies to the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  bool PlayOnEnable() const { return playOnEnable_; }
  void SetPlayOnEnable(bool playOnEnable) { playOnEnable_ = playOnEnable; }
  AudioBus Bus() const { return bus_; }
  // Applies to the next Play.
  void SetBus(AudioBus bus) { bus_ = bus; }

  void Play();
  void PlayOneShot(float volumeScale = 1.0f) { PlayOneShot(clip_, volumeScale); }
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  void Stop();
  // True while any voice this source started is still sounding (and not stopped).
  bool IsPlaying() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* System() const;
  bool CanPlay() const;
  uint32_t Group();

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnEnable_ = false;
  AudioBus bus_ = AudioBus::Effects;
  uint32_t group_ = 0;
  VoiceId main_ = 0;
  struct OneShot {
    VoiceId id;
    float volumeScale;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace iaido
