/*
 * Starts voices in the shared mixer and remembers their ids, so later changes can reach them. The
 * voices of one source share a group, created at its first play: pitch, stopping and the playing
 * check go through the group, while volume goes voice by voice because one-shots have their own
 * scales.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace iaido {

AudioSystem* AudioSource::System() const { return Engine().audio; }

bool AudioSource::CanPlay() const { return IsActiveAndEnabled() && Engine().audio != nullptr; }

// Zero means nothing was played yet. Callers check CanPlay first, since this dereferences the
// audio system.
uint32_t AudioSource::Group() {
  if (group_ == 0) group_ = Engine().audio->NewGroup();
  return group_;
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume;
  AudioSystem* audio = System();
  if (!audio || group_ == 0) return;
  audio->SetVolume(main_, volume_);
  // One-shots keep their own scale against the source's volume; forget the finished ones.
  oneShots_.erase(
      std::remove_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return !audio->IsPlaying(s.id); }),
      oneShots_.end());
  // With a source volume of 0.5, a one-shot scaled by 0.8 plays at 0.4.
  for (const OneShot& s : oneShots_) audio->SetVolume(s.id, volume_ * s.volumeScale);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  AudioSystem* audio = System();
  if (audio && group_ != 0) audio->SetGroupPitch(group_, pitch_);
}

void AudioSource::Play() {
  if (!CanPlay() || !clip_) return;
  AudioSystem& audio = *Engine().audio;
  // Only the main voice stops; one-shots sound on.
  audio.Stop(main_);
  PlayParams p;
  p.volume = volume_;
  p.pitch = pitch_;
  p.loop = loop_;
  p.bus = bus_;
  p.group = Group();
  main_ = audio.Play(clip_, p);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!CanPlay() || !clip) return;
  AudioSystem& audio = *Engine().audio;
  PlayParams p;
  p.volume = volume_ * volumeScale;
  p.pitch = pitch_;
  p.bus = bus_;
  p.group = Group();
  oneShots_.erase(
      std::remove_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return !audio.IsPlaying(s.id); }),
      oneShots_.end());
  if (VoiceId id = audio.Play(clip, p)) oneShots_.push_back({id, volumeScale});
}

void AudioSource::Stop() {
  main_ = 0;
  oneShots_.clear();
  if (group_ != 0 && Engine().audio) Engine().audio->StopGroup(group_);
}

bool AudioSource::IsPlaying() const { return group_ != 0 && Engine().audio && Engine().audio->GroupPlaying(group_); }

void AudioSource::OnEnable() {
  if (playOnEnable_) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Changes nothing after OnDisable: voices already stopping keep their fade.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace iaido
