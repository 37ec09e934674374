#include "game/progress/SaveSystem.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/core/BoundedRead.h"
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

// A save that did not happen: counted, and logged unless the file failed the same way last time.
bool SaveFailed(const std::string& path, const std::string& reason) {
  WriteFailures& failures = Failures();
  ++failures.count;
  const std::string line = "Could not save " + path + ": " + reason;
  std::string& last = failures.lastLine[path];
  if (last != line) {
    Log::Error(line);
    last = line;
  }
  return false;
}

// A write's outcome: a failure is counted and logged, naming the save file.
bool NoteWrite(const std::string& path, const Status& status) {
  if (!status.Ok()) {
    const Error& e = status.GetError();
    // The line names the file being saved, then whatever stood in the way (its folder, say).
    return SaveFailed(path, e.where.empty() || e.where == path ? e.reason : e.Message());
  }
  Failures().lastLine.erase(path);
  return true;
}

// The save event of the trace. The bytes' FNV-1a (64 bits, hex) lets a trace tell which state of
// the file each save left.
std::string TraceHash(const std::vector<uint8_t>& bytes) {
  if (!GameTrace::Enabled()) return {};
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

void ReportSave(std::string_view name, const std::string& hash) {
  GameTrace::Report("save", {{"file", std::string(name)}, {"fnv", hash}});
}

// The game's stores write in the background: the save is made when it is handed over and its
// outcome is noted when the write is done. A store that writes at once answers here.
bool WriteBytes(std::string_view name, std::vector<uint8_t> bytes) {
  FileStore& store = SaveSystem::Store();
  const std::string hash = TraceHash(bytes);
  auto outcome = std::make_shared<std::optional<bool>>();
  store.WriteLater(name, std::move(bytes),
                   [path = store.PathOf(name), outcome](const Status& status) { *outcome = NoteWrite(path, status); });
  const bool made = outcome->value_or(true);
  if (made) ReportSave(name, hash);
  return made;
}

// A step of a sequence that must stop at the first failure (a journal's steps, files put back):
// written at once, after the queued saves, whatever the store does with other saves.
bool WriteBytesNow(std::string_view name, const std::vector<uint8_t>& bytes) {
  FileStore& store = SaveSystem::Store();
  if (!NoteWrite(store.PathOf(name), store.WriteAllAtomic(name, bytes))) return false;
  ReportSave(name, TraceHash(bytes));
  return true;
}

// Why these bytes must not replace a save file: the reader would refuse them (over its limit, or
// not decoding), and the next start would set the file aside and reset. Empty when they are fine.
template <typename DecodeFn>
std::string RefusalOf(const std::vector<uint8_t>& bytes, DecodeFn decode) {
  if (bytes.size() > SaveSystem::kMaxFileBytes)
    return "the save would be " + OverLimitReason(bytes.size(), SaveSystem::kMaxFileBytes) + " that it is read with";
  const auto decoded = decode(bytes);
  if (decoded.status != SaveLayout::Status::Ok) return "the save would not read back (" + decoded.reason + ")";
  return {};
}

// Writes one record's bytes after checking them; a refused save leaves the old file.
template <typename DecodeFn>
bool WriteChecked(std::string_view name, std::vector<uint8_t> bytes, DecodeFn decode) {
  if (std::string refusal = RefusalOf(bytes, decode); !refusal.empty())
    return SaveFailed(SaveSystem::Store().PathOf(name), refusal);
  return WriteBytes(name, std::move(bytes));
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
  std::optional<T> record;           // Record
  std::vector<uint8_t> bytes;        // Record, WrongRoot: the file as read
  std::string reason;                // WrongRoot, Unusable
  std::vector<std::string> ignored;  // Record: members this build does not know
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
  Result<std::vector<uint8_t>> bytes = store.ReadAll(name, SaveSystem::kMaxFileBytes);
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
      out.ignored = std::move(decoded.ignored);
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

// A file from a later build: what it adds is left unread, and the log says so once per load.
template <typename T>
void ReportIgnored(std::string_view name, const Loaded<T>& found) {
  if (found.kind != Loaded<T>::Kind::Record || found.ignored.empty()) return;
  std::string names;
  for (const std::string& n : found.ignored) names += (names.empty() ? "" : ", ") + n;
  Log::Warning("Save file " + SaveSystem::Store().PathOf(name) +
               ": members this build does not know are left unread: " + names);
}

// ---- The journal of a two-file step ----
// "IAIDOSJ1", the step (1 the end of a run, 2 the player's reset), the shrine file's bytes and the
// profile's (each a 32-bit length and the bytes), and an FNV-1a checksum of everything before it.

constexpr char kJournalMagic[8] = {'I', 'A', 'I', 'D', 'O', 'S', 'J', '1'};

uint32_t Fnv1a(const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 16777619u;
  }
  return h;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct Journal {
  SaveSystem::Pair pair = SaveSystem::Pair::RunEnd;
  std::vector<uint8_t> shrines;
  std::vector<uint8_t> profile;
};

std::vector<uint8_t> PackJournal(const Journal& j) {
  std::vector<uint8_t> out(kJournalMagic, kJournalMagic + sizeof kJournalMagic);
  out.push_back(static_cast<uint8_t>(j.pair));
  PutU32(out, static_cast<uint32_t>(j.shrines.size()));
  out.insert(out.end(), j.shrines.begin(), j.shrines.end());
  PutU32(out, static_cast<uint32_t>(j.profile.size()));
  out.insert(out.end(), j.profile.begin(), j.profile.end());
  PutU32(out, Fnv1a(out.data(), out.size()));
  return out;
}

// The journal's step, or the reason it cannot be used.
std::optional<Journal> UnpackJournal(const std::vector<uint8_t>& bytes, std::string& reason) {
  size_t pos = 0;
  auto u32 = [&](uint32_t& v) {
    if (bytes.size() - pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[pos++]) << (8 * i);
    return true;
  };
  auto blob = [&](std::vector<uint8_t>& out) {
    uint32_t n = 0;
    if (!u32(n) || n > SaveSystem::kMaxFileBytes || bytes.size() - pos < n) return false;
    out.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
    return true;
  };
  Journal j;
  if (bytes.size() < sizeof kJournalMagic + 1 + 12 || !std::equal(kJournalMagic, kJournalMagic + 8, bytes.begin())) {
    reason = "it is not a save journal";
    return std::nullopt;
  }
  pos = sizeof kJournalMagic;
  const uint8_t step = bytes[pos++];
  if (step != static_cast<uint8_t>(SaveSystem::Pair::RunEnd) && step != static_cast<uint8_t>(SaveSystem::Pair::Reset)) {
    reason = "it names no known step";
    return std::nullopt;
  }
  j.pair = static_cast<SaveSystem::Pair>(step);
  uint32_t sum = 0;
  if (!blob(j.shrines) || !blob(j.profile) || pos + 4 != bytes.size()) {
    reason = "it is cut short or has bytes after its end";
    return std::nullopt;
  }
  const uint32_t expected = Fnv1a(bytes.data(), pos);
  if (!u32(sum) || sum != expected) {
    reason = "its checksum does not match";
    return std::nullopt;
  }
  if (SaveLayout::DecodeShrines(j.shrines).status != SaveLayout::Status::Ok ||
      SaveLayout::DecodePlayer(j.profile).status != SaveLayout::Status::Ok) {
    reason = "a record in it does not read";
    return std::nullopt;
  }
  return j;
}

// Before a reset's files are written: each save file there, unless it already holds what the
// reset writes, is kept aside as "<name>.damaged-<n>" so the old progress can be recovered.
bool KeepAsideUnless(std::string_view name, const std::vector<uint8_t>* fresh) {
  FileStore& store = SaveSystem::Store();
  if (store.Probe(name).kind == FileStore::EntryKind::Missing) return true;
  if (fresh != nullptr) {
    Result<std::vector<uint8_t>> now = store.ReadAll(name, SaveSystem::kMaxFileBytes);
    if (now && now.Value() == *fresh) return true;
  }
  const std::string path = store.PathOf(name);
  const std::string aside = FreeNameBeside(name, "damaged");
  const Status moved = aside.empty() ? Status(Error{path, "no free name to keep it under"}) : store.Rename(name, aside);
  if (moved.Ok()) {
    Log::Info("Progress reset: " + path + " kept as " + store.PathOf(aside));
    return true;
  }
  Log::Error("Progress reset: " + path + " could not be kept aside: " + moved.GetError().Message());
  return false;
}

// Carries out a journal's step: the shrine file, then the profile, then the journal goes. A step
// that cannot be finished leaves the journal for the next start.
// `resumed`: a step an earlier start left, whose files may already be written (a file that holds
// what the reset writes is then not kept aside again).
bool CarryOut(const Journal& j, bool resumed) {
  if (j.pair == SaveSystem::Pair::Reset) {
    if (!KeepAsideUnless(SaveSystem::kShrineFile, resumed ? &j.shrines : nullptr) ||
        !KeepAsideUnless(SaveSystem::kProfileFile, resumed ? &j.profile : nullptr))
      return false;
  }
  if (!WriteBytesNow(SaveSystem::kShrineFile, j.shrines) || !WriteBytesNow(SaveSystem::kProfileFile, j.profile))
    return false;
  if (Status removed = SaveSystem::Store().Remove(SaveSystem::kJournalFile); !removed) {
    Log::Error("Could not remove " + removed.GetError().Message());
    return false;
  }
  return true;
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
  if (!WriteBytesNow(SaveSystem::kShrineFile, shrineBytes)) {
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
  return WriteChecked(kProfileFile, SaveLayout::EncodePlayer(PlayerData(dataManager), kLibraryName),
                      SaveLayout::DecodePlayer);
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
  ReportIgnored(kProfileFile, found);
  return std::move(found.record);
}

bool SaveSystem::SaveShrineData(const DataManagerScript& dataManager) {
  return WriteChecked(kShrineFile, SaveLayout::EncodeShrines(ShrineData(dataManager), kLibraryName),
                      SaveLayout::DecodeShrines);
}

std::optional<ShrineData> SaveSystem::LoadShrineData() {
  Loaded<ShrineData> found = Read<ShrineData>(kShrineFile, SaveLayout::DecodeShrines);
  Report(kShrineFile, found, LogLevel::Error);
  ReportIgnored(kShrineFile, found);
  return std::move(found.record);
}

bool SaveSystem::SavePair(const DataManagerScript& dataManager, Pair pair, bool* started) {
  if (started) *started = false;
  Journal j{pair, SaveLayout::EncodeShrines(ShrineData(dataManager), kLibraryName),
            SaveLayout::EncodePlayer(PlayerData(dataManager), kLibraryName)};
  // Neither file is touched unless both would read back.
  if (std::string refusal = RefusalOf(j.shrines, SaveLayout::DecodeShrines); !refusal.empty())
    return SaveFailed(Store().PathOf(kShrineFile), refusal);
  if (std::string refusal = RefusalOf(j.profile, SaveLayout::DecodePlayer); !refusal.empty())
    return SaveFailed(Store().PathOf(kProfileFile), refusal);
  FileStore& store = Store();
  if (pair == Pair::RunEnd && store.WritesInBackground()) {
    // The run's end never waits for the disk: the journal, the shrine file, the profile and the
    // journal's removal are one queued job, in that order, stopped by the first step that fails.
    std::vector<FileStore::GroupFile> files{{std::string(kJournalFile), PackJournal(j)},
                                            {std::string(kShrineFile), std::move(j.shrines)},
                                            {std::string(kProfileFile), std::move(j.profile)}};
    std::vector<std::string> paths;
    for (const FileStore::GroupFile& f : files) {
      paths.push_back(store.PathOf(f.name));
      GameTrace::Report("save", {{"file", f.name}});
    }
    store.WriteGroupLater(std::move(files), std::string(kJournalFile), [paths](const Status& status) {
      if (!status.Ok()) {
        NoteWrite(status.GetError().where, status);
        return;
      }
      for (const std::string& path : paths) Failures().lastLine.erase(path);
    });
    if (started) *started = true;
    return true;
  }
  if (!WriteBytesNow(kJournalFile, PackJournal(j))) return false;
  if (started) *started = true;
  return CarryOut(j, false);
}

void SaveSystem::FinishInterruptedPair() {
  FileStore& store = Store();
  // A data folder that cannot be reached is reported by the loads that follow.
  const FileStore::EntryKind found = store.Probe(kJournalFile).kind;
  if (found == FileStore::EntryKind::Missing || found == FileStore::EntryKind::Unreachable) return;
  const std::string path = store.PathOf(kJournalFile);
  std::string reason;
  std::optional<Journal> j;
  if (Result<std::vector<uint8_t>> bytes = store.ReadAll(kJournalFile, 2 * kMaxFileBytes + 64); !bytes) {
    reason = bytes.GetError().reason;
  } else {
    j = UnpackJournal(bytes.Value(), reason);
  }
  if (!j) {
    // Whatever it held, the two files are each whole (each was written atomically).
    SetAside(kJournalFile, reason);
    return;
  }
  Log::Info(std::string("Save files ") + store.PathOf(kShrineFile) + " and " + store.PathOf(kProfileFile) + ": " +
            (j->pair == Pair::Reset ? "a progress reset" : "the end of a run") + " was cut short; finished from " +
            path);
  (void)CarryOut(*j, true);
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
