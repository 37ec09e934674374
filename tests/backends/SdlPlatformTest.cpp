/*
 * Gives each test a 90 by 160 window and works it from both ends: made-up SDL events are read back
 * through Input, and a draw list is read back as pixels. The fixture picks the SDL drivers before
 * it creates the platform, and the tests skip where no GL window can be made.
 */
#include "backends/sdl2/SdlPlatform.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "engine/input/Input.h"
#include "engine/render/BatchBuilder.h"

namespace iaido {
namespace {

// The desktop platform end to end on SDL's offscreen driver: events pushed into SDL's queue come
// out of PumpEvents as engine input, and frames can be captured.
class SdlPlatformRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL looks at these variables when its video and audio start, so they must be set before
    // Create. The 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    PlatformOptions o;
    o.windowPixels = {90, 160};
    o.vsync = false;
    std::string error;
    platform = sdl::SdlPlatform::Create(o, &error);
    // A skip in SetUp keeps the test body from running, so the bodies use platform without a null
    // check.
    if (!platform) GTEST_SKIP() << "no GL window on the offscreen driver: " << error;
  }
  std::unique_ptr<sdl::SdlPlatform> platform;
};

TEST_F(SdlPlatformRun, PumpsTouchesBackAndQuitIntoInput) {
  EXPECT_STREQ(platform->Name(), "sdl2");
  EXPECT_EQ(platform->FramebufferPixels(), (Vec2i{90, 160}));
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.touchId = SDL_MOUSE_TOUCHID;
  down.tfinger.x = 0.5f;
  // SDL gives finger positions as fractions of the window with y downwards; the engine's y runs
  // up, so this is expected at (0.5 * 90, 160 - 0.25 * 160) = (45, 120).
  down.tfinger.y = 0.25f;
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  Input input;
  platform->PumpEvents(input);
  input.BeginFrame(0);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{45, 120}));
  EXPECT_TRUE(input.BackPressed());
  EXPECT_FALSE(platform->QuitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  platform->PumpEvents(input);
  EXPECT_TRUE(platform->QuitRequested());
}

TEST_F(SdlPlatformRun, CapturesThePresentedFrameWhenAsked) {
  DrawList list;
  list.framebufferPixels = platform->FramebufferPixels();
  AppendClear(list, {0, 0, 90, 160}, Color{1, 0, 0, 1}, true, true);
  PixelImage img;
  // Capture is off until asked for, so this first frame leaves nothing to read.
  platform->Present(list);
  EXPECT_FALSE(platform->ReadPixels(img)) << "no capture unless asked";
  platform->SetCaptureFrames(true);
  platform->Present(list);
  ASSERT_TRUE(platform->ReadPixels(img));
  EXPECT_EQ(img.width, 90);
  EXPECT_EQ(img.height, 160);
  EXPECT_EQ(img.At(45, 80), (Rgba8{255, 0, 0, 255}));
  EXPECT_GT(platform->TimeSeconds(), 0.0);
}

}  // namespace
}  // namespace iaido
