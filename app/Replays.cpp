/*
 * Captures a session as a replay and decides whether a stored one may be played again.
 * SessionHeader records what the session starts from, ReplayProbe samples the game's values frame
 * by frame, and KeepRun stores the finished run. On the way back, LoadReplayFile and
 * KeptReplays::Load follow the same steps: a bounded read, a decode, then a match against
 * kGameVersion and the content hash. KeptReplays also holds a watch request until the loop
 * collects it. FindButton and CardOver locate a button by name and tell whether a modal card would
 * take its press.
 */
#include "app/Replays.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/Daily.h"
#include "engine/app/Application.h"
#include "engine/core/BoundedRead.h"
#include "engine/core/Log.h"
#include "engine/files/FileStore.h"
#include "engine/scene/ComponentCast.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/GameManager.h"
#include "game/progress/SaveSystem.h"
#include "game/scenes/SceneRegistry.h"
#include "game/ui/ModalCard.h"

namespace iaido::app {

namespace {

namespace fs = std::filesystem;

// Folds the bytes into h, so successive calls hash one continuous stream. The cast to uint8_t
// keeps a byte above 127 from being sign-extended into the high bits.
void Fnv64(uint64_t& h, const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    h ^= static_cast<uint8_t>(data[i]);
    h *= 1099511628211ull;
  }
}

bool IsSaveToCarry(const std::string& name) {
  // The saves a session starts from; replays, set-aside files and half-written files stay out.
  return name.ends_with(".ozk");
}

}  // namespace

// The same index means different things in the two tables: 2 is "death frame" among the results
// and "alive" among the check values.
const char* ReplayValueName(int index, bool result) {
  if (result) {
    switch (index) {
      case kResultLp: return "LP";
      case kResultKills: return "kills";
      case kResultDeathFrame: return "death frame";
      default: return "result";
    }
  }
  switch (index) {
    case kReplayLp: return "LP";
    case kReplayKills: return "kills";
    case kReplayAlive: return "alive";
    case kReplayLevel: return "level";
    default: return "frames";
  }
}

// Only paths relative to the folder are mixed in, so the same content gives the same hash wherever
// it is installed. A folder that cannot be opened yields no paths, and the result is then the
// starting value of h.
uint64_t ContentHash(const std::string& contentDir) {
  const std::string dir = contentDir.empty() ? DefaultContentDir() : contentDir;
  std::vector<fs::path> paths;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) paths.push_back(it->path());
  // Directory iteration has no specified order and the hash depends on order, so the paths are
  // sorted first.
  std::sort(paths.begin(), paths.end());
  uint64_t h = 14695981039346656037ull;
  for (const fs::path& p : paths) {
    const std::string rel = fs::relative(p, dir, ec).generic_string();
    // The + 1 takes in the terminating zero, which marks where the name ends: a file "ab" holding
    // "c" hashes differently from a file "a" holding "bc".
    Fnv64(h, rel.data(), rel.size() + 1);
    std::ifstream in(p, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Fnv64(h, bytes.data(), bytes.size());
  }
  return h;
}

ReplayHeader SessionHeader(const FileStore& files, const GameLaunch& launch, uint64_t seed, Vec2i framebufferPixels,
                           uint64_t contentHash) {
  ReplayHeader h;
  h.gameVersion = std::string(kGameVersion);
  h.contentHash = contentHash;
  h.seed = seed;
  // The flags combine as bits: a daily run that starts in battle gives 1 | 4 = 5.
  h.launchFlags = (launch.startBattle ? kReplayStartBattle : 0u) | (launch.skipTutorials ? kReplaySkipTutorials : 0u) |
                  (launch.dailyDate.empty() ? 0u : kReplayDaily);
  if (!launch.dailyDate.empty()) h.note = FormatClaim({launch.dailyDate, std::nullopt});
  h.framebufferPixels = framebufferPixels;
  std::error_code ec;
  std::vector<std::string> names;
  for (auto it = fs::directory_iterator(files.Folder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && IsSaveToCarry(it->path().filename().string()))
      names.push_back(it->path().filename().string());
  // Sorted so that the same saves are listed in the same order whatever the directory iteration
  // gave.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    // A save that cannot be read is left out of the header; the session still starts.
    auto bytes = files.ReadAll(name, SaveSystem::kMaxFileBytes);
    if (bytes) h.files.emplace_back(name, std::move(bytes).Value());
  }
  return h;
}

// Searches the scene only when the switch count has changed and reuses the pointer otherwise. A
// null result is kept too, until the next switch.
GameManager* ReplayProbe::Find(Application& app) {
  if (app.Scenes().SwitchCount() != switchCount_) {
    switchCount_ = app.Scenes().SwitchCount();
    Scene* scene = app.Scenes().ActiveScene();
    gameManager_ = scene ? scene->FindComponent<GameManager>() : nullptr;
  }
  return gameManager_;
}

ReplayCheck ReplayProbe::Check(Application& app, int frame) {
  GameManager* gm = Find(app);
  const bool alive = GameManager::playerAlive;
  // A death is the change from alive to dead while a GameManager is present. Alive at frame 41 and
  // dead at 42 sets deathFrame_ to 42; at 43 wasAlive_ is false, so the same death is not counted
  // again. A later death overwrites the frame.
  diedThisFrame_ = wasAlive_ && !alive && gm != nullptr;
  if (diedThisFrame_) deathFrame_ = frame;
  wasAlive_ = alive;
  // The order must follow ReplayValue, because Result and the divergence messages index by it.
  last_ = {GameManager::lpScore, GameManager::killCount, alive ? 1 : 0, gm ? gm->difficulty_Level : 0};
  return last_;
}

// Built from the values of the last Check, so call it after the final frame's Check. The fourth
// slot has no result value and stays 0.
ReplayCheck ReplayProbe::Result() const { return {last_[kReplayLp], last_[kReplayKills], deathFrame_, 0}; }

// A button that is active wins over one that is not, even across scenes: an inactive match in the
// active scene is only remembered in `first`, and an active one in the persistent scene is
// returned before it.
ui::Button* FindButton(Application& app, const std::string& name) {
  ui::Button* first = nullptr;
  for (Scene* scene : {app.Scenes().ActiveScene(), &app.Scenes().PersistentScene()}) {
    if (!scene) continue;
    if (SceneObject* o = scene->Find(name))
      if (auto* b = o->GetComponent<ui::Button>()) {
        if (b->IsActiveAndEnabled()) return b;
        if (!first) first = b;
      }
    // Screens share some buttons' names (the powers' quick-access buttons are on the menu and on
    // the results screen): the one on screen is the one a finger could press.
    ui::Button* shown = nullptr;
    // The callback cannot end the walk, so the test on `shown` keeps the first match. It compares
    // the object's own name, while a path is left to Find above.
    scene->ForEachComponent([&](Component& c) {
      auto* b = ComponentCast<ui::Button>(&c);
      if (!shown && b && b->IsActiveAndEnabled() && b->Object().Name() == name) shown = b;
    });
    if (shown) return shown;
  }
  return first;
}

// Climbs from the object hit at the button's centre to the nearest active card, and that card
// alone decides. A button without a rect, or hidden in the hierarchy, gives an empty string before
// any hit test.
std::string CardOver(Application& app, const ui::Button& button) {
  const auto* rect = button.Object().GetComponent<ui::RectTransform>();
  if (!rect || !button.Object().ActiveInHierarchy()) return {};
  const Rect r = rect->ScreenRect();
  const UiHit hit = app.Ui().HitTest({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  for (SceneObject* o = hit.object; o; o = o->Parent()) {
    const auto* card = o->GetComponent<ModalCard>();
    if (!card || !card->IsActiveAndEnabled()) continue;
    // A button of the card itself is what the card is for.
    for (const SceneObject* up = &button.Object(); up; up = up->Parent())
      if (up == o) return {};
    return card->what.empty() ? o->Name() : card->what;
  }
  return {};
}

std::string DescribeDivergence(const ReplayDivergence& d) {
  std::ostringstream s;
  s << "replay diverged at frame " << d.frame << ": ";
  // A negative index means the lengths differ, and recorded and replayed are then frame counts
  // rather than game values.
  if (d.valueIndex < 0)
    s << "the recording ends after " << d.recorded << " frames, the playback stopped after " << d.replayed;
  else
    s << ReplayValueName(d.valueIndex, false) << " recorded " << d.recorded << ", replayed " << d.replayed;
  return s.str();
}

Result<Replay> LoadReplayFile(const std::string& path, uint64_t contentHash) {
  auto bytes = ReadFileBounded(path, kMaxReplayFileBytes);
  if (!bytes) return Error{path, "cannot read the replay: " + bytes.GetError().reason};
  auto replay = DecodeReplay(bytes.Value(), path);
  if (!replay) return replay;
  if (Status fits = CheckReplayMatches(replay.Value().header, kGameVersion, contentHash, path); !fits)
    return fits.GetError();
  return replay;
}

namespace {

// Takes the first free number, so earlier damaged files are kept: with ".damaged-1" present, the
// next becomes ".damaged-2".
void SetAside(FileStore& files, std::string_view name, const std::string& reason) {
  for (int n = 1; n < 1000; ++n) {
    std::string aside = std::string(name) + ".damaged-" + std::to_string(n);
    if (files.Exists(aside)) continue;
    if (Status moved = files.Rename(name, aside); !moved)
      Log::Error(files.PathOf(name) + ": " + reason + "; could not set it aside: " + moved.GetError().Message());
    else
      Log::Error(files.PathOf(name) + ": " + reason + "; kept as " + aside);
    return;
  }
}

// A failure is logged and not returned, so KeepRun goes on to the best file even when the last one
// could not be written.
void Write(FileStore& files, std::string_view name, const std::vector<uint8_t>& bytes) {
  if (Status written = files.WriteAllAtomic(name, bytes); !written)
    Log::Error("Could not save " + files.PathOf(name) + ": " + written.GetError().Message());
}

}  // namespace

void KeepRun(FileStore& files, const Replay& replay) {
  const std::vector<uint8_t> bytes = EncodeReplay(replay);
  Write(files, kLastReplayFile, bytes);
  // Stays true when no best exists or the stored one cannot be read or decoded. Otherwise, within
  // one version, the LP must be strictly higher: 900 against a kept 900 leaves the older run in
  // place.
  bool better = true;
  if (files.Exists(kBestReplayFile)) {
    auto stored = files.ReadAll(kBestReplayFile, kMaxReplayFileBytes);
    std::optional<Replay> best;
    if (stored) {
      auto decoded = DecodeReplay(stored.Value(), files.PathOf(kBestReplayFile));
      if (decoded)
        best = std::move(decoded).Value();
      else
        SetAside(files, kBestReplayFile, decoded.GetError().reason);
    } else {
      SetAside(files, kBestReplayFile, stored.GetError().reason);
    }
    // A best of another version can no longer be watched: any run of this one replaces it.
    if (best && best->header.gameVersion == replay.header.gameVersion)
      better = replay.result[kResultLp] > best->result[kResultLp];
  }
  if (better) Write(files, kBestReplayFile, bytes);
}

std::string_view KeptReplayFile(KeptReplay which) {
  return which == KeptReplay::BestRun ? kBestReplayFile : kLastReplayFile;
}

const char* KeptReplayName(KeptReplay which) { return which == KeptReplay::BestRun ? "best" : "last"; }

// The file store is held by reference and must outlive this object.
KeptReplays::KeptReplays(FileStore& files, std::function<uint64_t()> contentHash)
    : files_(files), contentHash_(std::move(contentHash)) {}

uint64_t KeptReplays::Hash() {
  // The optional, not the value, tells whether the hash was computed, so a hash of 0 is not
  // computed again.
  if (!hash_) hash_ = contentHash_ ? contentHash_() : 0;
  return *hash_;
}

Result<Replay> KeptReplays::Load(KeptReplay which) {
  const std::string_view name = KeptReplayFile(which);
  if (!files_.Exists(name)) return Error{files_.PathOf(name), "no replay is kept"};
  auto bytes = files_.ReadAll(name, kMaxReplayFileBytes);
  if (!bytes) return bytes.GetError();
  auto replay = DecodeReplay(bytes.Value(), files_.PathOf(name));
  if (!replay) return replay;
  // Hash() is reached only once a file has been decoded, so a missing or damaged replay never
  // costs the content hash.
  if (Status fits = CheckReplayMatches(replay.Value().header, kGameVersion, Hash(), files_.PathOf(name)); !fits)
    return fits.GetError();
  return replay;
}

// Goes through the full Load, so each call reads and decodes the file. Any failure gives the
// default info.
KeptReplayInfo KeptReplays::Kept(KeptReplay which) {
  auto replay = Load(which);
  if (!replay) return {};
  const ReplayCheck& r = replay.Value().result;
  return {true, r[kResultLp], r[kResultKills]};
}

// Passes on the stored bytes without decoding them, so a run of another version can be exported
// though Load refuses it.
void KeptReplays::Export(KeptReplay which) {
  if (!exporter) return;
  const std::string_view name = KeptReplayFile(which);
  auto bytes = files_.ReadAll(name, kMaxReplayFileBytes);
  if (!bytes) {
    Log::Error(bytes.GetError().Message());
    return;
  }
  exporter(name, bytes.Value());
}

bool KeptReplays::CanShareDaily() const { return sharer && files_.Exists(kDailyReplayFile); }

void KeptReplays::ShareDaily() {
  if (!sharer) return;
  auto bytes = files_.ReadAll(kDailyReplayFile);
  if (!bytes) {
    Log::Error(bytes.GetError().Message());
    return;
  }
  sharer(kDailyReplayFile, bytes.Value());
}

// Clearing the request makes one Watch play once. A second Watch before this call replaces the
// first.
std::optional<KeptReplay> KeptReplays::TakeRequest() {
  auto r = requested_;
  requested_.reset();
  return r;
}

}  // namespace iaido::app
