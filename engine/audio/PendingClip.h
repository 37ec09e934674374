#pragma once
// A clip that may not be made yet. Get() hands it over, waiting for a render still running:
// whoever asks early gets the very same samples, so nothing plays differently however fast the
// machine is. Three kinds:
//   - ready now;
//   - rendering on a thread of its own (Render); when the last handle goes before the render ends
//     (a short run quitting), the render is told to stop and its samples are never seen;
//   - made when first needed (Lazy): by whoever asks first, on the asking thread, unless a
//     background worker (Prepare) has already made it or is making it, in which case Get waits
//     for that. This is how the game's sounds come: nothing is made before it is needed or the
//     background gets to it, and a sound asked for early plays on the very frame it was asked for.
//
//   PendingClip music = PendingClip::Lazy([=] { return std::make_shared<const AudioClip>(...); });
//   AudioClipPtr clip = music.Get();  // makes it here if nobody has yet

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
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

  // Made by `make` when first asked for (Get or Prepare), exactly once.
  static PendingClip Lazy(std::function<AudioClipPtr()> make) {
    PendingClip p;
    p.lazy_ = std::make_shared<LazyState>();
    p.lazy_->make = std::move(make);
    return p;
  }

  AudioClipPtr Get() const {
    if (lazy_) return lazy_->Make();
    return rendering_ ? rendering_->clip.get() : ready_;
  }
  bool Ready() const {
    if (lazy_) return lazy_->done.load(std::memory_order_acquire);
    return !rendering_ || rendering_->clip.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // Makes a lazy clip now if nobody has (the background's work); true when this call made it.
  bool Prepare() const {
    if (!lazy_ || lazy_->done.load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> lock(lazy_->mutex);
    if (lazy_->done.load(std::memory_order_relaxed)) return false;
    lazy_->MakeLocked();
    return true;
  }

 private:
  struct LazyState {
    std::mutex mutex;
    std::function<AudioClipPtr()> make;
    AudioClipPtr clip;
    std::atomic<bool> done{false};
    AudioClipPtr Make() {
      if (done.load(std::memory_order_acquire)) return clip;
      std::lock_guard<std::mutex> lock(mutex);
      if (!done.load(std::memory_order_relaxed)) MakeLocked();
      return clip;
    }
    void MakeLocked() {
      clip = make ? make() : nullptr;
      make = nullptr;
      done.store(true, std::memory_order_release);
    }
  };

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
  std::shared_ptr<LazyState> lazy_;
};

}  // namespace iaido
