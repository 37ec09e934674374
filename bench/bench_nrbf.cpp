// Save files: encoding and decoding a full profile and a collection of 50 shrines, in memory and
// through the data folder (atomic write with fsync, whole-file read). Prints microseconds per
// operation and the file size in bytes.

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/files/FileStore.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveLayout.h"
#include "game/progress/SaveSystem.h"

namespace iaido {
namespace {

using D = DataManagerScript;

// A long-played profile: every array at full length, a well-stocked shop.
void FillProfile() {
  D::ResetStatics();
  D::runCount = 480;
  D::totalLP = 2500000;
  D::playerLevel = 40;
  D::perEnemyTotalKills.assign(36, 1234);
  D::activePowerCount = {9, 9, 9, 9};
  D::passivePowerCount = {3, 3, 3};
  D::achievementArray.assign(40, 4);
  D::tutorialCompletion.assign(15, true);
  for (int i = 0; i < 80; ++i) {
    D::shopDataID.push_back(1000 + i);
    D::shopDataStatus.push_back(i % 4);
  }
  for (int i = 0; i < 50; ++i) {
    D::shrineList.emplace_back(480 - i, 90000 - i * 700, 30, i % 2, i % 6, i % 8, i % 4, i % 5,
                               std::vector<int32_t>(36, i));
  }
}

struct Folder {
  Folder() : path(std::filesystem::temp_directory_path() / ("iaido-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
    store = std::make_unique<FileStore>(path.string());
    SaveSystem::SetFileStore(store.get());
  }
  ~Folder() {
    SaveSystem::SetFileStore(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
  std::unique_ptr<FileStore> store;
};

// One of the two save files: how its record is made from the live profile and coded, how it is
// decoded, how the game writes and reads it through the data folder, and its name there.
struct SaveFile {
  std::vector<uint8_t> (*encode)(const DataManagerScript&);
  void (*decode)(const std::vector<uint8_t>&);
  void (DataManagerScript::*save)();
  void (DataManagerScript::*load)();
  const char* fileName;
};

const SaveFile kProfile{
    [](const D& manager) { return SaveLayout::EncodePlayer(PlayerData(manager), SaveSystem::kLibraryName); },
    [](const std::vector<uint8_t>& file) {
      auto decoded = SaveLayout::DecodePlayer(file);
      benchmark::DoNotOptimize(decoded.record);
    },
    &D::SaveData, &D::LoadData, "profile.ozk"};

const SaveFile kShrines{
    [](const D& manager) { return SaveLayout::EncodeShrines(ShrineData(manager), SaveSystem::kLibraryName); },
    [](const std::vector<uint8_t>& file) {
      auto decoded = SaveLayout::DecodeShrines(file);
      benchmark::DoNotOptimize(decoded.record);
    },
    &D::SaveShrineData, &D::LoadShrineData, "shrines.ozk"};

void Encode(benchmark::State& state, const SaveFile& save) {
  FillProfile();
  const DataManagerScript manager;
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out = save.encode(manager);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void Decode(benchmark::State& state, const SaveFile& save) {
  FillProfile();
  const DataManagerScript manager;
  const std::vector<uint8_t> file = save.encode(manager);
  for (auto _ : state) save.decode(file);
  state.counters["bytes"] = static_cast<double>(file.size());
}

// Through the disk, as the game calls them: SaveData / LoadData and SaveShrineData / LoadShrineData.
void SaveToDisk(benchmark::State& state, const SaveFile& save) {
  Folder folder;
  FillProfile();
  DataManagerScript manager;
  for (auto _ : state) (manager.*save.save)();
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.path / save.fileName));
}

void LoadFromDisk(benchmark::State& state, const SaveFile& save) {
  Folder folder;
  FillProfile();
  DataManagerScript manager;
  (manager.*save.save)();
  for (auto _ : state) (manager.*save.load)();
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.path / save.fileName));
}

BENCHMARK_CAPTURE(Encode, Profile, kProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Decode, Profile, kProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Encode, Shrines, kShrines)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Decode, Shrines, kShrines)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SaveToDisk, Profile, kProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadFromDisk, Profile, kProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SaveToDisk, Shrines, kShrines)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadFromDisk, Shrines, kShrines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iaido

BENCHMARK_MAIN();
