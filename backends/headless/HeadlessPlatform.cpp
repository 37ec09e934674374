#include "backends/headless/HeadlessPlatform.h"

#include "engine/core/Log.h"

// The browser build has no SDL: there the headless platform records frames but renders none.
#if !defined(__EMSCRIPTEN__)
#include <SDL.h>

#include "backends/sdl2/SdlGlWindow.h"
#define IAIDO_HEADLESS_GL 1
#else
#define IAIDO_HEADLESS_GL 0
namespace iaido::sdl {
// Never made on the web; the members that use it are compiled out.
class SdlGlWindow {};
}  // namespace iaido::sdl
#endif

namespace iaido::headless {

HeadlessPlatform::HeadlessPlatform(const HeadlessOptions& options) : options_(options) {
  if (!options_.offscreenGl) return;
#if !IAIDO_HEADLESS_GL
  glError_ = "this build has no offscreen GL";
#else
  // No display: SDL's offscreen driver gives a real GL context on an EGL pbuffer. Left to choose,
  // SDL would try a display server first and complain.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // The GL driver stays loaded for the rest of the process once it has been: tests and the
  // harness make many platforms, and loading the software rasteriser each time costs more than
  // a frame (its own allocations then also stay reachable instead of looking leaked).
  static bool driverPinned = false;
  if (!driverPinned && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) driverPinned = SDL_GL_LoadLibrary(nullptr) == 0;
  sdl::GlWindowOptions w;
  w.title = "iaido headless";
  w.windowSize = {16, 16};  // the frame goes into an offscreen target of the framebuffer size
  w.visible = false;
  w.resizable = false;
  w.vsync = false;
  window_ = sdl::SdlGlWindow::Create(w, &glError_);
  if (window_ && !window_->Gl().UseOffscreenTarget(options_.framebufferPixels, &glError_)) window_.reset();
  if (!window_) Log::Warning("headless: no offscreen GL: " + glError_);
#endif
}

HeadlessPlatform::~HeadlessPlatform() = default;

std::string HeadlessPlatform::GlDescription() const {
#if IAIDO_HEADLESS_GL
  if (window_) return window_->Gl().Description();
#endif
  return {};
}

void HeadlessPlatform::PumpEvents(Input& input) {
  for (const InputEvent& e : queued_) {
    if (e.kind == InputEventKind::Quit) quit_ = true;
    input.Push(e);
  }
  queued_.clear();
}

void HeadlessPlatform::Present(const DrawList& list) {
  ++framesPresented_;
  // Field by field: the clears keep their storage from frame to frame.
  last_.clears.assign(list.clears.begin(), list.clears.end());
  last_.texturedBatches = 0;
  last_.blendedBatches = 0;
  last_.framebufferPixels = list.framebufferPixels;
  last_.batches = list.batches.size();
  last_.vertices = list.vertices.size();
  for (const DrawBatch& b : list.batches) {
    if (b.texture != 0) ++last_.texturedBatches;
    if (b.blend != BlendMode::Opaque) ++last_.blendedBatches;
  }
  drewWithGl_ = false;
#if IAIDO_HEADLESS_GL
  if (!window_) return;
  window_->MakeCurrent();
  if (!window_->Gl().UseOffscreenTarget(options_.framebufferPixels, &glError_)) return;
  window_->Gl().Draw(list, options_.framebufferPixels);
  drewWithGl_ = true;
#endif
}

bool HeadlessPlatform::ReadPixels(PixelImage& out) {
  out = {};
  if (!window_ || !drewWithGl_) return false;
#if IAIDO_HEADLESS_GL
  window_->MakeCurrent();
  return window_->Gl().ReadPixels(options_.framebufferPixels, out);
#else
  return false;
#endif
}

bool HeadlessPlatform::WriteScreenshot(const std::string& path, std::string* error) {
  PixelImage image;
  if (!ReadPixels(image)) {
    if (error) *error = window_ ? "nothing was presented yet" : "no offscreen GL: " + glError_;
    return false;
  }
  return WritePng(path, image, error);
}

void HeadlessPlatform::FinishGpu() {
#if IAIDO_HEADLESS_GL
  if (!window_) return;
  window_->MakeCurrent();
  window_->Gl().Finish();
#endif
}

}  // namespace iaido::headless
