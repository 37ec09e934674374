#pragma once
// An SDL window with an OpenGL ES 3.0 context and the GL renderer that draws into it. The desktop
// platform shows it; the headless platform makes a hidden one on SDL's offscreen driver (an EGL
// pbuffer, no display needed) and renders into an offscreen target.

#include <memory>
#include <string>

#include "backends/gl/GlRenderer.h"
#include "engine/core/Math.h"

struct SDL_Window;

namespace iaido::sdl {

struct GlWindowOptions {
  std::string title = "Iaido";
  Vec2i windowSize{540, 960};  // logical size (points on high-DPI displays)
  bool visible = true;
  bool resizable = true;
  bool vsync = true;
};

class SdlGlWindow {
 public:
  // Null, with the reason in error, when SDL video, the window or the context cannot be made.
  // The video driver is whatever SDL was told before (SDL_HINT_VIDEODRIVER).
  static std::unique_ptr<SdlGlWindow> Create(const GlWindowOptions& options, std::string* error);
  SdlGlWindow() = default;  // empty; use Create
  ~SdlGlWindow();
  SdlGlWindow(const SdlGlWindow&) = delete;
  SdlGlWindow& operator=(const SdlGlWindow&) = delete;

  SDL_Window* Window() const { return window_; }
  gl::GlRenderer& Gl() { return *gl_; }
  Vec2i DrawablePixels() const;
  Vec2i WindowSize() const;
  void MakeCurrent();
  void Swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<gl::GlRenderer> gl_;
  bool videoInit_ = false;
};

}  // namespace iaido::sdl
