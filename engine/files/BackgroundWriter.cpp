/*
 * Passes jobs from the owning thread to one writer thread and their outcomes back. Add puts a job
 * in queue_, Run takes it off, and WriteOne stores the result in outcomes_, where it stays until
 * Finished or Flush runs its callbacks. mutex_ guards the queue, the outcomes, the flags and the
 * count, and is released while a job does its file work.
 */
#include "engine/files/BackgroundWriter.h"

#include <algorithm>
#include <utility>

namespace iaido {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;  // the page's one thread: its files live in memory anyway
#else
constexpr bool kThreads = true;
#endif

}  // namespace

BackgroundWriter::BackgroundWriter(Write write) : write_(std::move(write)) {}

BackgroundWriter::~BackgroundWriter() {
  Flush();
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
}

void BackgroundWriter::Queue(std::string name, std::vector<uint8_t> bytes, Done done) {
  Job job{std::move(name), std::move(bytes), {}, {}};
  if (done) job.done.push_back(std::move(done));
  Add(std::move(job));
}

void BackgroundWriter::QueueTask(std::function<Status()> task, Done done) {
  Job job{{}, {}, {}, std::move(task)};
  if (done) job.done.push_back(std::move(done));
  Add(std::move(job));
}

void BackgroundWriter::Add(Job job) {
  // WriteOne locks mutex_ itself, so this call comes before the lock is taken.
  if (!kThreads) {
    WriteOne(job);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto older = job.task ? queue_.end() : std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) {
      return !j.task && j.name == job.name;
    });
    if (older != queue_.end()) {
      // The older save's outcome is this write's: its callbacks come along, in front.
      older->done.insert(older->done.end(), std::make_move_iterator(job.done.begin()),
                         std::make_move_iterator(job.done.end()));
      // Saves A and then B of one waiting file leave a single job with B's bytes and the callbacks
      // of A, then B.
      job.done = std::move(older->done);
      queue_.erase(older);
    }
    queue_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void BackgroundWriter::WriteOne(Job& job) {
  Status status = job.task ? job.task() : write_(job.name, job.bytes);
  std::lock_guard<std::mutex> lock(mutex_);
  ++written_;
  outcomes_.push_back({std::move(status), std::move(job.done)});
}

void BackgroundWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stop_, and nothing left to write
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set under the same lock as the pop; otherwise Flush could see an empty queue and return
    // while this job is still being written.
    busy_ = true;
    lock.unlock();
    WriteOne(job);  // takes the lock for its outcome
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

void BackgroundWriter::Finished() {
  std::vector<Outcome> outcomes;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The swap empties outcomes_ first, so a callback that calls Finished or Flush again does not
    // run these outcomes twice.
    outcomes.swap(outcomes_);
  }
  // Outside the lock: a callback may queue another write.
  for (Outcome& o : outcomes) {
    for (Done& done : o.done) {
      if (done) done(o.status);
    }
  }
}

void BackgroundWriter::Flush() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Never ends if a job calls it on the writer thread, since busy_ stays true until that job
    // returns.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }
  Finished();
}

size_t BackgroundWriter::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size() + (busy_ ? 1u : 0u);
}

int64_t BackgroundWriter::Written() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

}  // namespace iaido
