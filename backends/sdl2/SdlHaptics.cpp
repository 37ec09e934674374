/*
 * Finds one device that can rumble and keeps it open until destruction. Open leaves at most one of
 * haptic_ and controller_ set, and Vibrate plays on that one. subsystems_ records which SDL
 * subsystems started, so the destructor quits only those, after closing the device.
 */
#include "backends/sdl2/SdlHaptics.h"

#include <SDL.h>

namespace iaido::sdl {

SdlHaptics::~SdlHaptics() {
  if (haptic_) SDL_HapticClose(haptic_);
  if (controller_) SDL_GameControllerClose(controller_);
  if (subsystems_ != 0) SDL_QuitSubSystem(subsystems_);
}

void SdlHaptics::Open() {
  // Set before the search, so a search that finds nothing is not repeated on every buzz; a device
  // plugged in later goes unnoticed.
  opened_ = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    subsystems_ |= SDL_INIT_HAPTIC;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      // A device is kept only once its rumble is initialised, which SDL requires before
      // RumblePlay.
      if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
        haptic_ = h;
      } else if (h) {
        SDL_HapticClose(h);
      }
    }
  }
  if (haptic_) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    subsystems_ |= SDL_INIT_GAMECONTROLLER;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
      if (!SDL_IsGameController(i)) continue;
      SDL_GameController* c = SDL_GameControllerOpen(i);
      if (c && SDL_GameControllerHasRumble(c) == SDL_TRUE) {
        controller_ = c;
      } else if (c) {
        SDL_GameControllerClose(c);
      }
    }
  }
}

void SdlHaptics::Vibrate(int milliseconds) {
  if (!opened_) Open();
  if (milliseconds <= 0) return;
  const auto ms = static_cast<Uint32>(milliseconds);
  if (haptic_) {
    SDL_HapticRumblePlay(haptic_, 0.6f, ms);
  } else if (controller_) {
    SDL_GameControllerRumble(controller_, 0x9000, 0x9000, ms);
  }
}

}  // namespace iaido::sdl
