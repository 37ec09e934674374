/*
 * Holds the player's settings in one shared value, `current`, and moves it to and from JSON.
 * Loading runs from a file's bytes through Parse, which starts from the defaults and overwrites
 * the values it can use, and then through Adopt, which replaces `current` and logs what was
 * refused. Saving turns `current` into text and hands it to the store. Parse and ToJson touch no
 * shared state, so they can be used on their own.
 */
#include "game/settings/GameSettings.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/BoundedRead.h"
#include "engine/core/Log.h"
#include "engine/files/FileStore.h"

namespace iaido {

Settings GameSettings::current;

void GameSettings::ResetStatics() { current = Settings{}; }

namespace {

using nlohmann::json;

// Texts of a few hundred bytes; anything far larger is not a settings file.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

// Joins notes with "; ", so one log line can name several bad values.
void Note(std::string& error, const std::string& what) {
  if (!error.empty()) error += "; ";
  error += what;
}

// A missing key is not an error and leaves `out` at its default. The type is checked before the
// range: 50.5 and "50" are refused as not being whole numbers, 101 as out of range, and in these
// cases `out` keeps what it held.
void ReadPercent(const json& j, const char* key, int& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 100) {
    Note(error, std::string(key) + ": expected a whole number from 0 to 100");
    return;
  }
  out = static_cast<int>(it->get<int64_t>());
}

// Takes a JSON boolean and converts nothing: 1 or "true" gets a note and the default stays.
void ReadFlag(const json& j, const char* key, bool& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_boolean()) {
    Note(error, std::string(key) + ": expected true or false");
    return;
  }
  out = it->get<bool>();
}

// Takes a parse into `current`, with a log line for anything that could not be used.
void Adopt(const SettingsParse& parsed, const std::string& path) {
  GameSettings::current = parsed.settings;
  if (!parsed.error.empty()) Log::Warning("Settings file " + path + ": " + parsed.error + "; using the defaults there");
}

}  // namespace

// The size is checked before parsing, so an oversized text costs no parse. A bad single value adds
// to `error` but leaves `unusable` false, which is how callers tell a partly good file from a
// hopeless one.
SettingsParse GameSettings::Parse(std::string_view text) {
  SettingsParse r;
  if (text.size() > kMaxSettingsBytes) {
    r.error = "larger than a settings file can be";
    r.unusable = true;
    return r;
  }
  json j = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a syntax error comes back as a discarded value. The object check is
  // needed as well: "[]" is valid JSON but has no keys to look up.
  if (j.is_discarded() || !j.is_object()) {
    r.error = "not a JSON object";
    r.unusable = true;
    return r;
  }
  Settings& s = r.settings;
  ReadPercent(j, "musicVolume", s.musicVolumePercent, r.error);
  ReadPercent(j, "effectsVolume", s.effectsVolumePercent, r.error);
  ReadFlag(j, "haptics", s.haptics, r.error);
  ReadFlag(j, "reduceFlashes", s.reduceFlashes, r.error);
  ReadFlag(j, "reduceShaking", s.reduceShaking, r.error);
  ReadFlag(j, "leftHanded", s.leftHanded, r.error);
  return r;
}

// The keys must stay the same as those Parse reads, or a saved value would come back as its
// default.
std::string GameSettings::ToJson(const Settings& s) {
  json j;
  j["musicVolume"] = s.musicVolumePercent;
  j["effectsVolume"] = s.effectsVolumePercent;
  j["haptics"] = s.haptics;
  j["reduceFlashes"] = s.reduceFlashes;
  j["reduceShaking"] = s.reduceShaking;
  j["leftHanded"] = s.leftHanded;
  return j.dump(2) + "\n";
}

void GameSettings::Load(FileStore& store) {
  // Defaults go in first, so each early return below leaves them in force rather than values from
  // an earlier load.
  current = Settings{};
  const std::string path = store.PathOf(kFileName);
  const FileStore::Entry entry = store.Probe(kFileName);
  if (entry.kind == FileStore::EntryKind::Missing) return;
  if (entry.kind != FileStore::EntryKind::File) {
    Log::Warning("Settings file " + path + " cannot be read (" + entry.reason + "); using the default settings");
    return;
  }
  auto bytes = store.ReadAll(kFileName, kMaxFileBytes);
  if (!bytes) {
    Log::Warning("Settings file " + path + " cannot be read (" + bytes.GetError().Message() +
                 "); using the default settings");
    return;
  }
  const std::vector<uint8_t>& b = bytes.Value();
  Adopt(Parse(std::string_view(reinterpret_cast<const char*>(b.data()), b.size())), path);
}

// Unlike Load, a failure here leaves `current` as it was, because Adopt runs only after both
// checks. A file with some bad values still counts as a success, and Adopt logs them.
bool GameSettings::LoadPath(const std::string& path, std::string* error) {
  Result<std::string> text = ReadTextBounded(path, kMaxFileBytes);
  if (!text) {
    if (error) *error = path + ": cannot read the settings file (" + text.GetError().reason + ")";
    return false;
  }
  SettingsParse parsed = Parse(text.Value());
  if (parsed.unusable) {
    if (error) *error = path + ": " + parsed.error;
    return false;
  }
  Adopt(parsed, path);
  return true;
}

// A store writing in the background reports a failure when the write is done; one writing at
// once answers here.
bool GameSettings::Save(FileStore& store) {
  const std::string json = ToJson(current);
  // The flag is shared with the callback because a background write may finish after this function
  // has returned; a reference to a local would dangle by then. True therefore means that no
  // failure has been reported so far.
  auto ok = std::make_shared<bool>(true);
  store.WriteLater(kFileName, std::vector<uint8_t>(json.begin(), json.end()),
                   [path = store.PathOf(kFileName), ok](const Status& written) {
                     if (written) return;
                     Log::Error("Could not save " + path + ": " + written.GetError().Message());
                     *ok = false;
                   });
  return *ok;
}

}  // namespace iaido
