/*
 * Turns a sound table and a music description into named clips that are rendered on demand.
 * Loading only parses the text and builds lazy handles; the rendering happens in whichever comes
 * first of a getter, PrepareNext and the background thread. Copies of a handle share one result,
 * so the sound entries, the clip list and the worker's list all lead to the same render. Loading
 * stops the worker and does not restart it, so StartBackground belongs after the loads.
 */
#include "engine/audio/SoundBank.h"

#include <atomic>
#include <system_error>
#include <thread>

#include "engine/audio/Synthesizer.h"
#include "engine/content/ContentReader.h"

namespace iaido {

// The worker: makes each clip of its list in turn, and stops between clips when told to.
struct SoundBank::Background {
  // The worker's own copies of the handles, so it never reads the bank's lists, which can be moved
  // or replaced.
  std::vector<PendingClip> work;
  std::atomic<bool> stop{false};
  std::thread thread;
  // The join waits for a clip already being rendered, so this can take as long as one render. The
  // thread is not joinable if it could not be started.
  ~Background() {
    stop.store(true);
    if (thread.joinable()) thread.join();
  }
};

SoundBank::SoundBank() = default;
// The worker points at its Background object, not at the bank, so it can keep running while the
// bank moves.
SoundBank::SoundBank(SoundBank&&) noexcept = default;
SoundBank& SoundBank::operator=(SoundBank&& other) noexcept {
  // Assigning a bank to itself must neither stop its worker nor move its lists onto themselves.
  if (this != &other) {
    StopBackground();
    sounds_ = std::move(other.sounds_);
    clips_ = std::move(other.clips_);
    music_ = std::move(other.music_);
    ranges_ = std::move(other.ranges_);
    cues_ = std::move(other.cues_);
    workerThreads_ = other.workerThreads_;
    background_ = std::move(other.background_);
  }
  return *this;
}
SoundBank::~SoundBank() { StopBackground(); }

void SoundBank::StopBackground() { background_.reset(); }

Status SoundBank::LoadSounds(const std::string& path, int sampleRate) {
  Result<std::string> text = ReadContentText(path);
  if (!text) return text.GetError();
  return LoadSoundsText(text.Value(), path, sampleRate);
}

// Everything is built in local lists and swapped in at the end, so text that fails to parse leaves
// the current sounds and worker untouched.
Status SoundBank::LoadSoundsText(std::string_view jsonText, std::string_view fileLabel, int sampleRate) {
  auto table = std::make_shared<SoundTableRecipe>();
  std::string error;
  if (!ParseSoundTable(jsonText, fileLabel, *table, error)) return Error{"", error};
  std::vector<Named> clips;
  clips.reserve(table->clips.size());
  for (size_t c = 0; c < table->clips.size(); ++c) {
    // The closure shares ownership of the whole parsed table, which therefore outlives this call;
    // each closure is released once its clip is made.
    clips.push_back({table->clips[c].name, PendingClip::Lazy([table, c, sampleRate]() -> AudioClipPtr {
                       return std::make_shared<const AudioClip>(Synthesizer(sampleRate).Render(table->clips[c]));
                     })});
  }
  std::vector<SoundEntry> sounds;
  for (const SoundTableRecipe::Entry& e : table->sounds) {
    // An entry naming an unknown clip keeps an empty handle, whose Get returns null.
    SoundEntry s{e.name, {}, e.volume, e.pitch};
    for (const Named& c : clips)
      if (c.name == e.clip) s.clip = c.clip;
    sounds.push_back(std::move(s));
  }
  StopBackground();
  clips_ = std::move(clips);
  sounds_ = std::move(sounds);
  ranges_ = table->ranges;
  cues_ = table->cues;
  return Status::Success();
}

Status SoundBank::LoadMusic(const std::string& path, int sampleRate) {
  Result<std::string> text = ReadContentText(path);
  if (!text) return text.GetError();
  return LoadMusicText(text.Value(), path, sampleRate);
}

Status SoundBank::LoadMusicText(std::string_view jsonText, std::string_view fileLabel, int sampleRate) {
  auto music = std::make_shared<MusicRecipe>();
  std::string error;
  if (!ParseMusic(jsonText, fileLabel, *music, error)) return Error{"", error};
  std::vector<Named> tracks;
  tracks.reserve(music->tracks.size());
  for (size_t t = 0; t < music->tracks.size(); ++t) {
    tracks.push_back({music->tracks[t].name, PendingClip::Lazy([music, t, sampleRate]() -> AudioClipPtr {
                        return std::make_shared<const AudioClip>(
                            Synthesizer(sampleRate).SequenceTrack(music->tracks[t]));
                      })});
  }
  // The worker also handles effects, so those it had not reached stay lazy until someone asks or
  // the background is started again.
  StopBackground();
  music_ = std::move(tracks);
  return Status::Success();
}

void SoundBank::StartBackground() {
  StopBackground();
  // With one worker thread or none, clips are left to PrepareNext or to their first use.
  if (workerThreads_ <= 1 || AllReady()) return;
  background_ = std::make_unique<Background>();
  // Effects are queued before music. The list is complete before the thread starts and is not
  // changed afterwards, so it needs no lock.
  for (const Named& c : clips_) background_->work.push_back(c.clip);
  for (const Named& m : music_) background_->work.push_back(m.clip);
  Background* b = background_.get();
  try {
    b->thread = std::thread([b] {
      for (const PendingClip& clip : b->work) {
        if (b->stop.load()) return;
        clip.Prepare();
      }
    });
  } catch (const std::system_error&) {
    // No thread to be had (a build without threads): each is made when first played instead.
    background_.reset();
  }
}

// Makes at most one clip per call, so a caller can spread the work out; false means nothing was
// left to make. If another thread is rendering the clip it reaches, it waits for that one and then
// moves on.
bool SoundBank::PrepareNext() {
  for (const Named& c : clips_)
    if (c.clip.Prepare()) return true;
  for (const Named& m : music_)
    if (m.clip.Prepare()) return true;
  return false;
}

bool SoundBank::AllReady() const {
  for (const Named& c : clips_)
    if (!c.clip.Ready()) return false;
  for (const Named& m : music_)
    if (!m.clip.Ready()) return false;
  return true;
}

// The pointer leads into sounds_, so loading sounds again or assigning to the bank makes it
// invalid.
const SoundEntry* SoundBank::Sound(std::string_view name) const {
  for (const SoundEntry& s : sounds_)
    if (s.name == name) return &s;
  return nullptr;
}

// May render on the calling thread or wait for the worker. An unknown name gives null.
AudioClipPtr SoundBank::Clip(std::string_view name) const {
  for (const Named& c : clips_)
    if (c.name == name) return c.clip.Get();
  return nullptr;
}

// Tracks that nobody has started are rendered here, one after another.
void SoundBank::WaitForMusic() const {
  for (const Named& t : music_) t.clip.Get();
}

bool SoundBank::HasMusic(std::string_view name) const {
  for (const Named& t : music_)
    if (t.name == name) return true;
  return false;
}

// Returns without rendering. An unknown name gives an empty handle, which counts as ready and
// yields null, so HasMusic is the way to tell the two apart.
PendingClip SoundBank::PendingMusic(std::string_view name) const {
  for (const Named& t : music_)
    if (t.name == name) return t.clip;
  return {};
}

}  // namespace iaido
