#pragma once
// The lines of IAIDO_PROFILE_FIELDS (ProfileRecord.h) as a table the code can walk: the member's
// name and type in the file, the record member it travels in, the class-wide field it lives in,
// the value a reset gives it and the range a load keeps it in. The reset, the load and save
// copies, the record's writer and reader and the harness dump all walk this table.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/progress/PlayerData.h"

namespace iaido {

class ProfileFields {
 public:
  ProfileFields() = delete;

  // How a field is stored (a LastRun field is an Int32 with keptByReset set).
  enum class Kind { Int32, Single, Boolean, IntArray, BoolArray, IntList };
  using Length = ProfileLength;

  using OptInts = std::optional<std::vector<int32_t>>;
  using OptBools = std::optional<std::vector<bool>>;

  struct Field {
    const char* live;    // the class-wide field (and the harness dump's key)
    const char* stored;  // the member in the profile file
    Kind kind;
    // Where it lives in the live profile (the one matching `kind`).
    int32_t* i32 = nullptr;
    float* f32 = nullptr;
    bool* b = nullptr;
    std::vector<int32_t>* ints = nullptr;
    std::vector<bool>* bools = nullptr;
    // The record member it travels in (the one matching `kind`).
    int32_t PlayerData::*recI32 = nullptr;
    float PlayerData::*recF32 = nullptr;
    bool PlayerData::*recB = nullptr;
    OptInts PlayerData::*recInts = nullptr;
    OptBools PlayerData::*recBools = nullptr;
    // After a reset: the scalar's value, the array's length (lists start empty).
    double resetValue = 0;
    // What the game itself can produce: a scalar's range, or each entry's.
    double lowest = 0;
    double highest = 0;
    Length resetLength = Length::None;
    Length loadLength = Length::None;
    bool keptByReset = false;  // the last run's figures wait for the menu across a reset
  };

  // The profile file's members, in the order they are stored.
  static const std::vector<Field>& All();
};

}  // namespace iaido
