#include "game/progress/DataManagerScript.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <type_traits>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/files/FileStore.h"
#include "engine/scene/References.h"
#include "game/progress/DailyRun.h"
#include "game/progress/SaveSystem.h"

namespace iaido {

void DataManagerScript::ResetStatics() {
  lvlLPThreshold = kDefaultLvlLPThreshold;
  sessionKills.clear();
  shrineList.clear();
  for (const ProfileFields::Field& f : ProfileFields::All()) {
    switch (f.kind) {
      case ProfileFields::Kind::Int32: *f.i32 = 0; break;
      case ProfileFields::Kind::Single: *f.f32 = 0.0f; break;
      case ProfileFields::Kind::Boolean: *f.b = false; break;
      case ProfileFields::Kind::IntArray:
      case ProfileFields::Kind::IntList: f.ints->clear(); break;
      case ProfileFields::Kind::BoolArray: f.bools->clear(); break;
    }
  }
}

namespace {

// 32-bit products that wrap like the game's integer arithmetic, without signed overflow.
int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

bool MulFits(int64_t a, int64_t b) {
  const int64_t p = a * b;
  return p <= INT32_MAX && p >= INT32_MIN;
}

}  // namespace

int32_t DataManagerScript::LevelStartLP(int32_t level, int32_t threshold) {
  return WrapMul(WrapMul(level, level - 1), threshold) / 2;
}

int32_t DataManagerScript::LevelEndLP(int32_t level, int32_t threshold) {
  return WrapMul(WrapMul(level, level + 1), threshold) / 2;
}

int32_t DataManagerScript::LevelForLP(int32_t lp, int32_t threshold) {
  int32_t level = 1;
  if (threshold <= 0) return level;
  // Climb while the next threshold is representable and reached.
  while (MulFits(int64_t{level} * (level + 1), threshold) && lp >= LevelEndLP(level, threshold)) {
    ++level;
  }
  return level;
}

// ---- Component ----

void DataManagerScript::OnCreate() {
  SaveSystem::SetFileStore(Engine().files);
  LoadData();
  // The daily run raises no shrine and shows no collection.
  if (DailyRun::Active()) {
    UseDailyStartingValues();
    return;
  }
  LoadShrineData();
}

int32_t DataManagerScript::EnemyKindCount() const {
  return std::max<int32_t>(0, enemyKindCount ? enemyKindCount() : kFallbackEnemyKinds);
}

int32_t DataManagerScript::LengthOf(ProfileFields::Length length) const {
  switch (length) {
    case ProfileFields::Length::None: return 0;
    case ProfileFields::Length::Tutorials: return kTutorialCount;
    case ProfileFields::Length::ActivePowers: return kActivePowerKinds;
    case ProfileFields::Length::PassivePowers: return kPassivePowerKinds;
    case ProfileFields::Length::EnemyKinds: return EnemyKindCount();
    case ProfileFields::Length::AchievementCards: return AchievementCardCount();
  }
  return 0;
}

int32_t DataManagerScript::AchievementCardCount() const {
  return std::max<int32_t>(0, achievementCardCount ? achievementCardCount() : kFallbackAchievementCards);
}

namespace {

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

std::string ProfilePath() { return SaveSystem::Store().PathOf(SaveSystem::kProfileFile); }

std::string Number(double v) { return (std::ostringstream() << v).str(); }

// One line for a field a load brought back within what the game can produce.
void Brought(const std::string& file, const std::string& member, const std::string& what) {
  Log::Warning("Save file " + file + ": " + member + " " + what);
}

template <typename T>
bool ClampInto(T& v, double lowest, double highest) {
  const double d = static_cast<double>(v);
  if (d < lowest) {
    v = static_cast<T>(lowest);
    return true;
  }
  if (d > highest) {
    v = static_cast<T>(highest);
    return true;
  }
  return false;
}

std::string Range(double lowest, double highest) { return Number(lowest) + " to " + Number(highest); }

// An array's length and entries kept within bounds; one line when anything changed.
template <typename T>
void KeepArray(std::vector<T>& values, size_t maxEntries, double lowest, double highest, const std::string& file,
               const std::string& member) {
  std::string what;
  if (values.size() > maxEntries) {
    what = "has " + std::to_string(values.size()) + " entries; the first " + std::to_string(maxEntries) + " are kept";
    values.resize(maxEntries);
  }
  size_t moved = 0;
  if constexpr (!std::is_same_v<T, bool>) {
    for (T& v : values) moved += ClampInto(v, lowest, highest) ? 1 : 0;
  }
  if (moved > 0) {
    what += (what.empty() ? "" : "; ") + std::to_string(moved) + " entries outside " + Range(lowest, highest) +
            " are brought within it";
  }
  if (!what.empty()) Brought(file, member, what);
}

}  // namespace

void DataManagerScript::KeepInBounds(PlayerData& data) const {
  const std::string file = ProfilePath();
  using K = ProfileFields::Kind;
  for (const ProfileFields::Field& f : ProfileFields::All()) {
    switch (f.kind) {
      case K::Int32: {
        int32_t& v = data.*f.recI32;
        const int32_t was = v;
        if (ClampInto(v, f.lowest, f.highest))
          Brought(file, f.stored, Number(was) + " is outside " + Range(f.lowest, f.highest) + "; set to " + Number(v));
        break;
      }
      case K::Single: {
        // A value that is not a number or infinite would spread through every formula that
        // reads it: the field takes its default instead.
        float& v = data.*f.recF32;
        if (!std::isfinite(v)) {
          Log::Error("Save file " + file + ": " + f.stored + " is not a finite number; it is set to " +
                     Number(f.resetValue));
          v = static_cast<float>(f.resetValue);
        }
        const float was = v;
        if (ClampInto(v, f.lowest, f.highest))
          Brought(file, f.stored, Number(was) + " is outside " + Range(f.lowest, f.highest) + "; set to " + Number(v));
        break;
      }
      case K::Boolean: break;
      case K::IntArray:
        if (data.*f.recInts) KeepArray(*(data.*f.recInts), kMaxArrayEntries, f.lowest, f.highest, file, f.stored);
        break;
      case K::BoolArray:
        if (data.*f.recBools) KeepArray(*(data.*f.recBools), kMaxArrayEntries, 0, 1, file, f.stored);
        break;
      case K::IntList: break;  // the shop lists are paired and bounded as they are taken in
    }
  }
}

// A daily run is a mode of its own: nothing of it reaches the player's files.
void DataManagerScript::SaveData() {
  if (!DailyRun::Active()) SaveSystem::SavePlayer(*this);
}

void DataManagerScript::SaveShrineData() {
  if (!DailyRun::Active()) SaveSystem::SaveShrineData(*this);
}

void DataManagerScript::SaveRunEnd() {
  if (!DailyRun::Active()) SaveSystem::SavePair(*this, SaveSystem::Pair::RunEnd);
}

void DataManagerScript::LoadData() {
  // A run's end or a reset cut short by the game's end is finished before anything is read.
  SaveSystem::FinishInterruptedPair();
  std::optional<PlayerData> stored = SaveSystem::LoadPlayer();
  if (!stored) {
    Log::Info("No Data Found");
    ResetData();
  } else {
    PlayerData& data = *stored;
    KeepInBounds(data);
    // Older profiles are upgraded on the way in: arrays shorter than the game needs are padded
    // (tutorial flags, power counts, achievement levels); the shop lists are paired below.
    for (const ProfileFields::Field& f : ProfileFields::All()) {
      const auto length = static_cast<size_t>(LengthOf(f.loadLength));
      switch (f.kind) {
        case ProfileFields::Kind::Int32: *f.i32 = data.*f.recI32; break;
        case ProfileFields::Kind::Single: *f.f32 = data.*f.recF32; break;
        case ProfileFields::Kind::Boolean: *f.b = data.*f.recB; break;
        case ProfileFields::Kind::IntArray:
          *f.ints = (data.*f.recInts) ? std::move(*(data.*f.recInts)) : std::vector<int32_t>();
          if (f.ints->size() < length) f.ints->resize(length, 0);
          break;
        case ProfileFields::Kind::BoolArray:
          *f.bools = (data.*f.recBools) ? std::move(*(data.*f.recBools)) : std::vector<bool>();
          if (f.bools->size() < length) f.bools->resize(length, false);
          break;
        case ProfileFields::Kind::IntList: break;
      }
    }

    if (setStats) {
      if (sessionLP < 1) {
        setStats(0, 0);
      } else {
        setStats(sessionLP, sessionCrystal);
      }
    }

    // The shop lists are rebuilt pair by pair; a profile without them has no shop records.
    shopDataID.clear();
    shopDataStatus.clear();
    if (data.shopDataID) {
      const std::vector<int32_t>& ids = *data.shopDataID;
      const std::vector<int32_t> noStatus;
      const std::vector<int32_t>& statuses = data.shopDataStatus ? *data.shopDataStatus : noStatus;
      // The shop looks an item up by its first record: a repeated id adds nothing. The shop's
      // own items are all kept; others (a later build's) while there is room for them.
      std::unordered_set<int32_t> seen;
      size_t repeated = 0, dropped = 0, statusesMoved = 0, unknown = 0;
      for (size_t i = 0; i < ids.size(); ++i) {
        if (!seen.insert(ids[i]).second) {
          ++repeated;
          continue;
        }
        if (!(sellsItem && sellsItem(ids[i])) && unknown++ >= kMaxUnknownShopRecords) {
          ++dropped;
          continue;
        }
        // A status list shorter than the id list (a damaged file) would otherwise break the
        // pairing the shop relies on; such an item gets the locked status.
        int32_t status = i < statuses.size() ? statuses[i] : 0;
        if (ClampInto(status, 0, 3)) ++statusesMoved;
        shopDataID.push_back(ids[i]);
        shopDataStatus.push_back(status);
      }
      const std::string file = ProfilePath();
      if (repeated > 0) Brought(file, "shopDataID", "repeats " + std::to_string(repeated) + " ids; each is kept once");
      if (dropped > 0)
        Brought(file, "shopDataID",
                "has more than " + std::to_string(kMaxUnknownShopRecords) + " items the shop does not sell; " +
                    std::to_string(dropped) + " are dropped");
      if (statusesMoved > 0)
        Brought(file, "shopDataStatus",
                std::to_string(statusesMoved) + " entries outside 0 to 3 are brought within it");
    }
  }

  Call(setupAchievements);
  Call(sortAchievements);
  Call(setupStoreLists);
  Call(setupStoreDisplay);
}

void DataManagerScript::LoadShrineData() {
  std::optional<ShrineData> stored = SaveSystem::LoadShrineData();
  if (!stored) return;
  const ShrineData& data = *stored;
  shrineList.clear();
  if (!data.shrineLP) return;

  const std::string file = SaveSystem::Store().PathOf(SaveSystem::kShrineFile);
  size_t count = data.shrineLP->size();
  if (count > static_cast<size_t>(kMaxShrines)) {
    Brought(file, "shrineLP",
            "lists " + std::to_string(count) + " shrines; the first " + std::to_string(kMaxShrines) + " are kept");
    count = static_cast<size_t>(kMaxShrines);
  }
  auto entry = [](const std::optional<std::vector<int32_t>>& list, size_t i) -> int32_t {
    return list && i < list->size() ? (*list)[i] : 0;
  };
  // One crystal stack per enemy kind: counts past the kinds there are show nothing.
  const auto kinds = static_cast<size_t>(EnemyKindCount());
  size_t cut = 0;
  for (size_t i = 0; i < count; ++i) {
    std::vector<int32_t> kills;
    if (data.shrineEnemyKills && i < data.shrineEnemyKills->size() && (*data.shrineEnemyKills)[i]) {
      const std::vector<int32_t>& row = *(*data.shrineEnemyKills)[i];
      if (row.size() > kinds) ++cut;
      kills.assign(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min(row.size(), kinds)));
    }
    shrineList.emplace_back(entry(data.shrineID, i), entry(data.shrineLP, i), entry(data.shrineLevel, i),
                            entry(data.shrineGender, i), entry(data.shrineSkin, i), entry(data.shrineWeapon, i),
                            entry(data.shrineBaseMaterial, i), entry(data.shrineStyle, i), std::move(kills));
  }
  if (cut > 0)
    Brought(file, "shrineEnemyKills",
            "holds more than " + std::to_string(kinds) + " kill counts (one per enemy kind) for " +
                std::to_string(cut) + " shrines; the rest are dropped");
  // The values a shrine can hold: what the run and the look gave it.
  struct Bound {
    const char* member;
    int32_t Shrine::*field;
    double lowest, highest;
  };
  static constexpr double kMax = profile_bounds::kMaxInt;
  static const Bound bounds[] = {
      {"shrineID", &Shrine::shrineID, 0, kMax},
      {"shrineLP", &Shrine::shrineLP, 0, kMax},
      {"shrineLevel", &Shrine::shrineLevel, 0, profile_bounds::kMaxLevel},
      {"shrineGender", &Shrine::shrineGender, 0, 1},
      {"shrineSkin", &Shrine::shrineSkin, 0, kMax},
      {"shrineWeapon", &Shrine::shrineWeapon, 0, kMax},
      {"shrineBaseMaterial", &Shrine::shrineBaseMaterial, 0, kMax},
      {"shrineStyle", &Shrine::shrineStyle, 0, kMax},
  };
  for (const Bound& b : bounds) {
    size_t moved = 0;
    for (Shrine& shrine : shrineList) moved += ClampInto(shrine.*b.field, b.lowest, b.highest) ? 1 : 0;
    if (moved > 0)
      Brought(file, b.member,
              std::to_string(moved) + " entries outside " + Range(b.lowest, b.highest) + " are brought within it");
  }
  size_t killsMoved = 0;
  for (Shrine& shrine : shrineList)
    for (int32_t& k : shrine.shrineEnemyKills) killsMoved += ClampInto(k, 0, kMax) ? 1 : 0;
  if (killsMoved > 0)
    Brought(file, "shrineEnemyKills", std::to_string(killsMoved) + " negative kill counts are set to 0");

  const size_t n = shrineList.size();
  if (n <= 4) Call(hideShrineButton);
  if (n <= 1) Call(hideAchievementsButton);
}

void DataManagerScript::ResetFields() {
  for (const ProfileFields::Field& f : ProfileFields::All()) {
    if (f.keptByReset) continue;
    const auto length = static_cast<size_t>(LengthOf(f.resetLength));
    switch (f.kind) {
      case ProfileFields::Kind::Int32: *f.i32 = static_cast<int32_t>(f.resetValue); break;
      case ProfileFields::Kind::Single: *f.f32 = static_cast<float>(f.resetValue); break;
      case ProfileFields::Kind::Boolean: *f.b = false; break;
      case ProfileFields::Kind::IntArray:
      case ProfileFields::Kind::IntList: f.ints->assign(length, 0); break;
      case ProfileFields::Kind::BoolArray: f.bools->assign(length, false); break;
    }
  }
  shrineList.clear();
}

void DataManagerScript::UseDailyStartingValues() {
  const int32_t gender = playerGender, skin = playerSkin, weapon = playerWeapon, base = shrinBaseMaterial,
                style = shrineStyle;
  std::vector<int32_t> ids = shopDataID, statuses = shopDataStatus;
  ResetFields();
  sessionLP = 0;
  sessionCrystal = 0;
  sessionKills.clear();
  playerGender = gender;
  playerSkin = skin;
  playerWeapon = weapon;
  shrinBaseMaterial = base;
  shrineStyle = style;
  shopDataID = std::move(ids);
  shopDataStatus = std::move(statuses);
  for (size_t i = 0; i < tutorialCompletion.size(); ++i) tutorialCompletion[i] = true;
}

void DataManagerScript::ResetData() {
  ResetFields();
  // A damaged profile says nothing about the collection: a shrine file that still reads is
  // left as it is (the shrine load that follows brings it back), never written over empty.
  if (!SaveSystem::KeepShrineFileThroughReset()) SaveShrineData();
  SaveData();
}

bool DataManagerScript::ResetProgress() {
  // A daily run never touches the player's files: the reset waits for the ordinary game.
  if (DailyRun::Active()) return false;
  // The profile as it was, to put back if the reset cannot be written.
  const PlayerData before(*this);
  std::vector<Shrine> shrinesBefore = shrineList;
  ResetFields();
  bool started = false;
  if (SaveSystem::SavePair(*this, SaveSystem::Pair::Reset, &started) || started) return true;
  for (const ProfileFields::Field& f : ProfileFields::All()) {
    switch (f.kind) {
      case ProfileFields::Kind::Int32: *f.i32 = before.*f.recI32; break;
      case ProfileFields::Kind::Single: *f.f32 = before.*f.recF32; break;
      case ProfileFields::Kind::Boolean: *f.b = before.*f.recB; break;
      case ProfileFields::Kind::IntArray:
      case ProfileFields::Kind::IntList:
        *f.ints = before.*f.recInts ? *(before.*f.recInts) : std::vector<int32_t>();
        break;
      case ProfileFields::Kind::BoolArray:
        *f.bools = before.*f.recBools ? *(before.*f.recBools) : std::vector<bool>();
        break;
    }
  }
  shrineList = std::move(shrinesBefore);
  return false;
}

void DataManagerScript::DeclareReferences(References& r) const {
  r.Required("mainMenuMgr", mainMenuMgr);
  r.Required("storeManager", storeManager);
  r.Required("gameMgr", gameMgr);
}

}  // namespace iaido
