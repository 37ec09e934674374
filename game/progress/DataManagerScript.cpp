#include "game/progress/DataManagerScript.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/files/FileStore.h"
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

// A stored float that is not a number or infinite would spread through every formula that
// reads it: the field takes its default instead, and the log says which one.
float FiniteOr(float stored, float fallback, const char* member) {
  if (std::isfinite(stored)) return stored;
  Log::Error("Save file " + SaveSystem::Store().PathOf(SaveSystem::kProfileFile) + ": " + member +
             " is not a finite number; it is set to " + (std::ostringstream() << fallback).str());
  return fallback;
}

}  // namespace

void DataManagerScript::SaveData() { SaveSystem::SavePlayer(*this); }

void DataManagerScript::SaveShrineData() { SaveSystem::SaveShrineData(*this); }

void DataManagerScript::LoadData() {
  std::optional<PlayerData> stored = SaveSystem::LoadPlayer();
  if (!stored) {
    Log::Info("No Data Found");
    ResetData();
  } else {
    PlayerData& data = *stored;
    // Older profiles are upgraded on the way in: arrays shorter than the game needs are padded
    // (tutorial flags, power counts, achievement levels); the shop lists are paired below.
    for (const ProfileFields::Field& f : ProfileFields::All()) {
      const auto length = static_cast<size_t>(LengthOf(f.loadLength));
      switch (f.kind) {
        case ProfileFields::Kind::Int32: *f.i32 = data.*f.recI32; break;
        case ProfileFields::Kind::Single:
          *f.f32 = FiniteOr(data.*f.recF32, static_cast<float>(f.resetValue), f.stored);
          break;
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
      for (size_t i = 0; i < ids.size(); ++i) {
        // A status list shorter than the id list (a damaged file) would otherwise break the
        // pairing the shop relies on; such an item gets the locked status.
        shopDataID.push_back(ids[i]);
        shopDataStatus.push_back(i < statuses.size() ? statuses[i] : 0);
      }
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

  const size_t count = data.shrineLP->size();
  auto entry = [](const std::optional<std::vector<int32_t>>& list, size_t i) -> int32_t {
    return list && i < list->size() ? (*list)[i] : 0;
  };
  for (size_t i = 0; i < count; ++i) {
    std::vector<int32_t> kills;
    if (data.shrineEnemyKills && i < data.shrineEnemyKills->size() && (*data.shrineEnemyKills)[i]) {
      kills = *(*data.shrineEnemyKills)[i];
    }
    shrineList.emplace_back(entry(data.shrineID, i), entry(data.shrineLP, i), entry(data.shrineLevel, i),
                            entry(data.shrineGender, i), entry(data.shrineSkin, i), entry(data.shrineWeapon, i),
                            entry(data.shrineBaseMaterial, i), entry(data.shrineStyle, i), std::move(kills));
  }

  const size_t n = shrineList.size();
  if (n <= 4) Call(hideShrineButton);
  if (n <= 1) Call(hideAchievementsButton);
}

void DataManagerScript::ResetData() {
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
  // A damaged profile says nothing about the collection: a shrine file that still reads is
  // left as it is (the shrine load that follows brings it back), never written over empty.
  if (!SaveSystem::KeepShrineFileThroughReset()) SaveShrineData();
  SaveData();
}

}  // namespace iaido
