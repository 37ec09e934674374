// Save files: encoding and decoding a full profile and a collection of 50 shrines, in memory and
// through the data folder (atomic write with fsync, whole-file read). Prints microseconds per
// operation and the file size in bytes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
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

void EncodeProfile(benchmark::State& state) {
  FillProfile();
  const DataManagerScript manager;
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out = SaveLayout::EncodePlayer(PlayerData(manager), SaveSystem::kLibraryName);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void DecodeProfile(benchmark::State& state) {
  FillProfile();
  const DataManagerScript manager;
  const std::vector<uint8_t> file = SaveLayout::EncodePlayer(PlayerData(manager), SaveSystem::kLibraryName);
  for (auto _ : state) {
    auto decoded = SaveLayout::DecodePlayer(file);
    benchmark::DoNotOptimize(decoded.record);
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}

void EncodeShrines(benchmark::State& state) {
  FillProfile();
  const DataManagerScript manager;
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out = SaveLayout::EncodeShrines(ShrineData(manager), SaveSystem::kLibraryName);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void DecodeShrines(benchmark::State& state) {
  FillProfile();
  const DataManagerScript manager;
  const std::vector<uint8_t> file = SaveLayout::EncodeShrines(ShrineData(manager), SaveSystem::kLibraryName);
  for (auto _ : state) {
    auto decoded = SaveLayout::DecodeShrines(file);
    benchmark::DoNotOptimize(decoded.record);
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}

// Through the disk: SaveData / LoadData and SaveShrineData / LoadShrineData as the game calls them.
void SaveProfileToDisk(benchmark::State& state) {
  Folder folder;
  FillProfile();
  DataManagerScript manager;
  for (auto _ : state) manager.SaveData();
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.path / "profile.ozk"));
}

void LoadProfileFromDisk(benchmark::State& state) {
  Folder folder;
  FillProfile();
  DataManagerScript manager;
  manager.SaveData();
  for (auto _ : state) manager.LoadData();
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.path / "profile.ozk"));
}

void SaveShrinesToDisk(benchmark::State& state) {
  Folder folder;
  FillProfile();
  DataManagerScript manager;
  for (auto _ : state) manager.SaveShrineData();
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.path / "shrines.ozk"));
}

void LoadShrinesFromDisk(benchmark::State& state) {
  Folder folder;
  FillProfile();
  DataManagerScript manager;
  manager.SaveShrineData();
  for (auto _ : state) manager.LoadShrineData();
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.path / "shrines.ozk"));
}

BENCHMARK(EncodeProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeShrines)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeShrines)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveProfileToDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadProfileFromDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveShrinesToDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadShrinesFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iaido

BENCHMARK_MAIN();
