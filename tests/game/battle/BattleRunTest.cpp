// A whole battle, headless: the game scene is built from content, a battle starts as if play had
// been pressed, and nobody swipes. Enemies enter, the first from lane 0, attack the idle samurai
// and kill it, and the late message shows.

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/player/PlayerObjectControl.h"
#include "game/scenes/BattleScene.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"

namespace iaido {
namespace {

struct RunRecord {
  int deathFrame = -1;
  int killerDir = 0;
  float firstEntryState = 0;
  std::vector<int> lanesSeen;
  bool late = false, wrongway = false, early = false, band = false;
  int enemiesEntered = 0;
  float killerState = 0;
};

RunRecord RunIdleBattle(uint64_t seed) {
  testing::ResetBattleStatics();
  RunRecord r;
  Application app(ApplicationOptions{.dataFolder = std::string(IAIDO_BINARY_DIR) + "/battle-run-data", .seed = seed});
  Scene& scene = testing::LoadGameScene(app);
  EXPECT_TRUE(scenes::StartBattle(scene));
  GameManager* gm = scene.Find("GameManager")->GetComponent<GameManager>();
  for (int frame = 0; frame < 60 * 20 && r.deathFrame < 0; ++frame) {
    app.RunFrames(1);
    for (int lane = 0; lane < 4; ++lane) {
      SceneObject* root = gm->currentEnemy[static_cast<size_t>(lane)];
      auto* e = root ? root->Child(0)->GetComponent<EnemyRoughScript>() : nullptr;
      if (e && e->enemyState >= 1 && (r.lanesSeen.empty() || r.lanesSeen.back() != lane)) {
        if (r.lanesSeen.empty()) r.firstEntryState = e->enemyState;
        r.lanesSeen.push_back(lane);
      }
    }
    if (gm->gameOver) {
      r.deathFrame = frame;
      r.killerDir = GameManager::killerEnemyDir;
      r.killerState = GameManager::killerEnemyState;
    }
  }
  r.late = gm->deathMessage_late->ActiveSelf();
  r.wrongway = gm->deathMessage_wrongway->ActiveSelf();
  r.early = gm->deathMessage_early->ActiveSelf();
  r.band = gm->deathMessageImage->ActiveSelf();
  app.RunFrames(30);  // the death pose and the end of the run play on
  EXPECT_FLOAT_EQ(PlayerObjectControl::playerState,
                  100.0f + (r.killerState - static_cast<float>(static_cast<int>(r.killerState))));
  return r;
}

TEST(BattleRun, IdleSamuraiIsKilledLateByTheFirstEnemy) {
  const RunRecord r = RunIdleBattle(7);
  ASSERT_GE(r.deathFrame, 0) << "the samurai was never struck";
  ASSERT_FALSE(r.lanesSeen.empty());
  EXPECT_EQ(r.lanesSeen.front(), 0);
  EXPECT_EQ(r.killerDir, 1);
  EXPECT_TRUE(r.band);
  EXPECT_TRUE(r.late);
  EXPECT_FALSE(r.wrongway);
  EXPECT_FALSE(r.early);
  EXPECT_FALSE(GameManager::playerAlive);
  // Entry 1 s after the first frame plus the pace draw, then approach, swing and perfect windows.
  EXPECT_GT(r.deathFrame, 60 * 3);
  EXPECT_LT(r.deathFrame, 60 * 8);
}

TEST(BattleRun, SameSeedSameBattle) {
  const RunRecord a = RunIdleBattle(11);
  const RunRecord b = RunIdleBattle(11);
  EXPECT_EQ(a.deathFrame, b.deathFrame);
  EXPECT_EQ(a.lanesSeen, b.lanesSeen);
  EXPECT_EQ(a.killerDir, b.killerDir);
}

}  // namespace
}  // namespace iaido

namespace iaido {
namespace {

// Strikes every enemy the moment its perfect window opens (or its swing window, for `swing`),
// through the session controller as the swipe recogniser would, and counts the kills.
struct StrikeRun {
  int kills = 0;
  int bossStrikes = 0;  // strikes that landed on a boss, the killing one included
  bool alive = true;
  std::vector<int> bossLanes;
  bool bossAliveAtEnd = true;
  bool early = false, aggro = false, late = false;
};

StrikeRun RunStrikingBattle(uint64_t seed, int fixedTemplate, int strikeKind, float seconds) {
  testing::ResetBattleStatics();
  StrikeRun out;
  Application app(ApplicationOptions{.dataFolder = std::string(IAIDO_BINARY_DIR) + "/battle-run-data", .seed = seed});
  Scene& scene = testing::LoadGameScene(app);
  scenes::StartBattle(scene);
  GameManager* gm = scene.Find("GameManager")->GetComponent<GameManager>();
  app.RunFrames(2);  // the first enemy is made and has taken its first step
  if (fixedTemplate >= 0) {
    // A level made of one template; for a boss, its boss fight.
    gm->difficulty_Level = fixedTemplate + 1;
    gm->waveNumber = fixedTemplate / 6 + 1;
    gm->fixedEnemyType = fixedTemplate;
    GameManager::bossFight = (fixedTemplate % 6) == 5;
    // The first enemy was made at level 1 already: it falls at once.
    for (SceneObject* root : gm->currentEnemy)
      if (root) root->Child(0)->GetComponent<EnemyRoughScript>()->KillEnemy(7);
    gm->tempLPLeft = 10000;
  }
  const int frames = static_cast<int>(seconds * 60);
  for (int f = 0; f < frames && GameManager::playerAlive; ++f) {
    for (int lane = 0; lane < 4; ++lane) {
      SceneObject* root = gm->currentEnemy[static_cast<size_t>(lane)];
      auto* e = root ? root->Child(0)->GetComponent<EnemyRoughScript>() : nullptr;
      if (!e || e->enemyDead) continue;
      if (e->IsBoss() && (out.bossLanes.empty() || out.bossLanes.back() != lane)) out.bossLanes.push_back(lane);
      const int kind = static_cast<int>(e->enemyState);
      if (kind == strikeKind && (kind != 2 || e->killable == 1) && PlayerObjectControl::hasControl) {
        gm->SetPlayerAction(lane + 1);
        if (e->enemyDead) ++out.kills;
        if (e->IsBoss()) ++out.bossStrikes;
      }
    }
    app.RunFrames(1);
  }
  app.RunFrames(2);  // the next tick handles a death
  out.alive = GameManager::playerAlive;
  out.late = gm->deathMessage_late->ActiveSelf();
  out.early = gm->deathMessage_early->ActiveSelf();
  out.aggro = GameManager::aggroDeath;
  out.bossAliveAtEnd = GameManager::bossAlive;
  return out;
}

TEST(BattleRun, PerfectStrikesKillEveryKindOfEnemy) {
  // Plain, fast, spear, thrower, feinter: each dies to a perfect strike and never lands a blow.
  for (int t : {0, 2, 3, 4, 7, 13}) {
    const StrikeRun r = RunStrikingBattle(3, t, 3, 20);
    EXPECT_TRUE(r.alive) << "template " << t;
    EXPECT_GE(r.kills, 3) << "template " << t;
  }
}

TEST(BattleRun, SwingStrikesKillCommonEnemies) {
  const StrikeRun r = RunStrikingBattle(5, 0, 2, 20);
  EXPECT_TRUE(r.alive);
  EXPECT_GE(r.kills, 3);
}

TEST(BattleRun, StrikingAFeinterInItsTauntIsTheEarlyDeath) {
  // Striking only when it taunts: a run ends either in the early death (it taunted and was
  // struck) or, when it did not taunt, in the late one. Six feints in ten.
  int aggroDeaths = 0;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    const StrikeRun r = RunStrikingBattle(seed, 7, 6, 20);
    EXPECT_FALSE(r.alive) << seed;
    EXPECT_EQ(r.early, r.aggro) << seed;
    if (!r.aggro) {
      EXPECT_TRUE(r.late) << seed;
    }
    aggroDeaths += r.aggro ? 1 : 0;
  }
  EXPECT_GE(aggroDeaths, 2);
  EXPECT_LE(aggroDeaths, 9);
}

TEST(BattleRun, BossesJumpLanesAndFallOnlyToAPerfectStrikeAfterAnExchange) {
  for (int boss : {5, 11, 17}) {
    const StrikeRun swing = RunStrikingBattle(9, boss, 2, 8);
    EXPECT_EQ(swing.kills, 0) << "a boss parries swing strikes: " << boss;
    const StrikeRun perfect = RunStrikingBattle(9, boss, 3, 18);
    EXPECT_GE(perfect.kills, 1) << boss;
    // It survives the perfect strikes of its guarded exchanges: only the last one kills.
    EXPECT_GE(perfect.bossStrikes, 4) << boss;
    EXPECT_GE(perfect.bossLanes.size(), 2u) << "the boss blinked to another lane: " << boss;
    EXPECT_TRUE(perfect.alive) << boss;
  }
}

// A battle started as if play had been pressed, on the game scene built from content.
struct StartedBattle {
  explicit StartedBattle(uint64_t seed)
      : app((testing::ResetBattleStatics(),
             ApplicationOptions{.dataFolder = std::string(IAIDO_BINARY_DIR) + "/battle-run-data", .seed = seed})) {
    app.Scenes().Register(scenes::kGameSceneIndex, scenes::kGameSceneName,
                          [](Scene& s) { scenes::BuildGameScene(s, std::string(IAIDO_SOURCE_DIR) + "/content"); });
    app.Scenes().LoadScene(scenes::kGameSceneIndex);
    scene = app.Scenes().ActiveScene();
    scenes::StartBattle(*scene);
    gm = scene->Find("GameManager")->GetComponent<GameManager>();
  }
  Application app;
  Scene* scene = nullptr;
  GameManager* gm = nullptr;
};

// The marks a strike leaves: the hit confirmation's crosses and the enemy's ground rings.
std::vector<std::string> MarksShowing(SceneObject& enemy) {
  std::vector<std::string> showing;
  SceneObject* confirm = enemy.Find("HitConfirm");
  for (int i = 0; confirm && i < confirm->ChildCount(); ++i)
    if (confirm->Child(i)->ActiveInHierarchy()) showing.push_back(confirm->Child(i)->Name());
  for (const char* ring : {"Pivot/Figure/IndicatorTop/Ring", "Pivot/Figure/IndicatorBot/Ring"})
    if (SceneObject* o = enemy.Find(ring); o && o->ActiveInHierarchy()) showing.push_back(ring);
  return showing;
}

TEST(BattleRun, NoHitMarkOrRingOutlastsAKill) {
  for (int strikeKind : {2, 3}) {  // in the swing window, in the perfect window
    StartedBattle battle(4);
    Application& app = battle.app;
    GameManager* gm = battle.gm;
    SceneObject* killed = nullptr;
    int lane = -1;
    for (int f = 0; f < 60 * 10 && !killed; ++f) {
      for (int l = 0; l < 4 && !killed; ++l) {
        SceneObject* root = gm->currentEnemy[static_cast<size_t>(l)];
        auto* e = root ? root->Child(0)->GetComponent<EnemyRoughScript>() : nullptr;
        if (!e || e->enemyDead || static_cast<int>(e->enemyState) != strikeKind || e->killable != 1) continue;
        if (!PlayerObjectControl::hasControl) continue;
        gm->SetPlayerAction(l + 1);
        if (e->enemyDead) {
          killed = root;
          lane = l;
        }
      }
      app.RunFrames(1);
    }
    ASSERT_NE(killed, nullptr) << strikeKind;
    SceneObject& enemy = *killed->Child(0);
    app.RunFrames(5);
    EXPECT_FALSE(MarksShowing(enemy).empty()) << strikeKind << ": the strike is confirmed";
    app.RunFrames(120);
    ASSERT_EQ(gm->currentEnemy[static_cast<size_t>(lane)], killed) << "the lane was reused before the check";
    EXPECT_EQ(MarksShowing(enemy), std::vector<std::string>{}) << strikeKind;
  }
}

TEST(BattleRun, ATauntShowsItsBubbleOverTheSamuraiUntilItGoes) {
  StartedBattle battle(4);
  Application& app = battle.app;
  Scene& scene = *battle.scene;
  GameManager* gm = battle.gm;
  app.RunFrames(150);  // the camera has landed and the samurai stands ready
  ASSERT_TRUE(PlayerObjectControl::hasControl);
  int empty = 0;
  while (empty < 4 && gm->currentEnemy[static_cast<size_t>(empty)]) ++empty;
  ASSERT_LT(empty, 4);
  EXPECT_EQ(scene.Find("Taunt Bubble"), nullptr);
  gm->SetPlayerAction(empty + 1);  // nothing there: a taunt
  ASSERT_EQ(static_cast<int>(PlayerObjectControl::playerState), 4);
  app.RunFrames(12);
  SceneObject* bubble = scene.Find("Taunt Bubble");
  ASSERT_NE(bubble, nullptr);
  SceneObject* shape = bubble->Find("Bubble");
  ASSERT_NE(shape, nullptr);
  EXPECT_TRUE(shape->ActiveInHierarchy());
  EXPECT_GT(shape->Position().y, 2.5f) << "above the samurai's head";
  EXPECT_GT(shape->LocalScale().x, 0.9f) << "popped up";
  app.RunFrames(60);
  EXPECT_EQ(scene.Find("Taunt Bubble"), nullptr) << "gone within a second";
}

}  // namespace
}  // namespace iaido
