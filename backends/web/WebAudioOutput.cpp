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

// Autoplay rules: an AudioContext made before the player has touched the page starts suspended
// and the browser warns about it. So no context is made until a real gesture (a touch lifted, a
// click, a key: a touch start does not count in every browser); the next frame opens the device.
// While the page is hidden the context is suspended, and resumed when it shows again.
// JavaScript: clang-format leaves it as written.
// clang-format off
EM_JS(void, iaido_web_watch_audio_gestures, (), {
  if (Module.iaidoAudioGestureHooked) return;
  Module.iaidoAudioGestureHooked = true;
  Module.iaidoAudioUnlocked = false;
  var each = function(fn) {
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx) fn(c.audioCtx);
    }
  };
  var gesture = function() {
    Module.iaidoAudioUnlocked = true;
    if (document.visibilityState === "hidden") return;
    each(function(ctx) {
      if (ctx.state === "suspended") ctx.resume();
    });
  };
  ["touchend", "pointerup", "mousedown", "click", "keydown"].forEach(function(name) {
    document.addEventListener(name, gesture, true);
  });
  document.addEventListener("visibilitychange", function() {
    var hidden = document.visibilityState === "hidden";
    each(function(ctx) {
      if (hidden && ctx.state === "running") ctx.suspend();
      if (!hidden && ctx.state === "suspended" && Module.iaidoAudioUnlocked) ctx.resume();
    });
  });
  // "none" until the first gesture has made the context.
  Module.iaidoAudioState = function() {
    var state = "none";
    each(function(ctx) { state = ctx.state; });
    return state;
  };
});
EM_JS(int, iaido_web_audio_unlocked, (), { return Module.iaidoAudioUnlocked ? 1 : 0; });
// clang-format on

ALCdevice* Device(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Context(void* p) { return static_cast<ALCcontext*>(p); }

}  // namespace

WebAudioOutput::~WebAudioOutput() { Stop(); }

bool WebAudioOutput::Start(int sampleRate, FillCallback fill) {
  Stop();
  if (sampleRate <= 0 || !fill) return false;
  fill_ = std::move(fill);
  sampleRate_ = sampleRate;
  started_ = true;
  iaido_web_watch_audio_gestures();
  return true;
}

bool WebAudioOutput::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Warning("web audio: no OpenAL device");
    return false;
  }
  const ALCint attributes[] = {ALC_FREQUENCY, sampleRate_, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    Log::Warning("web audio: OpenAL refused a context");
    alcCloseDevice(device);
    return false;
  }
  alcMakeContextCurrent(context);
  device_ = device;
  context_ = context;
  mix_.assign(static_cast<size_t>(kBufferFrames) * 2, 0.0f);
  pcm_.assign(static_cast<size_t>(kBufferFrames) * 2, 0);

  ALuint source = 0;
  alGenSources(1, &source);
  ALuint buffers[kBufferCount] = {};
  alGenBuffers(kBufferCount, buffers);
  source_ = source;
  for (int i = 0; i < kBufferCount; ++i) buffers_[i] = buffers[i];
  for (uint32_t b : buffers_) Fill(b);
  alSourcePlay(source_);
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
  if (!context_) {
    if (!iaido_web_audio_unlocked() || openFailed_) return;
    if (!Open()) {
      openFailed_ = true;  // said once, in Open; the game goes on silent
      return;
    }
  }
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (ALint i = 0; i < processed; ++i) {
    ALuint name = 0;
    alSourceUnqueueBuffers(source_, 1, &name);
    Fill(name);
  }
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(source_);  // ran dry during a long frame
}

void WebAudioOutput::Stop() {
  if (!started_) return;
  started_ = false;
  openFailed_ = false;
  if (!context_) {
    fill_ = nullptr;
    sampleRate_ = 0;
    return;
  }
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
