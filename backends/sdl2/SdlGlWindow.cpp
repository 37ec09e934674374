/*
 * Brings up SDL video, a window, an ES 3.0 context and the renderer, each step resting on the one
 * before. Create returns a window only when all of them worked, and the destructor takes them down
 * in reverse. MakeCurrent has to come before GL work whenever another context may be current.
 */
#include "backends/sdl2/SdlGlWindow.h"

#include <SDL.h>

namespace iaido::sdl {

namespace {
void* GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }
}  // namespace

std::unique_ptr<SdlGlWindow> SdlGlWindow::Create(const GlWindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<SdlGlWindow> {
    if (error) *error = why;
    return nullptr;
  };
  // The object owns each piece as soon as it exists, so an early return through fail lets the
  // destructor undo just the steps that were done.
  auto w = std::make_unique<SdlGlWindow>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("SDL video: ") + SDL_GetError());
  w->videoInit_ = true;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  // A multisampled default framebuffer smooths the blocky figures' edges; a driver that cannot
  // give one still gets a plain window.
  for (const int samples : {4, 0}) {
    // SDL reads these attributes when it makes the window and context, so they are set before
    // both, afresh on each pass.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.windowSize.x, options.windowSize.y, flags);
    if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
    // A failed first pass drops its window too, because the window was made for the multisampled
    // format. The last pass keeps whatever it got, so the checks below can tell a missing window
    // from a missing context.
    if (w->context_ || samples == 0) break;
    if (w->window_) SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->window_) return fail(std::string("SDL window: ") + SDL_GetError());
  if (!w->context_) return fail(std::string("GL ES 3.0 context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
  // The swap interval applies to the current context, so this follows MakeCurrent.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  w->gl_ = std::make_unique<gl::GlRenderer>();
  std::string why;
  if (!w->gl_->Init(&GetProc, &why)) return fail("GL setup: " + why);
  return w;
}

SdlGlWindow::~SdlGlWindow() {
  if (context_) {
    // The renderer frees its GL objects in its destructor, which needs this context current and
    // not yet deleted.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    gl_.reset();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Differs from WindowSize on high-DPI displays: at scale 2, a 540x960 window has 1080x1920 pixels
// to draw.
Vec2i SdlGlWindow::DrawablePixels() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

Vec2i SdlGlWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void SdlGlWindow::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void SdlGlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace iaido::sdl
