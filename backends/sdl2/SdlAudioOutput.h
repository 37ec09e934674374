#pragma once
// The desktop sound device: SDL audio, float32 stereo at the asked rate, pulled in buffers of
// kBufferFrames (about 10.7 ms at 48 kHz) on SDL's audio thread. SDL converts to whatever the
// hardware wants, so the mixer always runs at the rate it asked for.
//
// Without a sound card SDL's default driver fails to open: Start returns false (logged) and the
// game runs silent. Tests and CI set SDL_AUDIODRIVER=dummy (real-time callback, no sound) or
// disk (SDL_DISKAUDIOFILE=out.raw receives the mixed stream).

#include <cstdint>

#include "engine/audio/AudioOutput.h"

namespace iaido::sdl {

class SdlAudioOutput : public AudioOutput {
 public:
  static constexpr int kBufferFrames = 512;

  SdlAudioOutput() = default;
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool Start(int sampleRate, FillCallback fill) override;
  void Stop() override;
  bool Started() const override { return device_ != 0; }
  int SampleRate() const override { return device_ != 0 ? sampleRate_ : 0; }

  // Holds the stream (the app went to the background) or lets it run again.
  void SetPaused(bool paused);

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);

  FillCallback fill_;
  uint32_t device_ = 0;  // SDL_AudioDeviceID
  int sampleRate_ = 0;
};

}  // namespace iaido::sdl
