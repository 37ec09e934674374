#pragma once
// The profile file's root record: one member per line of IAIDO_PROFILE_FIELDS, in the order they
// are stored, under their names in the file. Built from the live profile for saving; read back by
// DataManagerScript::LoadData. An absent array or list (a null in the file, as older builds wrote)
// is std::nullopt, so loading can tell it from an empty one.

#include "game/progress/ProfileRecord.h"

namespace iaido {

class DataManagerScript;

struct PlayerData {
#define IAIDO_RECORD_MEMBER(kind, live, stored, ...) ProfileRecordType<ProfileKind::kind> stored{};
  IAIDO_PROFILE_FIELDS(IAIDO_RECORD_MEMBER)
#undef IAIDO_RECORD_MEMBER

  PlayerData() = default;
  // Takes every member from the live profile's class-wide fields; the argument is not used.
  explicit PlayerData(const DataManagerScript& dataManager);

  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace iaido
