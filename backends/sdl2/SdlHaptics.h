#pragma once
// Vibration on desktop: the first haptic device with a rumble, else the first game controller
// that can rumble. Devices are looked for on the first buzz; with none, buzzes do nothing.

#include <cstdint>

#include "engine/services/Services.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace iaido::sdl {

class SdlHaptics final : public HapticService {
 public:
  SdlHaptics() = default;
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void Vibrate(int milliseconds) override;

 private:
  void Open();
  bool opened_ = false;
  uint32_t subsystems_ = 0;
  _SDL_Haptic* haptic_ = nullptr;
  _SDL_GameController* controller_ = nullptr;
};

}  // namespace iaido::sdl
