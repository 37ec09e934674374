#include "backends/sdl2/SdlPlatform.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

#include "engine/input/Input.h"

namespace iaido::sdl {

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const PlatformOptions& options, std::string* error) {
  // The mouse is the first touch; touches must not also arrive as mouse clicks.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  auto p = std::make_unique<SdlPlatform>();
  GlWindowOptions w;
  w.title = options.title;
  w.windowSize = options.windowPixels;
  w.resizable = options.resizable;
  w.vsync = options.vsync;
  w.visible = true;
  p->window_ = SdlGlWindow::Create(w, error);
  if (!p->window_) return nullptr;
  // With no display SDL falls back to its invisible offscreen driver: a window nobody can see is
  // no window, unless that driver was asked for by name (tests and recordings do).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !(asked && *asked)) {
    if (error) *error = std::string("no display (SDL found only its ") + driver + " video driver)";
    return nullptr;
  }
  p->startTicks_ = SDL_GetPerformanceCounter();
  return p;
}

SdlPlatform::~SdlPlatform() = default;

void SdlPlatform::PumpEvents(Input& input) {
  SDL_Event e;
  const Vec2i fb = FramebufferPixels();
  while (SDL_PollEvent(&e)) {
    events_.clear();
    mapper_.Convert(e, fb, events_);
    for (const InputEvent& ev : events_) {
      if (ev.kind == InputEventKind::Quit) quit_ = true;
      input.Push(ev);
    }
  }
}

Vec2i SdlPlatform::FramebufferPixels() const { return window_->DrawablePixels(); }

void SdlPlatform::Present(const DrawList& list) {
  window_->MakeCurrent();
  const Vec2i fb = FramebufferPixels();
  window_->Gl().Draw(list, fb);
  if (capture_) window_->Gl().ReadPixels(fb, lastFrame_);
  window_->Swap();
}

bool SdlPlatform::ReadPixels(PixelImage& out) {
  out = lastFrame_;
  return !out.Empty();
}

double SdlPlatform::TimeSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace iaido::sdl
