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
  // Both files of a step that writes the two together (the end of a run, the player's reset),
  // written before either of them and removed once both are in place.
  static constexpr std::string_view kJournalFile = "/saves.journal";
  // The largest save file read; a save that would be larger is never written.
  static constexpr size_t kMaxFileBytes = 1u << 20;
  // The library name written into new files (any name is accepted when reading).
  static constexpr std::string_view kLibraryName = "Iaido, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  // The data folder's file store. The game's DataManagerScript hands over the engine's store
  // when it is created; tests hand over one on a temporary folder. Null (the default): a store
  // on FileStore::DefaultFolder(). The store must outlive its use here.
  static void SetFileStore(FileStore* store);
  static FileStore& Store();

  // Builds a PlayerData from the live profile and writes the profile file. Returns false (and
  // logs an error line) when the file could not be written, or when what would be written is
  // over kMaxFileBytes or does not read back; the old file is then untouched. A store that
  // writes in the background (the game's) takes a save that would read back and returns true;
  // a failed write is logged and counted when it is done.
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

  // The two files written as one step. Both records are encoded and checked, then written
  // together into kJournalFile; then the shrine file, then the profile, then the journal goes. A
  // game killed anywhere in between leaves the journal, and the next start finishes the step
  // from it (FinishInterruptedPair), so the two files always hold the same moment: the run
  // booked with its shrine, or neither. A Reset first keeps the old files aside (as
  // KeepFilesAsideForReset). False, with the failure logged, when nothing could be started or
  // the step could not be finished; `started` says which: once the journal is written the step
  // is decided, and a step not finished now is finished by the next start.
  enum class Pair : uint8_t { RunEnd = 1, Reset = 2 };
  static bool SavePair(const DataManagerScript& dataManager, Pair pair, bool* started = nullptr);
  // At start, before either file is read: a journal left by a step that was cut short is carried
  // out and removed (an info line says so); one that does not read is set aside as damaged.
  static void FinishInterruptedPair();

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
