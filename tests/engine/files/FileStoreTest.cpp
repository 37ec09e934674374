/*
 * Exercises the file store against real files: whole replacement, failures at each step of a
 * write, bounded reads, refused names and the default folder. Each fixture test works in a fresh
 * temporary root, and the store's folder lies two levels below it, so stray files and folders can
 * be noticed. Failures are injected through a hook that the store calls with the step and the
 * bytes written so far. Results are checked both through the store and by listing the folder
 * directly, which also shows leftover temporary files.
 */
#include "engine/files/FileStore.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/core/BoundedRead.h"

namespace iaido {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A folder that cannot be opened gives an empty list, the same as an empty folder. readdir
// promises no order, so the tests compare against one name at most.
std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(dir);
  }
  return names;
}

class FileStoreTest : public ::testing::Test {
 protected:
  FileStoreTest() {
    std::string pattern = ::testing::TempDir() + "iaido-files-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp fills in the X's in the buffer itself, which is why the pattern was copied into
    // writable, null-terminated storage.
    root = mkdtemp(buffer.data());
    folder = root + "/data/iaido";  // created by the first write
  }
  ~FileStoreTest() override {
    std::error_code ignored;
    // Removes the root rather than `folder`, so the levels above the store and files placed beside
    // it go too.
    std::filesystem::remove_all(root, ignored);
  }

  std::string root;
  std::string folder;
};

// A read takes only a regular file within its limit, and refuses anything else at once: a device
// that never ends, a FIFO with no writer (which would wait forever), a folder, a larger file.
TEST_F(FileStoreTest, ReadsTakeOnlyRegularFilesWithinTheirLimit) {
  FileStore store(folder);
  // Comes first because it also creates the folder, which mkfifo needs to exist.
  ASSERT_TRUE(store.WriteAllAtomic("small", Bytes("12345678")).Ok());
  ASSERT_EQ(::mkfifo((folder + "/fifo").c_str(), 0600), 0);
  std::filesystem::create_directories(folder + "/folder");
  struct Case {
    std::string path;
    size_t limit;
    const char* reason;  // null: read whole
  };
  // The limit is inclusive: 8 bytes pass with a limit of 8 and fail with 7. The other cases have
  // room for 1 MiB, so they are refused for what they are, not for their size.
  const Case cases[] = {
      {folder + "/small", 8, nullptr},
      {folder + "/small", 7, "8 bytes, over the limit of 7"},
      {"/dev/zero", 1u << 20, "not a regular file"},
      {folder + "/fifo", 1u << 20, "not a regular file"},
      {folder + "/folder", 1u << 20, "a folder"},
      {folder + "/missing", 1u << 20, "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Called directly with a full path, since /dev/zero lies outside the folder and the store
    // could not name it.
    const Result<std::vector<uint8_t>> read = ReadFileBounded(c.path, c.limit);
    if (c.reason == nullptr) {
      ASSERT_TRUE(read);
      EXPECT_EQ(read.Value(), Bytes("12345678"));
    } else {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.GetError().where, c.path);
      EXPECT_NE(read.GetError().reason.find(c.reason), std::string::npos) << read.GetError().reason;
    }
  }
  // The same rules must hold through the store, with its default limit and with one passed in.
  EXPECT_FALSE(store.ReadAll("fifo"));
  EXPECT_FALSE(store.ReadAll("small", 4));
  EXPECT_TRUE(store.ReadAll("small", 8));
}

TEST_F(FileStoreTest, WritesReadBackAndReplaceWholeFiles) {
  FileStore store(folder);
  // The folder itself does not exist yet; the answer is still a plain false.
  EXPECT_FALSE(store.Exists("/profile.ozk"));
  ASSERT_TRUE(store.WriteAllAtomic("/profile.ozk", Bytes("first version, longer")).Ok());
  EXPECT_TRUE(store.Exists("profile.ozk")) << "with or without the leading slash";
  // 6 bytes over 21: writing in place without truncating would leave 15 bytes of the first version
  // at the end.
  ASSERT_TRUE(store.WriteAllAtomic("profile.ozk", Bytes("second")).Ok());
  auto read = store.ReadAll("/profile.ozk");
  ASSERT_TRUE(read.Ok()) << read.GetError().Message();
  EXPECT_EQ(read.Value(), Bytes("second")) << "replaced whole, not overwritten in place";
  EXPECT_EQ(List(folder), std::vector<std::string>{"profile.ozk"}) << "no temporary file left behind";

  ASSERT_TRUE(store.WriteAllAtomic("empty.ozk", std::vector<uint8_t>{}).Ok());
  EXPECT_TRUE(store.ReadAll("empty.ozk").Value().empty());

  ASSERT_TRUE(store.Rename("profile.ozk", "backup.ozk").Ok());
  EXPECT_FALSE(store.Exists("profile.ozk"));
  EXPECT_EQ(store.ReadAll("backup.ozk").Value(), Bytes("second"));
  EXPECT_TRUE(store.Remove("backup.ozk").Ok());
  EXPECT_TRUE(store.Remove("backup.ozk").Ok()) << "removing what is not there succeeds";
  EXPECT_FALSE(store.Exists("backup.ozk"));
}

TEST_F(FileStoreTest, AFailedWriteLeavesTheOldFileWhole) {
  struct Case {
    const char* name;
    FileStore::WriteStep failAt;
  };
  const Case cases[] = {
      {"cannot create the temporary", FileStore::WriteStep::Open},
      {"disk full midway", FileStore::WriteStep::Write},
      {"sync fails", FileStore::WriteStep::Sync},
      {"rename fails", FileStore::WriteStep::Rename},
  };
  const std::vector<uint8_t> oldBytes = Bytes("the old save");
  std::vector<uint8_t> newBytes(10000);
  // The cast keeps the low 8 bits, so i = 37 gives 259 and is stored as 3. Bytes that vary along
  // the file would expose a chunk that was lost or misplaced.
  for (size_t i = 0; i < newBytes.size(); ++i) newBytes[i] = static_cast<uint8_t>(i * 7);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileStore store(folder);
    // Puts the old bytes back, as the previous case ended by saving the new ones in the same file.
    ASSERT_TRUE(store.WriteAllAtomic("shrines.ozk", oldBytes).Ok());
    // Chunks of 1000 let the hook see the count grow in steps of 1000, so the first write step it
    // refuses is at exactly 5000 of the 10000 bytes.
    store.SetWriteChunkBytes(1000);
    size_t writtenWhenFailed = 0;
    store.SetFaultHook([&](FileStore::WriteStep step, size_t written) -> Status {
      // Midway: fail the write step only after some bytes reached the temporary file.
      if (step != c.failAt || (step == FileStore::WriteStep::Write && written < 5000)) return {};
      writtenWhenFailed = written;
      return Error{"", "injected failure"};
    });
    Status s = store.WriteAllAtomic("shrines.ozk", newBytes);
    ASSERT_FALSE(s.Ok());
    // The file being saved, never the temporary it goes through.
    EXPECT_EQ(s.GetError().where, folder + "/shrines.ozk") << s.GetError().Message();
    EXPECT_EQ(s.GetError().reason, "injected failure");
    // For the other steps the count is not checked, as the failure is set by the step alone.
    if (c.failAt == FileStore::WriteStep::Write) {
      EXPECT_EQ(writtenWhenFailed, 5000u);
    }
    EXPECT_EQ(store.ReadAll("shrines.ozk").Value(), oldBytes);
    EXPECT_EQ(List(folder), std::vector<std::string>{"shrines.ozk"}) << "the temporary is cleaned up";

    // Clears the hook before the same store is used again, to show that a failed write leaves
    // nothing behind that blocks the next one.
    store.SetFaultHook({});
    ASSERT_TRUE(store.WriteAllAtomic("shrines.ozk", newBytes).Ok()) << "the next write works";
    EXPECT_EQ(store.ReadAll("shrines.ozk").Value(), newBytes);
  }
}

// The folder is synced after the rename, so the new file is already visible when this step fails;
// what is not assured is that the rename survives a power loss. A caller must therefore not read
// an error as proof that the old file is still there.
TEST_F(FileStoreTest, AFolderSyncFailureIsReportedButTheNewFileIsInPlace) {
  FileStore store(folder);
  store.SetFaultHook([](FileStore::WriteStep step, size_t) -> Status {
    if (step == FileStore::WriteStep::SyncFolder) return Error{"", "injected failure"};
    return {};
  });
  Status s = store.WriteAllAtomic("profile.ozk", Bytes("new"));
  EXPECT_FALSE(s.Ok()) << "not reported as success";
  EXPECT_EQ(store.ReadAll("profile.ozk").Value(), Bytes("new"));
}

TEST_F(FileStoreTest, FailuresNameThePathAndTheReason) {
  FileStore store(folder);
  auto missing = store.ReadAll("profile.ozk");
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.GetError().where, folder + "/profile.ozk");
  // Looks for part of the system's message, as the wording around it may differ.
  EXPECT_NE(missing.GetError().reason.find("No such file"), std::string::npos) << missing.GetError().reason;

  // The folder's place is taken by a file: nothing can be written there.
  FileStore blocked(root + "/plain");
  // The blocked store was built before this file existed, so the refusal has to come from the
  // write and not from the constructor. A second store on the root puts the file in its way.
  ASSERT_TRUE(FileStore(root).WriteAllAtomic("plain", Bytes("x")).Ok());
  Status s = blocked.WriteAllAtomic("profile.ozk", Bytes("y"));
  ASSERT_FALSE(s.Ok());
  // Checks the whole message for the blocking path, without fixing which part of the error names
  // it.
  EXPECT_NE(s.GetError().Message().find(root + "/plain"), std::string::npos) << s.GetError().Message();
}

TEST_F(FileStoreTest, ProbeTellsAMissingFileFromOneThatCannotBeUsed) {
  FileStore store(folder);
  ASSERT_TRUE(store.WriteAllAtomic("profile.ozk", Bytes("p")).Ok());
  std::filesystem::create_directories(folder + "/shrines.ozk");
  ASSERT_TRUE(store.WriteAllAtomic("plain", Bytes("x")).Ok());
  // Its path runs through the regular file "plain", so nothing can exist below it. Probe must tell
  // this apart from Missing, where a write could still create the file.
  FileStore underAFile(folder + "/plain/sub");
  struct Case {
    const FileStore* store;
    const char* name;
    FileStore::EntryKind kind;
    const char* reason;
  };
  const Case cases[] = {
      {&store, "profile.ozk", FileStore::EntryKind::File, ""},
      {&store, "missing.ozk", FileStore::EntryKind::Missing, ""},
      {&store, "shrines.ozk", FileStore::EntryKind::NotAFile, "it is a folder, not a file"},
      {&underAFile, "profile.ozk", FileStore::EntryKind::Unreachable, "a part of that path is a file"},
      {&store, "../x", FileStore::EntryKind::Unreachable, "not a valid file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileStore::Entry entry = c.store->Probe(c.name);
    EXPECT_EQ(entry.kind, c.kind);
    EXPECT_NE(entry.reason.find(c.reason), std::string::npos) << entry.reason;
  }
  // The reason names the store's own folder, which tells the reader where the path is blocked.
  EXPECT_NE(underAFile.Probe("profile.ozk").reason.find(folder + "/plain/sub"), std::string::npos);
}

TEST_F(FileStoreTest, NamesThatLeaveTheFolderAreRefused) {
  FileStore store(folder);
  // Covers names with nothing after the slash, parts that are "." or "..", and empty parts in the
  // middle or at the end. "a/../../b" starts inside the folder and leaves it later, so looking at
  // the first part alone would not do.
  for (const char* name : {"", "/", "../escape.ozk", "a/../../b", "dir/", "./x", "a//b"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(store.PathOf(name), "");
    EXPECT_FALSE(store.WriteAllAtomic(name, Bytes("x")).Ok());
    EXPECT_FALSE(store.ReadAll(name).Ok());
    EXPECT_FALSE(store.Exists(name));
  }
  // Lists the root, not the store's folder: a refused write must not even create the folders on
  // the way.
  EXPECT_EQ(List(root), std::vector<std::string>{}) << "nothing was written anywhere";
  // A subfolder is fine as long as each part is a real name.
  EXPECT_EQ(store.PathOf("saves/profile.ozk"), folder + "/saves/profile.ozk");
}

TEST_F(FileStoreTest, DefaultFolderFollowsTheDataHome) {
  struct Env {
    const char* name;
    std::string saved;
    bool had;
  };
  // The environment belongs to the whole process, so both values are saved here and put back at
  // the end. `had` keeps a variable that was unset apart from one set to an empty value.
  Env env[] = {{"XDG_DATA_HOME", "", false}, {"HOME", "", false}};
  for (auto& e : env)
    if (const char* v = std::getenv(e.name)) e.saved = v, e.had = true;

  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  setenv("HOME", "/home/player", 1);
  // The checks between the changes are EXPECT, not ASSERT, which would return early and skip the
  // restore.
  EXPECT_EQ(FileStore::DefaultFolder(), "/xdg/data/iaido");
  // The XDG rules call for an absolute path, so a relative one is ignored and the folder under
  // HOME is used, as when the variable is unset.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(FileStore::DefaultFolder(), "/home/player/.local/share/iaido");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(FileStore::DefaultFolder(), "/home/player/.local/share/iaido");

  for (auto& e : env) {
    if (e.had)
      setenv(e.name, e.saved.c_str(), 1);
    else
      unsetenv(e.name);
  }
}

}  // namespace
}  // namespace iaido
