#include "game/progress/SaveSystem.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/files/FileStore.h"
#include "game/GameTrace.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/ProfileFields.h"

namespace iaido {

// ---- Records built from the live profile ----

PlayerData::PlayerData(const DataManagerScript&) {
  for (const ProfileFields::Field& f : ProfileFields::All()) {
    switch (f.kind) {
      case ProfileFields::Kind::Int32: this->*f.recI32 = *f.i32; break;
      case ProfileFields::Kind::Single: this->*f.recF32 = *f.f32; break;
      case ProfileFields::Kind::Boolean: this->*f.recB = *f.b; break;
      case ProfileFields::Kind::IntArray:
      case ProfileFields::Kind::IntList: this->*f.recInts = *f.ints; break;
      case ProfileFields::Kind::BoolArray: this->*f.recBools = *f.bools; break;
    }
  }
}

ShrineData::ShrineData(const DataManagerScript&) {
  shrineLP.emplace();
  shrineLevel.emplace();
  shrineGender.emplace();
  shrineSkin.emplace();
  shrineWeapon.emplace();
  shrineBaseMaterial.emplace();
  shrineStyle.emplace();
  shrineID.emplace();
  shrineEnemyKills.emplace();
  for (const Shrine& s : DataManagerScript::shrineList) {
    shrineID->push_back(s.shrineID);
    shrineLP->push_back(s.shrineLP);
    shrineLevel->push_back(s.shrineLevel);
    shrineGender->push_back(s.shrineGender);
    shrineSkin->push_back(s.shrineSkin);
    shrineWeapon->push_back(s.shrineWeapon);
    shrineBaseMaterial->push_back(s.shrineBaseMaterial);
    shrineStyle->push_back(s.shrineStyle);
    shrineEnemyKills->push_back(s.shrineEnemyKills);
  }
}

// ---- Files ----

namespace {

FileStore*& InstalledStore() {
  static FileStore* store = nullptr;
  return store;
}

// Saves that failed since the count was last cleared, and the last failure line of each file
// (a file that keeps failing for the same reason is reported once, not on every save).
struct WriteFailures {
  int count = 0;
  std::map<std::string, std::string> lastLine;
};

WriteFailures& Failures() {
  static WriteFailures failures;
  return failures;
}

std::string Shown(std::string_view name) {
  std::string base(name);
  if (!base.empty() && base.front() == '/') base.erase(0, 1);
  return base;
}

// A write's outcome: a failure is counted and logged, naming the save file.
bool NoteWrite(const std::string& path, const Status& status) {
  WriteFailures& failures = Failures();
  if (!status.Ok()) {
    ++failures.count;
    const Error& e = status.GetError();
    // The line names the file being saved, then whatever stood in the way (its folder, say).
    const std::string line =
        "Could not save " + path + ": " + (e.where.empty() || e.where == path ? e.reason : e.Message());
    std::string& last = failures.lastLine[path];
    if (last != line) {
      Log::Error(line);
      last = line;
    }
    return false;
  }
  failures.lastLine.erase(path);
  return true;
}

// The game's stores write in the background: the save is made when it is handed over and its
// outcome is noted when the write is done. A store that writes at once answers here.
bool WriteBytes(std::string_view name, std::vector<uint8_t> bytes) {
  FileStore& store = SaveSystem::Store();
  auto outcome = std::make_shared<std::optional<bool>>();
  store.WriteLater(name, std::move(bytes),
                   [path = store.PathOf(name), outcome](const Status& status) { *outcome = NoteWrite(path, status); });
  const bool made = outcome->value_or(true);
  if (made) GameTrace::Report("save", {{"file", std::string(name)}});
  return made;
}

// A free name "<name>.<tag>-<n>" beside a file, or "" when none is left.
std::string FreeNameBeside(std::string_view name, std::string_view tag) {
  FileStore& store = SaveSystem::Store();
  const std::string base = Shown(name);
  for (int n = 1; n < 10000; ++n) {
    const std::string candidate = base + "." + std::string(tag) + "-" + std::to_string(n);
    if (store.Probe(candidate).kind == FileStore::EntryKind::Missing) return candidate;
  }
  return {};
}

// Keeps a file that could not be used beside the new one, under a name that says so.
void SetAside(std::string_view name, const std::string& reason) {
  FileStore& store = SaveSystem::Store();
  const std::string path = store.PathOf(name);
  const std::string aside = FreeNameBeside(name, "damaged");
  if (aside.empty()) {
    Log::Error("Save file " + path + " is damaged (" + reason + ")");
    return;
  }
  const Status moved = store.Rename(name, aside);
  if (moved.Ok()) {
    Log::Error("Save file " + path + " is damaged (" + reason + "); kept as " + store.PathOf(aside));
  } else {
    Log::Error("Save file " + path + " is damaged (" + reason +
               ") and could not be set aside: " + moved.GetError().Message());
  }
}

// What was found at a save file's name.
template <typename T>
struct Loaded {
  enum class Kind { Record, Missing, WrongRoot, Unusable } kind = Kind::Missing;
  std::optional<T> record;     // Record
  std::vector<uint8_t> bytes;  // Record, WrongRoot: the file as read
  std::string reason;          // WrongRoot, Unusable
};

// Reads and decodes one save file; moves nothing and logs nothing.
template <typename T, typename DecodeFn>
Loaded<T> Read(std::string_view name, DecodeFn decode) {
  using K = typename Loaded<T>::Kind;
  Loaded<T> out;
  FileStore& store = SaveSystem::Store();
  const FileStore::Entry entry = store.Probe(name);
  switch (entry.kind) {
    case FileStore::EntryKind::Missing: out.kind = K::Missing; return out;
    case FileStore::EntryKind::NotAFile:
    case FileStore::EntryKind::Unreachable:
      out.kind = K::Unusable;
      out.reason = entry.reason;
      return out;
    case FileStore::EntryKind::File: break;
  }
  // A file far larger than any profile is refused before it is read.
  std::error_code ec;
  const auto size = std::filesystem::file_size(store.PathOf(name), ec);
  if (!ec && size > SaveSystem::kMaxFileBytes) {
    out.kind = K::Unusable;
    out.reason = std::to_string(size) + " bytes, over the limit of " + std::to_string(SaveSystem::kMaxFileBytes);
    return out;
  }
  Result<std::vector<uint8_t>> bytes = store.ReadAll(name);
  if (!bytes.Ok()) {
    out.kind = K::Unusable;
    out.reason = bytes.GetError().reason;
    return out;
  }
  SaveLayout::Decoded<T> decoded = decode(bytes.Value());
  switch (decoded.status) {
    case SaveLayout::Status::Ok:
      out.kind = K::Record;
      out.record = std::move(decoded.record);
      out.bytes = std::move(bytes.Value());
      return out;
    case SaveLayout::Status::WrongRoot:
      out.kind = K::WrongRoot;
      out.bytes = std::move(bytes.Value());
      out.reason = decoded.reason;
      return out;
    case SaveLayout::Status::Damaged:
      out.kind = K::Unusable;
      out.reason = decoded.reason;
      return out;
  }
  return out;
}

// The outcome of a load that did not find a record: the missing-file line, or the file kept
// aside (a damaged file, a folder in its place, the other record) so that the reset that
// follows never writes over it. A file that cannot even be reached is reported and left.
template <typename T>
void Report(std::string_view name, const Loaded<T>& found, LogLevel missingLevel) {
  using K = typename Loaded<T>::Kind;
  FileStore& store = SaveSystem::Store();
  switch (found.kind) {
    case K::Record: return;
    case K::Missing: Log::Write(missingLevel, "Save file not found"); return;
    case K::WrongRoot:
    case K::Unusable:
      if (store.Probe(name).kind == FileStore::EntryKind::Unreachable) {
        Log::Error("Cannot read save file " + store.PathOf(name) + ": " + found.reason);
      } else {
        SetAside(name, found.reason);
      }
      return;
  }
}

// profile.ozk holds a ShrineData and shrines.ozk a PlayerData: the two files were exchanged.
// Each is put back under its own name, and at every step each record is in some file: the
// collection is first moved to a name of its own, the profile then takes its place, and the
// collection is written back to the shrine file (its extra copy is dropped once that worked).
void PutSwappedFilesBack(const std::vector<uint8_t>& shrineBytes) {
  FileStore& store = SaveSystem::Store();
  const std::string profilePath = store.PathOf(SaveSystem::kProfileFile);
  const std::string shrinePath = store.PathOf(SaveSystem::kShrineFile);
  const std::string aside = FreeNameBeside(SaveSystem::kShrineFile, "from-profile");
  if (aside.empty()) return;
  if (Status s = store.Rename(SaveSystem::kProfileFile, aside); !s) {
    Log::Error("Could not put the exchanged save files " + profilePath + " and " + shrinePath +
               " back: " + s.GetError().Message());
    return;
  }
  if (Status s = store.Rename(SaveSystem::kShrineFile, SaveSystem::kProfileFile); !s) {
    Log::Error("Could not put the exchanged save files back: " + s.GetError().Message() +
               "; the shrine collection is kept as " + store.PathOf(aside));
    return;
  }
  if (!WriteBytes(SaveSystem::kShrineFile, shrineBytes)) {
    Log::Error("The shrine collection is kept as " + store.PathOf(aside));
    return;
  }
  (void)store.Remove(aside);
  Log::Info("Save files " + profilePath + " and " + shrinePath +
            " held each other's records; both are back under their own names");
}

}  // namespace

void SaveSystem::SetFileStore(FileStore* store) { InstalledStore() = store; }

FileStore& SaveSystem::Store() {
  if (InstalledStore() != nullptr) return *InstalledStore();
  static FileStore fallback;
  return fallback;
}

int SaveSystem::FailedSaves() {
  Store().Flush();
  return Failures().count;
}

void SaveSystem::ClearFailedSaves() { Failures() = {}; }

bool SaveSystem::SavePlayer(const DataManagerScript& dataManager) {
  return WriteBytes(kProfileFile, SaveLayout::EncodePlayer(PlayerData(dataManager), kLibraryName));
}

std::optional<PlayerData> SaveSystem::LoadPlayer() {
  Loaded<PlayerData> found = Read<PlayerData>(kProfileFile, SaveLayout::DecodePlayer);
  if (found.kind == Loaded<PlayerData>::Kind::WrongRoot &&
      SaveLayout::DecodeShrines(found.bytes).status == SaveLayout::Status::Ok) {
    Loaded<PlayerData> other = Read<PlayerData>(kShrineFile, SaveLayout::DecodePlayer);
    if (other.kind == Loaded<PlayerData>::Kind::Record) {
      PutSwappedFilesBack(found.bytes);
      return std::move(other.record);
    }
  }
  Report(kProfileFile, found, LogLevel::Info);
  return std::move(found.record);
}

bool SaveSystem::SaveShrineData(const DataManagerScript& dataManager) {
  return WriteBytes(kShrineFile, SaveLayout::EncodeShrines(ShrineData(dataManager), kLibraryName));
}

std::optional<ShrineData> SaveSystem::LoadShrineData() {
  Loaded<ShrineData> found = Read<ShrineData>(kShrineFile, SaveLayout::DecodeShrines);
  Report(kShrineFile, found, LogLevel::Error);
  return std::move(found.record);
}

bool SaveSystem::KeepFilesAsideForReset() {
  FileStore& store = Store();
  bool allKept = true;
  for (std::string_view name : {kProfileFile, kShrineFile}) {
    if (store.Probe(name).kind == FileStore::EntryKind::Missing) continue;
    const std::string path = store.PathOf(name);
    const std::string aside = FreeNameBeside(name, "damaged");
    const Status moved =
        aside.empty() ? Status(Error{path, "no free name to keep it under"}) : store.Rename(name, aside);
    if (moved.Ok()) {
      Log::Info("Progress reset: " + path + " kept as " + store.PathOf(aside));
    } else {
      Log::Error("Progress reset: " + path + " could not be kept aside: " + moved.GetError().Message());
      allKept = false;
    }
  }
  return allKept;
}

bool SaveSystem::KeepShrineFileThroughReset() {
  Loaded<ShrineData> found = Read<ShrineData>(kShrineFile, SaveLayout::DecodeShrines);
  using K = Loaded<ShrineData>::Kind;
  if (found.kind == K::Record) return true;
  // A file that cannot even be reached is left to the save's own failure line.
  if (found.kind != K::Missing && Store().Probe(kShrineFile).kind != FileStore::EntryKind::Unreachable) {
    Report(kShrineFile, found, LogLevel::Error);
  }
  return false;
}

}  // namespace iaido
