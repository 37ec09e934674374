/*
 * Plays the engine's sound by pulling float samples from a fill callback, converting them to
 * 16-bit stereo and queueing them on one OpenAL source. Start queues each buffer once and starts
 * the source; Service then takes back the played buffers, fills them again through the same Fill,
 * and Stop releases everything in reverse. mix_ and pcm_ are scratch space shared by all fills, so
 * Start, Service and Stop belong on one thread.
 */
#include "backends/web/WebAudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cmath>
#include <emscripten/emscripten.h>
#include <utility>

#include "engine/core/Log.h"

namespace iaido::web {
namespace {

// Autoplay rules keep a page's audio suspended until the player touches it. A touch start does
// not count as a gesture in every browser, so resume on the release, the click and keys too.
// JavaScript: clang-format leaves it as written.
// clang-format off
EM_JS(void, iaido_web_resume_audio_on_gesture, (), {
  if (Module.iaidoAudioGestureHooked) return;
  Module.iaidoAudioGestureHooked = true;
  var resume = function() {
    // Contexts are looked up at each gesture, not when the listeners are added, so these
    // once-per-page listeners also serve a context made by a later Start.
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
    }
  };
  ["touchend", "pointerup", "mousedown", "click", "keydown"].forEach(function(name) {
    // The capture phase runs before the target's own handlers, so one that stops the event does
    // not keep the sound suspended.
    document.addEventListener(name, resume, true);
  });
  Module.iaidoAudioState = function() {
    if (typeof AL === "undefined" || !AL.contexts) return "none";
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx) return c.audioCtx.state;
    }
    return "none";
  };
});
// clang-format on

ALCdevice* Device(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Context(void* p) { return static_cast<ALCcontext*>(p); }

}  // namespace

WebAudioOutput::~WebAudioOutput() { Stop(); }

bool WebAudioOutput::Start(int sampleRate, FillCallback fill) {
  Stop();
  if (sampleRate <= 0 || !fill) return false;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Warning("web audio: no OpenAL device");
    return false;
  }
  const ALCint attributes[] = {ALC_FREQUENCY, sampleRate, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    Log::Warning("web audio: OpenAL refused a context");
    alcCloseDevice(device);
    return false;
  }
  alcMakeContextCurrent(context);
  device_ = device;
  context_ = context;
  fill_ = std::move(fill);
  sampleRate_ = sampleRate;
  // Two samples per frame, left and right: 1024 frames take 2048 entries.
  mix_.assign(static_cast<size_t>(kBufferFrames) * 2, 0.0f);
  pcm_.assign(static_cast<size_t>(kBufferFrames) * 2, 0);

  ALuint source = 0;
  alGenSources(1, &source);
  ALuint buffers[kBufferCount] = {};
  alGenBuffers(kBufferCount, buffers);
  source_ = source;
  for (int i = 0; i < kBufferCount; ++i) buffers_[i] = buffers[i];
  started_ = true;
  // The whole ring is queued before playing: 6 * 1024 = 6144 frames, or 128 ms at 48000 Hz.
  for (uint32_t b : buffers_) Fill(b);
  alSourcePlay(source_);
  iaido_web_resume_audio_on_gesture();
  return alGetError() == AL_NO_ERROR;
}

void WebAudioOutput::Fill(uint32_t buffer) {
  // Cleared first, so a callback that mixes by adding, or writes nothing, does not replay the
  // previous buffer.
  std::fill(mix_.begin(), mix_.end(), 0.0f);
  fill_(mix_.data(), kBufferFrames);
  // Clamping keeps loud mixes from wrapping round in 16 bits: 1.5 becomes 32767, -2 becomes
  // -32767, 0.5 becomes 16384.
  for (size_t i = 0; i < mix_.size(); ++i) {
    float s = std::clamp(mix_[i], -1.0f, 1.0f);
    pcm_[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
  }
  ALuint name = buffer;
  alBufferData(name, AL_FORMAT_STEREO16, pcm_.data(), static_cast<ALsizei>(pcm_.size() * sizeof(int16_t)), sampleRate_);
  alSourceQueueBuffers(source_, 1, &name);
}

void WebAudioOutput::Service() {
  if (!started_) return;
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (ALint i = 0; i < processed; ++i) {
    ALuint name = 0;
    alSourceUnqueueBuffers(source_, 1, &name);
    Fill(name);
  }
  // Checked after the refills, so a restarted source has new sound to play.
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(source_);  // ran dry during a long frame
}

void WebAudioOutput::Stop() {
  if (!started_) return;
  started_ = false;
  // The order matters: OpenAL will not delete a buffer still attached to a source, so the source
  // is stopped, emptied and deleted first. The context goes before its device.
  alSourceStop(source_);
  ALuint source = source_;
  alSourcei(source, AL_BUFFER, 0);
  alDeleteSources(1, &source);
  ALuint buffers[kBufferCount] = {};
  for (int i = 0; i < kBufferCount; ++i) buffers[i] = buffers_[i];
  alDeleteBuffers(kBufferCount, buffers);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Context(context_));
  alcCloseDevice(Device(device_));
  context_ = nullptr;
  device_ = nullptr;
  source_ = 0;
  sampleRate_ = 0;
  fill_ = nullptr;
}

}  // namespace iaido::web
