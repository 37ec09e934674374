#pragma once
// The game's sounds and music, synthesised once at start-up from content recipes and shared,
// immutable, for the rest of the run. Nothing is cached on disk. With worker threads the music
// renders in the background while start-up goes on; asking for a track waits for it.
//
//   SoundBank bank;
//   if (Status s = bank.LoadSounds(contentDir + "/sounds.json", audio.SampleRate()); !s)
//     Log::Error(s.GetError().Message());
//   for (const SoundEntry& s : bank.Sounds()) ...  // the table, in index order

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
  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
};

class SoundBank {
 public:
  // Renders on this many threads (1, the default: on the caller's thread only; builds without
  // threads keep it so). The samples are the same either way.
  void SetWorkerThreads(int threads) { workerThreads_ = threads < 1 ? 1 : threads; }

  // Each Load reads the whole file, parses it and renders every recipe. On failure it keeps what
  // was loaded before and returns an Error whose message names the file, the place in it and what
  // was expected there (or why the file could not be read). With more than one worker thread the
  // music tracks render in the background (one thread each) and LoadMusic returns once the file is
  // parsed; a recipe that cannot render is still caught by the parse.
  Status LoadSounds(const std::string& path, int sampleRate);
  Status LoadSoundsText(std::string_view jsonText, std::string_view fileLabel, int sampleRate);
  Status LoadMusic(const std::string& path, int sampleRate);
  Status LoadMusicText(std::string_view jsonText, std::string_view fileLabel, int sampleRate);

  const std::vector<SoundEntry>& Sounds() const { return sounds_; }
  // A sound clip or a music loop by its name in content; null when there is none.
  AudioClipPtr Clip(std::string_view name) const;
  // Music waits for the track when it is still rendering; PendingMusic does not.
  AudioClipPtr Music(std::string_view name) const;
  PendingClip PendingMusic(std::string_view name) const;
  bool HasMusic(std::string_view name) const;
  bool HasAnyMusic() const { return !music_.empty(); }
  // Waits until every music track has rendered.
  void WaitForMusic() const;
  // The labelled range codes of the sound table, in file order.
  const std::vector<std::pair<std::string, float>>& Ranges() const { return ranges_; }

 private:
  std::vector<SoundEntry> sounds_;
  std::vector<AudioClipPtr> clips_;
  struct Track {
    std::string name;
    PendingClip clip;
  };
  std::vector<Track> music_;
  std::vector<std::pair<std::string, float>> ranges_;
  int workerThreads_ = 1;
};

}  // namespace iaido
