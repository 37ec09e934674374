#pragma once
// The fuzz target's round-trip check: a stream that decodes as a save record must, written again
// by our encoder and read back, give the same record. "The same" is judged on the encoded bytes,
// not by comparing records: a NaN float is a perfectly good stored value that never equals itself.

#include <cstdint>
#include <vector>

#include "game/progress/SaveLayout.h"

namespace iaido::fuzz {

// False when the bytes decode but the record does not survive being written and read back.
// Streams that do not decode at all pass (the reader's own checks cover them).
template <typename Decode, typename Encode>
bool SurvivesRoundTrip(const std::vector<uint8_t>& bytes, Decode decode, Encode encode) {
  auto first = decode(bytes);
  if (first.status != SaveLayout::Status::Ok) return true;
  const std::vector<uint8_t> written = encode(*first.record);
  auto second = decode(written);
  return second.status == SaveLayout::Status::Ok && encode(*second.record) == written;
}

}  // namespace iaido::fuzz
