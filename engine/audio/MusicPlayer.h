#pragma once
// A music object: while it is active and enabled its clip loops on the music bus; activating it
// starts the loop from the top (with a short fade-in), deactivating it fades the loop out. The
// battle and boss music switch by showing one object and hiding the other.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/PendingClip.h"
#include "engine/scene/Component.h"

namespace iaido {

class MusicPlayer : public Component {
 public:
  MusicPlayer() = default;
  explicit MusicPlayer(AudioClipPtr clip, float volume = 1.0f) : clip_(std::move(clip)), volume_(volume) {}
  // A loop that may still be rendering: the player takes it when it first needs it (waiting for
  // the render then if it must), so a scene can be built before its music is ready.
  explicit MusicPlayer(PendingClip clip, float volume = 1.0f) : pending_(std::move(clip)), volume_(volume) {}

  const AudioClipPtr& Clip() const;
  // A new clip takes over at once when the player is live.
  void SetClip(AudioClipPtr clip);
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  void SetFadeSeconds(float fadeInSeconds, float fadeOutSeconds) {
    fadeInSeconds_ = fadeInSeconds;
    fadeOutSeconds_ = fadeOutSeconds;
  }
  float FadeInSeconds() const { return fadeInSeconds_; }
  float FadeOutSeconds() const { return fadeOutSeconds_; }
  // On: showing the player does not make its loop in that frame; the player begins it on its
  // next frame pass, making it then if nobody has yet (the first screen's music must not slow the
  // first frame). Always the next frame pass, however fast the machine, so what is heard is the
  // same everywhere. Off (the default): the loop starts as the player is shown.
  void SetStartWhenReady(bool on) { startWhenReady_ = on; }
  bool IsPlaying() const;
  // Shown, its loop to begin on the next frame pass (with start-when-ready).
  bool WaitingForClip() const { return waiting_; }

 protected:
  void OnEnable() override { Start(); }
  void OnFrame() override;
  void OnDisable() override { Stop(fadeOutSeconds_); }
  void OnDestroy() override { Stop(0.0f); }

 private:
  void Start();
  void Begin();
  void Stop(float fadeSeconds);

  mutable AudioClipPtr clip_;
  mutable PendingClip pending_;
  float volume_ = 1.0f;
  float fadeInSeconds_ = 0.05f;
  float fadeOutSeconds_ = 0.4f;
  VoiceId voice_ = 0;
  bool startWhenReady_ = false;
  bool waiting_ = false;
};

}  // namespace iaido
