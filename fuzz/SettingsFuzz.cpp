// libFuzzer entry: any bytes as the player's settings file. The parse must end, and a file it
// accepts must come back unchanged through the settings the game would write for it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/settings/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const iaido::SettingsParse parsed = iaido::GameSettings::Parse(text);
  if (parsed.unusable) return 0;
  // What the game writes back for accepted settings reads as the same settings, with nothing to say.
  const iaido::SettingsParse again = iaido::GameSettings::Parse(iaido::GameSettings::ToJson(parsed.settings));
  if (again.unusable || !(again.settings == parsed.settings) || !again.error.empty()) std::abort();
  return 0;
}
