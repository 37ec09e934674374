// Saves written off the frame: the order of the latest saves, a waiting save replaced by a newer
// one, outcomes handed back on the owner's thread, and the folder as the saves left it for
// every other use of the store.

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/files/BackgroundWriter.h"
#include "engine/files/FileStore.h"

namespace iaido {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string Text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// A write function that records what it wrote and can be held at its first write.
struct Recorder {
  // Guards the fields below, since the write function runs on the writer's thread while the test's
  // thread waits or releases. The tests read `writes` without it, but just after a Flush or the
  // writer's destruction, when no write is running.
  std::mutex mutex;
  std::condition_variable changed;
  // Set this and `failing` before anything is queued: the write function reads them on the
  // writer's thread.
  bool holdFirst = false;
  bool released = false;
  bool firstStarted = false;
  std::vector<std::string> writes;   // "name=bytes", in the order written
  std::vector<std::string> failing;  // names whose writes fail

  // The returned function keeps a pointer to this recorder, so the recorder must outlive the
  // writer. The tests declare the recorder first, so the writer is destroyed, and its queue
  // finished, while the recorder still exists.
  BackgroundWriter::Write Function() {
    return [this](const std::string& name, const std::vector<uint8_t>& bytes) -> Status {
      std::unique_lock<std::mutex> lock(mutex);
      // `firstStarted` stays true, so later writes pass straight through. The wait gives up the
      // mutex while it sleeps, which lets Release take it.
      if (holdFirst && !firstStarted) {
        firstStarted = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
      }
      // Recorded before the failure check, so a failing write still shows in the list, as
      // "shrines=2" does below.
      writes.push_back(name + "=" + Text(bytes));
      for (const std::string& f : failing)
        if (f == name) return Error{name, "disk full"};
      return {};
    };
  }
  // Needs `holdFirst`, as `firstStarted` is set just in the held branch; without it this would
  // wait forever. If the write has already started, the predicate is true at once and nothing is
  // missed.
  void WaitForFirst() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return firstStarted; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
    changed.notify_all();
  }
};

// Six saves become four writes. Behind profile 1 wait shrines 1, profile 2 and settings 1; profile
// 3 then takes the place of profile 2 and goes to the back, and shrines 2 does the same to shrines
// 1. That leaves settings 1, profile 3, shrines 2.
TEST(BackgroundWriter, WritesTheLatestSaveOfEachFileInTheOrderOfTheLatestSaves) {
  Recorder rec;
  rec.holdFirst = true;
  rec.failing = {"shrines"};
  BackgroundWriter writer(rec.Function());
  std::vector<std::string> outcomes;
  const std::thread::id owner = std::this_thread::get_id();
  auto done = [&](std::string tag) {
    // The tag is copied because the callback runs long after `done` has returned; the outcomes and
    // the owner's id live in the test body and can be held by reference.
    return [&, tag](const Status& s) {
      EXPECT_EQ(std::this_thread::get_id(), owner) << tag << ": outcomes come back on the owner's thread";
      outcomes.push_back(tag + (s.Ok() ? " ok" : " failed"));
    };
  };
  writer.Queue("profile", Bytes("1"), done("profile 1"));
  // Without this wait the writer's thread might not have taken profile 1 yet, and profile 2 could
  // replace it, which would change the pending count and the list of writes.
  rec.WaitForFirst();  // profile 1 is being written: what follows waits behind it
  writer.Queue("shrines", Bytes("1"), done("shrines 1"));
  writer.Queue("profile", Bytes("2"), done("profile 2"));
  writer.Queue("settings", Bytes("1"), done("settings 1"));
  writer.Queue("profile", Bytes("3"), done("profile 3"));
  writer.Queue("shrines", Bytes("2"), done("shrines 2"));
  EXPECT_EQ(writer.Pending(), 4u) << "the one being written and three waiting";
  // Must return without waiting for the held write: Release comes later on this same thread, so a
  // wait here would never end.
  writer.Finished();
  EXPECT_TRUE(outcomes.empty()) << "nothing is done while the first write is held";

  rec.Release();
  writer.Flush();
  EXPECT_EQ(writer.Pending(), 0u);
  EXPECT_EQ(rec.writes, (std::vector<std::string>{"profile=1", "settings=1", "profile=3", "shrines=2"}));
  // Outcomes are grouped by write, oldest save first: profile 2 and 3 report together after
  // settings, although profile 2 was queued before settings.
  EXPECT_EQ(outcomes, (std::vector<std::string>{"profile 1 ok", "settings 1 ok", "profile 2 ok", "profile 3 ok",
                                                "shrines 1 failed", "shrines 2 failed"}))
      << "a replaced save shares the outcome of the write that replaced it";
  // Counts writes, not saves or successes: the failed shrines write is included, the two replaced
  // saves are not.
  EXPECT_EQ(writer.Written(), 4);
}

TEST(BackgroundWriter, AnOutcomeMayQueueAnotherWrite) {
  Recorder rec;
  BackgroundWriter writer(rec.Function());
  // Queue is called from inside Flush here, so an outcome must not run under a lock that Queue
  // also takes, or this would deadlock.
  writer.Queue("a", Bytes("1"), [&](const Status&) { writer.Queue("b", Bytes("after a"), {}); });
  writer.Flush();  // runs a's outcome, which queues b
  writer.Flush();
  EXPECT_EQ(rec.writes, (std::vector<std::string>{"a=1", "b=after a"}));
}

TEST(BackgroundWriter, DestroyingTheWriterFinishesItsQueue) {
  Recorder rec;
  int outcomes = 0;
  {
    // The inner scope makes the destructor run before the checks. The recorder and the counter sit
    // outside it because the destructor still uses both.
    BackgroundWriter writer(rec.Function());
    for (int i = 0; i < 20; ++i)
      writer.Queue("file" + std::to_string(i % 3), Bytes(std::to_string(i)), [&](const Status&) { ++outcomes; });
  }
  ASSERT_FALSE(rec.writes.empty());
  // How many of the 20 saves get replaced depends on timing, so just the end is fixed: the last
  // save is i = 19, and 19 % 3 = 1 makes it file1.
  EXPECT_EQ(rec.writes.back(), "file1=19");
  EXPECT_EQ(outcomes, 20) << "every save's outcome, replaced ones too";
}

class BackgroundStoreTest : public ::testing::Test {
 protected:
  BackgroundStoreTest() {
    std::string pattern = ::testing::TempDir() + "iaido-bgwrite-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
    // null character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    folder = mkdtemp(buffer.data());
  }
  ~BackgroundStoreTest() override {
    // The error_code overload reports failure through its argument, so a failed cleanup does not
    // throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder;
};

// Everything else the store does sees the folder as the queued saves leave it.
TEST_F(BackgroundStoreTest, ReadsRenamesAndDirectWritesComeAfterTheQueuedSaves) {
  FileStore store(folder);
  store.SetWriteInBackground(true);
  ASSERT_TRUE(store.WritesInBackground());
  // No Flush stands between a save and the next use of the store in this test, so an operation
  // that ran ahead of the queue would show.
  store.WriteLater("profile.ozk", Bytes("queued"));
  EXPECT_EQ(Text(store.ReadAll("profile.ozk").Value()), "queued");

  store.WriteLater("a.ozk", Bytes("a"));
  ASSERT_TRUE(store.Rename("a.ozk", "b.ozk").Ok()) << "the rename waits for the file it moves";
  EXPECT_EQ(store.Probe("a.ozk").kind, FileStore::EntryKind::Missing);

  store.WriteLater("c.ozk", Bytes("queued first"));
  // Were the queued save to land after the direct one, the read below would find "queued first".
  ASSERT_TRUE(store.WriteAllAtomic("c.ozk", Bytes("written directly, later")).Ok());
  EXPECT_EQ(Text(store.ReadAll("c.ozk").Value()), "written directly, later");

  store.WriteLater("d.ozk", Bytes("d"));
  ASSERT_TRUE(store.Remove("d.ozk").Ok());
  EXPECT_FALSE(store.Exists("d.ozk")) << "the queued write does not bring a removed file back";
}

TEST_F(BackgroundStoreTest, AFailedBackgroundWriteComesBackWithItsReasonAndLeavesTheOldFile) {
  FileStore store(folder);
  ASSERT_TRUE(store.WriteAllAtomic("profile.ozk", Bytes("old")).Ok());
  store.SetWriteInBackground(true);
  store.SetFaultHook([](FileStore::WriteStep step, size_t) -> Status {
    // Sync comes after the bytes went to the temporary file and before the rename, so the old
    // profile has not been touched yet.
    if (step == FileStore::WriteStep::Sync) return Error{"", "no space left on device"};
    return {};
  });
  std::vector<std::string> reasons;
  store.WriteLater("profile.ozk", Bytes("new"), [&](const Status& s) {
    reasons.push_back(s.Ok() ? "ok" : s.GetError().where + ": " + s.GetError().reason);
  });
  store.Flush();
  // The error names the file being saved, with its full path, rather than the temporary file.
  EXPECT_EQ(reasons, std::vector<std::string>{store.PathOf("profile.ozk") + ": no space left on device"});
  store.SetFaultHook({});
  EXPECT_EQ(Text(store.ReadAll("profile.ozk").Value()), "old");
  EXPECT_EQ(std::vector<std::string>{"profile.ozk"}, [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
  }()) << "no temporary file left behind";
}

TEST_F(BackgroundStoreTest, AStoreGoneOrTurnedBackToDirectWritesHasWrittenItsQueue) {
  {
    FileStore store(folder);
    store.SetWriteInBackground(true);
    store.WriteLater("kept.ozk", Bytes("on disk before the store goes"));
  }
  // A new store on the same folder has no queue of its own, so the text it reads must have reached
  // the disk before the first store was gone.
  FileStore store(folder);
  EXPECT_EQ(Text(store.ReadAll("kept.ozk").Value()), "on disk before the store goes");
  store.SetWriteInBackground(true);
  bool reported = false;
  store.WriteLater("second.ozk", Bytes("2"), [&](const Status& s) { reported = s.Ok(); });
  // Turning background writes off finishes the queue and also runs the waiting outcome before it
  // returns; there is no Flush here.
  store.SetWriteInBackground(false);
  EXPECT_TRUE(reported);
  EXPECT_FALSE(store.WritesInBackground());
}

// The end of a run's files: one job, written in order, the first failure stopping the rest (so
// the journal stays for the next start to finish from), the same at once and in the background.
TEST_F(BackgroundStoreTest, AGroupIsWrittenInOrderAndStopsAtItsFirstFailure) {
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "in the background" : "at once");
    // Each mode gets its own folder, so the second round does not find files left by the first.
    FileStore store(folder + (background ? "/queued" : "/direct"));
    store.SetWriteInBackground(background);
    std::vector<std::string> outcomes;
    auto note = [&](const Status& s) { outcomes.push_back(s.Ok() ? "ok" : s.GetError().reason); };
    // The second argument names the file to remove once the whole group is written; here it is
    // also the first file of the group.
    store.WriteGroupLater({{"journal", Bytes("j1")}, {"a", Bytes("a1")}, {"b", Bytes("b1")}}, "journal", note);
    store.Flush();
    EXPECT_FALSE(store.Exists("journal")) << "removed once both files are written";
    EXPECT_EQ(Text(store.ReadAll("a").Value()), "a1");
    EXPECT_EQ(Text(store.ReadAll("b").Value()), "b1");

    // Counted from the second group on, as the hook is set after the first has finished: open 1 is
    // the journal, open 2 is "a", and "b" is not reached.
    int opens = 0;  // the second file of the group cannot be written
    store.SetFaultHook([&](FileStore::WriteStep step, size_t) -> Status {
      if (step == FileStore::WriteStep::Open && ++opens == 2) return Error{"", "disk full"};
      return {};
    });
    store.WriteGroupLater({{"journal", Bytes("j2")}, {"a", Bytes("a2")}, {"b", Bytes("b2")}}, "journal", note);
    store.Flush();
    store.SetFaultHook({});
    // One outcome for each group, not for each file.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"ok", "disk full"}));
    EXPECT_EQ(Text(store.ReadAll("journal").Value()), "j2") << "the journal stays for the next start";
    EXPECT_EQ(Text(store.ReadAll("a").Value()), "a1");
    EXPECT_EQ(Text(store.ReadAll("b").Value()), "b1") << "nothing after the failed step is written";
  }
}

// A file of `size` bytes that says which save it was in every byte group: a torn or mixed file
// shows as groups that disagree.
std::string Pattern(long version, size_t size) {
  std::string unit = "<" + std::to_string(version) + ">";
  std::string out;
  while (out.size() + unit.size() <= size) out += unit;
  return out;
}

// Returns the version, -1 when the text does not begin with a group, or -2 when groups disagree:
// "<7><7><8>" gives -2. Both are below any real version, so the caller's single comparison catches
// them.
long VersionOf(const std::string& text) {
  if (text.size() < 3 || text[0] != '<') return -1;
  const size_t end = text.find('>');
  const std::string unit = text.substr(0, end + 1);
  for (size_t at = 0; at + unit.size() <= text.size(); at += unit.size())
    if (text.compare(at, unit.size(), unit) != 0) return -2;
  // Starts past the '<' and stops at the '>', so "<12>" gives 12.
  return std::strtol(unit.c_str() + 1, nullptr, 10);
}

// The game's saves through the writer thread, killed at any moment: the file is always a whole
// save, never older than the last one seen.
TEST_F(BackgroundStoreTest, AKilledSaverLeavesAWholeFileNeverAnOlderOne) {
  constexpr size_t kSize = 64 * 1024;
  {
    FileStore store(folder);
    ASSERT_TRUE(store.WriteAllAtomic("profile.ozk", Pattern(1, kSize)).Ok());
  }
  std::mt19937 rng(20270104);
  std::uniform_int_distribution<int> pauseMicros(0, 4000);
  // The last version read back. The next child starts one above it, so versions grow across all
  // rounds and a smaller number means an older save.
  long onDisk = 1;
  int advanced = 0;
  for (int k = 0; k < 60; ++k) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Created after the fork, since fork carries over just the calling thread: a writer thread
      // started earlier would not exist in the child.
      FileStore store(folder);
      store.SetWriteInBackground(true);
      // Has no end of its own; the child leaves it by being killed.
      for (long v = onDisk + 1;; ++v) {
        const std::string text = Pattern(v, kSize);
        store.WriteLater("profile.ozk", std::vector<uint8_t>(text.begin(), text.end()));
        store.RunFinishedWrites();
      }
    }
    // Kills land 0 to 4 ms in, often before a save completes. Every tenth round waits 40 ms, so
    // that some saves get through for the last check.
    std::this_thread::sleep_for(std::chrono::microseconds(k % 10 == 9 ? 40000 : pauseMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // waitpid has already returned, so the child is gone and cannot change the file during the
    // read below.
    ASSERT_TRUE(WIFSIGNALED(status));
    FileStore store(folder);
    const long version = VersionOf(Text(store.ReadAll("profile.ozk").Value()));
    // Equal is allowed: a child killed before its first save completed leaves the previous version
    // in place.
    ASSERT_GE(version, onDisk) << "kill " << k << ": " << (version == -2 ? "a torn file" : "an older save");
    advanced += version > onDisk ? 1 : 0;
    onDisk = version;
  }
  EXPECT_GT(advanced, 0) << "some saves must have completed";
}

}  // namespace
}  // namespace iaido
