#pragma once
// A test that runs the harness in process, with a fresh folder of its own for its files.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Harness.h"
#include "app/HarnessOptions.h"
#include "engine/files/FileStore.h"
#include "game/progress/DataManagerScript.h"
#include "game/progress/SaveSystem.h"

namespace iaido::app {

// Writes a fresh profile and shrine file into `folder`, changed by `edit` on the live profile
// before they are written (every tutorial done).
template <class Edit>
void WriteSaves(const std::filesystem::path& folder, Edit edit) {
  FileStore store(folder.string());
  SaveSystem::SetFileStore(&store);
  DataManagerScript::ResetStatics();
  DataManagerScript manager;
  manager.ResetData();
  DataManagerScript::tutorialCompletion.assign(DataManagerScript::tutorialCompletion.size(), true);
  edit();
  EXPECT_TRUE(SaveSystem::SavePlayer(manager));
  EXPECT_TRUE(SaveSystem::SaveShrineData(manager));
  SaveSystem::SetFileStore(nullptr);
  DataManagerScript::ResetStatics();
}

// `count` shrines of falling LP from `bestLP`, the best first.
inline void AddShrines(int count, int32_t bestLP) {
  for (int k = 0; k < count; ++k)
    DataManagerScript::shrineList.emplace_back(k + 1, bestLP - 10 * k, 2, 0, 0, 0, 0, 0, std::vector<int32_t>{3});
}

class HarnessFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("iaido-harness-test-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  // Removed once the test's own members are gone: a game session still saving in the background
  // finishes its writes first.
  ~HarnessFolderTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The harness's exit code for `args`; errText receives what it wrote to its error stream.
  int Run(std::vector<std::string> args, std::string* errText = nullptr) {
    auto parsed = ParseHarnessOptions(args);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream err;
    int code = RunHarness(parsed.options, err);
    if (errText) *errText = err.str();
    return code;
  }
  std::filesystem::path dir;
};

}  // namespace iaido::app
