/*
 * Ties a looping music voice to the shown state of its component. Start either begins the loop at
 * once or sets waiting_, which the next OnFrame turns into Begin; Stop cancels the wait and fades
 * the voice held in voice_.
 */
#include "engine/audio/MusicPlayer.h"

namespace iaido {

const AudioClipPtr& MusicPlayer::Clip() const {
  // Get may block or render on this thread, so it is put off until the clip is needed; the handle
  // is then dropped.
  if (!clip_) {
    clip_ = pending_.Get();
    pending_ = {};
  }
  return clip_;
}

void MusicPlayer::SetClip(AudioClipPtr clip) {
  clip_ = std::move(clip);
  pending_ = {};
  if (IsActiveAndEnabled()) {
    // The old voice fades out while the new one fades in, so the two overlap.
    Stop(fadeOutSeconds_);
    Start();
  }
}

void MusicPlayer::SetVolume(float volume) {
  volume_ = volume;
  if (AudioSystem* audio = Engine().audio) audio->SetVolume(voice_, volume_);
}

bool MusicPlayer::IsPlaying() const {
  AudioSystem* audio = Engine().audio;
  return audio && audio->IsPlaying(voice_);
}

void MusicPlayer::OnFrame() {
  if (!waiting_) return;
  waiting_ = false;
  Begin();
}

void MusicPlayer::Start() {
  waiting_ = false;
  if (!Engine().audio) return;
  if (!clip_ && startWhenReady_) {
    waiting_ = true;
    return;
  }
  Begin();
}

void MusicPlayer::Begin() {
  AudioSystem* audio = Engine().audio;
  // Clip() also fills clip_, which Play uses below.
  if (!audio || !Clip()) return;
  audio->Stop(voice_);
  PlayParams p;
  p.volume = volume_;
  p.loop = true;
  p.bus = AudioBus::Music;
  p.fadeInSeconds = fadeInSeconds_;
  voice_ = audio->Play(clip_, p);
}

void MusicPlayer::Stop(float fadeSeconds) {
  waiting_ = false;
  if (AudioSystem* audio = Engine().audio) audio->Stop(voice_, fadeSeconds);
  voice_ = 0;
}

}  // namespace iaido
