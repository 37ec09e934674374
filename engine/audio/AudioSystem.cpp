/*
 * Mixes a fixed set of voice slots into interleaved stereo, while other threads may start, stop
 * and adjust them under one mutex. Play fills a slot and the setters change only targets; the
 * sound itself is computed when Mix is called. Mix cuts the request into chunks, and in each one
 * the voices are added up, the shared room's reverb follows, and master volume and limiter come
 * last. The gains reached at the end of a chunk are stored, so the next one ramps on from there.
 * Voice id 0 and group 0 mean none throughout.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace iaido {

namespace {

// One sample further along a voice's fade in or out; false when a fade out has ended the voice.
template <class V>
bool AdvanceFade(V& v) {
  // A zero step means a steady level. A fade in stops at exactly 1 and clears its step; a fade out
  // that reaches 0 frees the slot.
  if (v.fadeStep == 0.0f) return true;
  v.fade += v.fadeStep;
  if (v.fade >= 1.0f) {
    v.fade = 1.0f;
    v.fadeStep = 0.0f;
  } else if (v.fade <= 0.0f) {
    v.active = false;
    return false;
  }
  return true;
}

// A time constant: at 48000 Hz it spans 3840 samples, in which the gain recovers about 63% of the
// way to a steady goal.
constexpr float kLimiterReleaseSeconds = 0.08f;
// The effects bus's room: a medium hall, rather dark.
constexpr float kEffectsRoom = 0.6f;
constexpr float kEffectsDamp = 0.45f;
// At most this many notes of one loop sound at once; a further one takes the oldest's place.
constexpr int kSequenceNotes = 64;

// MixChunk applies the duck to index 1 directly, so music must stay there.
size_t BusIndex(AudioBus bus) { return bus == AudioBus::Music ? 1 : 0; }
}  // namespace

// The state of a loop played from its notes, made on the main thread when it starts.
struct AudioSystem::SequenceState {
  explicit SequenceState(int sampleRate, const AudioSequence& s) : room(sampleRate, s.reverbRoom, s.reverbDamp) {}
  struct Playing {
    uint32_t note = 0;
    int64_t read = 0;  // the note's sample at the start of the piece being mixed; negative: not yet begun
  };
  int64_t pos = 0;  // frame within the loop
  size_t next = 0;  // the first note not yet begun this time round
  bool ended = false;
  // Only the first count entries are live, and in no fixed order, because a finished note is
  // overwritten by the last one.
  std::array<Playing, kSequenceNotes> playing{};
  int count = 0;
  Reverb room;
  std::array<float, kChunk> left{}, right{}, send{};
};

// The lower bounds keep every division by the rate finite and leave at least one slot to play in.
AudioSystem::AudioSystem(int sampleRate, int maxVoices)
    : sampleRate_(std::max(sampleRate, 1000)),
      voices_(static_cast<size_t>(std::max(maxVoices, 1))),
      limiterRelease_(1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(sampleRate_)))),
      effectsRoom_(sampleRate_, kEffectsRoom, kEffectsDamp),
      send_(kChunk, 0.0f),
      wetLeft_(kChunk, 0.0f),
      wetRight_(kChunk, 0.0f) {}

float AudioSystem::ClampPitch(float p) {
  // NaN is the one value unequal to itself; std::clamp would pass it straight through.
  if (!(p == p)) return 1.0f;  // NaN
  return std::clamp(p, kMinPitch, kMaxPitch);
}

float AudioSystem::ClampVolume(float v) {
  // A NaN volume becomes silence, whereas a NaN pitch becomes normal speed.
  if (!(v == v)) return 0.0f;
  return std::clamp(v, 0.0f, 4.0f);
}

// The caller must already hold mutex_. An ended voice is not found, so calls with an old id do
// nothing, even after its slot has been reused.
AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
  if (id == 0) return nullptr;
  for (Voice& v : voices_)
    if (v.active && v.id == id) return &v;
  return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const { return const_cast<AudioSystem*>(this)->Find(id); }

VoiceId AudioSystem::Play(AudioClipPtr clip, const PlayParams& params) {
  // Refusing clips without frames here also keeps MixVoice from wrapping a position by a length of
  // zero.
  if (!clip || clip->Empty() || (clip->channels != 1 && clip->channels != 2)) return 0;
  std::function<void(const PlayEvent&)> listener;
  PlayEvent event{};
  VoiceId id = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* slot = nullptr;
    for (Voice& v : voices_)
      if (!v.active) {
        slot = &v;
        break;
      }
    if (!slot) {
      // Steal the oldest effects voice; a stopping one first, since it is already going.
      for (Voice& v : voices_) {
        // Music is never stolen. Among effects, any stopping voice goes before one still playing,
        // and the lowest startOrder decides between equals.
        if (v.bus != AudioBus::Effects) continue;
        if (!slot || (v.stopping && !slot->stopping) ||
            (v.stopping == slot->stopping && v.startOrder < slot->startOrder))
          slot = &v;
      }
    }
    // No effects voice was there to take, so the new sound is dropped and the caller gets 0.
    if (!slot) return 0;
    Voice& v = *slot;
    // Clears what the slot's last voice left behind and lets go of its clip.
    v = Voice{};
    v.active = true;
    v.id = nextId_++;
    // Skips 0 when the counter wraps, since 0 is the answer for no voice.
    if (nextId_ == 0) nextId_ = 1;
    v.group = params.group;
    v.startOrder = ++startCounter_;
    v.clip = std::move(clip);
    v.volume = ClampVolume(params.volume);
    v.pitch = ClampPitch(params.pitch);
    // Starts at the target, so the first chunk has no volume ramp; a fade in is a separate factor.
    v.appliedGain = v.volume;
    v.loop = params.loop;
    v.bus = params.bus;
    if (v.clip->channels == 1) {
      // Constant power, and unity in the middle so a centred mono clip plays as it always did.
      const float angle = (std::clamp(params.pan == params.pan ? params.pan : 0.0f, -1.0f, 1.0f) + 1.0f) * 0.785398163f;
      // Pan -1 gives angle 0, so left is 1.414 and right 0. Pan 0 gives a quarter of pi and about
      // 1 on both sides, which the last line of this block makes exactly 1.
      v.panLeft = std::cos(angle) * 1.41421356f;
      v.panRight = std::sin(angle) * 1.41421356f;
      if (params.pan == 0.0f) v.panLeft = v.panRight = 1.0f;
    }
    v.send = std::clamp(v.clip->reverbSend, 0.0f, 4.0f);
    // Having this state is what sends a voice to MixSequence instead of MixVoice.
    if (v.clip->sequence) v.seq = std::make_shared<SequenceState>(sampleRate_, *v.clip->sequence);
    if (params.fadeInSeconds > 0.0f) {
      v.fade = 0.0f;
      // Half a second at 48000 Hz gives a step of 1/24000 per frame.
      v.fadeStep = 1.0f / (params.fadeInSeconds * static_cast<float>(sampleRate_));
    }
    id = v.id;
    // Copied under the lock, so the call below is unaffected if another thread replaces the
    // listener.
    listener = listener_;
    if (listener) event = PlayEvent{v.clip->name, v.bus, v.volume, v.pitch, v.loop};
  }
  // Outside the lock: a listener may well ask the mixer something.
  if (listener) listener(event);
  return id;
}

void AudioSystem::StopVoice(Voice& v, float fadeSeconds) {
  // The first stop decides the fade; a later one neither restarts nor shortens it.
  if (v.stopping) return;
  v.stopping = true;
  // Even a stop of 0 seconds gets a short fade, which avoids a click. The step is for a full fade
  // from 1, so a voice only half faded in is gone in half the time.
  float seconds = std::max(fadeSeconds, kMinFadeSeconds);
  v.fadeStep = -1.0f / (seconds * static_cast<float>(sampleRate_));
}

void AudioSystem::Stop(VoiceId id, float fadeSeconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Voice* v = Find(id)) StopVoice(*v, fadeSeconds);
}

bool AudioSystem::IsPlaying(VoiceId id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Voice* v = Find(id);
  // A voice that is fading out counts as not playing, though it still sounds and ActiveVoices
  // still counts it.
  return v && !v->stopping;
}

void AudioSystem::SetVolume(VoiceId id, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Voice* v = Find(id)) v->volume = ClampVolume(volume);
}

void AudioSystem::SetPitch(VoiceId id, float pitch) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Unlike volume, pitch is not ramped: the next chunk uses the new speed from its first frame.
  if (Voice* v = Find(id)) v->pitch = ClampPitch(pitch);
}

uint32_t AudioSystem::NewGroup() {
  std::lock_guard<std::mutex> lock(mutex_);
  uint32_t g = nextGroup_++;
  if (nextGroup_ == 0) nextGroup_ = 1;
  return g;
}

void AudioSystem::StopGroup(uint32_t group, float fadeSeconds) {
  // Voices outside any group carry 0, so without this test they would all be stopped together.
  if (group == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_)
    if (v.active && v.group == group) StopVoice(v, fadeSeconds);
}

bool AudioSystem::GroupPlaying(uint32_t group) const {
  if (group == 0) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Voice& v : voices_)
    if (v.active && !v.stopping && v.group == group) return true;
  return false;
}

void AudioSystem::SetGroupVolume(uint32_t group, float volume) {
  if (group == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_)
    if (v.active && v.group == group) v.volume = ClampVolume(volume);
}

void AudioSystem::SetGroupPitch(uint32_t group, float pitch) {
  if (group == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_)
    if (v.active && v.group == group) v.pitch = ClampPitch(pitch);
}

void AudioSystem::StopAll(float fadeSeconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_)
    if (v.active) StopVoice(v, fadeSeconds);
}

int AudioSystem::ActiveVoices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const Voice& v : voices_) n += v.active ? 1 : 0;
  return n;
}

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A bus can only lower the sound, with 1 as its ceiling, while a single voice may go up to 4.
  busVolume_[BusIndex(bus)] = (volume == volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float AudioSystem::BusVolume(AudioBus bus) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return busVolume_[BusIndex(bus)];
}

void AudioSystem::SetMasterVolume(float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  masterVolume_ = (volume == volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float AudioSystem::MasterVolume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return masterVolume_;
}

void AudioSystem::SetSuspended(bool suspended) {
  std::lock_guard<std::mutex> lock(mutex_);
  suspended_ = suspended;
}

bool AudioSystem::Suspended() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return suspended_;
}

void AudioSystem::SetPlayListener(std::function<void(const PlayEvent&)> listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  listener_ = std::move(listener);
}

void AudioSystem::MixVoice(Voice& v, float busGainFrom, float busGainTo, float* out, int frames) {
  const AudioClip& clip = *v.clip;
  const float* data = clip.samples.data();
  const int clipFrames = clip.Frames();
  const bool stereo = clip.channels == 2;
  // Clip frames per output frame: a 24000 Hz clip at pitch 1 into 48000 Hz advances by 0.5, so
  // every second output frame lies between two clip frames.
  const double step = static_cast<double>(v.pitch) * clip.sampleRate / sampleRate_;
  // Volume and bus changes ramp across the buffer, so they never click.
  const float gainFrom = v.appliedGain * busGainFrom;
  const float gainTo = v.volume * busGainTo;
  const float gainStep = (gainTo - gainFrom) / static_cast<float>(frames);
  float gain = gainFrom;
  double pos = v.position;
  for (int i = 0; i < frames; ++i) {
    if (pos >= clipFrames) {
      if (!v.loop) {
        v.active = false;
        break;
      }
      // A remainder, not one subtraction, because a fast step can pass a short loop more than
      // once: position 250 in a loop of 100 becomes 50.
      pos = std::fmod(pos, static_cast<double>(clipFrames));
    }
    const int i0 = static_cast<int>(pos);
    const float frac = static_cast<float>(pos - i0);
    int i1 = i0 + 1;
    bool haveNext = true;
    // Past the last frame, a loop blends towards its first frame and a single play towards
    // silence.
    if (i1 >= clipFrames) {
      i1 = 0;
      haveNext = v.loop;
    }
    float l, r;
    if (stereo) {
      const float l0 = data[2 * i0], r0 = data[2 * i0 + 1];
      const float l1 = haveNext ? data[2 * i1] : 0.0f, r1 = haveNext ? data[2 * i1 + 1] : 0.0f;
      l = l0 + (l1 - l0) * frac;
      r = r0 + (r1 - r0) * frac;
    } else {
      const float s0 = data[i0];
      const float s1 = haveNext ? data[i1] : 0.0f;
      const float m = s0 + (s1 - s0) * frac;
      l = m * v.panLeft;
      r = m * v.panRight;
    }
    float g = gain * v.fade;
    out[2 * i] += l * g;
    out[2 * i + 1] += r * g;
    // The room gets a mono mix taken after volume, bus and fade, so the reverb falls with the
    // voice.
    if (v.send > 0.0f) send_[static_cast<size_t>(i)] += 0.5f * (l + r) * g * v.send;
    gain += gainStep;
    if (!AdvanceFade(v)) break;
    pos += step;
  }
  v.position = pos;
  v.appliedGain = v.volume;
  // The clip itself is released on the main thread, when the slot is reused.
}

void AudioSystem::MixSequence(Voice& v, float busGainFrom, float busGainTo, float* out, int frames) {
  const AudioSequence& seq = *v.clip->sequence;
  SequenceState& st = *v.seq;
  std::fill(st.left.begin(), st.left.begin() + frames, 0.0f);
  std::fill(st.right.begin(), st.right.begin() + frames, 0.0f);
  std::fill(st.send.begin(), st.send.begin() + frames, 0.0f);
  const int64_t loopFrames = std::max<int64_t>(seq.loopFrames, 1);
  int done = 0;
  while (done < frames) {
    // A piece never crosses the loop's end. At position 900 of a 1000-frame loop, 256 frames are
    // mixed as 100 and then 156.
    const int piece = static_cast<int>(std::min<int64_t>(frames - done, loopFrames - st.pos));
    // The notes that begin in this piece join the ones still sounding.
    while (!st.ended && st.next < seq.notes.size() && seq.notes[st.next].start < st.pos + piece) {
      // A note starting at 130 in a piece from 100 gets read -30, so below it begins 30 frames in,
      // with its sample 0.
      SequenceState::Playing p{static_cast<uint32_t>(st.next), st.pos - seq.notes[st.next].start};
      if (st.count < kSequenceNotes) {
        st.playing[static_cast<size_t>(st.count++)] = p;
      } else {
        // Notes advance together, so the one read furthest began first.
        int oldest = 0;
        for (int k = 1; k < st.count; ++k)
          if (st.playing[static_cast<size_t>(k)].read > st.playing[static_cast<size_t>(oldest)].read) oldest = k;
        st.playing[static_cast<size_t>(oldest)] = p;
      }
      ++st.next;
    }
    for (int k = 0; k < st.count;) {
      SequenceState::Playing& p = st.playing[static_cast<size_t>(k)];
      const AudioSequence::Note& note = seq.notes[p.note];
      const std::vector<float>& samples = seq.sounds[note.sound];
      const int64_t size = static_cast<int64_t>(samples.size());
      const int from = static_cast<int>(std::max<int64_t>(0, -p.read));
      const int to = static_cast<int>(std::min<int64_t>(piece, size - p.read));
      const float* src = samples.data();
      const int64_t at = p.read;
      float* l = st.left.data() + done;
      float* r = st.right.data() + done;
      float* sd = st.send.data() + done;
      const float send = note.send * seq.reverbMix;
      for (int i = from; i < to; ++i) {
        const float x = src[at + i];
        l[i] += x * note.left;
        r[i] += x * note.right;
        sd[i] += x * send;
      }
      p.read += piece;
      // The last live note moves into the finished one's place, and k stays put so that the moved
      // note is mixed too.
      if (p.read >= size)
        p = st.playing[static_cast<size_t>(--st.count)];
      else
        ++k;
    }
    st.pos += piece;
    done += piece;
    // Only the position and the next note start over; notes still sounding keep their place in
    // playing and ring across the seam. Without looping, no more notes begin.
    if (st.pos >= loopFrames) {
      st.pos = 0;
      st.next = 0;
      if (!v.loop) st.ended = true;
    }
  }
  // Runs over the whole chunk even if no note sounds, so the reverb carries on through gaps
  // between notes.
  if (seq.reverbMix > 0.0f) st.room.Process(st.send.data(), st.left.data(), st.right.data(), frames);

  // Gain is applied after the reverb, so volume, bus and fade changes act on the notes and their
  // reverb alike.
  const float gainFrom = v.appliedGain * busGainFrom * seq.gain;
  const float gainTo = v.volume * busGainTo * seq.gain;
  const float gainStep = (gainTo - gainFrom) / static_cast<float>(frames);
  float gain = gainFrom;
  for (int i = 0; i < frames; ++i) {
    const float g = gain * v.fade;
    out[2 * i] += st.left[static_cast<size_t>(i)] * g;
    out[2 * i + 1] += st.right[static_cast<size_t>(i)] * g;
    gain += gainStep;
    if (!AdvanceFade(v)) break;
  }
  // After a single pass, the slot is held until the last note's samples run out.
  if (st.ended && st.count == 0) v.active = false;
  v.appliedGain = v.volume;
}

void AudioSystem::DuckMusic(float level, float attackSeconds, float holdSeconds, float releaseSeconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!(level == level)) return;
  level = std::clamp(level, 0.0f, 1.0f);
  const float sr = static_cast<float>(sampleRate_);
  const int64_t hold = static_cast<int64_t>(std::max(holdSeconds, 0.0f) * sr);
  // While one duck is held, the deeper level wins: a request for 0.6 during a duck to 0.3 leaves
  // it at 0.3.
  duckTarget_ = duckHold_ > 0 ? std::min(duckTarget_, level) : level;
  // The hold includes the attack: 0.1 s of attack and 0.5 s of hold at 48000 Hz make 28800 frames.
  // An overlapping call can lengthen it but not shorten it.
  duckHold_ = std::max(duckHold_, hold + static_cast<int64_t>(std::max(attackSeconds, 0.0f) * sr));
  // The step covers the full range from 1 to 0 in the attack time, so a duck to 0.4 gets there
  // after 60% of it. The newest call's steps replace the earlier ones.
  duckAttackStep_ = 1.0f / (std::max(attackSeconds, 0.001f) * sr);
  duckReleaseStep_ = 1.0f / (std::max(releaseSeconds, 0.001f) * sr);
}

float AudioSystem::MusicDuck() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return duck_;
}

// Moves the duck on by `frames` and returns where it ends (the music bus ramps to it).
float AudioSystem::NextDuck(int frames) {
  // Stepping frame by frame makes the result independent of how the output is cut into chunks.
  for (int i = 0; i < frames; ++i) {
    if (duckHold_ > 0) {
      --duckHold_;
      duck_ = std::max(duckTarget_, duck_ - duckAttackStep_);
      if (duckHold_ == 0) duckTarget_ = 1.0f;
    } else if (duck_ < 1.0f) {
      duck_ = std::min(1.0f, duck_ + duckReleaseStep_);
    }
  }
  return duck_;
}

void AudioSystem::Mix(float* interleavedStereo, int frames) {
  if (!interleavedStereo || frames <= 0) return;
  // Cleared before anything can return, because the voices add to the buffer and a suspended
  // system must hand back silence.
  std::fill(interleavedStereo, interleavedStereo + 2 * static_cast<size_t>(frames), 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  // Voices, fades and the duck all stand still while suspended, and go on from the same point
  // afterwards.
  if (suspended_) return;
  // The scratch buffers hold kChunk frames, so no pass may be longer.
  for (int done = 0; done < frames; done += kChunk)
    MixChunk(interleavedStereo + 2 * static_cast<size_t>(done), std::min(kChunk, frames - done));
}

void AudioSystem::MixChunk(float* interleavedStereo, int frames) {
  std::array<float, 2> busFrom = appliedBusVolume_;
  std::array<float, 2> busTo = busVolume_;
  const float duckFrom = duck_;
  const float duckTo = NextDuck(frames);
  // Changed in the local copies only. With music at 0.8 and the duck going from 1 to 0.5, the bus
  // ramps from 0.8 to 0.4.
  busFrom[1] *= duckFrom;
  busTo[1] *= duckTo;
  std::fill(send_.begin(), send_.begin() + frames, 0.0f);
  for (Voice& v : voices_) {
    if (!v.active) continue;
    size_t b = BusIndex(v.bus);
    if (v.seq)
      MixSequence(v, busFrom[b], busTo[b], interleavedStereo, frames);
    else
      MixVoice(v, busFrom[b], busTo[b], interleavedStereo, frames);
  }
  // Stored without the duck, which keeps its own running value in duck_.
  appliedBusVolume_ = busVolume_;
  std::fill(wetLeft_.begin(), wetLeft_.begin() + frames, 0.0f);
  std::fill(wetRight_.begin(), wetRight_.begin() + frames, 0.0f);
  // Fed even when no voice is active, so the tail of the last sound can ring out.
  effectsRoom_.Process(send_.data(), wetLeft_.data(), wetRight_.data(), frames);
  for (int i = 0; i < frames; ++i) {
    interleavedStereo[2 * i] += wetLeft_[static_cast<size_t>(i)];
    interleavedStereo[2 * i + 1] += wetRight_[static_cast<size_t>(i)];
  }

  // Master volume, then a peak limiter: instant attack, smooth release. A final clamp guards
  // against anything the limiter's arithmetic lets through.
  const float masterFrom = appliedMaster_;
  const float masterStep = (masterVolume_ - masterFrom) / static_cast<float>(frames);
  float master = masterFrom;
  float g = limiterGain_;
  for (int i = 0; i < frames; ++i) {
    float l = interleavedStereo[2 * i] * master;
    float r = interleavedStereo[2 * i + 1] * master;
    // A NaN from any voice turns into silence here, before the peak is measured.
    if (!(l == l)) l = 0.0f;
    if (!(r == r)) r = 0.0f;
    // Both channels share one gain, so limiting does not shift the stereo balance.
    const float peak = std::max(std::fabs(l), std::fabs(r));
    // A peak at twice the threshold asks for a gain of 0.5.
    const float want = peak > kLimiterThreshold ? kLimiterThreshold / peak : 1.0f;
    if (want < g)
      g = want;
    else
      g += (want - g) * limiterRelease_;
    interleavedStereo[2 * i] = std::clamp(l * g, -1.0f, 1.0f);
    interleavedStereo[2 * i + 1] = std::clamp(r * g, -1.0f, 1.0f);
    master += masterStep;
  }
  // Kept for the next chunk, so the limiter's recovery continues smoothly across the boundary.
  limiterGain_ = g;
  appliedMaster_ = masterVolume_;
}

}  // namespace iaido
