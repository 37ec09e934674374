#include "backends/web/WebPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <utility>

#include "engine/core/Log.h"

namespace iaido::web {
namespace {

// The browser's back navigation: one history entry is kept pushed, so pressing back pops it,
// counts one back key and pushes it again (the page never leaves).
// JavaScript: clang-format leaves it as written.
// clang-format off
EM_JS(void, iaido_web_watch_back_navigation, (), {
  Module.iaidoBackPresses = 0;
  if (!window.history || !window.history.pushState) return;
  window.history.pushState({iaido : 1}, "");
  window.addEventListener("popstate", function() {
    Module.iaidoBackPresses++;
    window.history.pushState({iaido : 1}, "");
  });
});

// Takes the count and zeroes it, so each press is reported once: three presses between two frames
// return 3 and become three back keys.
EM_JS(int, iaido_web_take_back_presses, (), {
  var n = Module.iaidoBackPresses | 0;
  Module.iaidoBackPresses = 0;
  return n;
});
// clang-format on

// The web's vibration call, where the browser has it (phones; desktop browsers mostly do not).
// JavaScript: clang-format leaves it as written.
// clang-format off
EM_JS(void, iaido_web_vibrate, (int milliseconds), {
  if (navigator.vibrate) navigator.vibrate(milliseconds);
});

EM_JS(void, iaido_web_publish_pointer_count, (int count), { Module.iaidoPointerEvents = count; });
// clang-format on

WebPlatform* FromUser(void* user) { return static_cast<WebPlatform*>(user); }

// The page's one platform, for the pointer listeners below.
WebPlatform* pagePlatform = nullptr;

// Touches and the mouse are taken on the whole page, as a native game takes the whole screen: a
// swipe that starts on the bars around the game counts, at the nearest point of the game's edge.
// The page's own controls (the loading card while it shows, the update notice) keep theirs.
// Positions go to the game in CSS pixels from the canvas's top left.
// JavaScript: clang-format leaves it as written.
// clang-format off
EM_JS(void, iaido_web_listen_pointers, (const char* canvasSelector), {
  var canvas = document.querySelector(UTF8ToString(canvasSelector));
  var own = function(target) {
    return !!(target && target.closest && target.closest("#cover:not(.gone), #update"));
  };
  var send = function(kind, id, clientX, clientY) {
    var r = canvas.getBoundingClientRect();
    var x = Math.min(Math.max(clientX - r.left, 0), r.width);
    var y = Math.min(Math.max(clientY - r.top, 0), r.height);
    _iaido_web_pointer(kind, id, x, y);
  };
  var touch = function(kind) {
    return function(e) {
      if (own(e.target)) return;
      e.preventDefault();  // no emulated mouse events, no scrolling, zooming or selection
      for (var i = 0; i < e.changedTouches.length; i++) {
        var t = e.changedTouches[i];
        send(kind, t.identifier, t.clientX, t.clientY);
      }
    };
  };
  var mouse = function(kind) {
    return function(e) {
      if (e.button !== 0 || (kind === 0 && own(e.target))) return;
      send(kind, -1, e.clientX, e.clientY);
    };
  };
  var listeners = [
    [document, "touchstart", touch(0)], [document, "touchmove", touch(1)], [document, "touchend", touch(2)],
    [document, "touchcancel", touch(3)], [document, "mousedown", mouse(0)], [window, "mousemove", mouse(1)],
    [window, "mouseup", mouse(2)]
  ];
  listeners.forEach(function(l) { l[0].addEventListener(l[1], l[2], {passive : false}); });
  Module.iaidoStopPointers = function() {
    listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], {passive : false}); });
  };
});
EM_JS(void, iaido_web_unlisten_pointers, (), {
  if (Module.iaidoStopPointers) Module.iaidoStopPointers();
});
// clang-format on

InputEventKind PointerKind(int kind) {
  switch (kind) {
    case 0: return InputEventKind::TouchDown;
    case 2: return InputEventKind::TouchUp;
    case 3: return InputEventKind::TouchCancel;
    default: return InputEventKind::TouchMove;
  }
}

// Matches either the key's meaning or its position on the keyboard. Auto-repeat is swallowed but
// still handled, so holding Escape gives one back key and the browser does not act on the repeats.
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
  if (std::strcmp(e->key, "Escape") != 0 && std::strcmp(e->code, "Escape") != 0) return EM_FALSE;
  if (!e->repeat) FromUser(user)->OnBackKey();
  return EM_TRUE;
}

// A tab switch may fire this as well as the window's blur or focus; inBackground_ keeps the pair
// from being reported twice.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  if (e->hidden)
    FromUser(user)->OnHidden();
  else
    FromUser(user)->OnFocus();
  return EM_FALSE;
}

EM_BOOL OnWindowFocus(int type, const EmscriptenFocusEvent*, void* user) {
  if (type == EMSCRIPTEN_EVENT_BLUR)
    FromUser(user)->OnBlur();
  else
    FromUser(user)->OnFocus();
  return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
  Log::Error("web: the WebGL context was lost");
  return EM_TRUE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void iaido_web_pointer(int kind, int fingerId, double cssX, double cssY) {
  if (pagePlatform) pagePlatform->OnPointer(PointerKind(kind), fingerId, cssX, cssY);
}

std::unique_ptr<WebPlatform> WebPlatform::Create(const std::string& canvasSelector, std::string* error) {
  std::unique_ptr<WebPlatform> platform(new WebPlatform(canvasSelector));  // private constructor
  // On failure the partly set up platform is destroyed here, so the destructor must work whichever
  // step Init stopped at.
  if (!platform->Init(error)) return nullptr;
  return platform;
}

WebPlatform::WebPlatform(std::string canvasSelector) : canvas_(std::move(canvasSelector)) {}

WebPlatform::~WebPlatform() {
  const char* c = canvas_.c_str();
  if (pagePlatform == this) {
    iaido_web_unlisten_pointers();
    pagePlatform = nullptr;
  }
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_webglcontextlost_callback(c, nullptr, EM_TRUE, nullptr);
  audio_.Stop();
  // The renderer frees its GL objects after this body: its context must be the current one.
  if (context_ > 0) emscripten_webgl_make_context_current(context_);
}

bool WebPlatform::Init(std::string* error) {
  const char* c = canvas_.c_str();
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_TRUE;  // the browser's multisampling smooths the figures' edges
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.preserveDrawingBuffer = EM_TRUE;  // the canvas can be read back (screenshots) after a frame
  attrs.enableExtensionsByDefault = EM_TRUE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(c, &attrs);
  if (ctx <= 0) {
    if (error) *error = "this browser gives the canvas " + canvas_ + " no WebGL2 context";
    return false;
  }
  context_ = static_cast<int>(ctx);
  emscripten_webgl_make_context_current(ctx);
  FollowCanvasSize();

  std::string glError;
  if (!renderer_.Init(&emscripten_webgl_get_proc_address, &glError)) {
    if (error) *error = "WebGL2 renderer: " + glError;
    return false;
  }
  Log::Info("web: " + renderer_.Description());

  pagePlatform = this;
  iaido_web_listen_pointers(c);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, &OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnWindowFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnWindowFocus);
  emscripten_set_webglcontextlost_callback(c, nullptr, EM_TRUE, &OnContextLost);
  iaido_web_watch_back_navigation();
  return true;
}

// Sizes the drawing buffer to the canvas's size on screen in device pixels, with a capped height
// and the same proportions. A 400x800 canvas at ratio 2 gives 800x1600; if the cap were 1200, the
// width would be scaled by 1200/1600 and the buffer would be 600x1200.
void WebPlatform::FollowCanvasSize() {
  double cssW = 0, cssH = 0;
  // When the size cannot be read, or the canvas is collapsed to nothing, the last good size stays
  // in use.
  if (emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return;
  if (cssW < 1 || cssH < 1) return;
  double ratio = emscripten_get_device_pixel_ratio();
  // Written as a negation so that NaN is caught too.
  if (!(ratio > 0)) ratio = 1;
  double w = cssW * ratio;
  double h = cssH * ratio;
  // The width is scaled first because it needs the uncapped height.
  if (h > kMaxBufferHeightPixels) {
    w *= kMaxBufferHeightPixels / h;
    h = kMaxBufferHeightPixels;
  }
  Vec2i pixels{std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
  // Stored even when the buffer stays the same, because CssToPixels divides by it: 400x800 at
  // ratio 2 and 800x1600 at ratio 1 share one buffer size but not one scale.
  cssPixels_ = {static_cast<float>(cssW), static_cast<float>(cssH)};
  // Setting a canvas's size clears its picture, even to the same numbers, so it is done only on a
  // change.
  if (pixels.x == bufferPixels_.x && pixels.y == bufferPixels_.y) return;
  bufferPixels_ = pixels;
  emscripten_set_canvas_element_size(canvas_.c_str(), pixels.x, pixels.y);
}

// Scales by buffer size over CSS size and flips y. On a 400x800 canvas with an 800x1600 buffer,
// the point (100, 200) from the top left becomes (200, 1200) from the bottom left. Before a size
// is known it gives the origin instead of dividing by zero.
Vec2 WebPlatform::CssToPixels(double cssX, double cssY) const {
  if (cssPixels_.x <= 0 || cssPixels_.y <= 0) return {0, 0};
  double sx = bufferPixels_.x / static_cast<double>(cssPixels_.x);
  double sy = bufferPixels_.y / static_cast<double>(cssPixels_.y);
  // The engine's origin is the bottom-left corner, y up.
  return {static_cast<float>(cssX * sx), static_cast<float>((static_cast<double>(cssPixels_.y) - cssY) * sy)};
}

// Keeps each finger's events in a valid order: a press adds its id to fingersDown_, a move needs
// the id there, and a release or cancel removes it. So the engine sees one Down, some Moves, then
// one Up or Cancel per contact. Dropped events are not counted in pointerEvents_.
void WebPlatform::OnPointer(InputEventKind kind, int fingerId, double cssX, double cssY) {
  auto down = std::find(fingersDown_.begin(), fingersDown_.end(), fingerId);
  if (kind == InputEventKind::TouchDown) {
    if (down != fingersDown_.end()) return;  // already down (a second mouse press)
    fingersDown_.push_back(fingerId);
  } else if (down == fingersDown_.end()) {
    // Not a contact of ours: the mouse hovering, a press that began off the canvas, or a finger
    // that was cancelled when the page was hidden.
    return;
  } else if (kind == InputEventKind::TouchUp || kind == InputEventKind::TouchCancel) {
    fingersDown_.erase(down);
  }
  Vec2 pixels = CssToPixels(cssX, cssY);
  switch (kind) {
    case InputEventKind::TouchDown: events_.push_back(InputEvent::Down(fingerId, pixels)); break;
    case InputEventKind::TouchMove: events_.push_back(InputEvent::Move(fingerId, pixels)); break;
    case InputEventKind::TouchUp: events_.push_back(InputEvent::Up(fingerId, pixels)); break;
    case InputEventKind::TouchCancel: events_.push_back(InputEvent::Cancel(fingerId)); break;
    default: return;
  }
  ++pointerEvents_;
  iaido_web_publish_pointer_count(pointerEvents_);
}

// Queued like the pointer events, so a back key keeps its place among the touches around it.
void WebPlatform::OnBackKey() { events_.push_back(InputEvent::Back()); }

// The back key follows the cancels and the FocusLost. It is sent even when a blur came first and
// OnBlur has no FocusLost left to add.
void WebPlatform::OnHidden() {
  OnBlur();
  events_.push_back(InputEvent::Back());
}

// Cancels come before FocusLost, so no finger is still down when the engine hears of it. Clearing
// fingersDown_ makes OnPointer ignore the later release of those fingers. A blur followed by a
// hidden page gives one FocusLost, because inBackground_ is already true the second time.
void WebPlatform::OnBlur() {
  for (int finger : fingersDown_) {
    events_.push_back(InputEvent::Cancel(finger));
    ++pointerEvents_;
  }
  fingersDown_.clear();
  iaido_web_publish_pointer_count(pointerEvents_);
  if (!inBackground_) events_.push_back(InputEvent::FocusLost());
  inBackground_ = true;
}

// The window's focus and the page's return both lead here; the first one reports FocusGained and
// the other finds inBackground_ false.
void WebPlatform::OnFocus() {
  if (inBackground_) events_.push_back(InputEvent::FocusGained());
  inBackground_ = false;
}

void WebHaptics::Vibrate(int milliseconds) {
  // A length of zero would stop a vibration already running, so zero and negative lengths are
  // dropped.
  if (milliseconds > 0) iaido_web_vibrate(milliseconds);
}

// Call once per frame, before Present, so that the frame is drawn at the size measured here. Back
// navigations join the end of the queue, after the events already waiting: they arrive as a bare
// count, with no place among the others.
void WebPlatform::PumpEvents(Input& input) {
  FollowCanvasSize();
  for (int n = iaido_web_take_back_presses(); n > 0; --n) OnBackKey();
  for (const InputEvent& e : events_) input.Push(e);
  // Browser callbacks cannot run in the middle of this function, so nothing is added between the
  // loop and the clear.
  events_.clear();
  audio_.Service();
}

// There is no swap: the browser shows the canvas once the frame's callback returns.
void WebPlatform::Present(const DrawList& list) {
  emscripten_webgl_make_context_current(context_);
  renderer_.Draw(list, bufferPixels_);
  presented_ = true;
}

bool WebPlatform::ReadPixels(PixelImage& out) {
  if (!presented_) return false;
  emscripten_webgl_make_context_current(context_);
  return renderer_.ReadPixels(bufferPixels_, out);
}

// The browser's clock is in milliseconds: 2500 gives 2.5. Its zero is not the creation of the
// platform, so use differences between two calls.
double WebPlatform::TimeSeconds() { return emscripten_get_now() / 1000.0; }

}  // namespace iaido::web
