#pragma once
// The browser platform: a WebGL2 canvas, its touch and mouse events, the back key and the page's
// visibility, and OpenAL sound on Web Audio. One page holds one WebPlatform (the canvas's event
// callbacks point at it), created after the page's canvas exists and kept until the page closes.
//
// Canvas: the page sizes the canvas's CSS box (the largest 9:16 box that fits the window); the
// platform sizes its drawing buffer to that box at the device pixel ratio, capped at
// kMaxBufferHeightPixels, and follows both every frame.
//
// Input: touches and the mouse are taken on the whole page, not only the canvas (the bars around
// the game included), each position clamped to the canvas's edge; the loading card and the update
// notice keep their own. The first finger is the first touch and further fingers follow in the
// order they went down; the mouse, while a button is held, is one more finger (kMouseFingerId).
// Escape and the browser's back navigation are the back key. When the page is hidden the back key is sent once,
// so a battle pauses the way the phone's back button pauses it, and the fingers that were down
// are cancelled (a hidden page never sees them lift). A hidden page or a blurred window is also
// one FocusLost (the mixer goes quiet); the page shown or focused again is one FocusGained.
//
// Haptics: navigator.vibrate where the browser has it.

#include <memory>
#include <string>
#include <vector>

#include "backends/gl/GlRenderer.h"
#include "backends/web/WebAudioOutput.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/services/Services.h"

namespace iaido::web {

class WebHaptics final : public HapticService {
 public:
  void Vibrate(int milliseconds) override;
};

class WebPlatform : public Platform {
 public:
  static constexpr int kMouseFingerId = -1;  // touch identifiers are never negative
  static constexpr int kMaxBufferHeightPixels = 1920;

  // Null, with the reason in error, when the canvas has no WebGL2 context or the renderer
  // cannot start. canvasSelector is a CSS selector such as "#canvas".
  static std::unique_ptr<WebPlatform> Create(const std::string& canvasSelector, std::string* error);
  ~WebPlatform() override;

  const char* Name() const override { return "web"; }
  void PumpEvents(Input& input) override;
  Vec2i FramebufferPixels() const override { return bufferPixels_; }
  void Present(const DrawList& list) override;
  bool ReadPixels(PixelImage& out) override;
  double TimeSeconds() override;
  bool QuitRequested() const override { return quit_; }
  void RequestQuit() override { quit_ = true; }
  AudioOutput* Audio() override { return &audio_; }
  HapticService* Haptics() override { return &haptics_; }

  // Touch and mouse events passed to the game so far, with the cancels of a hidden page (the
  // browser test reads it too).
  int PointerEventCount() const { return pointerEvents_; }

  // The event side (called by the page's listeners): CSS pixels relative to the canvas's top left.
  void OnPointer(InputEventKind kind, int fingerId, double cssX, double cssY);
  void OnBackKey();
  void OnHidden();
  void OnBlur();
  void OnFocus();

 private:
  explicit WebPlatform(std::string canvasSelector);
  bool Init(std::string* error);
  void FollowCanvasSize();
  Vec2 CssToPixels(double cssX, double cssY) const;

  std::string canvas_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  gl::GlRenderer renderer_;
  WebAudioOutput audio_;
  WebHaptics haptics_;
  bool inBackground_ = false;
  std::vector<InputEvent> events_;
  std::vector<int> fingersDown_;  // the contacts the page has reported down, oldest first
  Vec2i bufferPixels_{0, 0};
  Vec2 cssPixels_{0, 0};
  bool presented_ = false;
  bool quit_ = false;
  int pointerEvents_ = 0;
};

}  // namespace iaido::web
