#pragma once
// Whole-file writes off the frame: the game hands over a file's bytes and goes on; one writer
// thread writes them, oldest first, each the atomic way (FileStore::WriteAllAtomic). A newer
// write of a file still waiting replaces the waiting one and takes its place at the back of the
// queue, so the files reach the disk in the order of their latest saves and a burst of saves of
// one file costs one write. Replaced saves are not lost from the count: the write that replaced
// them reports its outcome for each of them.
//
// Outcomes are handed back on the thread that owns the writer, never on the writer thread:
// Finished() runs the callbacks of the writes done so far, Flush() waits for every write queued
// and then runs them. Where the platform has no threads (a browser page without workers) a
// write happens at once, inside Queue, and its callback runs at the next Finished() or Flush().

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Result.h"

namespace iaido {

class BackgroundWriter {
 public:
  using Write = std::function<Status(const std::string& name, const std::vector<uint8_t>& bytes)>;
  using Done = std::function<void(const Status& status)>;

  // write is called on the writer thread, one file at a time.
  explicit BackgroundWriter(Write write);
  // Waits for the queue (the callbacks still run).
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  void Queue(std::string name, std::vector<uint8_t> bytes, Done done = {});
  // Work of several steps that must keep its place in the order (a group of files written one
  // after another): run on the writer thread; never replaced, and it replaces nothing.
  void QueueTask(std::function<Status()> task, Done done = {});
  // Runs the callbacks of the writes finished so far.
  void Finished();
  // Waits until every write queued so far is on disk (or has failed), then runs the callbacks.
  void Flush();
  // Writes queued or in progress (replaced ones not counted).
  size_t Pending() const;
  // Writes done since the writer was made (a replaced save is not one).
  int64_t Written() const;

 private:
  struct Job {
    std::string name;
    std::vector<uint8_t> bytes;
    std::vector<Done> done;        // one per save this write stands for
    std::function<Status()> task;  // set: run instead of writing `bytes` to `name`
  };
  struct Outcome {
    Status status;
    std::vector<Done> done;
  };
  void Add(Job job);
  void Run();
  void WriteOne(Job& job);

  Write write_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the writer: a job came, or it must stop
  std::condition_variable idle_;  // Flush: the queue ran dry
  std::deque<Job> queue_;
  std::vector<Outcome> outcomes_;
  bool busy_ = false;  // a job taken off the queue is being written
  bool stop_ = false;
  int64_t written_ = 0;
  std::thread thread_;  // started with the first write
};

}  // namespace iaido
