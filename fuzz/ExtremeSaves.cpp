// Writes valid save files holding the extremes a damaged or hand-edited file can bring: huge lists,
// the limits of every integer, odd floats, arrays far longer or shorter than the game makes them.
// The soak run tours the game's screens on them and checks that it neither breaks nor writes a
// file it would refuse to read.
//   save_extremes SEED DIR

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "game/progress/PlayerData.h"
#include "game/progress/ProfileFields.h"
#include "game/progress/SaveLayout.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/ShrineData.h"

using iaido::PlayerData;
using iaido::ProfileFields;
using iaido::SaveLayout;
using iaido::ShrineData;

namespace {

// Everything random here comes from this one generator, seeded in main, so the order of draws
// decides what the files hold. Adding, removing or moving a draw changes every later value for the
// same seed.
std::mt19937 rng;

// One call in four returns a raw 32-bit draw, where the upper half of the range turns negative
// (4294967295 becomes -1). The others take an entry from the table, so limits and their neighbours
// come up often.
int32_t AnInt() {
  static const int32_t picks[] = {std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::min() + 1,
                                  -1000000000,
                                  -1,
                                  0,
                                  1,
                                  2,
                                  3,
                                  4,
                                  17,
                                  18,
                                  50,
                                  999999999,
                                  1000000000,
                                  std::numeric_limits<int32_t>::max() - 1,
                                  std::numeric_limits<int32_t>::max()};
  if (rng() % 4 == 0) return static_cast<int32_t>(rng());
  return picks[rng() % (sizeof picks / sizeof picks[0])];
}

// 1.4e-45f is the smallest subnormal and 3.4e38f lies just under the largest finite float.
// 16777217 is 2^24 + 1, which a float cannot hold, so it is stored as 16777216.
float AFloat() {
  static const float picks[] = {std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(),
                                1.4e-45f,
                                -1.4e-45f,
                                3.4e38f,
                                -3.4e38f,
                                -0.0f,
                                0.0f,
                                0.5f,
                                1.0f,
                                0.9f,
                                16777217.0f};
  return picks[rng() % (sizeof picks / sizeof picks[0])];
}

size_t ALength() {
  static const size_t picks[] = {0, 1, 3, 4, 15, 18, 50, 51, 1000, 20000, 65500};
  return picks[rng() % (sizeof picks / sizeof picks[0])];
}

// Half the calls repeat one value through the whole array, the others draw each element anew. The
// shared value is drawn in both cases, and n = 0 gives an empty vector.
std::vector<int32_t> Ints(size_t n) {
  std::vector<int32_t> v(n);
  const bool same = rng() % 2 == 0;
  const int32_t one = AnInt();
  for (auto& x : v) x = same ? one : AnInt();
  return v;
}

// Replaces any file already at the path. A path that cannot be opened gives false, because the
// write on a failed stream does nothing.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SEED DIR\n", argv[0]);
    return 2;
  }
  rng.seed(static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)));
  const std::string dir = argv[2];
  const std::string lib(iaido::SaveSystem::kLibraryName);

  PlayerData p;
  for (const ProfileFields::Field& f : ProfileFields::All()) {
    // Drawn for each field, even for a Boolean, which ignores it.
    const bool extreme = rng() % 3 != 0;  // some fields keep an ordinary value
    switch (f.kind) {
      case ProfileFields::Kind::Int32: p.*f.recI32 = extreme ? AnInt() : static_cast<int32_t>(rng() % 100); break;
      case ProfileFields::Kind::Single: p.*f.recF32 = extreme ? AFloat() : 0.5f; break;
      case ProfileFields::Kind::Boolean: p.*f.recB = rng() % 2 == 0; break;
      // One array in eight is absent, which differs from present but empty. For the rest, extreme
      // governs only the length: the ordinary 18 elements still come from AnInt.
      case ProfileFields::Kind::IntArray:
        if (rng() % 8 == 0)
          (p.*f.recInts).reset();
        else
          p.*f.recInts = Ints(extreme ? ALength() : 18);
        break;
      case ProfileFields::Kind::BoolArray:
        if (rng() % 8 == 0)
          (p.*f.recBools).reset();
        else
          p.*f.recBools = std::vector<bool>(extreme ? ALength() : 15, rng() % 2 == 0);
        break;
      // Nothing is set for lists here; the two shop lists are built together after the loop.
      case ProfileFields::Kind::IntList: break;
    }
  }
  // The shop lists: catalogue ids, unknown ids, repeats and any status, paired or not.
  const size_t items = ALength();
  p.shopDataID.emplace();
  p.shopDataStatus.emplace();
  for (size_t i = 0; i < items; ++i) {
    const int kind = static_cast<int>(rng() % 3);
    // The catalogue branch gives 101 to 112, 201 to 212, 301 to 312 or 401 to 412: draws of 5 and
    // 2 make 306. With only 48 such ids, long lists are bound to repeat some.
    p.shopDataID->push_back(kind == 0 ? static_cast<int32_t>(101 + rng() % 12 + 100 * (rng() % 4)) : AnInt());
    p.shopDataStatus->push_back(rng() % 2 == 0 ? static_cast<int32_t>(rng() % 4) : AnInt());
  }
  // Leaves ids without a status: 51 items keep 25 statuses.
  if (rng() % 6 == 0) p.shopDataStatus->resize(items / 2);

  ShrineData s;
  const size_t shrines = std::min<size_t>(ALength(), 20000);
  for (auto* list : {&s.shrineLP, &s.shrineLevel, &s.shrineGender, &s.shrineSkin, &s.shrineWeapon,
                     &s.shrineBaseMaterial, &s.shrineStyle, &s.shrineID}) {
    list->emplace();
    for (size_t i = 0; i < shrines; ++i) (*list)->push_back(rng() % 2 == 0 ? AnInt() : static_cast<int32_t>(i));
  }
  if (rng() % 5 != 0) {
    s.shrineEnemyKills.emplace();
    // One length serves every shrine, since the total is shrines times kills: 20000 shrines with
    // 18 each already make 360000 numbers.
    const size_t kills = shrines > 1000 ? 18 : std::min<size_t>(ALength(), 3000);
    for (size_t i = 0; i < shrines; ++i) s.shrineEnemyKills->push_back(Ints(kills));
  }

  // Only files within the read limit: larger ones are the damaged-save campaign's.
  int written = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<uint8_t> profile = SaveLayout::EncodePlayer(p, lib);
    if (profile.size() <= iaido::SaveSystem::kMaxFileBytes) {
      written += Write(dir + "/profile.ozk", profile) ? 1 : 0;
      break;
    }
    // A profile over the limit is cut and encoded once more: 65500 ids become 16375. The min keeps
    // a status list that is already shorter from growing.
    p.shopDataID->resize(p.shopDataID->size() / 4);
    p.shopDataStatus->resize(std::min(p.shopDataStatus->size(), p.shopDataID->size()));
  }
  // Shrines get no second attempt, so an oversized list leaves this file unwritten.
  std::vector<uint8_t> shrineBytes = SaveLayout::EncodeShrines(s, lib);
  if (shrineBytes.size() <= iaido::SaveSystem::kMaxFileBytes)
    written += Write(dir + "/shrines.ozk", shrineBytes) ? 1 : 0;
  // The count, 0 to 2, tells the caller how many files were written; the exit code stays 0 either
  // way.
  std::printf("%d\n", written);
  return 0;
}
