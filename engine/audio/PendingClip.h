#pragma once
// A clip that may still be rendering on a worker thread. Get() hands it over, waiting for the
// render to finish when it has not yet: whoever asks early gets the very same samples, only later,
// so nothing plays differently however fast the machine is. When the last handle goes before the
// render ends (a short run quitting), the render is told to stop and its samples are never seen.
//
//   PendingClip music = PendingClip::Render([&](const std::atomic<bool>& stop) { ... });
//   AudioClipPtr clip = music.Get();  // waits here if it is still rendering

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <utility>

#include "engine/audio/AudioClip.h"

namespace iaido {

class PendingClip {
 public:
  PendingClip() = default;
  // Ready now (null is "no clip").
  PendingClip(AudioClipPtr ready) : ready_(std::move(ready)) {}  // NOLINT(google-explicit-constructor)
  // Ready when whatever sets the future does.
  explicit PendingClip(std::shared_future<AudioClipPtr> rendering)
      : rendering_(std::make_shared<Rendering>(std::move(rendering), nullptr)) {}

  // Runs job on a thread of its own. The job may look at `stop` now and then and give up when
  // it is set: that happens only once no handle is left to ask for the clip.
  template <typename Job>
  static PendingClip Render(Job job) {
    auto stop = std::make_shared<std::atomic<bool>>(false);
    std::shared_future<AudioClipPtr> f =
        std::async(std::launch::async, [job = std::move(job), stop]() -> AudioClipPtr { return job(*stop); }).share();
    PendingClip p;
    p.rendering_ = std::make_shared<Rendering>(std::move(f), std::move(stop));
    return p;
  }

  AudioClipPtr Get() const { return rendering_ ? rendering_->clip.get() : ready_; }
  bool Ready() const {
    return !rendering_ || rendering_->clip.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

 private:
  struct Rendering {
    Rendering(std::shared_future<AudioClipPtr> c, std::shared_ptr<std::atomic<bool>> s)
        : clip(std::move(c)), stop(std::move(s)) {}
    Rendering(const Rendering&) = delete;
    Rendering& operator=(const Rendering&) = delete;
    // The last handle: nobody can ask any more, so the render may give up (the future, released
    // after this, waits for the thread to end).
    ~Rendering() {
      if (stop) stop->store(true, std::memory_order_relaxed);
    }
    std::shared_future<AudioClipPtr> clip;
    std::shared_ptr<std::atomic<bool>> stop;
  };

  AudioClipPtr ready_;
  std::shared_ptr<const Rendering> rendering_;
};

}  // namespace iaido
