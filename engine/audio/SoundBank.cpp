#include "engine/audio/SoundBank.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "engine/audio/Synthesizer.h"

namespace iaido {

bool ReadTextFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool SoundBank::LoadSounds(const std::string& path, int sampleRate, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  return LoadSoundsText(text, path, sampleRate, error);
}

bool SoundBank::LoadSoundsText(std::string_view jsonText, std::string_view fileLabel, int sampleRate,
                               std::string& error) {
  SoundTableRecipe table;
  if (!ParseSoundTable(jsonText, fileLabel, table, error)) return false;
  Synthesizer synth(sampleRate);
  std::vector<AudioClipPtr> clips;
  clips.reserve(table.clips.size());
  for (const ClipRecipe& recipe : table.clips) clips.push_back(std::make_shared<const AudioClip>(synth.Render(recipe)));
  std::vector<SoundEntry> sounds;
  for (const SoundTableRecipe::Entry& e : table.sounds) {
    SoundEntry s{e.name, nullptr, e.volume, e.pitch};
    for (const AudioClipPtr& c : clips)
      if (c->name == e.clip) s.clip = c;
    sounds.push_back(std::move(s));
  }
  clips_ = std::move(clips);
  sounds_ = std::move(sounds);
  ranges_ = std::move(table.ranges);
  return true;
}

bool SoundBank::LoadMusic(const std::string& path, int sampleRate, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  return LoadMusicText(text, path, sampleRate, error);
}

bool SoundBank::LoadMusicText(std::string_view jsonText, std::string_view fileLabel, int sampleRate,
                              std::string& error) {
  MusicRecipe music;
  if (!ParseMusic(jsonText, fileLabel, music, error)) return false;
  Synthesizer synth(sampleRate);
  std::vector<AudioClipPtr> tracks;
  for (const TrackRecipe& t : music.tracks) tracks.push_back(std::make_shared<const AudioClip>(synth.RenderTrack(t)));
  music_ = std::move(tracks);
  return true;
}

AudioClipPtr SoundBank::Clip(std::string_view name) const {
  for (const AudioClipPtr& c : clips_)
    if (c->name == name) return c;
  return nullptr;
}

AudioClipPtr SoundBank::Music(std::string_view name) const {
  for (const AudioClipPtr& c : music_)
    if (c->name == name) return c;
  return nullptr;
}

}  // namespace iaido
