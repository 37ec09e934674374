#pragma once
// Sound on Web Audio through OpenAL: one streaming source fed from a ring of small buffers. The
// browser has no audio thread for us, so the page's frame calls Service(), which refills every
// buffer the source has finished with; kQueuedFrames of sound stay queued ahead, enough to ride
// over a slow frame. The device (the page's AudioContext) is opened at the first frame after the
// player's first tap or key, never before, so the browser has nothing to refuse.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace iaido::web {

class WebAudioOutput : public AudioOutput {
 public:
  static constexpr int kBufferFrames = 1024;
  static constexpr int kBufferCount = 6;

  WebAudioOutput() = default;
  ~WebAudioOutput() override;
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  bool Start(int sampleRate, FillCallback fill) override;
  void Stop() override;
  bool Started() const override { return started_; }
  int SampleRate() const override { return started_ ? sampleRate_ : 0; }

  // Refills the finished buffers from the callback; restarts the source after an underrun.
  // Call once per frame on the main thread. Does nothing when stopped.
  void Service();

 private:
  bool Open();
  void Fill(uint32_t buffer);

  FillCallback fill_;
  std::vector<float> mix_;
  std::vector<int16_t> pcm_;
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  uint32_t source_ = 0;
  uint32_t buffers_[kBufferCount] = {};
  int sampleRate_ = 0;
  bool started_ = false;
  bool openFailed_ = false;
};

}  // namespace iaido::web
