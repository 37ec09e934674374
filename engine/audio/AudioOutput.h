#pragma once
// The seam to a sound device. A backend opens the device and calls the fill callback from its
// own thread whenever it wants more sound; the callback is normally AudioSystem::Mix.

#include <functional>

namespace iaido {

class AudioOutput {
 public:
  // Writes `frames` frames of interleaved stereo float samples (2 * frames values) into the
  // buffer. Called on the device's thread; must not block for long.
  using FillCallback = std::function<void(float* interleavedStereo, int frames)>;

  virtual ~AudioOutput() = default;
  // Opens the device at sampleRate (frames per second, stereo float) and starts pulling from
  // fill. Returns false when no device could be opened: the game then simply runs silent.
  // Calling Start while started stops the previous stream first.
  virtual bool Start(int sampleRate, FillCallback fill) = 0;
  // Stops pulling and closes the device. After it returns, the callback is never called again.
  // Safe to call when not started.
  virtual void Stop() = 0;
  virtual bool Started() const = 0;
  // The rate the stream runs at (the one asked for), or 0 when stopped.
  virtual int SampleRate() const = 0;
};

}  // namespace iaido
