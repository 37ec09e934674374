#include "backends/sdl2/SdlAudioOutput.h"

#include <SDL.h>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace iaido::sdl {

SdlAudioOutput::~SdlAudioOutput() { Stop(); }

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  if (out->fill_ && frames > 0) {
    // The device was opened as float32 stereo with no format changes allowed, so the stream
    // is exactly that; SDL converts behind us.
    out->fill_(reinterpret_cast<float*>(stream), frames);
  } else {
    std::memset(stream, 0, static_cast<size_t>(bytes));
  }
}

bool SdlAudioOutput::Start(int sampleRate, FillCallback fill) {
  Stop();
  if (sampleRate <= 0 || !fill) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound: SDL audio did not start: ") + SDL_GetError());
    return false;
  }
  fill_ = std::move(fill);
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warning(std::string("No sound: no audio device opened: ") + SDL_GetError());
    fill_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  sampleRate_ = sampleRate;
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info("Sound: " + std::string(driver ? driver : "?") + " at " + std::to_string(sampleRate) + " Hz");
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::Stop() {
  if (device_ == 0) return;
  // Closing waits for a callback in progress, so fill_ is never called after this.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  fill_ = nullptr;
  sampleRate_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::SetPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace iaido::sdl
