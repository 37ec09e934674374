/*
 * Turns recipe text into rendered clips and hands them out by name. Sounds are all rendered before
 * a load returns, spread over worker threads when there are several; music tracks then become
 * pending handles that finish in the background. Each load builds its results in locals and
 * replaces the members last, so a failed parse leaves the earlier content in place.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "engine/audio/Synthesizer.h"
#include "engine/content/ContentReader.h"

namespace iaido {

namespace {

// Runs job(0) .. job(count - 1), each exactly once, on up to `threads` threads; jobs are taken
// in index order, so put the longest first.
void RunJobs(int count, int threads, const std::function<void(int)>& job) {
  // The caller's thread works too, so 4 threads and 2 jobs give 2 workers, of which one is a new
  // thread.
  threads = std::min(threads, count);
  if (threads <= 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  std::atomic<int> next{0};
  auto worker = [&] {
    // The atomic increment hands each index to one worker, and a worker leaves when it draws an
    // index at or past count.
    for (int i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
}

}  // namespace

Status SoundBank::LoadSounds(const std::string& path, int sampleRate) {
  Result<std::string> text = ReadContentText(path);
  if (!text) return text.GetError();
  return LoadSoundsText(text.Value(), path, sampleRate);
}

Status SoundBank::LoadSoundsText(std::string_view jsonText, std::string_view fileLabel, int sampleRate) {
  SoundTableRecipe table;
  std::string error;
  if (!ParseSoundTable(jsonText, fileLabel, table, error)) return Error{"", error};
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
    // Each job writes its own slot of clips, so no lock is needed; synth is shared, so Render must
    // stay callable from several threads at once.
    clips[c] = std::make_shared<const AudioClip>(synth.Render(table.clips[c]));
  });
  std::vector<SoundEntry> sounds;
  for (const SoundTableRecipe::Entry& e : table.sounds) {
    SoundEntry s{e.name, nullptr, e.volume, e.pitch};
    // The parser has checked that e.clip names a clip, so s.clip ends up set.
    for (const AudioClipPtr& c : clips)
      if (c->name == e.clip) s.clip = c;
    sounds.push_back(std::move(s));
  }
  clips_ = std::move(clips);
  sounds_ = std::move(sounds);
  ranges_ = std::move(table.ranges);
  return Status::Success();
}

Status SoundBank::LoadMusic(const std::string& path, int sampleRate) {
  Result<std::string> text = ReadContentText(path);
  if (!text) return text.GetError();
  return LoadMusicText(text.Value(), path, sampleRate);
}

Status SoundBank::LoadMusicText(std::string_view jsonText, std::string_view fileLabel, int sampleRate) {
  MusicRecipe music;
  std::string error;
  if (!ParseMusic(jsonText, fileLabel, music, error)) return Error{"", error};
  std::vector<Track> tracks;
  tracks.reserve(music.tracks.size());
  if (workerThreads_ > 1) {
    // Each track on a thread of its own, started now and waited for by whoever first asks.
    for (TrackRecipe& recipe : music.tracks) {
      // The name is copied out first because the next statement moves the whole recipe into the
      // job.
      std::string name = recipe.name;
      tracks.push_back({std::move(name), PendingClip::Render([recipe = std::move(recipe), sampleRate](
                                                                 const std::atomic<bool>& stop) -> AudioClipPtr {
                          return std::make_shared<const AudioClip>(Synthesizer(sampleRate).RenderTrack(recipe, &stop));
                        })});
    }
  } else {
    const Synthesizer synth(sampleRate);
    for (const TrackRecipe& recipe : music.tracks)
      tracks.push_back({recipe.name, std::make_shared<const AudioClip>(synth.RenderTrack(recipe))});
  }
  // Replacing the list drops the old handles; where one was the last, its render is told to stop
  // and this line waits for its thread to end.
  music_ = std::move(tracks);
  return Status::Success();
}

AudioClipPtr SoundBank::Clip(std::string_view name) const {
  for (const AudioClipPtr& c : clips_)
    if (c->name == name) return c;
  return nullptr;
}

AudioClipPtr SoundBank::Music(std::string_view name) const { return PendingMusic(name).Get(); }

void SoundBank::WaitForMusic() const {
  // Only the wait matters; the clip returned is dropped.
  for (const Track& t : music_) t.clip.Get();
}

bool SoundBank::HasMusic(std::string_view name) const {
  for (const Track& t : music_)
    if (t.name == name) return true;
  return false;
}

PendingClip SoundBank::PendingMusic(std::string_view name) const {
  for (const Track& t : music_)
    if (t.name == name) return t.clip;
  // An empty handle counts as ready and yields null, which is how Music reports an unknown name.
  return {};
}

}  // namespace iaido
