#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

#include "engine/audio/Synthesizer.h"

namespace iaido {

namespace {

// Runs job(0) .. job(count - 1), each exactly once, on up to `threads` threads; jobs are taken
// in index order, so put the longest first.
void RunJobs(int count, int threads, const std::function<void(int)>& job) {
  threads = std::min(threads, count);
  if (threads <= 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  std::atomic<int> next{0};
  auto worker = [&] {
    for (int i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
}

}  // namespace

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
  std::vector<AudioClipPtr> clips(table.clips.size());
  // Longest first, so the threads finish together.
  std::vector<int> order(table.clips.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return table.clips[static_cast<size_t>(a)].lengthSeconds > table.clips[static_cast<size_t>(b)].lengthSeconds;
  });
  RunJobs(static_cast<int>(order.size()), workerThreads_, [&](int i) {
    const size_t c = static_cast<size_t>(order[static_cast<size_t>(i)]);
    clips[c] = std::make_shared<const AudioClip>(synth.Render(table.clips[c]));
  });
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
  std::vector<AudioClipPtr> tracks(music.tracks.size());
  RunJobs(static_cast<int>(tracks.size()), workerThreads_, [&](int i) {
    const size_t t = static_cast<size_t>(i);
    tracks[t] = std::make_shared<const AudioClip>(synth.RenderTrack(music.tracks[t]));
  });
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
