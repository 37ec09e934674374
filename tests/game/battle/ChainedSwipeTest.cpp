// A swipe made during a cut's follow-through is kept and replayed when the cut's clip allows.
// The battle runs on the game's own content here: the samurai's clips lock the facing at the cut's
// start, open chaining, then unlock and replay, and the kept swipe must strike where the player
// swiped, not where the locked cut faced.

#include <gtest/gtest.h>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"
#include "game/scenes/BattleScene.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido {
namespace {

EnemyRoughScript* LaneEnemy(const GameManager& gm, int lane) {
  SceneObject* root = gm.currentEnemy[static_cast<size_t>(lane)];
  return root ? root->Child(0)->GetComponent<EnemyRoughScript>() : nullptr;
}

struct ChainRecord {
  bool struck = false;     // the first enemy fell to the cut
  int lockWhenKept = 0;    // the samurai's lock when the second swipe was kept
  int kept = 0;            // what was kept
  float facingAfter = 0;   // where the samurai faces once the replay ran
  int lastSwipeAfter = 0;  // what the death message would read
};

// Cuts the first enemy in its perfect window (lane 0, direction 1), then swipes `second` once as
// soon as a swipe can be kept, and lets the clip replay it.
ChainRecord CutThenChain(int second) {
  testing::ResetBattleStatics();
  ChainRecord r;
  Application app(ApplicationOptions{.dataFolder = std::string(IAIDO_BINARY_DIR) + "/chained-swipe-data", .seed = 1});
  app.Scenes().Register(scenes::kGameSceneIndex, scenes::kGameSceneName,
                        [](Scene& s) { scenes::BuildGameScene(s, std::string(IAIDO_SOURCE_DIR) + "/content"); });
  app.Scenes().LoadScene(scenes::kGameSceneIndex);
  Scene& scene = *app.Scenes().ActiveScene();
  EXPECT_TRUE(scenes::StartBattle(scene));
  GameManager* gm = scene.Find("GameManager")->GetComponent<GameManager>();
  PlayerObjectControl* player = gm->player;

  EnemyRoughScript* first = nullptr;
  for (int frame = 0; frame < 60 * 10 && !first; ++frame) {
    app.RunFrames(1);
    EnemyRoughScript* e = LaneEnemy(*gm, 0);
    if (e && static_cast<int>(e->enemyState) == 3 && PlayerObjectControl::hasControl) first = e;
  }
  if (!first) {
    ADD_FAILURE() << "the first enemy never opened its perfect window";
    return r;
  }
  gm->SetPlayerAction(1);
  r.struck = first->enemyDead;

  bool kept = false;
  for (int frame = 0; frame < 60 && !(kept && PlayerObjectControl::hasControl); ++frame) {
    app.RunFrames(1);
    if (!kept && !PlayerObjectControl::hasControl && player->chainedActionAllowed) {
      r.lockWhenKept = player->lockDirection;
      gm->SetPlayerAction(second);
      r.kept = player->chainedActionDirection;
      kept = true;
    }
  }
  EXPECT_TRUE(kept) << "chaining never opened";
  app.RunFrames(2);
  r.facingAfter = PlayerObjectControl::playerDir;
  r.lastSwipeAfter = gm->lastUserActionDirection;
  return r;
}

TEST(ChainedSwipe, StrikesWhereThePlayerSwipedThroughTheCutsLock) {
  for (int second : {2, 4}) {
    SCOPED_TRACE(second);
    const ChainRecord r = CutThenChain(second);
    EXPECT_TRUE(r.struck);
    EXPECT_EQ(r.lockWhenKept, 1) << "the cut's lock was on when the swipe came";
    EXPECT_EQ(r.kept, second);
    EXPECT_FLOAT_EQ(r.facingAfter, static_cast<float>(second)) << "the replay turned the samurai to its lane";
    EXPECT_EQ(r.lastSwipeAfter, second) << "a death now would read the swipe the player made";
  }
}

}  // namespace
}  // namespace iaido
