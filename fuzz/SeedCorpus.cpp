// Writes the fuzzer's seed corpus: save files made by our writer (profiles and shrine files of
// several shapes) and, when a vector folder is given, the streams in it as raw bytes.
//   nrbf_seed_corpus OUT_DIR [VECTOR_DIR]

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/progress/SaveLayout.h"
#include "tests/nrbf/VectorBytes.h"

namespace fs = std::filesystem;
using iaido::PlayerData;
using iaido::SaveLayout;
using iaido::ShrineData;

namespace {

// Writes one seed, replacing a file of the same name. A stream that could not be opened converts
// to false, which main adds to its count as 0.
bool Put(const fs::path& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

PlayerData Profile(int variant) {
  PlayerData d;
  d.runCount = variant * 3;
  d.totalLP = variant * 12345;
  d.playerLevel = 1 + variant;
  d.globalDiff = 0.5f + 0.1f * static_cast<float>(variant);
  d.restartButtonPressed = variant % 2 == 1;
  // Variant 0 leaves these five arrays at their defaults. Variant 2 gives 12 kill counters, 8
  // achievements and 10 tutorial flags.
  if (variant > 0) {
    d.perEnemyTotalKills = std::vector<int32_t>(static_cast<size_t>(6 * variant), variant);
    d.activePowerCount = std::vector<int32_t>{1, 2, 3, 4};
    d.passivePowerCount = std::vector<int32_t>{5, 6, 7};
    d.achievementArray = std::vector<int32_t>(static_cast<size_t>(4 * variant), 1);
    d.tutorialCompletion = std::vector<bool>(static_cast<size_t>(5 * variant), true);
  }
  // Variant 1 leaves both shop lists at their defaults, while variant 0 assigns empty ones;
  // variants 2 and 3 give 4 and 6 entries. The two lists keep equal lengths.
  if (variant != 1) {
    d.shopDataID = std::vector<int32_t>(static_cast<size_t>(variant * 2), 7);
    d.shopDataStatus = std::vector<int32_t>(static_cast<size_t>(variant * 2), 2);
  }
  return d;
}

ShrineData Shrines(int count) {
  ShrineData s;
  for (auto* list : {&s.shrineLP, &s.shrineLevel, &s.shrineGender, &s.shrineSkin, &s.shrineWeapon,
                     &s.shrineBaseMaterial, &s.shrineStyle, &s.shrineID}) {
    // Creates the list before filling it, so a count of 0 gives a list that is present but empty.
    list->emplace();
    for (int i = 0; i < count; ++i) (*list)->push_back(i * 17);
  }
  s.shrineEnemyKills.emplace();
  for (int i = 0; i < count; ++i) {
    // With 12 shrines, indices 2, 5, 8 and 11 get a null entry, 0 and 7 an empty list, and 10
    // three values of 10.
    if (i % 3 == 2) {
      s.shrineEnemyKills->push_back(std::nullopt);
    } else {
      s.shrineEnemyKills->push_back(std::vector<int32_t>(static_cast<size_t>(i % 7), i));
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR [VECTOR_DIR]\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  // An existing folder is fine; a failure throws, as this overload takes no error code.
  fs::create_directories(out);
  int written = 0;
  for (int v = 0; v < 4; ++v) {
    written += Put(out, "profile-" + std::to_string(v), SaveLayout::EncodePlayer(Profile(v), "Iaido"));
  }
  for (int n : {0, 1, 5, 12}) {
    written += Put(out, "shrines-" + std::to_string(n), SaveLayout::EncodeShrines(Shrines(n), "Iaido"));
  }
  if (argc >= 3 && fs::is_directory(argv[2])) {
    for (const auto& e : fs::recursive_directory_iterator(argv[2])) {
      // Matches the extension exactly, dot and case included, and skips the rest of the tree.
      const auto ext = e.path().extension();
      if (ext != ".nrbf" && ext != ".hex") continue;
      written += Put(out, "vector-" + e.path().stem().string(), iaido::nrbf::test::LoadVectorFile(e.path()));
    }
  }
  std::printf("%d seed files in %s\n", written, out.string().c_str());
  // Fails only when not one seed was written.
  return written > 0 ? 0 : 1;
}
