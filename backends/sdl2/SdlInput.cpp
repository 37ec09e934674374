/*
 * Turns SDL events into the engine's input events. Each touch gets a small finger number on finger
 * down, keeps it through its moves, and gives it up on finger up or when the window loses focus.
 * fingers_ and inBackground_ carry that state from one Convert call to the next.
 */
#include "backends/sdl2/SdlInput.h"

#include <SDL.h>

namespace iaido::sdl {

int SdlInputMapper::FingerFor(int64_t touchId, int64_t fingerId, bool create) {
  const auto key = std::make_pair(touchId, fingerId);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // Picks the lowest free number, starting the scan again after each clash because the map's order
  // need not follow the numbers. With 1 and then 0 stored, 0 clashes on the first pass, 1 on the
  // second, and 2 is returned.
  int id = 0;
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& [k, v] : fingers_)
      if (v == id) {
        taken = true;
        ++id;
        break;
      }
  }
  fingers_[key] = id;
  return id;
}

void SdlInputMapper::Convert(const SDL_Event& e, Vec2i fb, std::vector<InputEvent>& out) {
  auto toPixels = [&](float nx, float ny) {
    // SDL's touch positions are fractions with y down, and the result has y up: y 0.25 on a
    // 960-pixel-high framebuffer becomes 720.
    return Vec2{nx * static_cast<float>(fb.x), (1.0f - ny) * static_cast<float>(fb.y)};
  };
  switch (e.type) {
    case SDL_FINGERDOWN: {
      const int f = FingerFor(e.tfinger.touchId, e.tfinger.fingerId, true);
      out.push_back(InputEvent::Down(f, toPixels(e.tfinger.x, e.tfinger.y)));
      break;
    }
    case SDL_FINGERMOTION: {
      const int f = FingerFor(e.tfinger.touchId, e.tfinger.fingerId, false);
      if (f >= 0) out.push_back(InputEvent::Move(f, toPixels(e.tfinger.x, e.tfinger.y)));
      break;
    }
    case SDL_FINGERUP: {
      const int f = FingerFor(e.tfinger.touchId, e.tfinger.fingerId, false);
      if (f >= 0) {
        out.push_back(InputEvent::Up(f, toPixels(e.tfinger.x, e.tfinger.y)));
        fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
      }
      break;
    }
    case SDL_KEYDOWN:
      // Skipping repeats makes a held key send one Back.
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        out.push_back(InputEvent::Back());
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          // Touches are cancelled before FocusLost goes out. Minimizing can raise several of these
          // events; inBackground_ lets just the first one report the loss.
          CancelAll(out);
          if (!inBackground_) out.push_back(InputEvent::FocusLost());
          inBackground_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          if (inBackground_) out.push_back(InputEvent::FocusGained());
          inBackground_ = false;
          break;
        default: break;
      }
      break;
    case SDL_QUIT: out.push_back(InputEvent::QuitRequest()); break;
    default: break;
  }
}

void SdlInputMapper::CancelAll(std::vector<InputEvent>& out) {
  for (const auto& [key, id] : fingers_) out.push_back(InputEvent::Cancel(id));
  // With the map empty, later moves and ups of these fingers are dropped until they touch down
  // again.
  fingers_.clear();
}

}  // namespace iaido::sdl
