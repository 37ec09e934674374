#pragma once
// Writes and reads the two save files in the game's data folder: "/profile.ozk" (a PlayerData)
// and "/shrines.ozk" (a ShrineData), each one object graph in the runtime's binary object-graph
// format. Class-level operations only.
//
// Saves are atomic: a crash or power cut during a save leaves the old file or the new one, never
// half of one. A file that exists but cannot be read or parsed is moved aside as
// "<name>.damaged-<n>" with an error line naming it and the reason, so that a later reset never
// overwrites what might still be recovered.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/PlayerData.h"
#include "game/progress/SaveLayout.h"
#include "game/progress/ShrineData.h"

namespace iaido {

class DataManagerScript;
class FileStore;

class SaveSystem {
 public:
  SaveSystem() = delete;

  static constexpr std::string_view kProfileFile = "/profile.ozk";
  static constexpr std::string_view kShrineFile = "/shrines.ozk";
  // The library name written into new files (any name is accepted when reading).
  static constexpr size_t kMaxFileBytes = 1u << 20;
  static constexpr std::string_view kLibraryName = "Iaido, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  // The data folder's file store. The game's DataManagerScript hands over the engine's store
  // when it is created; tests hand over one on a temporary folder. Null (the default): a store
  // on FileStore::DefaultFolder(). The store must outlive its use here.
  static void SetFileStore(FileStore* store);
  static FileStore& Store();

  // Builds a PlayerData from the live profile and writes the profile file. Returns false (and
  // logs an error line) when the file could not be written; the old file is then untouched.
  // A store that writes in the background (the game's) takes the save and returns true; a
  // failure is logged and counted when the write is done.
  static bool SavePlayer(const DataManagerScript& dataManager);
  // The stored profile, or nothing: no file ("Save file not found", info), or a file that
  // cannot be used (a root of another class, damaged, a folder in its place: moved aside, error
  // line naming it and the reason).
  // A profile file holding a ShrineData while the shrine file holds a PlayerData (the two
  // exchanged) loads the profile from where it is and puts both files back under their names.
  static std::optional<PlayerData> LoadPlayer();

  static bool SaveShrineData(const DataManagerScript& dataManager);
  // As LoadPlayer for the shrine file; the missing-file line is an error line here.
  static std::optional<ShrineData> LoadShrineData();

  // Before a reset writes the shrine file: true when the file holds a readable collection, which
  // the reset then leaves as it is; anything else found there is set aside first (false).
  static bool KeepShrineFileThroughReset();

  // Before the player's own reset: each save file there is moved aside as "<name>.damaged-<n>",
  // the way a damaged file is kept, so the old progress can still be recovered by hand. False
  // (with an error line naming the file and the reason) when a file could not be moved; the reset
  // must not go on then.
  static bool KeepFilesAsideForReset();

  // Saves that could not be written since the count was last cleared (the harness exits 2 when
  // there were any); waits for the writes still queued first. Each failure is logged once per file and reason, naming
  // the file.
  static int FailedSaves();
  static void ClearFailedSaves();
};

}  // namespace iaido
