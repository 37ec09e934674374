#include "game/progress/DataManagerScript.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/files/FileStore.h"
#include "game/progress/SaveSystem.h"

namespace iaido {

int32_t DataManagerScript::lvlLPThreshold = DataManagerScript::kDefaultLvlLPThreshold;
int32_t DataManagerScript::runCount = 0;
int32_t DataManagerScript::totalLP = 0;
int32_t DataManagerScript::sessionLP = 0;
int32_t DataManagerScript::playerLevel = 0;
int32_t DataManagerScript::bestLP = 0;
int32_t DataManagerScript::totalCrystal = 0;
int32_t DataManagerScript::sessionCrystal = 0;
int32_t DataManagerScript::equippedPowerActive = 0;
int32_t DataManagerScript::equippedPowerPassive = 0;
int32_t DataManagerScript::playerGender = 0;
int32_t DataManagerScript::playerSkin = 0;
int32_t DataManagerScript::playerWeapon = 0;
int32_t DataManagerScript::shrinBaseMaterial = 0;
int32_t DataManagerScript::shrineStyle = 0;
int32_t DataManagerScript::totalKills = 0;
int32_t DataManagerScript::bestRunNumber = 0;
int32_t DataManagerScript::reviewRequestNumber = 0;
std::vector<int32_t> DataManagerScript::sessionKills;
std::vector<int32_t> DataManagerScript::perEnemyTotalKills;
std::vector<int32_t> DataManagerScript::activePowerCount;
std::vector<int32_t> DataManagerScript::passivePowerCount;
std::vector<int32_t> DataManagerScript::achievementArray;
std::vector<bool> DataManagerScript::tutorialCompletion;
float DataManagerScript::globalDiff = 0.0f;
float DataManagerScript::sessionDifficultyLevelModifier = 0.0f;
float DataManagerScript::timeplayed = 0.0f;
bool DataManagerScript::restartButtonPressed = false;
std::vector<Shrine> DataManagerScript::shrineList;
std::vector<int32_t> DataManagerScript::shopDataID;
std::vector<int32_t> DataManagerScript::shopDataStatus;
int32_t DataManagerScript::bestPerfectCount = 0;
int32_t DataManagerScript::bestKillCount = 0;
int32_t DataManagerScript::kunaiUseCounter = 0;
int32_t DataManagerScript::shurikenUseCounter = 0;
int32_t DataManagerScript::bombUseCounter = 0;
int32_t DataManagerScript::lightningUseCounter = 0;
int32_t DataManagerScript::shieldUseCounter = 0;

void DataManagerScript::ResetStatics() {
  lvlLPThreshold = kDefaultLvlLPThreshold;
  runCount = 0;
  totalLP = 0;
  sessionLP = 0;
  playerLevel = 0;
  bestLP = 0;
  totalCrystal = 0;
  sessionCrystal = 0;
  equippedPowerActive = 0;
  equippedPowerPassive = 0;
  playerGender = 0;
  playerSkin = 0;
  playerWeapon = 0;
  shrinBaseMaterial = 0;
  shrineStyle = 0;
  totalKills = 0;
  bestRunNumber = 0;
  reviewRequestNumber = 0;
  sessionKills.clear();
  perEnemyTotalKills.clear();
  activePowerCount.clear();
  passivePowerCount.clear();
  achievementArray.clear();
  tutorialCompletion.clear();
  globalDiff = 0.0f;
  sessionDifficultyLevelModifier = 0.0f;
  timeplayed = 0.0f;
  restartButtonPressed = false;
  shrineList.clear();
  shopDataID.clear();
  shopDataStatus.clear();
  bestPerfectCount = 0;
  bestKillCount = 0;
  kunaiUseCounter = 0;
  shurikenUseCounter = 0;
  bombUseCounter = 0;
  lightningUseCounter = 0;
  shieldUseCounter = 0;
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
  if (Engine().files != nullptr) SaveSystem::SetFileStore(Engine().files);
  LoadData();
  LoadShrineData();
}

int32_t DataManagerScript::EnemyKindCount() const {
  return std::max<int32_t>(0, enemyKindCount ? enemyKindCount() : kFallbackEnemyKinds);
}

int32_t DataManagerScript::AchievementCardCount() const {
  return std::max<int32_t>(0, achievementCardCount ? achievementCardCount()
                                                   : kFallbackAchievementCards);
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

// The stored array with zeros appended up to `length` entries (a longer one is used whole).
std::vector<int32_t> AtLeast(std::optional<std::vector<int32_t>> stored, int32_t length) {
  std::vector<int32_t> values = stored ? std::move(*stored) : std::vector<int32_t>();
  if (values.size() < static_cast<size_t>(length)) values.resize(static_cast<size_t>(length), 0);
  return values;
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
    runCount = data.runCount;
    globalDiff = FiniteOr(data.globalDiff, kDefaultGlobalDiff, "globalDiff");
    timeplayed = FiniteOr(data.timeplayed, 0.0f, "timeplayed");
    reviewRequestNumber = data.reviewRequestNumber;
    sessionDifficultyLevelModifier =
        FiniteOr(data.sessionDifficultyLevelModifier, kDefaultDifficultyModifier,
                 "sessionDifficultyLevelModifier");
    totalLP = data.totalLP;
    playerLevel = data.playerLevel;
    bestLP = data.bestLP;
    bestRunNumber = data.bestRunNumber;
    totalCrystal = data.totalCrystal;
    sessionLP = data.previousSessionLP;
    sessionCrystal = data.previousSessionCrystal;
    playerGender = data.equippedGender;
    playerSkin = data.equippedSkin;
    playerWeapon = data.equippedWeapon;
    shrinBaseMaterial = data.equippedShrineBaseMat;
    shrineStyle = data.equippedShrineStyle;
    equippedPowerActive = data.equippedPowerActive;
    equippedPowerPassive = data.equippedPowerPassive;

    // Profiles from before the powers shop carry no power counts, and a short array would leave
    // the shop and the battle reading past its end: both get one count per power.
    activePowerCount = AtLeast(std::move(data.activePowerCount), kActivePowerKinds);
    passivePowerCount = AtLeast(std::move(data.passivePowerCount), kPassivePowerKinds);

    if (setStats) {
      if (sessionLP < 1) {
        setStats(0, 0);
      } else {
        setStats(sessionLP, sessionCrystal);
      }
    }

    // Older builds had fewer tutorials: keep their flags at the front, the new ones unset.
    std::vector<bool> tutorials = data.tutorialCompletion ? std::move(*data.tutorialCompletion)
                                                          : std::vector<bool>();
    if (tutorials.size() < static_cast<size_t>(kTutorialCount)) {
      tutorials.resize(static_cast<size_t>(kTutorialCount), false);
    }
    tutorialCompletion = std::move(tutorials);

    restartButtonPressed = data.restartButtonPressed;
    perEnemyTotalKills =
        data.perEnemyTotalKills ? std::move(*data.perEnemyTotalKills) : std::vector<int32_t>();
    totalKills = data.totalKills;
    bestPerfectCount = data.bestPerfectCount;
    bestKillCount = data.bestKillCount;
    kunaiUseCounter = data.kunaiUseCounter;
    shurikenUseCounter = data.shurikenUseCounter;
    bombUseCounter = data.bombUseCounter;
    lightningUseCounter = data.lightningUseCounter;
    shieldUseCounter = data.shieldUseCounter;

    // New achievement cards start at level 0.
    const size_t cards = static_cast<size_t>(AchievementCardCount());
    std::vector<int32_t> achievements =
        data.achievementArray ? std::move(*data.achievementArray) : std::vector<int32_t>();
    if (achievements.size() < cards) achievements.resize(cards, 0);
    achievementArray = std::move(achievements);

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
    if (data.shrineEnemyKills && i < data.shrineEnemyKills->size() &&
        (*data.shrineEnemyKills)[i]) {
      kills = *(*data.shrineEnemyKills)[i];
    }
    shrineList.emplace_back(entry(data.shrineID, i), entry(data.shrineLP, i),
                            entry(data.shrineLevel, i), entry(data.shrineGender, i),
                            entry(data.shrineSkin, i), entry(data.shrineWeapon, i),
                            entry(data.shrineBaseMaterial, i), entry(data.shrineStyle, i),
                            std::move(kills));
  }

  const size_t n = shrineList.size();
  if (n <= 4) Call(hideShrineButton);
  if (n <= 1) Call(hideAchievementsButton);
}

void DataManagerScript::ResetData() {
  globalDiff = kDefaultGlobalDiff;
  reviewRequestNumber = 0;
  timeplayed = 0.0f;
  sessionDifficultyLevelModifier = kDefaultDifficultyModifier;
  totalLP = 0;
  playerLevel = 1;
  bestLP = 0;
  bestRunNumber = 0;
  totalCrystal = 0;
  restartButtonPressed = false;
  playerGender = 0;
  playerSkin = 0;
  shrinBaseMaterial = 0;
  playerWeapon = 0;
  shrineStyle = 0;
  perEnemyTotalKills.assign(static_cast<size_t>(EnemyKindCount()), 0);
  totalKills = 0;
  equippedPowerActive = 0;
  equippedPowerPassive = 0;
  activePowerCount.assign(static_cast<size_t>(kActivePowerKinds), 0);
  passivePowerCount.assign(static_cast<size_t>(kPassivePowerKinds), 0);
  bestPerfectCount = 0;
  bestKillCount = 0;
  kunaiUseCounter = 0;
  shurikenUseCounter = 0;
  bombUseCounter = 0;
  lightningUseCounter = 0;
  shieldUseCounter = 0;
  achievementArray.assign(static_cast<size_t>(AchievementCardCount()), 0);
  tutorialCompletion.assign(static_cast<size_t>(kTutorialCount), false);
  shrineList.clear();
  shopDataID.clear();
  shopDataStatus.clear();
  runCount = 0;
  // A damaged profile says nothing about the collection: a shrine file that still reads is
  // left as it is (the shrine load that follows brings it back), never written over empty.
  if (!SaveSystem::KeepShrineFileThroughReset()) SaveShrineData();
  SaveData();
}

}  // namespace iaido
