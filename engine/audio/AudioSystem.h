#pragma once
// The mixer. Voices play clips on one of two buses (effects, music); each voice has a volume, a
// pitch (played by resampling, so a higher pitch is also shorter), a place between the speakers
// and may loop. A clip with a reverb send feeds the effects bus's room, played live; a music loop
// kept as notes (AudioClip::sequence) is mixed from them as it plays, through a room of its own.
// The music bus can be ducked for a moment (it dips, holds and comes back). The mixed stereo
// goes through the master volume and a peak limiter, so many loud hits at once duck instead of
// clipping.
//
// Threads: every operation may be called from the main thread while a device thread calls Mix.
// All state sits behind one mutex; Mix holds it for the length of one buffer (a few tens of
// microseconds for a full set of voices) and never allocates. There is no per-frame call: the
// application owns the AudioSystem, hands Mix to an AudioOutput, and that is all.
//
// Voices are addressed by VoiceId (0 is "no voice"). A finished voice's id simply stops being
// playing. Voices can also share a group id (one per AudioSource) to be stopped or changed
// together.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Reverb.h"

namespace iaido {

enum class AudioBus { Effects, Music };

using VoiceId = uint32_t;

struct PlayParams {
  float volume = 1.0f;  // linear gain, clamped to [0, 4]
  float pitch = 1.0f;   // playback-rate factor, clamped to [kMinPitch, kMaxPitch]
  bool loop = false;
  AudioBus bus = AudioBus::Effects;
  uint32_t group = 0;          // 0: none
  float fadeInSeconds = 0.0f;  // ramp from silence, for music entries
  float pan = 0.0f;            // -1 left .. 1 right (mono clips; constant power)
};

// What a Play call started, for a listener (the headless harness records sounds this way).
struct PlayEvent {
  std::string clipName;
  AudioBus bus;
  float volume;
  float pitch;
  bool loop;
};

class AudioSystem {
 public:
  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 8.0f;
  // The shortest stop: a click-free ramp of about 5 ms.
  static constexpr float kMinFadeSeconds = 0.005f;
  // The limiter keeps every output sample at or below this (-2 dBFS), which leaves room for the
  // peaks between samples to stay under -1 dBTP.
  static constexpr float kLimiterThreshold = 0.79f;

  explicit AudioSystem(int sampleRate = 48000, int maxVoices = 48);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  int SampleRate() const { return sampleRate_; }
  int MaxVoices() const { return static_cast<int>(voices_.size()); }

  // Starts the clip from its beginning. Returns 0 (and plays nothing) for an empty clip. When
  // every voice is busy the oldest effects voice gives way; music voices are never stolen.
  VoiceId Play(AudioClipPtr clip, const PlayParams& params);
  // Stops with a fade (never shorter than kMinFadeSeconds). The voice reports not playing at once.
  void Stop(VoiceId id, float fadeSeconds = 0.0f);
  bool IsPlaying(VoiceId id) const;
  void SetVolume(VoiceId id, float volume);
  void SetPitch(VoiceId id, float pitch);

  // A fresh group id, never 0, never handed out twice.
  uint32_t NewGroup();
  void StopGroup(uint32_t group, float fadeSeconds = 0.0f);
  bool GroupPlaying(uint32_t group) const;
  void SetGroupVolume(uint32_t group, float volume);
  void SetGroupPitch(uint32_t group, float pitch);

  void StopAll(float fadeSeconds = 0.0f);
  // Voices still sounding (stopping ones included, until their fade ends).
  int ActiveVoices() const;

  // Bus and master volumes: linear, clamped to [0, 1]; changes ramp over one buffer.
  void SetBusVolume(AudioBus bus, float volume);
  float BusVolume(AudioBus bus) const;
  void SetMasterVolume(float volume);
  float MasterVolume() const;

  // While suspended (the game is in the background) Mix writes silence and every voice holds its
  // place, so music and sounds carry on where they were when the game comes back.
  void SetSuspended(bool suspended);
  bool Suspended() const;

  // Dips the music bus to `level` (0..1 of itself) over `attackSeconds`, holds it for
  // `holdSeconds` and brings it back over `releaseSeconds`: the big moments speak over the music.
  // A deeper or longer duck asked for during one wins; a shallower one is folded in.
  void DuckMusic(float level, float attackSeconds, float holdSeconds, float releaseSeconds);
  // The music bus's duck gain now (1: not ducked).
  float MusicDuck() const;

  // Called on the Play caller's thread after each successful Play; empty to remove.
  void SetPlayListener(std::function<void(const PlayEvent&)> listener);

  // Fills interleavedStereo[0 .. 2 * frames) with the next frames of the mix. Any thread.
  void Mix(float* interleavedStereo, int frames);

 private:
  // Mix works in pieces of at most this many frames, so its scratch buffers are made once.
  static constexpr int kChunk = 512;
  struct SequenceState;
  struct Voice {
    bool active = false;
    bool stopping = false;
    VoiceId id = 0;
    uint32_t group = 0;
    uint64_t startOrder = 0;
    AudioClipPtr clip;
    double position = 0.0;  // in clip frames
    float volume = 1.0f;
    float appliedGain = 0.0f;  // gain reached at the end of the last buffer
    float pitch = 1.0f;
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
    float fade = 1.0f;      // 0..1
    float fadeStep = 0.0f;  // per output frame; negative while stopping
    float panLeft = 1.0f, panRight = 1.0f;
    float send = 0.0f;                   // to the effects room
    std::shared_ptr<SequenceState> seq;  // a loop played from its notes
  };

  static float ClampPitch(float p);
  static float ClampVolume(float v);
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void StopVoice(Voice& v, float fadeSeconds);
  void MixVoice(Voice& v, float busGainFrom, float busGainTo, float* out, int frames);
  void MixSequence(Voice& v, float busGainFrom, float busGainTo, float* out, int frames);
  void MixChunk(float* out, int frames);
  float NextDuck(int frames);

  int sampleRate_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  uint32_t nextGroup_ = 1;
  uint64_t startCounter_ = 0;
  std::array<float, 2> busVolume_{1.0f, 1.0f};
  std::array<float, 2> appliedBusVolume_{1.0f, 1.0f};
  float masterVolume_ = 1.0f;
  float appliedMaster_ = 1.0f;
  float limiterGain_ = 1.0f;
  bool suspended_ = false;
  float limiterRelease_;
  std::function<void(const PlayEvent&)> listener_;
  Reverb effectsRoom_;
  std::vector<float> send_, wetLeft_, wetRight_;
  // The music duck: a gain that moves toward duckTarget_, held there for duckHold_ frames.
  float duck_ = 1.0f;
  float duckTarget_ = 1.0f;
  float duckAttackStep_ = 0.0f, duckReleaseStep_ = 0.0f;
  int64_t duckHold_ = 0;
};

}  // namespace iaido
