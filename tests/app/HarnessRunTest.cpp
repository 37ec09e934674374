#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Harness.h"
#include "app/HarnessOptions.h"

namespace iaido::app {
namespace {

namespace fs = std::filesystem;

class HarnessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("iaido-harness-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Run(std::vector<std::string> args, std::string* errText = nullptr) {
    auto parsed = ParseHarnessOptions(args);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream err;
    int code = RunHarness(parsed.options, err);
    if (errText) *errText = err.str();
    return code;
  }
  fs::path dir;
};

TEST_F(HarnessRun, OneSeedGivesIdenticalDumps) {
  for (int run = 0; run < 2; ++run) {
    fs::path data = dir / ("data" + std::to_string(run));
    fs::create_directories(data);
    ASSERT_EQ(Run({"--headless", "--battle", "--skip-tutorials", "--seed", "7", "--frames", "900", "--autoplay",
                   "human", "--data-dir", data.string(), "--dump", (dir / ("d" + std::to_string(run))).string()}),
              0);
  }
  std::string a = Read(dir / "d0"), b = Read(dir / "d1");
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST_F(HarnessRun, ABadScriptLineFailsWithItsLineNumber) {
  fs::path script = dir / "bad.txt";
  std::ofstream(script) << "# strike twice\n10 swipe 1\n20 swipe 9\n";
  std::string err;
  EXPECT_EQ(Run({"--headless", "--battle", "--script", script.string()}, &err), 2);
  EXPECT_NE(err.find("bad.txt:3: 'swipe' needs a direction code 1 to 4"), std::string::npos) << err;
}

TEST_F(HarnessRun, PressingAMissingButtonNamesIt) {
  fs::path script = dir / "press.txt";
  std::ofstream(script) << "5 press NoSuchButton\n";
  std::string err;
  EXPECT_EQ(Run({"--headless", "--battle", "--frames", "30", "--script", script.string()}, &err), 4);
  EXPECT_NE(err.find("press.txt:1: no button named 'NoSuchButton'"), std::string::npos) << err;
}

TEST_F(HarnessRun, ABadContentFileNamesTheFile) {
  fs::path content = dir / "content";
  fs::copy(IAIDO_SOURCE_DIR "/content", content, fs::copy_options::recursive);
  std::ofstream(content / "enemies.json") << "{ \"templates\": [ { \"name\": 3 } ] }";
  std::string err;
  EXPECT_NE(Run({"--headless", "--battle", "--frames", "5", "--content-dir", content.string()}, &err), 0);
  EXPECT_NE(err.find("enemies.json"), std::string::npos) << err;
}

}  // namespace
}  // namespace iaido::app
