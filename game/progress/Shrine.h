#pragma once
// One stored shrine: a statue raised after a finished run. Lives in DataManagerScript::shrineList
// (highest LP first, at most 50) and in the shrine file, where it is spread over nine lists.

#include <cstdint>
#include <utility>
#include <vector>

namespace iaido {

struct Shrine {
  int32_t shrineID = 0;  // the run number
  int32_t shrineLP = 0;
  int32_t shrineLevel = 0;
  int32_t shrineGender = 0;  // 0 male, 1 female
  int32_t shrineSkin = 0;
  int32_t shrineWeapon = 0;
  int32_t shrineBaseMaterial = 0;
  int32_t shrineStyle = 0;
  std::vector<int32_t> shrineEnemyKills;  // the run's kills per enemy kind (empty: none stored)

  Shrine() = default;
  Shrine(int32_t id, int32_t lp, int32_t lvl, int32_t gender, int32_t skin, int32_t weapon, int32_t baseMat,
         int32_t style, std::vector<int32_t> kills)
      : shrineID(id),
        shrineLP(lp),
        shrineLevel(lvl),
        shrineGender(gender),
        shrineSkin(skin),
        shrineWeapon(weapon),
        shrineBaseMaterial(baseMat),
        shrineStyle(style),
        shrineEnemyKills(std::move(kills)) {}

  friend bool operator==(const Shrine&, const Shrine&) = default;
};

}  // namespace iaido
