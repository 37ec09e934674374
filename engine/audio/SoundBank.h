#pragma once
// The game's sounds and music, made from content recipes and shared, immutable, for the rest of
// the run. Nothing is cached on disk, and nothing is made at load: loading reads and checks the
// recipes, and each sound or loop is synthesised the first time it is asked for, or before that
// in the background (a worker thread where there are threads, else a slice at a time between
// frames: PrepareNext). Asking for one that is not made yet makes it there and then (or waits for
// the worker that is making it), so it plays on the frame it was asked for, the same samples on
// every machine however far the background has got.
//
//   SoundBank bank;
//   if (Status s = bank.LoadSounds(contentDir + "/sounds.json", audio.SampleRate()); !s)
//     Log::Error(s.GetError().Message());
//   bank.StartBackground();                          // with worker threads
//   for (const SoundEntry& s : bank.Sounds()) ...    // the table, in index order
//   AudioClipPtr swish = bank.Sounds()[0].clip.Get();

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/PendingClip.h"
#include "engine/audio/SynthRecipeParser.h"
#include "engine/core/Result.h"

namespace iaido {

// One row of the sound table: a label, its clip and the volume and pitch it is played at.
struct SoundEntry {
  std::string name;
  PendingClip clip;
  float volume = 1.0f;
  float pitch = 1.0f;
};

class SoundBank {
 public:
  SoundBank();
  SoundBank(SoundBank&&) noexcept;
  SoundBank& operator=(SoundBank&&) noexcept;
  ~SoundBank();

  // More than one: StartBackground makes everything on a worker thread (builds without threads
  // keep 1 and call PrepareNext between frames). The samples are the same either way.
  void SetWorkerThreads(int threads) { workerThreads_ = threads < 1 ? 1 : threads; }

  // Each Load reads the whole file and parses it; a recipe that cannot be made is caught there.
  // On failure it keeps what was loaded before and returns an Error whose message names the
  // file, the place in it and what was expected there (or why the file could not be read).
  Status LoadSounds(const std::string& path, int sampleRate);
  Status LoadSoundsText(std::string_view jsonText, std::string_view fileLabel, int sampleRate);
  Status LoadMusic(const std::string& path, int sampleRate);
  Status LoadMusicText(std::string_view jsonText, std::string_view fileLabel, int sampleRate);

  // With worker threads: a thread makes every sound and loop not made yet, the sounds first, then
  // the music in file order. Without: nothing (PrepareNext does it).
  void StartBackground();
  // Makes the next sound or loop not made yet on this thread; false when everything is made.
  // Each call is one sound or one loop, a few milliseconds at most.
  bool PrepareNext();
  bool AllReady() const;

  const std::vector<SoundEntry>& Sounds() const { return sounds_; }
  // A sound clip or a music loop by its name in content, made now if it was not; null when there
  // is none.
  AudioClipPtr Clip(std::string_view name) const;
  AudioClipPtr Music(std::string_view name) const { return PendingMusic(name).Get(); }
  PendingClip PendingMusic(std::string_view name) const;
  bool HasMusic(std::string_view name) const;
  bool HasAnyMusic() const { return !music_.empty(); }
  // Makes every music track not made yet.
  void WaitForMusic() const;
  // The labelled range codes of the sound table, in file order.
  const std::vector<std::pair<std::string, float>>& Ranges() const { return ranges_; }
  // What plays on which event, in file order.
  const std::vector<CueRecipe>& Cues() const { return cues_; }
  // The row of the sound table of that name; null when there is none.
  const SoundEntry* Sound(std::string_view name) const;

 private:
  struct Named {
    std::string name;
    PendingClip clip;
  };
  struct Background;
  void StopBackground();

  std::vector<SoundEntry> sounds_;
  std::vector<Named> clips_;
  std::vector<Named> music_;
  std::vector<std::pair<std::string, float>> ranges_;
  std::vector<CueRecipe> cues_;
  int workerThreads_ = 1;
  std::unique_ptr<Background> background_;
};

}  // namespace iaido
