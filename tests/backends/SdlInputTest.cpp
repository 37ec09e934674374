/*
 * Feeds hand-made SDL events to SdlInputMapper and checks the engine events it appends. The mapper
 * keeps state between calls, such as which SDL fingers are down and under which id, and whether
 * the window is in the background. Each test therefore makes its own mapper, and the order of its
 * Convert calls matters. One SDL event may yield no engine event, one, or several.
 */
#include "backends/sdl2/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace iaido {
namespace {

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Positions are (x * 1080, (1 - y) * 1920), so (0.25, 0.25) becomes (270, 1440). SDL's own finger
// ids, here 0, 12345 and 999, become small ids counted from 0.
TEST(SdlInput, FingersBecomePixelTouchesFromTheBottomLeft) {
  sdl::SdlInputMapper mapper;
  std::vector<InputEvent> out;
  const Vec2i fb{1080, 1920};
  // The mouse (through SDL's mouse-as-touch) goes down first: it is finger 0.
  mapper.Convert(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.25f, 0.25f), fb, out);
  mapper.Convert(Finger(SDL_FINGERDOWN, 7, 12345, 0.5f, 1.0f), fb, out);
  mapper.Convert(Finger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f), fb, out);
  mapper.Convert(Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.75f), fb, out);
  // A new contact takes the lowest free id again.
  mapper.Convert(Finger(SDL_FINGERDOWN, 7, 999, 0, 0), fb, out);
  // Moves and releases of fingers that are not down are dropped.
  mapper.Convert(Finger(SDL_FINGERMOTION, 7, 4242, 0.1f, 0.1f), fb, out);
  mapper.Convert(Finger(SDL_FINGERUP, 7, 4242, 0.1f, 0.1f), fb, out);

  struct Want {
    InputEventKind kind;
    int finger;
    Vec2 pixels;
  };
  const Want want[] = {{InputEventKind::TouchDown, 0, {270, 1440}},
                       {InputEventKind::TouchDown, 1, {540, 0}},
                       {InputEventKind::TouchMove, 0, {540, 960}},
                       {InputEventKind::TouchUp, 0, {540, 480}},
                       {InputEventKind::TouchDown, 0, {0, 1920}}};
  // Seven events go in and five come out. A wrong count must stop the test here, before the loop
  // indexes the expected list.
  ASSERT_EQ(out.size(), std::size(want));
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].kind, want[i].kind) << i;
    EXPECT_EQ(out[i].fingerId, want[i].finger) << i;
    EXPECT_EQ(out[i].positionPixels, want[i].pixels) << i;
  }
}

TEST(SdlInput, EscapeIsBackQuitIsQuitAndFocusLossCancelsTouches) {
  sdl::SdlInputMapper mapper;
  std::vector<InputEvent> out;
  mapper.Convert(Key(SDLK_ESCAPE), {100, 100}, out);
  mapper.Convert(Key(SDLK_ESCAPE, true), {100, 100}, out);  // key repeat: not another back press
  mapper.Convert(Key(SDLK_a), {100, 100}, out);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  mapper.Convert(quit, {100, 100}, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, InputEventKind::BackKey);
  EXPECT_EQ(out[1].kind, InputEventKind::Quit);

  out.clear();
  mapper.Convert(Finger(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f), {100, 100}, out);
  mapper.Convert(Finger(SDL_FINGERDOWN, 1, 2, 0.5f, 0.5f), {100, 100}, out);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  mapper.Convert(focus, {100, 100}, out);
  // Two touches, a cancel for each finger still down, then the focus loss itself: 2 + 2 + 1. The
  // cancels come before FocusLost; their order among themselves is left open, hence the check that
  // the ids differ.
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[2].kind, InputEventKind::TouchCancel);
  EXPECT_EQ(out[3].kind, InputEventKind::TouchCancel);
  EXPECT_NE(out[2].fingerId, out[3].fingerId);
  EXPECT_EQ(out[4].kind, InputEventKind::FocusLost);
  // The cancelled fingers are forgotten: their late release is ignored.
  out.clear();
  mapper.Convert(Finger(SDL_FINGERUP, 1, 1, 0.5f, 0.5f), {100, 100}, out);
  EXPECT_TRUE(out.empty());
}

// Minimising after losing the focus is still one trip to the background, and one return.
TEST(SdlInput, WindowStatesBecomeOneFocusLossAndOneReturn) {
  sdl::SdlInputMapper mapper;
  std::vector<InputEvent> out;
  auto window = [&](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    mapper.Convert(e, {100, 100}, out);
  };
  // Five window events make three engine events: minimising while already in the background adds
  // nothing, and restore plus focus gain count as one return. The last minimise, with no focus
  // loss since that return, must still count as leaving.
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  window(SDL_WINDOWEVENT_MINIMIZED);
  std::vector<InputEventKind> kinds;
  for (const InputEvent& e : out) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<InputEventKind>{InputEventKind::FocusLost, InputEventKind::FocusGained,
                                                InputEventKind::FocusLost}));
}

}  // namespace
}  // namespace iaido
