// The run's levels: budgets, giant waves, boss fights, the wave cap, the field check, the
// tutorials asked on the way and the endgame past the last template.

#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/GroupAlpha.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTrace.h"
#include "game/battle/BossBattleOverlayScript.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/GameManager.h"
#include "game/battle/TutorialManagerScript.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/BattleTestWorld.h"
#include "tests/game/battle/EnemyTestKit.h"

namespace iaido {
namespace {

using testing::BattleTestWorld;
using testing::TestEnemyList;

// What the trace saw: level advances and the tutorial cards that were shown.
struct TraceLog {
  std::vector<int> levels;
  std::vector<int> cards;
  // The sink captures this log by address, so the log must stay where it is while the sink is set.
  // Events without fields are dropped first because the number is read from field 0.
  TraceLog() {
    GameTrace::SetSink([this](std::string_view kind, const std::vector<TraceField>& fields) {
      if (fields.empty()) return;
      if (kind == "level") levels.push_back(static_cast<int>(fields[0].number));
      if (kind == "tutorialShown") cards.push_back(static_cast<int>(fields[0].number));
    });
  }
  // Clears the sink, which would otherwise go on writing into a destroyed log.
  ~TraceLog() { GameTrace::SetSink({}); }
};

// A session controller over 18 templates (three waves of six) with its spawner held off, the
// music objects, both title overlays and the tutorial cards.
class LevelsTest : public ::testing::Test {
 protected:
  BattleTestWorld world;
  TestEnemyList list{18};
  // Declared after the world and therefore destroyed before it, so events from the world's
  // teardown no longer reach the log.
  TraceLog trace;
  GameManager* gm = nullptr;
  SceneObject* gameMusic = nullptr;
  SceneObject* bossMusic = nullptr;
  BossBattleOverlayScript* bossOverlay = nullptr;
  BossBattleOverlayScript* waveOverlay = nullptr;
  ui::TextLabel* bossTitle = nullptr;
  ui::TextLabel* waveTitle = nullptr;
  TutorialManagerScript* tutorials = nullptr;
  std::string& LpLabel() { return gm->lpScoreText->text; }

  // Tutorial state is static, so cards shown or marked done here would otherwise change what the
  // next test sees.
  void TearDown() override { TutorialManagerScript::ResetStatics(); }

  // Everything is wired before EndBuild, and the first frame then spawns the run's opening enemy.
  // That enemy is removed again so that tests start on an empty field. The parameter is the kill
  // count of normal levels; giant waves use 10 whatever it is.
  void Build(int sceneKillCount) {
    Scene& scene = *world.scene;
    gm = &testing::AddSessionController(scene);
    gm->levelKillCount = sceneKillCount;
    list.InstallInto(*gm);
    gameMusic = &scene.CreateObject("Battle Music");
    bossMusic = testing::AddHidden(scene, "Boss Music");
    gm->gameMusicObj = gameMusic;
    gm->bossMusicObj = bossMusic;
    bossOverlay = &testing::AddTitleOverlay(scene, "Boss Overlay", false);
    waveOverlay = &testing::AddTitleOverlay(scene, "Wave Overlay", false);
    bossTitle = bossOverlay->title;
    waveTitle = waveOverlay->title;
    gm->bossfightoverlay = bossOverlay;
    gm->waveIncomingOverlay = waveOverlay;
    SceneObject& cards = scene.CreateObject("Tutorials");
    tutorials = &cards.AddComponent<TutorialManagerScript>();
    tutorials->gameMgr = gm;
    gm->tutMgr = tutorials;
    // The slots are addresses of the manager's own fields, so the loop below fills them in
    // directly. All cards start hidden.
    SceneObject** slots[] = {&tutorials->tutorial1_1, &tutorials->tutorial2, &tutorials->tutorial3,
                             &tutorials->tutorial4,   &tutorials->tutorial5, &tutorials->tutorial6};
    for (SceneObject** slot : slots) {
      *slot = &scene.CreateObject("Card", &cards);
      (*slot)->SetActive(false);
    }
    scene.EndBuild();
    world.Frame();
    for (SceneObject* e : gm->currentEnemy)
      if (e) scene.Destroy(*e);
    // The lanes are emptied before the next frame, so that no tick finds a lane pointing at an
    // instance that is being removed.
    gm->currentEnemy = {};
    GameManager::currentEnemyStatus = {};
    // A ready count of 100 is far above the number of enemies a level allows, so no tick finds
    // room to spawn.
    GameManager::enemyReadyCount = 100;
    world.Frame();
  }

  // An enemy standing in a lane (it never enters on its own).
  EnemyRoughScript& Place(int lane, int d) {
    // Templates are numbered from 1 here and stored from 0: Place(2, 4) builds defs[3] in lane 2.
    const auto& def = list.defs[static_cast<size_t>(d - 1)];
    SceneObject& root =
        world.scene->Instantiate(Template{def.name, [&def](SceneObject& r) { testing::BuildTestEnemy(r, def); }},
                                 Vec3{10, 10, 10}, Quat::Identity());
    EnemyRoughScript& e = *root.Child(0)->GetComponent<EnemyRoughScript>();
    // Set before the enemy's first frame, so that it never sees a start time that has already
    // come.
    e.enemyStartTime = 1e6f;
    world.Frame();
    // The spawner is bypassed, so its bookkeeping is done by hand. The level's field check needs
    // both the root in the lane and the lane's status; with only one of them the enemy would not
    // hold the level.
    e.enemyDiff = d;
    e.enemyDir = lane;
    gm->currentEnemy[static_cast<size_t>(lane)] = &root;
    GameManager::currentEnemyStatus[static_cast<size_t>(lane)] = true;
    return e;
  }

  // The kill that spends the level: the budget runs out (a boss's perfect kill also ends it).
  void SpendLevel() {
    // With a living boss the call below would only refill the budget and the level would not
    // advance.
    if (GameManager::bossFight) GameManager::bossAlive = false;
    gm->LPLeft = 0;
    gm->UpdateGameDifficulty();
  }
  // Closes each shown card and marks it done, then clears the tutorial flag and sets the time
  // scale to 1, so that a following RunSeconds runs at normal speed whatever a card did to the
  // clock.
  void DismissCards() {
    for (int card = 1; card <= 6; ++card)
      if (SceneObject* c = tutorials->Card(card); c && c->ActiveSelf()) {
        c->SetActive(false);
        TutorialManagerScript::MarkCardDone(card);
      }
    TutorialManagerScript::tutorialOn = false;
    gm->SetTimeScale(1);
  }
};

// Normal and giant budgets follow kills x (100 + 10 x level): level 7 gives 8 x 170 = 1360 and
// level 11 gives 10 x 210 = 2100. A boss level lets one enemy's worth be spawned, 160 at level 6,
// and asks for a quarter of the usual budget, 8 x 160 / 4 = 320. Past level 18 giant waves go on
// at 23 and 29, but 24 and 30 are normal levels.
TEST_F(LevelsTest, LevelTableOfThreeWavesAndTheEndgame) {
  Build(8);  // normal levels are worth 8 kills; giant waves always 10
  enum Kind { Normal, Giant, Boss };
  struct Row {
    int level;
    Kind kind;
    int wave;
    int lpLeft, tempLPLeft, killCount, fixedType;
    float pace;
  } rows[] = {
      {2, Normal, 1, 960, 960, 8, 1, 1},         {3, Normal, 1, 1040, 1040, 8, 2, 1},
      {4, Normal, 1, 1120, 1120, 8, 3, 1},       {5, Giant, 1, 1500, 1500, 10, 4, -0.4f},
      {6, Boss, 1, 320, 160, 8, 5, 1},           {7, Normal, 2, 1360, 1360, 8, 6, 1},
      {10, Normal, 2, 1600, 1600, 8, 9, 1},      {11, Giant, 2, 2100, 2100, 10, 10, -0.25f},
      {12, Boss, 2, 440, 220, 8, 11, 1},         {13, Normal, 3, 1840, 1840, 8, 12, 1},
      {17, Giant, 3, 2700, 2700, 10, 16, -0.2f}, {18, Boss, 3, 560, 280, 8, 17, 1},
      {19, Normal, 3, 2320, 2320, 8, 17, 1},     {22, Normal, 3, 2560, 2560, 8, 17, 1},
      {23, Giant, 3, 3300, 3300, 10, 17, -0.2f}, {24, Normal, 3, 2720, 2720, 8, 17, 1},
      {29, Giant, 3, 3900, 3900, 10, 17, -0.2f}, {30, Normal, 3, 3200, 3200, 8, 17, 1},
  };
  size_t next = 0;
  while (gm->difficulty_Level < 30) {
    SpendLevel();
    DismissCards();
    const int level = gm->difficulty_Level;
    // Rows must stay in rising level order: the index moves only on a match, so a row out of place
    // would block all rows after it. The count check after the loop catches that.
    if (next < std::size(rows) && rows[next].level == level) {
      const Row& r = rows[next++];
      SCOPED_TRACE("level " + std::to_string(level));
      EXPECT_EQ(GameManager::bossFight, r.kind == Boss);
      EXPECT_EQ(gm->giantwave, r.kind == Giant);
      EXPECT_EQ(gm->waveNumber, r.wave);
      EXPECT_EQ(gm->LPLeft, r.lpLeft);
      EXPECT_EQ(gm->tempLPLeft, r.tempLPLeft);
      EXPECT_EQ(gm->levelKillCount, r.killCount);
      EXPECT_EQ(gm->fixedEnemyType, r.fixedType);
      EXPECT_FLOAT_EQ(gm->paceManager, r.pace);
      EXPECT_EQ(gm->maxEnemyCount, 1);
      EXPECT_EQ(bossMusic->ActiveSelf(), r.kind == Boss);
      EXPECT_EQ(gameMusic->ActiveSelf(), r.kind != Boss);
      // The modifier is 1 once level 19 has asked for its first spawn and grows by one a level, so
      // level 22 reads 4 and level 30 reads 12.
      if (level >= 20) {
        EXPECT_EQ(gm->endgameModifier, level - 18) << "each endgame level hurries spawns more";
      }
    }
    // The level's first spawn: past the last template it starts the endgame.
    gm->FindNextSpawnTime();
    // Put back by hand, so that the next row sees only what its own advance sets.
    gm->giantwave = false;
  }
  EXPECT_EQ(next, std::size(rows));
  std::vector<int> expected;
  for (int level = 2; level <= 30; ++level) expected.push_back(level);
  EXPECT_EQ(trace.levels, expected) << "one advance per spent level";
}

// Starts just below the giant wave by setting the level directly. With 10 kills a level the boss
// budget is 10 x 160 / 4 = 400, against 320 in the table above.
TEST_F(LevelsTest, GiantWaveThenBossFightOfTheFirstWave) {
  Build(10);
  gm->difficulty_Level = 4;
  SpendLevel();
  EXPECT_EQ(gm->difficulty_Level, 5);
  EXPECT_EQ(gm->levelKillCount, 10);
  EXPECT_FLOAT_EQ(gm->paceManager, -0.4f);
  EXPECT_TRUE(gm->giantwave);
  EXPECT_EQ(gm->LPLeft, 1500);
  EXPECT_EQ(gm->tempLPLeft, 1500);
  EXPECT_TRUE(waveOverlay->Object().ActiveSelf());
  EXPECT_EQ(waveTitle->text, "The Golden Samurai");
  EXPECT_FALSE(bossOverlay->Object().ActiveSelf());

  // Taken before the advance, because the boss fight pushes the last spawn time two seconds past
  // this moment.
  const float now = gm->Now();
  SpendLevel();
  EXPECT_EQ(gm->difficulty_Level, 6);
  EXPECT_TRUE(GameManager::bossFight);
  EXPECT_EQ(gm->LPLeft, 400);
  EXPECT_EQ(gm->tempLPLeft, 160);
  EXPECT_EQ(gm->maxEnemyCount, 1);
  EXPECT_EQ(gm->fixedEnemyType, 5);
  EXPECT_FLOAT_EQ(gm->lastSpawnTime, now + 2);
  EXPECT_TRUE(bossMusic->ActiveSelf());
  EXPECT_FALSE(gameMusic->ActiveSelf());
  EXPECT_TRUE(bossOverlay->Object().ActiveSelf());
  EXPECT_EQ(bossTitle->text, "The Golden Samurai");
}

// A budget still above zero is left alone, spawn budget included. At zero or below both are
// refilled, to 400 and 160, so the fight can go on until the boss falls. The level and the score
// label must not move in either case.
TEST_F(LevelsTest, WhileTheBossLivesNothingAdvances) {
  Build(10);
  gm->difficulty_Level = 5;
  SpendLevel();
  ASSERT_TRUE(GameManager::bossFight);
  // Set by hand, since the spawner is held off and no boss ever enters.
  GameManager::bossAlive = true;
  GameManager::lpScore = 777;
  LpLabel() = "untouched";
  struct Case {
    int lpLeftBefore, lpLeftAfter, tempAfter;
  } cases[] = {{120, 120, 5}, {0, 400, 160}, {-35, 400, 160}};
  for (const Case& c : cases) {
    gm->LPLeft = c.lpLeftBefore;
    gm->tempLPLeft = 5;
    gm->UpdateGameDifficulty();
    EXPECT_EQ(gm->LPLeft, c.lpLeftAfter) << c.lpLeftBefore;
    EXPECT_EQ(gm->tempLPLeft, c.tempAfter) << c.lpLeftBefore;
    EXPECT_EQ(gm->difficulty_Level, 6);
    EXPECT_TRUE(GameManager::bossFight);
    EXPECT_EQ(LpLabel(), "untouched") << "the score displays wait for the boss";
  }
}

TEST_F(LevelsTest, BossDownEndsTheFightAndOpensTheNextWave) {
  Build(10);
  gm->difficulty_Level = 5;
  SpendLevel();
  ASSERT_TRUE(GameManager::bossFight);
  DismissCards();
  // Lets a second pass so that the two delays differ: the fight's start left the last spawn time
  // at its own moment plus 2, and the boss's fall must move it to one second later than that.
  world.RunSeconds(1.0f);
  GameManager::lpScore = 1400;
  const float now = gm->Now();
  SpendLevel();  // the boss's perfect kill: it is down and the budget is paid out
  EXPECT_FALSE(GameManager::bossFight);
  EXPECT_EQ(gm->waveNumber, 2);
  EXPECT_EQ(gm->difficulty_Level, 7);
  EXPECT_EQ(gm->fixedEnemyType, 6);
  EXPECT_FLOAT_EQ(gm->lastSpawnTime, now + 2);
  EXPECT_TRUE(gameMusic->ActiveSelf());
  EXPECT_FALSE(bossMusic->ActiveSelf());
  EXPECT_EQ(LpLabel(), "1400");
}

// Six templates make a wave, so 12 templates allow two waves and 6 only one. The budget is still
// at 50 here: a fallen boss ends the fight without the budget being spent.
TEST_F(LevelsTest, WaveNeverPassesTheLastWaveOfTemplates) {
  struct Case {
    int templates, waveBefore, waveAfter;
  } cases[] = {{18, 2, 3}, {18, 3, 3}, {12, 2, 2}, {6, 1, 1}};
  for (const Case& c : cases) {
    const TestEnemyList templates(c.templates);
    BattleTestWorld w;
    auto& g = testing::AddSessionController(*w.scene);
    templates.InstallInto(g);
    w.scene->EndBuild();
    w.Frame();
    g.waveNumber = c.waveBefore;
    GameManager::bossFight = true;
    GameManager::bossAlive = false;
    g.LPLeft = 50;
    g.UpdateGameDifficulty();
    EXPECT_EQ(g.waveNumber, c.waveAfter) << c.templates << " templates, wave " << c.waveBefore;
  }
}

// A spent level with someone still standing is not advanced; its budget is set to 10, so the next
// kill spends it again: 10 - 111 = -101. The dead flag alone lets the level go, although the lane
// still holds the body.
TEST_F(LevelsTest, LivingEnemyOnTheFieldHoldsTheLevel) {
  Build(10);
  gm->difficulty_Level = 4;
  EnemyRoughScript& straggler = Place(2, 4);
  gm->LPLeft = -20;
  gm->UpdateGameDifficulty();
  EXPECT_EQ(gm->difficulty_Level, 4);
  EXPECT_EQ(gm->LPLeft, 10);
  // The next kill brings it below zero again; the straggler still stands.
  gm->LPLeft -= 111;
  gm->UpdateGameDifficulty();
  EXPECT_EQ(gm->difficulty_Level, 4);
  EXPECT_EQ(gm->LPLeft, 10);
  // Once it is dead the next kill advances.
  straggler.enemyDead = true;
  gm->LPLeft -= 111;
  gm->UpdateGameDifficulty();
  EXPECT_EQ(gm->difficulty_Level, 5);
}

TEST_F(LevelsTest, FieldCheckCountsOnlyLivingUnclearedEnemies) {
  Build(10);
  struct Case {
    const char* name;
    bool cleared, dead;
    int endgameModifier;
    bool holds;
  } cases[] = {
      {"alive on the field", false, false, 0, true},
      {"dead, lane not yet cleared", false, true, 0, false},
      {"lane cleared", true, false, 0, false},
      {"alive, but in the endgame", false, false, 3, false},
  };
  for (const Case& c : cases) {
    gm->currentEnemy = {};
    GameManager::currentEnemyStatus = {};
    // Put back for each case, because those that do not hold the level move it on to 3.
    gm->difficulty_Level = 2;
    gm->endgameModifier = c.endgameModifier;
    EnemyRoughScript& e = Place(3, 2);
    e.enemyDead = c.dead;
    // Comes after Place, which marks the lane as taken.
    GameManager::currentEnemyStatus[3] = !c.cleared;
    gm->LPLeft = -1;
    gm->UpdateGameDifficulty();
    EXPECT_EQ(gm->difficulty_Level, c.holds ? 2 : 3) << c.name;
  }
}

// The new budget is set afresh at 10 x 120 = 1200; the overspend is not carried over into further
// levels.
TEST_F(LevelsTest, OneLevelPerCallHoweverDeepTheOverspend) {
  Build(10);
  gm->LPLeft = -5000;
  gm->UpdateGameDifficulty();
  EXPECT_EQ(gm->difficulty_Level, 2);
  EXPECT_EQ(gm->LPLeft, 1200);
}

// Cards 2, 3 and 4 belong to levels 4, 6 and 12, and every other level up to 13 must ask for none.
TEST_F(LevelsTest, TutorialsAskedAsTheLevelsAreReached) {
  Build(10);
  std::vector<std::pair<int, std::vector<int>>> seen;
  EnemyRoughScript* straggler = nullptr;
  while (gm->difficulty_Level < 13) {
    // Remembers where this level's cards begin in the log, so that the slice below also takes in
    // any shown while the level was held.
    const size_t before = trace.cards.size();
    SpendLevel();
    if (gm->difficulty_Level == 4 && !straggler) {
      // Held at 4 by the field check, with the card still up: no second ask.
      straggler = &Place(0, 4);
      gm->LPLeft = -1;
      gm->UpdateGameDifficulty();
      gm->UpdateGameDifficulty();
      // Lets the next spent level advance; a living straggler would keep the loop at level 4 for
      // good.
      straggler->enemyDead = true;
    }
    // Cards stay undismissed, so any second ask would show its card again.
    seen.push_back(
        {gm->difficulty_Level, std::vector<int>(trace.cards.begin() + static_cast<long>(before), trace.cards.end())});
  }
  for (const auto& [level, cards] : seen) {
    std::vector<int> expected;
    if (level == 4) expected = {2};
    if (level == 6) expected = {3};
    if (level == 12) expected = {4};
    EXPECT_EQ(cards, expected) << "level " << level;
  }
}

}  // namespace
}  // namespace iaido
