/*
 * Gives each progress test an empty folder of its own behind SaveSystem, so saves become real
 * files that a test can read, overwrite or look for by name. SetUp installs the store, resets the
 * static profile and then wires manager_, and TearDown detaches the store before deleting the
 * folder. A derived fixture that overrides SetUp has to call this one first. The wired hooks
 * append text to calls, which Called searches for an exact match.
 */
#pragma once
// A temporary data folder installed as the save folder, a clean live profile, and a
// DataManagerScript whose menu and store hooks record what they were asked.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/files/FileStore.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveSystem.h"

namespace iaido::test {

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for tests within one process.
    folder_ = std::filesystem::temp_directory_path() /
              ("iaido-progress-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // A process id can come round again, so a folder left by a run that ended before TearDown is
    // cleared first.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    store_ = std::make_unique<FileStore>(folder_.string());
    SaveSystem::SetFileStore(store_.get());
    DataManagerScript::ResetStatics();
    Wire(manager_);
  }
  void TearDown() override {
    // SaveSystem was given a raw pointer, so it is detached while store_ still exists.
    SaveSystem::SetFileStore(nullptr);
    DataManagerScript::ResetStatics();
    // With an error code, a folder that cannot be removed does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Binds the hooks to this fixture's recorders and the scene counts.
  void Wire(DataManagerScript& m) {
    // The hooks capture this fixture, so a wired manager must not call them after the fixture is
    // gone.
    m.setStats = [this](int32_t lp, int32_t crystal) {
      calls.push_back("SetStats(" + std::to_string(lp) + "," + std::to_string(crystal) + ")");
    };
    m.setupAchievements = [this] { calls.push_back("SetupAchievements"); };
    m.sortAchievements = [this] { calls.push_back("SortAchievements"); };
    m.hideShrineButton = [this] { calls.push_back("HideShrineButton"); };
    m.hideAchievementsButton = [this] { calls.push_back("HideAchievementsButton"); };
    m.setupStoreLists = [this] { calls.push_back("SetupStoreLists"); };
    m.setupStoreDisplay = [this] { calls.push_back("SetupStoreDisplay"); };
    // The counts are read at the time of the call, so a test may change enemyKinds or
    // achievementCards after wiring.
    m.enemyKindCount = [this] { return enemyKinds; };
    m.achievementCardCount = [this] { return achievementCards; };
  }

  std::filesystem::path PathOf(const std::string& name) const { return folder_ / name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
  // A missing file comes back as an empty vector, so use Exists to tell it from an empty one.
  std::vector<uint8_t> ReadFile(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  bool Called(const std::string& call) const {
    for (const std::string& c : calls) {
      if (c == call) return true;
    }
    return false;
  }

  std::filesystem::path folder_;
  std::unique_ptr<FileStore> store_;
  DataManagerScript manager_;
  std::vector<std::string> calls;
  int32_t enemyKinds = 18;
  int32_t achievementCards = 8;
};

}  // namespace iaido::test
