#pragma once
// The two save records in the binary object-graph format: what our writer emits and the closed
// list of layouts the reader accepts. Nothing in a file selects code: a root is accepted only as
// "PlayerData" or "ShrineData" with known member names of the expected types, and lists only as
// the runtime's generic list of Int32 or of Int32 arrays (either runtime family).
//
// A root member this build does not know (a later build added it) is ignored and named in
// `ignored`, as the runtime's own formatter ignores it; a known member of another type is still
// refused. A ShrineData without shrineEnemyKills reads with no kill array for any shrine.
//
// New files carry the library name given, the runtime-4 list names, lists with the capacity the
// runtime's list grows to (0, then 4, doubling) and empty lists of one kind sharing one empty
// backing array, as the runtime writes them. Older files may lack members (their arrays and
// lists read as absent) and may carry any library name and any list capacity; only the first
// _size entries of a list count.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/PlayerData.h"
#include "game/progress/ShrineData.h"

namespace iaido {

class SaveLayout {
 public:
  SaveLayout() = delete;

  static std::vector<uint8_t> EncodePlayer(const PlayerData& data, std::string_view library);
  static std::vector<uint8_t> EncodeShrines(const ShrineData& data, std::string_view library);

  enum class Status { Ok, WrongRoot, Damaged };
  template <typename T>
  struct Decoded {
    Status status = Status::Damaged;
    std::optional<T> record;  // set when Ok
    std::string reason;       // for Damaged: what was wrong, with the byte offset when known
    // Members of the root this build does not know (a later build's fields), left unread.
    std::vector<std::string> ignored;
  };
  static Decoded<PlayerData> DecodePlayer(const std::vector<uint8_t>& bytes);
  static Decoded<ShrineData> DecodeShrines(const std::vector<uint8_t>& bytes);

  // The capacity the runtime's list has after `count` appends to an empty list.
  static int32_t ListCapacity(int32_t count);
};

}  // namespace iaido
