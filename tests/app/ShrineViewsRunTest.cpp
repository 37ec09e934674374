#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "app/HarnessOptions.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app {
namespace {

namespace fs = std::filesystem;

// The shrine view and the garden through the harness: opened and closed by their buttons, the
// dump's screen following, and the garden scrolled by a finger on the touch path.
TEST(ShrineViewsRun, ButtonsOpenTheViewsAndAFingerScrollsTheGarden) {
  const fs::path dir = fs::temp_directory_path() / ("iaido-shrine-views-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The game's garden does not scroll with one region open; this one has room above.
  const fs::path content = dir / "content";
  fs::copy(IAIDO_SOURCE_DIR "/content", content, fs::copy_options::recursive);
  nlohmann::json views = nlohmann::json::parse(std::ifstream(content / "garden.json"));
  const float bottom = views["garden"]["bottomLimit"];
  views["garden"]["topLimit"][0] = bottom + 0.5f;
  std::ofstream(content / "garden.json") << views.dump();
  // Five low shrines: the menu shows its shrine button, and the garden keeps one region.
  WriteSaves(dir / "data", [] { AddShrines(5, 500); });
  std::ofstream(dir / "script.txt") << "100 press TransitionMainToShrine\n"
                                       "130 press ZenGardenModeON\n"
                                       "140 down 500 800\n"
                                       "142 move 500 780\n"  // 20 px down: the camera climbs 0.24
                                       "144 move 500 700\n"  // 80 px more would pass the top (0.5 up): dropped
                                       "146 up 500 700\n"
                                       "160 press ZenGardenModeOFF\n"
                                       "170 press TransitionShrineToMain\n";
  auto parsed = ParseHarnessOptions({"--headless", "--frames", "180", "--data-dir", (dir / "data").string(), "--script",
                                     (dir / "script.txt").string(), "--dump", (dir / "dump.jsonl").string(),
                                     "--dump-every", "10", "--content-dir", content.string()});
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  std::ostringstream err;
  ASSERT_EQ(RunHarness(parsed.options, err), 0) << err.str();

  std::vector<nlohmann::json> dumps;
  std::ifstream in(dir / "dump.jsonl");
  for (std::string line; std::getline(in, line);) dumps.push_back(nlohmann::json::parse(line));
  fs::remove_all(dir);
  auto at = [&](int frame) -> const nlohmann::json& {
    for (const auto& d : dumps)
      if (d.at("frame") == frame) return d;
    ADD_FAILURE() << "no dump at frame " << frame;
    return dumps.front();
  };

  struct Case {
    int frame;
    const char* screen;
  } cases[] = {{90, "menu"},       {120, "shrineView"}, {140, "zenGarden"}, {150, "zenGarden"},
               {160, "zenGarden"}, {170, "shrineView"}, {180, "menu"}};
  for (const Case& c : cases) EXPECT_EQ(at(c.frame).at("screen"), c.screen) << "frame " << c.frame;

  // Five shrines below 3800 LP: one region, its five stands filled best on top (stand 4).
  const auto& garden = at(150).at("ZenGardenShrineManagerScript");
  EXPECT_EQ(garden.at("regionNumber"), 1);
  nlohmann::json gardenStands(std::vector<std::nullptr_t>(15, nullptr));
  for (int k = 0; k < 5; ++k) gardenStands[static_cast<size_t>(4 - k)] = k + 1;
  EXPECT_EQ(garden.at("shrineBases"), gardenStands);
  nlohmann::json galleryStands(std::vector<std::nullptr_t>(10, nullptr));
  for (int k = 0; k < 5; ++k) galleryStands[static_cast<size_t>(k)] = k + 1;
  EXPECT_EQ(at(120).at("ShrineCollectionManagerScript").at("shrineBases"), galleryStands);
  const float start = at(140).at("ZenGardenShrineManagerScript").at("mainCamY");
  EXPECT_NEAR(garden.at("mainCamY").get<float>(), start + 20 * garden.at("speedModifier").get<float>(), 1e-4f);
}

}  // namespace
}  // namespace iaido::app
