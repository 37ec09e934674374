/*
 * Checks that player settings survive a trip through settings.json, that unusable content falls
 * back without harming the saves, and that the settings screen acts on both mixer and disk. The
 * settings live in static state, so a test that proves something was saved clears that state
 * before loading it again. Tests of the file work through the fixture's store, while tests of the
 * screen build an engine and scene over the same folder.
 */
#include "game/settings/GameSettings.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "engine/app/StandaloneEngine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/files/FileStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/settings/SettingsScreen.h"
#include "tests/game/progress/ProgressTestKit.h"

namespace iaido {
namespace {

class SettingsFileTest : public test::ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    // The current settings are static and outlive a test, so they are cleared on both sides of
    // each one.
    GameSettings::ResetStatics();
  }
  void TearDown() override {
    GameSettings::ResetStatics();
    ProgressTest::TearDown();
  }
  // A settings screen in a scene whose engine has the test's store and a mixer.
  SettingsScreen& Screen() {
    // The engine opens the fixture's own folder, so whatever the screen writes can be read back
    // through store_ and ReadFile.
    engine_ = std::make_unique<StandaloneEngine>(StandaloneOptions{.seed = 1, .dataFolder = folder_.string()});
    scene_ = std::make_unique<Scene>(engine_->Context(), 1, "Settings");
    auto& screen = scene_->CreateObject("Settings UI").AddComponent<SettingsScreen>();
    screen.dataManager = &manager_;
    return screen;
  }
  // Declared before scene_ because members are destroyed in reverse order: the scene, built on
  // this engine's context, has to go first.
  std::unique_ptr<StandaloneEngine> engine_;
  std::unique_ptr<Scene> scene_;

  void WriteText(const std::string& name, const std::string& text) {
    WriteFile(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
};

TEST_F(SettingsFileTest, EverySettingSurvivesASaveAndALoad) {
  // One volume is 0, a legal value that must come back as 0 and not be taken for a missing one.
  const Settings changed{30, 0, false, true, true, true};
  GameSettings::current = changed;
  ASSERT_TRUE(GameSettings::Save(*store_));
  GameSettings::ResetStatics();
  GameSettings::Load(*store_);
  EXPECT_EQ(GameSettings::current, changed);
  EXPECT_FALSE(Exists("profile.ozk")) << "settings never write a save";
}

TEST_F(SettingsFileTest, NoFileMeansDefaultsWithoutALogLine) {
  // Load has to overwrite this value; leaving the current settings alone when no file exists would
  // fail the test.
  GameSettings::current.leftHanded = true;
  LogCapture log;
  GameSettings::Load(*store_);
  EXPECT_EQ(GameSettings::current, Settings{});
  EXPECT_TRUE(log.Lines().empty());
}

// A settings file that cannot be used costs the settings it spoils, with a line naming the file;
// the values that still read are kept, and the saves beside it are never touched.
TEST_F(SettingsFileTest, DamageFallsBackToDefaultsAndLeavesTheSavesAlone) {
  struct Case {
    const char* text;
    Settings expected;
    const char* logged;
  };
  Settings leftHanded;
  leftHanded.leftHanded = true;
  // The first three texts yield no JSON object, so everything is default. The others spoil one
  // key: 140 is outside 0 to 100, so the music volume falls back while leftHanded, read after it,
  // stays true.
  const Case cases[] = {
      {"{\"musicVol", Settings{}, "not a JSON object"},
      {"[1, 2]", Settings{}, "not a JSON object"},
      {"", Settings{}, "not a JSON object"},
      {"{\"musicVolume\": 140, \"leftHanded\": true}", leftHanded,
       "musicVolume: expected a whole number from 0 to 100"},
      {"{\"musicVolume\": 55.5, \"leftHanded\": true}", leftHanded, "musicVolume"},
      {"{\"effectsVolume\": -1, \"leftHanded\": true}", leftHanded, "effectsVolume"},
      {"{\"haptics\": \"no\", \"leftHanded\": true}", leftHanded, "haptics: expected true or false"},
  };
  const std::vector<uint8_t> profile = {1, 2, 3, 4};
  WriteFile("profile.ozk", profile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteText("settings.json", c.text);
    // A new capture for each case, so a line logged for an earlier text cannot satisfy this one.
    LogCapture log;
    GameSettings::Load(*store_);
    EXPECT_EQ(GameSettings::current, c.expected);
    EXPECT_TRUE(log.Contains(store_->PathOf("settings.json"))) << "the line names the file";
    EXPECT_TRUE(log.Contains(c.logged));
  }
  EXPECT_EQ(ReadFile("profile.ozk"), profile);
  // Unlike a damaged save, a bad settings file is not set aside under a "damaged" name.
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

TEST_F(SettingsFileTest, AFolderWhereTheFileShouldBeIsReportedNotFatal) {
  // A directory under the file's name makes both the read and the write fail.
  std::filesystem::create_directories(PathOf("settings.json"));
  LogCapture log;
  GameSettings::Load(*store_);
  EXPECT_EQ(GameSettings::current, Settings{});
  EXPECT_TRUE(log.Contains(store_->PathOf("settings.json")));
  EXPECT_FALSE(GameSettings::Save(*store_));
  EXPECT_TRUE(log.Contains("Could not save"));
}

TEST_F(SettingsFileTest, UnknownKeysAreIgnored) {
  const SettingsParse parsed = GameSettings::Parse("{\"volume\": 3, \"reduceShaking\": true}");
  EXPECT_TRUE(parsed.error.empty()) << parsed.error;
  EXPECT_TRUE(parsed.settings.reduceShaking);
}

// A change reaches the mixer's bus at once and the settings file at once.
TEST_F(SettingsFileTest, VolumeStepsStopAtTheEndsAndApplyAtOnce) {
  SettingsScreen& screen = Screen();
  screen.StepMusic(1);
  EXPECT_EQ(GameSettings::current.musicVolumePercent, 100);
  // A step is 10 points. The step up stopped at 100, so three down give 70, or 0.7 on the bus.
  screen.StepMusic(-3);
  EXPECT_FLOAT_EQ(engine_->audio.BusVolume(AudioBus::Music), 0.7f);
  EXPECT_FLOAT_EQ(engine_->audio.BusVolume(AudioBus::Effects), 1.0f);
  // Ten steps take 100 to 0; the last two must leave it there.
  for (int i = 0; i < 12; ++i) screen.StepEffects(-1);
  EXPECT_EQ(GameSettings::current.effectsVolumePercent, 0);
  EXPECT_FLOAT_EQ(engine_->audio.BusVolume(AudioBus::Effects), 0.0f);
  screen.Toggle(SettingsScreen::Switch::ReduceFlashes);

  const Settings shown = GameSettings::current;
  // Nothing here calls Save, so the values loaded next can only come from what the steps and the
  // toggle wrote.
  GameSettings::ResetStatics();
  GameSettings::Load(*store_);
  EXPECT_EQ(GameSettings::current, shown);
  EXPECT_TRUE(GameSettings::current.reduceFlashes);
}

// The player's reset keeps both old files aside the way a damaged file is kept, then writes a
// fresh profile.
TEST_F(SettingsFileTest, ResetProgressKeepsTheOldFilesAsideFirst) {
  DataManagerScript::playerLevel = 7;
  manager_.SaveData();
  manager_.SaveShrineData();
  const std::vector<uint8_t> oldProfile = ReadFile("profile.ozk");
  const std::vector<uint8_t> oldShrines = ReadFile("shrines.ozk");
  // Takes the profile's first aside name, so the old profile must go to damaged-2. The shrine file
  // is numbered separately and still gets damaged-1.
  WriteText("profile.ozk.damaged-1", "an earlier damaged file");

  Screen().ConfirmReset();

  EXPECT_EQ(ReadFile("profile.ozk.damaged-2"), oldProfile) << "the next free name, never over an older one";
  EXPECT_EQ(ReadFile("shrines.ozk.damaged-1"), oldShrines);
  EXPECT_TRUE(Exists("profile.ozk"));
  EXPECT_NE(ReadFile("profile.ozk"), oldProfile);
  EXPECT_NE(DataManagerScript::playerLevel, 7);
}

}  // namespace
}  // namespace iaido
