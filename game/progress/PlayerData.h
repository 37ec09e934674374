#pragma once
// The profile file's root record: 35 members in the order they are stored. Built from the live
// profile for saving; read back by DataManagerScript::LoadData. An absent array or list (a null
// in the file, as older builds wrote) is std::nullopt, so loading can tell it from an empty one.

#include <cstdint>
#include <optional>
#include <vector>

namespace iaido {

class DataManagerScript;

struct PlayerData {
  int32_t runCount = 0;
  int32_t totalLP = 0;
  int32_t playerLevel = 0;
  int32_t bestLP = 0;
  int32_t totalCrystal = 0;
  int32_t previousSessionLP = 0;
  int32_t previousSessionCrystal = 0;
  int32_t bestRunNumber = 0;
  int32_t reviewRequestNumber = 0;
  float globalDiff = 0.0f;
  float sessionDifficultyLevelModifier = 0.0f;
  float timeplayed = 0.0f;
  bool restartButtonPressed = false;
  int32_t equippedGender = 0;
  int32_t equippedSkin = 0;
  int32_t equippedShrineBaseMat = 0;
  int32_t equippedWeapon = 0;
  int32_t equippedShrineStyle = 0;
  int32_t equippedPowerActive = 0;
  int32_t equippedPowerPassive = 0;
  int32_t totalKills = 0;
  std::optional<std::vector<int32_t>> perEnemyTotalKills;
  std::optional<std::vector<int32_t>> activePowerCount;
  std::optional<std::vector<int32_t>> passivePowerCount;
  std::optional<std::vector<int32_t>> achievementArray;
  std::optional<std::vector<bool>> tutorialCompletion;
  int32_t bestPerfectCount = 0;
  int32_t bestKillCount = 0;
  int32_t kunaiUseCounter = 0;
  int32_t shurikenUseCounter = 0;
  int32_t bombUseCounter = 0;
  int32_t lightningUseCounter = 0;
  int32_t shieldUseCounter = 0;
  std::optional<std::vector<int32_t>> shopDataID;
  std::optional<std::vector<int32_t>> shopDataStatus;

  PlayerData() = default;
  // Takes every member from the live profile's class-wide fields; the argument is not used.
  explicit PlayerData(const DataManagerScript& dataManager);

  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace iaido
