#pragma once
// The one place SDL events become the engine's input events. Finger events (real touches, and
// the mouse, which SDL_HINT_MOUSE_TOUCH_EVENTS turns into a finger) map to small finger ids, the
// lowest free id at each press, so the mouse on a desktop is finger 0: the first touch. Escape
// (and the Android back key) is the back key; closing the window is a quit request. The window
// losing the focus, being minimised or hidden is one FocusLost (fingers still down are cancelled);
// the focus coming back or the window being restored is one FocusGained.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

union SDL_Event;

namespace iaido::sdl {

class SdlInputMapper {
 public:
  // Appends the engine events for one SDL event. drawablePixels is the framebuffer size: SDL's
  // normalised finger positions (y down) become pixels with the origin at the bottom left.
  void Convert(const SDL_Event& event, Vec2i drawablePixels, std::vector<InputEvent>& out);
  // Forgets every finger (focus loss): each one still down is reported cancelled.
  void CancelAll(std::vector<InputEvent>& out);

 private:
  int FingerFor(int64_t touchId, int64_t fingerId, bool create);
  std::map<std::pair<int64_t, int64_t>, int> fingers_;
  bool inBackground_ = false;
};

}  // namespace iaido::sdl
