#pragma once
// The application's private data folder and whole-file access to it. Saves are read whole and
// written whole; a write replaces the old file atomically, so a crash or a full disk leaves the
// old file or the new one, never half of either:
//   temporary file in the same folder -> write -> flush -> fsync -> rename over the target ->
//   fsync the folder.
// Names are relative to the folder ("profile.ozk"; a leading "/" is accepted, as in
// "/profile.ozk"); a name that is empty, ends in "/" or has a ".." part is refused. Failures come
// back as values naming the path and the reason. Main thread only.
//
// Background writes (the game's saves, engine/files/BackgroundWriter.h) are off until
// SetWriteInBackground turns them on: WriteLater then returns at once and a writer thread does
// the write above. Everything else a store does (reads, probes, direct writes, renames, removals)
// first waits for the writes queued before it, so it sees the folder as the saves left it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace iaido {

class BackgroundWriter;

class FileStore {
 public:
  // The folder used when none is given: $XDG_DATA_HOME/iaido, else $HOME/.local/share/iaido,
  // else ./iaido-data.
  static std::string DefaultFolder();

  // The folder is created (with its parents) on the first write.
  explicit FileStore(std::string folder = DefaultFolder());
  ~FileStore();
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  const std::string& Folder() const { return folder_; }
  // Full path of a name in the folder ("" when the name is refused).
  std::string PathOf(std::string_view name) const;

  bool Exists(std::string_view name) const;

  // What is at a name: nothing, a regular file, something else (a folder, a device), or nothing
  // that can be reached (a part of the folder's path is a file, or cannot be searched); `reason`
  // says what is wrong for the last two.
  enum class EntryKind { Missing, File, NotAFile, Unreachable };
  struct Entry {
    EntryKind kind = EntryKind::Missing;
    std::string reason;
  };
  Entry Probe(std::string_view name) const;
  // The whole file, which must be a regular file of at most maxBytes (engine/core/BoundedRead.h:
  // a folder, a device, a FIFO or a larger file is refused at once, naming the path).
  static constexpr size_t kDefaultReadLimit = 64u << 20;
  Result<std::vector<uint8_t>> ReadAll(std::string_view name, size_t maxBytes = kDefaultReadLimit) const;
  Status WriteAllAtomic(std::string_view name, const void* data, size_t size);
  Status WriteAllAtomic(std::string_view name, const std::vector<uint8_t>& bytes) {
    return WriteAllAtomic(name, bytes.data(), bytes.size());
  }
  Status WriteAllAtomic(std::string_view name, std::string_view text) {
    return WriteAllAtomic(name, text.data(), text.size());
  }
  // Renames within the folder, replacing `to` if it exists.
  Status Rename(std::string_view from, std::string_view to);
  // Removing a file that does not exist succeeds.
  Status Remove(std::string_view name);
  Status EnsureFolder();

  // Queued writes: `done` gets the write's outcome on this thread, in RunFinishedWrites() or
  // Flush() (at once, inside WriteLater, while background writes are off). A newer WriteLater of
  // a name still waiting replaces the waiting bytes; both callbacks get the outcome.
  using WriteDone = std::function<void(const Status& status)>;
  void SetWriteInBackground(bool on);
  bool WritesInBackground() const { return writer_ != nullptr; }
  void WriteLater(std::string_view name, std::vector<uint8_t> bytes, WriteDone done = {});
  // Files written one after another, in this order, then `removeAfter` removed (when not empty);
  // the first step that fails stops the rest and is the outcome. In the background it is one
  // queued job (never replaced); otherwise it happens at once.
  struct GroupFile {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  void WriteGroupLater(std::vector<GroupFile> files, std::string removeAfter, WriteDone done = {});
  // Waits for every queued write, then runs their callbacks.
  void Flush() const;
  // Runs the callbacks of the queued writes finished so far (once a frame).
  void RunFinishedWrites() const;
  // Queued writes not yet done.
  size_t PendingWrites() const;

  // Fault injection for tests: called before each step of a write; a failing Status makes that
  // step fail with its reason. `bytesWritten` counts the bytes already in the temporary file.
  enum class WriteStep { Open, Write, Sync, Rename, SyncFolder };
  using FaultHook = std::function<Status(WriteStep step, size_t bytesWritten)>;
  // (Called on the writer thread for background writes.)
  void SetFaultHook(FaultHook hook) {
    Flush();
    faultHook_ = std::move(hook);
  }
  // Bytes per write call (tests make it small to fail midway).
  void SetWriteChunkBytes(size_t bytes) { chunkBytes_ = bytes > 0 ? bytes : 1; }

 private:
  Status Fault(WriteStep step, size_t bytesWritten) const;
  // The atomic write itself (the writer thread calls it too).
  Status WriteNow(std::string_view name, const void* data, size_t size) const;
  Status RemoveNow(std::string_view name) const;
  Status WriteGroupNow(const std::vector<GroupFile>& files, const std::string& removeAfter) const;
  std::string folder_;
  FaultHook faultHook_;
  size_t chunkBytes_ = 64 * 1024;
  std::unique_ptr<BackgroundWriter> writer_;
};

}  // namespace iaido
