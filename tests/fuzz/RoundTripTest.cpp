// The fuzz target's round-trip check. A small record with its own byte layout stands in for the
// save records, so the check is tested apart from what the save layouts accept.

#include "fuzz/RoundTrip.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

#include "game/progress/SaveLayout.h"

namespace iaido {
namespace {

struct Record {
  float value = 0;
  int32_t count = 0;
  friend bool operator==(const Record&, const Record&) = default;
};

std::vector<uint8_t> Encode(const Record& r) {
  std::vector<uint8_t> b(8);
  std::memcpy(b.data(), &r.value, 4);
  std::memcpy(b.data() + 4, &r.count, 4);
  return b;
}

SaveLayout::Decoded<Record> Decode(const std::vector<uint8_t>& b) {
  SaveLayout::Decoded<Record> d;
  if (b.size() != 8) return d;
  Record r;
  std::memcpy(&r.value, b.data(), 4);
  std::memcpy(&r.count, b.data() + 4, 4);
  d.status = SaveLayout::Status::Ok;
  d.record = r;
  return d;
}

TEST(FuzzRoundTrip, StoredFloatsOfEveryKindSurvive) {
  const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                          -std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -0.0f,
                          1e-45f,
                          0.75f};
  for (float v : values) {
    EXPECT_TRUE(fuzz::SurvivesRoundTrip(Encode({v, 3}), Decode, Encode)) << v;
  }
}

TEST(FuzzRoundTrip, ARecordThatChangesOnTheWayBackIsCaught) {
  const std::vector<uint8_t> bytes = Encode({std::numeric_limits<float>::quiet_NaN(), 3});
  // A reader that loses one count each time it reads: the second reading differs from the first.
  const auto lossy = [](const std::vector<uint8_t>& b) {
    auto r = Decode(b);
    if (r.record) r.record->count -= 1;
    return r;
  };
  EXPECT_FALSE(fuzz::SurvivesRoundTrip(bytes, lossy, Encode));
  // A writer whose output the reader refuses.
  const auto broken = [](const Record& r) {
    std::vector<uint8_t> b = Encode(r);
    b.pop_back();
    return b;
  };
  EXPECT_FALSE(fuzz::SurvivesRoundTrip(bytes, Decode, broken));
}

TEST(FuzzRoundTrip, StreamsThatAreNoRecordPass) {
  EXPECT_TRUE(fuzz::SurvivesRoundTrip({0x00, 0x01, 0x02}, Decode, Encode));
}

TEST(FuzzRoundTrip, TheRealProfileLayoutSurvives) {
  PlayerData d;
  d.runCount = 7;
  d.globalDiff = 0.75f;
  const auto encode = [](const PlayerData& p) { return SaveLayout::EncodePlayer(p, "Fuzz"); };
  const std::vector<uint8_t> bytes = encode(d);
  ASSERT_EQ(SaveLayout::DecodePlayer(bytes).status, SaveLayout::Status::Ok);
  EXPECT_TRUE(fuzz::SurvivesRoundTrip(bytes, SaveLayout::DecodePlayer, encode));
}

}  // namespace
}  // namespace iaido
