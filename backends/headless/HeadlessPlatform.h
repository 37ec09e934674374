#pragma once
// The platform for tests and the harness: no window and no sound device. Time advances by a
// fixed frame step on each Present; input is pushed by code (Queue, or straight into Input).
// Sound goes to a NullAudioOutput that nothing pulls by itself: the harness or a test pulls it
// through NullAudio(), in step with the game. Every presented frame is recorded (batches,
// vertices, per-camera clears). With offscreen GL on, frames are also rendered to pixels through
// SDL's offscreen video driver (set explicitly, so no display is needed) and can be read back or
// written as a PNG.

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/NullAudioOutput.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace iaido::sdl {
class SdlGlWindow;
}

namespace iaido::headless {

struct HeadlessOptions {
  Vec2i framebufferPixels{540, 960};
  double frameSeconds = 1.0 / 60.0;
  bool offscreenGl = false;
};

// What one presented frame asked for.
struct FrameRecord {
  Vec2i framebufferPixels;
  size_t batches = 0;
  size_t vertices = 0;
  size_t texturedBatches = 0;
  size_t blendedBatches = 0;
  std::vector<DrawClear> clears;  // one per camera that cleared, in draw order
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(const HeadlessOptions& options = {});
  ~HeadlessPlatform() override;

  const char* Name() const override { return "headless"; }
  void PumpEvents(Input& input) override;
  Vec2i FramebufferPixels() const override { return options_.framebufferPixels; }
  void Present(const DrawList& list) override;
  bool ReadPixels(PixelImage& out) override;
  double TimeSeconds() override { return static_cast<double>(framesPresented_) * options_.frameSeconds; }
  bool QuitRequested() const override { return quit_; }
  void RequestQuit() override { quit_ = true; }
  AudioOutput* Audio() override { return &audio_; }
  NullAudioOutput& NullAudio() { return audio_; }

  // Offscreen GL is running (asked for, and the context could be made).
  bool HasGl() const { return window_ != nullptr; }
  // Why offscreen GL is not running ("" when it is or was not asked for).
  const std::string& GlError() const { return glError_; }
  // "renderer / version" of the offscreen context.
  std::string GlDescription() const;

  // Events delivered by the next PumpEvents, in order.
  void Queue(const InputEvent& event) { queued_.push_back(event); }

  // Reads the last frame and writes it as a PNG. False with the reason in error.
  bool WriteScreenshot(const std::string& path, std::string* error = nullptr);
  // Waits for the GPU (benchmarks); nothing without GL.
  void FinishGpu();

  const FrameRecord& LastFrame() const { return last_; }
  size_t FramesPresented() const { return framesPresented_; }
  void SetFramebufferPixels(Vec2i pixels) { options_.framebufferPixels = pixels; }

 private:
  HeadlessOptions options_;
  std::unique_ptr<sdl::SdlGlWindow> window_;
  NullAudioOutput audio_;
  std::string glError_;
  std::vector<InputEvent> queued_;
  FrameRecord last_;
  size_t framesPresented_ = 0;
  bool drewWithGl_ = false;
  bool quit_ = false;
};

}  // namespace iaido::headless
