#pragma once
// The player's comfort settings: the two volumes, haptics, reduced flashes and shaking, the
// left-handed layout. They are not progress: they live in their own small JSON file beside the
// saves ("settings.json"), so the profile's format never changes for them, and a damaged settings
// file costs nothing but the settings (defaults, one log line).
//
// The defaults leave the battle exactly as it plays without any settings file.

#include <optional>
#include <string>
#include <string_view>

namespace iaido {

class FileStore;

struct Settings {
  int musicVolumePercent = 100;    // 0 to 100, the music bus
  int effectsVolumePercent = 100;  // 0 to 100, the effects bus
  bool haptics = true;             // a short buzz on a kill, a longer one on a death or a shield break
  bool reduceFlashes = false;      // the hit flash and the boss fade to white become a gentle dim
  bool reduceShaking = false;      // camera shakes and the score jolt stay still
  bool leftHanded = false;         // the battle's buttons and HUD, the menu's exit and the shrine views' back mirrored

  bool operator==(const Settings&) const = default;
};

// What a settings text held: the settings, with a note for each value that could not be used
// (that value keeps its default); `error` set when the text as a whole is not a settings object.
struct SettingsParse {
  Settings settings;
  std::string error;
  bool unusable = false;  // not a settings object at all: every value is a default
};

class GameSettings {
 public:
  GameSettings() = delete;

  static constexpr std::string_view kFileName = "/settings.json";
  // A settings file is a few hundred bytes; anything past this is refused unread.
  static constexpr size_t kMaxFileBytes = 64u << 10;
  static constexpr int kHapticKillMilliseconds = 20;
  static constexpr int kHapticHeavyMilliseconds = 120;  // a death, a shield break

  // The settings in force. Class-wide, like the live profile; ResetStatics puts the defaults back.
  static Settings current;
  static void ResetStatics();

  // Text <-> settings. Unknown keys are ignored; a value of the wrong kind or out of range keeps
  // its default and is named in the error.
  static SettingsParse Parse(std::string_view text);
  static std::string ToJson(const Settings& settings);

  // Reads the file from the store into `current`. No file: defaults, silently. A file that cannot
  // be read or used: defaults (or the values that could be used), with a log line naming the file
  // and what is wrong. Never touches another file.
  static void Load(FileStore& store);
  // Reads another settings file (the harness's --settings): as Load, from a path. False, with
  // `error` naming the file, when the file cannot be read or used at all.
  static bool LoadPath(const std::string& path, std::string* error);
  // Writes `current` atomically, in the background when the store writes so; false (and a log
  // line naming the file) when a write done at once failed. A background failure is logged.
  static bool Save(FileStore& store);
};

}  // namespace iaido
