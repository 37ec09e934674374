#pragma once
// The shrine file's root record: the collection spread over nine lists, entry i of each list
// belonging to the same shrine, in the collection's order (highest LP first). A list absent from
// the file (null) is std::nullopt; a shrine whose kill array is null has std::nullopt there.

#include <cstdint>
#include <optional>
#include <vector>

namespace iaido {

class DataManagerScript;

struct ShrineData {
  using IntList = std::optional<std::vector<int32_t>>;
  IntList shrineLP;
  IntList shrineLevel;
  IntList shrineGender;
  IntList shrineSkin;
  IntList shrineWeapon;
  IntList shrineBaseMaterial;
  IntList shrineStyle;
  IntList shrineID;
  std::optional<std::vector<std::optional<std::vector<int32_t>>>> shrineEnemyKills;

  ShrineData() = default;
  // Builds the nine lists fresh from DataManagerScript::shrineList; the argument is not used.
  explicit ShrineData(const DataManagerScript& dataManager);

  friend bool operator==(const ShrineData&, const ShrineData&) = default;
};

}  // namespace iaido
