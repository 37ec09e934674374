#pragma once
// Every screen of the game, opened the way a player opens it, in the real game scene over the
// headless platform at a chosen size: for checks of what each screen shows while it opens and
// once it has settled.

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Replays.h"
#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/progress/DataManagerScript.h"
#include "game/scenes/SceneRegistry.h"
#include "tests/app/HarnessFixture.h"

namespace iaido::app::testing {

// The four screens every layout is checked at: a phone, a small phone, a tall phone, a tablet.
inline const std::vector<Vec2i>& ScreenSizes() {
  static const std::vector<Vec2i> sizes{{1080, 1920}, {540, 960}, {1080, 2340}, {1536, 2048}};
  return sizes;
}

struct ScreenVisit {
  std::string name;
  bool battle = false;  // the game starts in a run
  // Buttons pressed one after another, each as soon as it shows and takes presses. A name
  // starting with '?' is only waited for.
  std::vector<std::string> presses;
};

inline const std::vector<ScreenVisit>& AllScreens() {
  static const std::vector<ScreenVisit> screens{
      {"menu", false, {}},
      {"shop", false, {"TransitionMaintoShop"}},
      {"shopTooDear", false, {"TransitionMaintoShop", "UnlockItem:112"}},
      {"activePowers", false, {"ShowConsumablesActive"}},
      {"passivePowers", false, {"ShowConsumablesPassive"}},
      {"achievements", false, {"ShowAchievmentScreen"}},
      {"shrines", false, {"TransitionMainToShrine"}},
      {"garden", false, {"TransitionMainToShrine", "ZenGardenModeON"}},
      {"exitDialog", false, {"ExitButtonPress"}},
      {"battle", true, {"?Pause Button"}},
      {"pause", true, {"Pause Button"}},
      {"settings", true, {"Pause Button", "SettingsButton"}},
      {"results", true, {"?RestartSession"}},
      {"dailyResults", false, {"?CloseDailyResults"}},  // a daily run (its name says so)
  };
  return screens;
}

// What a screen shows is what is drawn after its topmost dimming shade (a graphic over the whole
// screen, not fully transparent): the screen beneath a dialog is out of play. The index of the
// first drawn item above it.
inline size_t FirstShownItem(const std::vector<UiSystem::DrawItem>& items, Vec2i size) {
  size_t first = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Rect r = ui::TransformBounds(items[i].toScreen, items[i].rect);
    const bool covers = r.x <= 1 && r.y <= 1 && r.x + r.width >= static_cast<float>(size.x) - 1 &&
                        r.y + r.height >= static_cast<float>(size.y) - 1;
    if (covers && items[i].tint.a >= 0.3f && !dynamic_cast<const ui::TextLabel*>(items[i].graphic)) first = i + 1;
  }
  return first;
}

// A player some way in: ten shrines, crystals to spend, every tutorial done.
inline void WriteSettledPlayer(const std::filesystem::path& folder) {
  WriteSaves(folder, [] {
    AddShrines(10, 9000);
    DataManagerScript::totalCrystal = 420;
    DataManagerScript::totalLP = 40000;
    DataManagerScript::playerLevel = 4;
    DataManagerScript::runCount = 10;
    DataManagerScript::bestLP = 9000;
    DataManagerScript::bestRunNumber = 1;
  });
}

// Opens `visit` at `size`: each frame from the last press on goes to onFrame (with the frame's
// index from that press), and `settleFrames` frames after it the settled screen to onSettled.
// A button that never shows fails the test.
// With gl, the platform draws into an offscreen GL context (the application's GetPlatform() reads
// its pixels back).
inline void Visit(const ScreenVisit& visit, Vec2i size, int settleFrames,
                  const std::function<void(Application&, int frame)>& onFrame,
                  const std::function<void(Application&)>& onSettled, bool gl = false) {
  SCOPED_TRACE(visit.name + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("iaido-screen-tour-" + std::to_string(::getpid()) + "-" + visit.name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  WriteSettledPlayer(dir);
  Log::SetQuietInfo(true);
  ResetGameStatics();
  {
    headless::HeadlessPlatform platform(headless::HeadlessOptions{.framebufferPixels = size, .offscreenGl = gl});
    if (gl && !platform.HasGl()) GTEST_SKIP() << "no offscreen GL context: " << platform.GlError();
    ApplicationOptions options;
    options.dataFolder = dir.string();
    Application app(options);
    app.SetPlatform(&platform);
    GameLaunch launch;
    launch.startBattle = visit.battle;
    launch.skipTutorials = true;
    // The daily screens open in a daily run, which nobody plays: the first enemy ends it.
    if (visit.name.starts_with("daily")) launch.dailyDate = "2027-01-05";
    ASSERT_TRUE(StartGame(app, launch));
    int frame = 0;
    // The loading screen and the first frames of the game scene open the menu.
    if (visit.presses.empty()) {
      for (; frame < settleFrames; ++frame) {
        app.RunFrames(1);
        if (onFrame) onFrame(app, frame);
      }
    }
    for (const std::string& step : visit.presses) {
      const bool waitOnly = step[0] == '?';
      const std::string name = waitOnly ? step.substr(1) : step;
      ui::Button* button = nullptr;
      for (int waited = 0; waited < 4000 && !button; ++waited) {
        app.RunFrames(1);
        ui::Button* b = FindButton(app, name);
        if (b && b->IsActiveAndEnabled() && b->interactable) button = b;
      }
      ASSERT_NE(button, nullptr) << name << " never showed";
      if (!waitOnly) button->Click();
    }
    if (!visit.presses.empty())
      for (frame = 0; frame < settleFrames; ++frame) {
        app.RunFrames(1);
        if (onFrame) onFrame(app, frame);
      }
    if (onSettled) onSettled(app);
  }
  ResetGameStatics();
  std::filesystem::remove_all(dir);
}

}  // namespace iaido::app::testing
