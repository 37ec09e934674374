/*
 * Keeps named files under one folder and replaces each one whole, by way of a temporary file and a
 * rename. Saves run at once or, while writer_ is set, go through a background queue. Calls that
 * look at or change files first flush that queue, so they see the effect of earlier saves. The
 * work itself sits in WriteNow, RemoveNow and WriteGroupNow, which do not flush, because they also
 * run on the writer thread, where a flush would wait for itself. Names become paths in PathOf, and
 * failures come back as values.
 */
#include "engine/files/FileStore.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/BoundedRead.h"
#include "engine/files/BackgroundWriter.h"

namespace iaido {

namespace {

std::string Reason(std::string_view what, int err) { return std::string(what) + ": " + std::strerror(err); }

// Reads errno before anything else can change it.
Error SysError(const std::string& where, std::string_view what) {
  int err = errno;
  return Error{where, Reason(what, err)};
}

// Accepts relative names with subfolders and ignores leading slashes: "/a/b" passes, while "a//b",
// "a/", "../a" and a name holding a NUL do not. Without the NUL check the system calls would see a
// shorter name than the one tested.
bool NameIsSafe(std::string_view name) {
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  if (name.empty() || name.back() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == ".." || part == "." || part.empty()) return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return name.find('\0') == std::string_view::npos;
}

int OpenRetry(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates the path one level at a time: "/data/game" tries "/data", then "/data/game". The search
// starts at pos + 1, so a leading slash is never taken as a folder of its own. New folders are
// open to their owner alone.
Status MakeFolders(const std::string& folder) {
  if (folder.empty()) return Error{folder, "empty folder name"};
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = folder.find('/', pos + 1);
    partial = folder.substr(0, pos);
    if (partial.empty()) continue;
    // EEXIST also comes back when a plain file has that name, which is why the finished path is
    // checked with stat below.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      int err = errno;
      return Error{partial, Reason("cannot create folder", err)};
    }
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    int err = errno;
    return Error{folder, Reason("cannot read folder", err)};
  }
  if (!S_ISDIR(st.st_mode)) return Error{folder, "exists and is not a folder"};
  return {};
}

// Syncing the folder makes a new or renamed entry in it last through a power loss; syncing the
// file covers just its contents.
Status SyncFolder(const std::string& folder) {
  int fd = OpenRetry(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    return Error{folder, Reason("cannot open folder to sync it", err)};
  }
  int rc = ::fsync(fd);
  // Kept before close, which may change errno; it means something only when rc is not 0.
  int err = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the rename itself has happened.
  if (rc != 0 && err != EINVAL && err != ENOTSUP && err != EROFS)
    return Error{folder, Reason("cannot sync folder", err)};
  return {};
}

}  // namespace

// A relative XDG_DATA_HOME is passed over, and with no HOME either the folder is relative to the
// working directory.
std::string FileStore::DefaultFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/iaido";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/iaido";
  return "iaido-data";
}

FileStore::FileStore(std::string folder) : folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

// Queued jobs reach this object through their captured pointer, so they must finish while its
// members still exist.
FileStore::~FileStore() { Flush(); }

void FileStore::SetWriteInBackground(bool on) {
  if (on == (writer_ != nullptr)) return;
  if (!on) {
    // reset clears writer_ before the old writer is destroyed, so a callback that saves again
    // takes the direct path.
    writer_.reset();  // waits for its queue and runs the callbacks
    return;
  }
  writer_ = std::make_unique<BackgroundWriter>([this](const std::string& name, const std::vector<uint8_t>& bytes) {
    return WriteNow(name, bytes.data(), bytes.size());
  });
}

// With no background writer, done has already run when this returns; otherwise it runs in a later
// flush or RunFinishedWrites.
void FileStore::WriteLater(std::string_view name, std::vector<uint8_t> bytes, WriteDone done) {
  if (!writer_) {
    const Status status = WriteNow(name, bytes.data(), bytes.size());
    if (done) done(status);
    return;
  }
  writer_->Queue(std::string(name), std::move(bytes), std::move(done));
}

// Stops at the first failure and undoes nothing: if the second of two files fails, the first is
// already replaced and removeAfter still exists. Removal comes last, so that file goes only once
// the whole group is written.
Status FileStore::WriteGroupNow(const std::vector<GroupFile>& files, const std::string& removeAfter) const {
  for (const GroupFile& f : files) {
    if (Status s = WriteNow(f.name, f.bytes.data(), f.bytes.size()); !s) return s;
  }
  return removeAfter.empty() ? Status::Success() : RemoveNow(removeAfter);
}

void FileStore::WriteGroupLater(std::vector<GroupFile> files, std::string removeAfter, WriteDone done) {
  if (!writer_) {
    Flush();
    const Status status = WriteGroupNow(files, removeAfter);
    if (done) done(status);
    return;
  }
  // The task owns its files and name, since it runs after this call has returned.
  writer_->QueueTask([this, files = std::move(files),
                      removeAfter = std::move(removeAfter)] { return WriteGroupNow(files, removeAfter); },
                     std::move(done));
}

// Also runs the callbacks of finished writes, so even a read such as Exists may call back into the
// game before it returns.
void FileStore::Flush() const {
  if (writer_) writer_->Flush();
}

void FileStore::RunFinishedWrites() const {
  if (writer_) writer_->Finished();
}

size_t FileStore::PendingWrites() const { return writer_ ? writer_->Pending() : 0; }

// An empty result means the name was refused, and callers must test for it before touching the
// disk.
std::string FileStore::PathOf(std::string_view name) const {
  if (!NameIsSafe(name)) return {};
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  return folder_ + "/" + std::string(name);
}

// The hook can make a chosen step of a write fail by returning an error; with no hook each step
// goes ahead.
Status FileStore::Fault(WriteStep step, size_t bytesWritten) const {
  if (faultHook_) return faultHook_(step, bytesWritten);
  return {};
}

Status FileStore::EnsureFolder() {
  Flush();
  return MakeFolders(folder_);
}

// False covers a refused name, a folder and a failed lookup as well as a missing file; Probe tells
// these apart.
bool FileStore::Exists(std::string_view name) const {
  Flush();
  std::string path = PathOf(name);
  if (path.empty()) return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileStore::Entry FileStore::Probe(std::string_view name) const {
  Flush();
  const std::string path = PathOf(name);
  if (path.empty()) return {EntryKind::Unreachable, "not a valid file name"};
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const int err = errno;
    if (err == ENOENT) return {EntryKind::Missing, {}};
    if (err == ENOTDIR)
      return {EntryKind::Unreachable,
              "its folder " + folder_ + " cannot be reached: a part of that path is a file, not a folder"};
    return {EntryKind::Unreachable, Reason("cannot look it up", err)};
  }
  if (S_ISREG(st.st_mode)) return {EntryKind::File, {}};
  if (S_ISDIR(st.st_mode)) return {EntryKind::NotAFile, "it is a folder, not a file"};
  return {EntryKind::NotAFile, "it is not a regular file"};
}

Result<std::vector<uint8_t>> FileStore::ReadAll(std::string_view name, size_t maxBytes) const {
  Flush();
  std::string path = PathOf(name);
  if (path.empty()) return Error{std::string(name), "not a valid file name"};
  return ReadFileBounded(path, maxBytes);
}

// Flushing first keeps an older queued save of the same file from landing on top of this one.
Status FileStore::WriteAllAtomic(std::string_view name, const void* data, size_t size) {
  Flush();
  return WriteNow(name, data, size);
}

// Writes a temporary, syncs it, renames it over the target, then syncs the folder, so a reader
// finds either the old contents or the new. For "/d/save" the temporary is "/d/.save.tmp". That
// name is fixed, so two writes of one file must not overlap.
Status FileStore::WriteNow(std::string_view name, const void* data, size_t size) const {
  const std::string path = PathOf(name);
  if (path.empty()) return Error{std::string(name), "not a valid file name"};
  const std::string folder = ParentOf(path);
  if (Status s = MakeFolders(folder); !s) return s;
  // The temporary sits next to the target so that the rename never crosses file systems.
  const std::string temp = folder + "/." + path.substr(folder.size() + 1) + ".tmp";

  // Errors name the file being saved, not its temporary: that is the file the player knows.
  auto fail = [&](int fd, Error error) -> Status {
    // Callers pass -1 when no descriptor is open or close has already been tried.
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return error;
  };

  if (Status s = Fault(WriteStep::Open, 0); !s) return fail(-1, {path, s.GetError().reason});
  // O_TRUNC clears whatever an interrupted write left under the temporary name.
  int fd = OpenRetry(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(-1, SysError(path, "cannot create its temporary file"));

  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t written = 0;
  // write may take fewer bytes than asked, so the position moves by n. With 10 bytes and a
  // chunkBytes_ of 4, full writes go 4, 4, 2; size 0 skips the loop and leaves an empty file.
  while (written < size) {
    if (Status s = Fault(WriteStep::Write, written); !s) return fail(fd, {path, s.GetError().reason});
    size_t chunk = size - written < chunkBytes_ ? size - written : chunkBytes_;
    ssize_t n = ::write(fd, bytes + written, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(fd, SysError(path, "cannot write"));
    if (n == 0) return fail(fd, {path, "cannot write: no progress"});
    written += static_cast<size_t>(n);
  }
  if (Status s = Fault(WriteStep::Sync, written); !s) return fail(fd, {path, s.GetError().reason});
  // Must come before the rename, or a power loss could leave the real name on contents that never
  // reached the disk.
  if (::fsync(fd) != 0) return fail(fd, SysError(path, "cannot sync"));
  if (::close(fd) != 0) return fail(-1, SysError(path, "cannot close"));

  if (Status s = Fault(WriteStep::Rename, written); !s) return fail(-1, {path, s.GetError().reason});
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(-1, SysError(path, "cannot replace"));

  // From here the new file is in place and the temporary is gone, so an error skips the cleanup in
  // fail and does not mean the old contents remain.
  if (Status s = Fault(WriteStep::SyncFolder, written); !s) return Error{folder, s.GetError().reason};
  return SyncFolder(folder);
}

// An existing file at the target name is replaced.
Status FileStore::Rename(std::string_view from, std::string_view to) {
  Flush();
  std::string source = PathOf(from);
  std::string target = PathOf(to);
  if (source.empty()) return Error{std::string(from), "not a valid file name"};
  if (target.empty()) return Error{std::string(to), "not a valid file name"};
  if (::rename(source.c_str(), target.c_str()) != 0) {
    int err = errno;
    return Error{source, Reason("cannot rename to " + target, err)};
  }
  return SyncFolder(ParentOf(target));
}

Status FileStore::Remove(std::string_view name) {
  Flush();
  return RemoveNow(name);
}

// A file that is already missing counts as removed, so repeating a removal succeeds.
Status FileStore::RemoveNow(std::string_view name) const {
  std::string path = PathOf(name);
  if (path.empty()) return Error{std::string(name), "not a valid file name"};
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    int err = errno;
    return Error{path, Reason("cannot remove", err)};
  }
  return {};
}

}  // namespace iaido
