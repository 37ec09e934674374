#pragma once
// The profile a kill-during-save trial writes: every counter holds the same value v, so a file
// that mixes two saves, or one cut short, shows at once. Shared by the trial in the test suite and
// its long version (save_kill_soak).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/progress/DataManagerScript.h"
#include "game/progress/PlayerData.h"

namespace iaido::fuzz {

inline void FillWholeSaveProfile(int32_t v) {
  using D = DataManagerScript;
  D::runCount = v;
  D::totalLP = v;
  D::bestLP = v;
  D::totalCrystal = v;
  D::shieldUseCounter = v;
  D::perEnemyTotalKills.assign(18, v);
  D::achievementArray.assign(static_cast<size_t>(8 + v % 5), v);
  D::shopDataID.assign(static_cast<size_t>(v % 40), v);
  D::shopDataStatus.assign(static_cast<size_t>(v % 40), v);
}

// True when the loaded profile is one whole save made by FillWholeSaveProfile.
inline bool IsWholeSave(const PlayerData& d) {
  const int32_t v = d.runCount;
  bool ok = d.totalLP == v && d.bestLP == v && d.totalCrystal == v && d.shieldUseCounter == v;
  ok = ok && d.perEnemyTotalKills == std::vector<int32_t>(18, v);
  ok = ok && d.achievementArray == std::vector<int32_t>(static_cast<size_t>(8 + v % 5), v);
  ok = ok && d.shopDataID == std::vector<int32_t>(static_cast<size_t>(v % 40), v);
  return ok && d.shopDataStatus == d.shopDataID;
}

}  // namespace iaido::fuzz
