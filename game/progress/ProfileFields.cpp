/*
 * Builds the one table that links a profile value's place in the running game, its place in the
 * record and its name in the file. Each small builder fills a Field and sets just the pointer pair
 * that fits its kind, leaving the others null. The rows hold addresses of DataManagerScript's
 * class-wide fields, not values, so code walking the table sees the profile as it is at that
 * moment. SaveLayout writes members in row order but finds them by stored name when reading, so
 * moving a row changes new files yet old ones still load. Renaming a stored name makes old files
 * fail as having an unknown member.
 */
#include "game/progress/ProfileFields.h"

#include "game/progress/DataManagerScript.h"

namespace iaido {

namespace {

using D = DataManagerScript;
using F = ProfileFields::Field;
using K = ProfileFields::Kind;
using L = ProfileFields::Length;

// Live and stored names are separate because some differ: `sessionLP` is kept in the file as
// `previousSessionLP`. The reset value is a double, which holds every int32_t exactly.
F Int(const char* live, const char* stored, int32_t* field, int32_t PlayerData::*member, double reset = 0) {
  F f{live, stored, K::Int32};
  f.i32 = field;
  f.recI32 = member;
  f.resetValue = reset;
  return f;
}

// A figure of the last run, which the menu has not shown yet: a reset leaves it alone.
F LastRun(const char* live, const char* stored, int32_t* field, int32_t PlayerData::*member) {
  // Starts from an ordinary integer row, so the figure is encoded and decoded like any other and
  // only the flag sets it apart.
  F f = Int(live, stored, field, member);
  f.keptByReset = true;
  return f;
}

// One name serves both the live field and the file. Widening the float reset value to double loses
// nothing, so casting it back gives the same float.
F Float(const char* name, float* field, float PlayerData::*member, float reset) {
  F f{name, name, K::Single};
  f.f32 = field;
  f.recF32 = member;
  f.resetValue = static_cast<double>(reset);
  return f;
}

// Takes no reset value, so `resetValue` stays at its default of 0.
F Bool(const char* name, bool* field, bool PlayerData::*member) {
  F f{name, name, K::Boolean};
  f.b = field;
  f.recB = member;
  return f;
}

// Reset and load lengths are given apart because they can differ: `perEnemyTotalKills` has a
// length for a reset but `None` for a load.
F Ints(const char* name, std::vector<int32_t>* field, ProfileFields::OptInts PlayerData::*member, L reset, L load) {
  F f{name, name, K::IntArray};
  f.ints = field;
  f.recInts = member;
  f.resetLength = reset;
  f.loadLength = load;
  return f;
}

// Uses its own pointer pair because `std::vector<bool>` is a distinct type from the integer
// vectors. One length serves both reset and load.
F Bools(const char* name, std::vector<bool>* field, ProfileFields::OptBools PlayerData::*member, L length) {
  F f{name, name, K::BoolArray};
  f.bools = field;
  f.recBools = member;
  f.resetLength = length;
  f.loadLength = length;
  return f;
}

// Shares the `ints` and `recInts` pointers with Ints, so `kind` alone tells SaveLayout to write a
// generic list instead of a bare array. Both lengths stay `None`.
F List(const char* name, std::vector<int32_t>* field, ProfileFields::OptInts PlayerData::*member) {
  F f{name, name, K::IntList};
  f.ints = field;
  f.recInts = member;
  return f;
}

}  // namespace

const std::vector<ProfileFields::Field>& ProfileFields::All() {
  // Filled on the first call and constant from then on, so pointers to its rows, such as those
  // DecodePlayer looks up by name, stay valid for the rest of the program.
  static const std::vector<Field> fields = {
      Int("runCount", "runCount", &D::runCount, &PlayerData::runCount),
      Int("totalLP", "totalLP", &D::totalLP, &PlayerData::totalLP),
      Int("playerLevel", "playerLevel", &D::playerLevel, &PlayerData::playerLevel, 1),
      Int("bestLP", "bestLP", &D::bestLP, &PlayerData::bestLP),
      Int("totalCrystal", "totalCrystal", &D::totalCrystal, &PlayerData::totalCrystal),
      LastRun("sessionLP", "previousSessionLP", &D::sessionLP, &PlayerData::previousSessionLP),
      LastRun("sessionCrystal", "previousSessionCrystal", &D::sessionCrystal, &PlayerData::previousSessionCrystal),
      Int("bestRunNumber", "bestRunNumber", &D::bestRunNumber, &PlayerData::bestRunNumber),
      Int("reviewRequestNumber", "reviewRequestNumber", &D::reviewRequestNumber, &PlayerData::reviewRequestNumber),
      Float("globalDiff", &D::globalDiff, &PlayerData::globalDiff, D::kDefaultGlobalDiff),
      Float("sessionDifficultyLevelModifier", &D::sessionDifficultyLevelModifier,
            &PlayerData::sessionDifficultyLevelModifier, D::kDefaultDifficultyModifier),
      Float("timeplayed", &D::timeplayed, &PlayerData::timeplayed, 0.0f),
      Bool("restartButtonPressed", &D::restartButtonPressed, &PlayerData::restartButtonPressed),
      Int("playerGender", "equippedGender", &D::playerGender, &PlayerData::equippedGender),
      Int("playerSkin", "equippedSkin", &D::playerSkin, &PlayerData::equippedSkin),
      Int("shrinBaseMaterial", "equippedShrineBaseMat", &D::shrinBaseMaterial, &PlayerData::equippedShrineBaseMat),
      Int("playerWeapon", "equippedWeapon", &D::playerWeapon, &PlayerData::equippedWeapon),
      Int("shrineStyle", "equippedShrineStyle", &D::shrineStyle, &PlayerData::equippedShrineStyle),
      Int("equippedPowerActive", "equippedPowerActive", &D::equippedPowerActive, &PlayerData::equippedPowerActive),
      Int("equippedPowerPassive", "equippedPowerPassive", &D::equippedPowerPassive, &PlayerData::equippedPowerPassive),
      Int("totalKills", "totalKills", &D::totalKills, &PlayerData::totalKills),
      // Taken as stored when loaded: the end of a run sizes it.
      Ints("perEnemyTotalKills", &D::perEnemyTotalKills, &PlayerData::perEnemyTotalKills, L::EnemyKinds, L::None),
      Ints("activePowerCount", &D::activePowerCount, &PlayerData::activePowerCount, L::ActivePowers, L::ActivePowers),
      Ints("passivePowerCount", &D::passivePowerCount, &PlayerData::passivePowerCount, L::PassivePowers,
           L::PassivePowers),
      Ints("achievementArray", &D::achievementArray, &PlayerData::achievementArray, L::AchievementCards,
           L::AchievementCards),
      Bools("tutorialCompletion", &D::tutorialCompletion, &PlayerData::tutorialCompletion, L::Tutorials),
      Int("bestPerfectCount", "bestPerfectCount", &D::bestPerfectCount, &PlayerData::bestPerfectCount),
      Int("bestKillCount", "bestKillCount", &D::bestKillCount, &PlayerData::bestKillCount),
      Int("kunaiUseCounter", "kunaiUseCounter", &D::kunaiUseCounter, &PlayerData::kunaiUseCounter),
      Int("shurikenUseCounter", "shurikenUseCounter", &D::shurikenUseCounter, &PlayerData::shurikenUseCounter),
      Int("bombUseCounter", "bombUseCounter", &D::bombUseCounter, &PlayerData::bombUseCounter),
      Int("lightningUseCounter", "lightningUseCounter", &D::lightningUseCounter, &PlayerData::lightningUseCounter),
      Int("shieldUseCounter", "shieldUseCounter", &D::shieldUseCounter, &PlayerData::shieldUseCounter),
      List("shopDataID", &D::shopDataID, &PlayerData::shopDataID),
      List("shopDataStatus", &D::shopDataStatus, &PlayerData::shopDataStatus),
  };
  return fields;
}

}  // namespace iaido
