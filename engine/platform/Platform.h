#pragma once
// The one seam a backend implements: a window and GL context (or an offscreen one, or none),
// the OS event pump feeding the engine's input queue, presenting a frame's DrawList, reading its
// pixels back, a clock for the loop and quit requests. Game code never sees it; the loop in
// engine/app drives it once per frame:
//   PumpEvents(input) -> input.BeginFrame -> ... -> renderer.BuildFrame -> Present(list)

#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelImage.h"

namespace iaido {

class Input;
class AudioOutput;  // the sound device (written with the audio backends)
class HapticService;

struct PlatformOptions {
  std::string title = "Iaido";
  Vec2i windowPixels{540, 960};  // desktop: logical window size; headless: framebuffer size
  bool resizable = true;
  bool vsync = true;
};

class Platform {
 public:
  virtual ~Platform() = default;
  Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  virtual const char* Name() const = 0;

  // Moves the OS events that arrived since the last call into input's queue (touches, the back
  // key, quit). Call once per frame, before input.BeginFrame.
  virtual void PumpEvents(Input& input) = 0;

  // The drawable size in pixels (high-DPI displays: larger than the window's logical size).
  virtual Vec2i FramebufferPixels() const = 0;

  // Draws the frame and shows it. The list's textures must stay alive for the call.
  virtual void Present(const DrawList& list) = 0;

  // The pixels of the last presented frame (RGBA, rows bottom first). False, leaving out empty,
  // when this platform has no pixels (no GL) or nothing was presented yet.
  virtual bool ReadPixels(PixelImage& out) = 0;

  // Monotonic seconds for the loop's clock. Headless: advances by a fixed step per Present.
  virtual double TimeSeconds() = 0;

  // The window was closed or RequestQuit was called.
  virtual bool QuitRequested() const = 0;
  virtual void RequestQuit() = 0;

  // The sound device, or null when this platform has none.
  virtual AudioOutput* Audio() { return nullptr; }

  // The vibration motor, or null when this platform has none. Attaching the platform hands it to
  // the application's services.
  virtual HapticService* Haptics() { return nullptr; }
};

}  // namespace iaido
