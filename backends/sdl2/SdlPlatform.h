#pragma once
// The desktop platform: a resizable, high-DPI aware portrait window (540x960 by default) with an
// OpenGL ES 3.0 context. The mouse acts as the first touch, real touch screens give real touches,
// Escape is the back key.

#include <memory>
#include <string>
#include <vector>

#include "backends/sdl2/SdlAudioOutput.h"
#include "backends/sdl2/SdlGlWindow.h"
#include "backends/sdl2/SdlHaptics.h"
#include "backends/sdl2/SdlInput.h"
#include "engine/platform/Platform.h"

namespace iaido::sdl {

class SdlPlatform : public Platform {
 public:
  // Null, with the reason in error, when no window or GL ES 3.0 context can be made.
  static std::unique_ptr<SdlPlatform> Create(const PlatformOptions& options, std::string* error);
  SdlPlatform() = default;  // empty; use Create
  ~SdlPlatform() override;

  const char* Name() const override { return "sdl2"; }
  void PumpEvents(Input& input) override;
  Vec2i FramebufferPixels() const override;
  void Present(const DrawList& list) override;
  // The last presented frame, when capture is on (reading back costs a GPU sync each frame).
  bool ReadPixels(PixelImage& out) override;
  double TimeSeconds() override;
  bool QuitRequested() const override { return quit_; }
  void RequestQuit() override { quit_ = true; }
  // SDL audio; the application starts it when the platform is attached.
  AudioOutput* Audio() override { return &audio_; }
  // A rumble device when one is plugged in (looked for on the first buzz).
  HapticService* Haptics() override { return &haptics_; }

  void SetCaptureFrames(bool capture) { capture_ = capture; }
  SdlGlWindow& Window() { return *window_; }

 private:
  std::unique_ptr<SdlGlWindow> window_;
  SdlAudioOutput audio_;
  SdlHaptics haptics_;
  SdlInputMapper mapper_;
  std::vector<InputEvent> events_;
  PixelImage lastFrame_;
  bool capture_ = false;
  bool quit_ = false;
  uint64_t startTicks_ = 0;
};

}  // namespace iaido::sdl
