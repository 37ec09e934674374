// The gallery's Watch buttons: beside the best shrine for the best run, and for the last run
// while its shrine is on one of the ten stands; only for replays the platform can play.

#include "game/shrines/ShrineReplayButtons.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "game/progress/DataManagerScript.h"
#include "tests/game/FakeReplays.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido {
namespace {

using D = DataManagerScript;

TEST(ShrineReplayButtons, EachKeptRunIsOfferedBesideItsOwnShrine) {
  testing::BattleTestWorld world;
  Services services;
  testing::FakeReplays replays;
  testing::FakeViewing playback;
  world.context.services = &services;
  Scene& s = *world.scene;
  SceneObject& layer = s.CreateObject("ShrineViewLayer");
  auto& buttons = s.CreateObject("Replays", &layer).AddComponent<ShrineReplayButtons>();
  buttons.bestButton = &s.CreateObject("WatchBestReplay", &buttons.Object());
  buttons.lastButton = &s.CreateObject("WatchLastReplay", &buttons.Object());
  layer.SetActive(false);
  s.EndBuild();

  // Twelve shrines, 1200 LP down to 100: the last two are on no stand.
  D::shrineList.clear();
  for (int i = 0; i < 12; ++i)
    D::shrineList.emplace_back(i + 1, 1200 - 100 * i, 1, 0, 0, 0, 0, 0, std::vector<int32_t>{});
  struct Case {
    const char* what;
    KeptReplayInfo best, last;
    bool inPlayback;
    bool bestShown, lastShown;
  } cases[] = {
      {"none kept", {}, {}, false, false, false},
      {"the best run, also the last", {true, 1200, 30}, {true, 1200, 30}, false, true, false},
      {"the best and a later run on a stand", {true, 1200, 30}, {true, 700, 9}, false, true, true},
      {"a last run on no stand", {true, 1200, 30}, {true, 100, 1}, false, true, false},
      {"a best replay older than the best shrine", {true, 1100, 20}, {}, false, false, false},
      {"damaged files", {false, 1200, 30}, {false, 700, 9}, false, false, false},
      {"inside a playback", {true, 1200, 30}, {true, 700, 9}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    replays.best = c.best;
    replays.last = c.last;
    services.replays = &replays;
    services.viewing = c.inPlayback ? &playback : nullptr;
    layer.SetActive(true);  // the gallery opens
    EXPECT_EQ(buttons.bestButton->ActiveSelf(), c.bestShown);
    EXPECT_EQ(buttons.lastButton->ActiveSelf(), c.lastShown);
    buttons.WatchBestReplay();
    buttons.WatchLastReplay();
    const size_t asked = (c.best.watchable && !c.inPlayback ? 1u : 0u) + (c.last.watchable && !c.inPlayback ? 1u : 0u);
    EXPECT_EQ(replays.watched.size(), asked);
    replays.watched.clear();
    layer.SetActive(false);
  }
  D::shrineList.clear();
}

}  // namespace
}  // namespace iaido
