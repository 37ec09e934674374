#include "game/progress/SaveSystem.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/files/FileStore.h"
#include "game/GameTrace.h"
#include "game/progress/DataManagerScript.h"

namespace iaido {

// ---- Records built from the live profile ----

PlayerData::PlayerData(const DataManagerScript&) {
  using D = DataManagerScript;
  runCount = D::runCount;
  totalLP = D::totalLP;
  playerLevel = D::playerLevel;
  bestLP = D::bestLP;
  totalCrystal = D::totalCrystal;
  previousSessionLP = D::sessionLP;
  previousSessionCrystal = D::sessionCrystal;
  bestRunNumber = D::bestRunNumber;
  reviewRequestNumber = D::reviewRequestNumber;
  globalDiff = D::globalDiff;
  sessionDifficultyLevelModifier = D::sessionDifficultyLevelModifier;
  timeplayed = D::timeplayed;
  restartButtonPressed = D::restartButtonPressed;
  equippedGender = D::playerGender;
  equippedSkin = D::playerSkin;
  equippedShrineBaseMat = D::shrinBaseMaterial;
  equippedWeapon = D::playerWeapon;
  equippedShrineStyle = D::shrineStyle;
  equippedPowerActive = D::equippedPowerActive;
  equippedPowerPassive = D::equippedPowerPassive;
  totalKills = D::totalKills;
  perEnemyTotalKills = D::perEnemyTotalKills;
  activePowerCount = D::activePowerCount;
  passivePowerCount = D::passivePowerCount;
  achievementArray = D::achievementArray;
  tutorialCompletion = D::tutorialCompletion;
  bestPerfectCount = D::bestPerfectCount;
  bestKillCount = D::bestKillCount;
  kunaiUseCounter = D::kunaiUseCounter;
  shurikenUseCounter = D::shurikenUseCounter;
  bombUseCounter = D::bombUseCounter;
  lightningUseCounter = D::lightningUseCounter;
  shieldUseCounter = D::shieldUseCounter;
  shopDataID = D::shopDataID;
  shopDataStatus = D::shopDataStatus;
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

bool Write(std::string_view name, const std::vector<uint8_t>& bytes) {
  const Status status = SaveSystem::Store().WriteAllAtomic(name, bytes);
  if (!status.Ok()) {
    Log::Error("Could not save " + status.GetError().Message());
    return false;
  }
  GameTrace::Report("save", {{"file", std::string(name)}});
  return true;
}

// Keeps a file that could not be used beside the new one, under a name that says so.
void SetAside(std::string_view name, const std::string& reason) {
  FileStore& store = SaveSystem::Store();
  const std::string path = store.PathOf(name);
  std::string base(name);
  if (!base.empty() && base.front() == '/') base.erase(0, 1);
  for (int n = 1; n < 10000; ++n) {
    const std::string aside = base + ".damaged-" + std::to_string(n);
    if (store.Exists(aside)) continue;
    const Status moved = store.Rename(name, aside);
    if (moved.Ok()) {
      Log::Error("Save file " + path + " is damaged (" + reason + "); kept as " +
                 store.PathOf(aside));
    } else {
      Log::Error("Save file " + path + " is damaged (" + reason + ") and could not be set aside: " +
                 moved.GetError().Message());
    }
    return;
  }
  Log::Error("Save file " + path + " is damaged (" + reason + ")");
}

template <typename T, typename DecodeFn>
std::optional<T> Load(std::string_view name, LogLevel missingLevel, DecodeFn decode) {
  FileStore& store = SaveSystem::Store();
  if (!store.Exists(name)) {
    Log::Write(missingLevel, "Save file not found");
    return std::nullopt;
  }
  // A file far larger than any profile is refused before it is read.
  std::error_code ec;
  const auto size = std::filesystem::file_size(store.PathOf(name), ec);
  if (!ec && size > SaveSystem::kMaxFileBytes) {
    SetAside(name, std::to_string(size) + " bytes, over the limit of " +
                       std::to_string(SaveSystem::kMaxFileBytes));
    return std::nullopt;
  }
  Result<std::vector<uint8_t>> bytes = store.ReadAll(name);
  if (!bytes.Ok()) {
    SetAside(name, bytes.GetError().reason);
    return std::nullopt;
  }
  SaveLayout::Decoded<T> decoded = decode(bytes.Value());
  switch (decoded.status) {
    case SaveLayout::Status::Ok:
      return std::move(decoded.record);
    case SaveLayout::Status::WrongRoot:
      // Most likely the two files were swapped: keep this one, the reset that follows would
      // otherwise write over data the player may still want.
      SetAside(name, decoded.reason);
      return std::nullopt;
    case SaveLayout::Status::Damaged:
      SetAside(name, decoded.reason);
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

void SaveSystem::SetFileStore(FileStore* store) { InstalledStore() = store; }

FileStore& SaveSystem::Store() {
  if (InstalledStore() != nullptr) return *InstalledStore();
  static FileStore fallback;
  return fallback;
}

bool SaveSystem::SavePlayer(const DataManagerScript& dataManager) {
  return Write(kProfileFile, SaveLayout::EncodePlayer(PlayerData(dataManager), kLibraryName));
}

std::optional<PlayerData> SaveSystem::LoadPlayer() {
  return Load<PlayerData>(kProfileFile, LogLevel::Info, SaveLayout::DecodePlayer);
}

bool SaveSystem::SaveShrineData(const DataManagerScript& dataManager) {
  return Write(kShrineFile, SaveLayout::EncodeShrines(ShrineData(dataManager), kLibraryName));
}

std::optional<ShrineData> SaveSystem::LoadShrineData() {
  return Load<ShrineData>(kShrineFile, LogLevel::Error, SaveLayout::DecodeShrines);
}

}  // namespace iaido
