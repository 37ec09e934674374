#pragma once
// The game's sounds and music, synthesised once at start-up from content recipes and shared,
// immutable, for the rest of the run. Nothing is cached on disk.
//
//   SoundBank bank;
//   std::string error;
//   if (!bank.LoadSounds(contentDir + "/sounds.json", audio.SampleRate(), error)) Log::Error(error);
//   for (const SoundEntry& s : bank.Sounds()) ...  // the table, in index order

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipeParser.h"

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

  // Each Load reads the whole file, parses it and renders every recipe. On failure it returns
  // false, keeps what was loaded before, and sets error to a message that names the file, the
  // place in it and what was expected there.
  bool LoadSounds(const std::string& path, int sampleRate, std::string& error);
  bool LoadSoundsText(std::string_view jsonText, std::string_view fileLabel, int sampleRate, std::string& error);
  bool LoadMusic(const std::string& path, int sampleRate, std::string& error);
  bool LoadMusicText(std::string_view jsonText, std::string_view fileLabel, int sampleRate, std::string& error);

  const std::vector<SoundEntry>& Sounds() const { return sounds_; }
  // A sound clip or a music loop by its name in content; null when there is none.
  AudioClipPtr Clip(std::string_view name) const;
  AudioClipPtr Music(std::string_view name) const;
  // The labelled range codes of the sound table, in file order.
  const std::vector<std::pair<std::string, float>>& Ranges() const { return ranges_; }

 private:
  std::vector<SoundEntry> sounds_;
  std::vector<AudioClipPtr> clips_;
  std::vector<AudioClipPtr> music_;
  std::vector<std::pair<std::string, float>> ranges_;
  int workerThreads_ = 1;
};

// Reads a whole text file; false when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace iaido
