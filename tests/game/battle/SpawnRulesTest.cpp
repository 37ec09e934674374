/*
 * Checks the spawn rules as plain functions of their inputs and a seeded Random: which lane is
 * free, which template a draw picks and what it costs, and when the next enemy may enter. Random
 * results are tested by looping over many seeds, either requiring one answer from each seed or
 * collecting the answers to see which values can occur. TemplateDraw and SpawnTiming carry state
 * both ways, since a call reads its settings from them and also writes back the remaining budget,
 * a used-up fixed type or a used-up giant-wave flag.
 */
#include "game/battle/SpawnRules.h"

#include <gtest/gtest.h>
#include <set>

namespace iaido {
namespace {

using spawn::kNoFreeLane;

// A lane is free only if it is neither occupied nor blocked. The second case shows the two arrays
// working together: lanes 0, 1 and 3 are occupied and lane 2 is merely blocked, which still leaves
// nothing. The answer may not depend on the seed.
TEST(SpawnRules, LaneChooserAnswersFiveWhenNothingIsFree) {
  struct Case {
    std::array<bool, 4> occupied, blocked;
  } cases[] = {
      {{true, true, true, true}, {false, false, false, false}},
      {{true, true, false, true}, {false, false, true, false}},
      {{false, false, false, false}, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
      Random random(seed);
      EXPECT_EQ(spawn::FindFreeLane(c.occupied, c.blocked, random), kNoFreeLane) << seed;
    }
  }
}

TEST(SpawnRules, LaneChooserFindsTheOnlyFreeLaneAndNeverATakenOne) {
  for (int freeLane = 0; freeLane < 4; ++freeLane) {
    std::array<bool, 4> occupied{true, true, true, true};
    std::array<bool, 4> blocked{};
    occupied[static_cast<size_t>(freeLane)] = false;
    // Blocks a lane that is already occupied, so the two arrays overlap and freeLane stays the
    // only open one; for freeLane 3 the modulo wraps round to lane 0.
    blocked[static_cast<size_t>((freeLane + 1) % 4)] = true;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
      Random random(seed);
      EXPECT_EQ(spawn::FindFreeLane(occupied, blocked, random), freeLane);
    }
  }
  // An empty field draws every lane over enough seeds.
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    Random random(seed);
    seen.insert(spawn::FindFreeLane({}, {}, random));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(SpawnRules, EndGameListLeavesOutEveryFifthTemplate) {
  EXPECT_EQ(spawn::EndGameIndices(6), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(spawn::EndGameIndices(12), (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 11}));
  EXPECT_EQ(spawn::EndGameIndices(18), (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17}));
  // A count the walk does not fill exactly still gets a full list and no boss.
  for (int count : {7, 13, 36, 42}) {
    std::vector<int> list = spawn::EndGameIndices(count);
    // Integer division rounds down: 7 templates give 35 / 6 = 5 entries and 13 give 65 / 6 = 10.
    EXPECT_EQ(list.size(), static_cast<size_t>(count * 5 / 6)) << count;
    for (int index : list) {
      EXPECT_NE(index % 6, 5) << count;
      EXPECT_LT(index, count);
    }
  }
  EXPECT_TRUE(spawn::EndGameIndices(0).empty());
}

// Values rise by 10 per index from 110, except that index 10 gives 209 where whole-number
// arithmetic would give 210. Changing the order of operations or the float type can move that
// result.
TEST(SpawnRules, EnemyValueAndBudgetsInSinglePrecision) {
  struct Case {
    int index, value;
  } values[] = {{0, 110}, {1, 120}, {4, 150}, {5, 160}, {10, 209}, {11, 220}, {12, 230}};
  for (const Case& c : values) EXPECT_EQ(spawn::EnemyValue(c.index, 100), c.value) << c.index;
  EXPECT_EQ(spawn::LevelBudget(1, 10, 100), 1100);
  EXPECT_EQ(spawn::LevelBudget(5, 10, 100), 1500);
}

// Covers the order in which the rules apply: level and wave bound the range, a fixed type
// overrides it, and a normal draw pays for its enemy. Drawing index 1 costs 120, so a budget of
// 1000 drops to 880.
TEST(SpawnRules, TemplateDrawFollowsLevelWaveAndFixedType) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    Random random(seed);
    spawn::TemplateDraw draw{.difficultyLevel = 3, .waveNumber = 1, .enemyTypeCount = 18, .tempLPLeft = 1000};
    int index = spawn::DrawTemplate(draw, random);
    seen.insert(index);
    // The charge must match the index actually drawn, so it is recomputed from the result rather
    // than compared with one number.
    EXPECT_EQ(draw.tempLPLeft, 1000 - spawn::EnemyValue(index, 100));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));

  // Level 1 only ever draws the first template.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Random random(seed);
    spawn::TemplateDraw draw{.difficultyLevel = 1, .waveNumber = 1, .enemyTypeCount = 18};
    EXPECT_EQ(spawn::DrawTemplate(draw, random), 0);
  }

  // A fixed type wins every draw of a normal level and stays set.
  Random random(7);
  spawn::TemplateDraw fixed{.difficultyLevel = 3, .waveNumber = 1, .enemyTypeCount = 18, .fixedEnemyType = 2};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(spawn::DrawTemplate(fixed, random), 2);
  EXPECT_EQ(fixed.fixedEnemyType, 2);

  // The level before a boss uses the fixed type once, then mixes the wave.
  spawn::TemplateDraw giant{.difficultyLevel = 5, .waveNumber = 1, .enemyTypeCount = 18, .fixedEnemyType = 4};
  EXPECT_EQ(spawn::DrawTemplate(giant, random), 4);
  // The draw writes the field back to 0, so later draws with the same struct are no longer forced
  // to 4.
  EXPECT_EQ(giant.fixedEnemyType, 0);
  for (int i = 0; i < 50; ++i) {
    int index = spawn::DrawTemplate(giant, random);
    EXPECT_GE(index, 0);
    EXPECT_LE(index, 4);
  }
  // In wave 2 the mix stays inside the wave.
  spawn::TemplateDraw wave2{.difficultyLevel = 11, .waveNumber = 2, .enemyTypeCount = 18};
  for (int i = 0; i < 50; ++i) {
    int index = spawn::DrawTemplate(wave2, random);
    EXPECT_GE(index, 6);
    EXPECT_LE(index, 10);
  }
}

TEST(SpawnRules, EndgameDrawsFromTheEndgameListWithoutCharging) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    Random random(seed);
    // Level, wave and fixed type are set as well, to show that endgameModifier takes precedence:
    // the fixed type 17 is neither drawn nor cleared, and a budget of 5, less than the cheapest
    // enemy, is left alone.
    spawn::TemplateDraw draw{.difficultyLevel = 19,
                             .waveNumber = 3,
                             .enemyTypeCount = 18,
                             .endgameModifier = 1,
                             .fixedEnemyType = 17,
                             .tempLPLeft = 5};
    seen.insert(spawn::DrawTemplate(draw, random));
    EXPECT_EQ(draw.tempLPLeft, 5);
    EXPECT_EQ(draw.fixedEnemyType, 17);
  }
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 8);
  // Nine different values between 0 and 8 can only be all of 0 to 8.
  EXPECT_EQ(seen.size(), 9u);
}

// The plain window runs from 0.9 to 1.9 after the later of lastSpawnTime and now: 10 gives 10.9 to
// 11.9, and a clock at 12 gives 12.9 to 13.9. A boss fight moves it 2 later, a giant wave 3.
TEST(SpawnRules, SpawnTimeWindows) {
  struct Case {
    const char* name;
    float now;
    bool bossFight, giantwave;
    float low, high;
  } cases[] = {
      {"from the last entry", 10.0f, false, false, 10.9f, 11.9f},
      {"clock already past", 12.0f, false, false, 12.9f, 13.9f},
      {"boss fight", 10.0f, true, false, 12.9f, 13.9f},
      {"giant wave's first enemy", 10.0f, false, true, 13.9f, 14.9f},
  };
  for (const Case& c : cases) {
    float lowest = 1e9f, highest = -1e9f;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
      Random random(seed);
      spawn::SpawnTiming timing{.lastSpawnTime = 10,
                                .now = c.now,
                                .lastTs = 0.5f,
                                .lastTa = 1,
                                .nextTa = 1,
                                .recoverytime = 0.4f,
                                .paceManager = 1,
                                .bossFight = c.bossFight,
                                .giantwave = c.giantwave};
      float t = spawn::NextSpawnTime(timing, random);
      // The giant wave's delay applies to one enemy, so the call must clear the flag in the
      // caller's struct.
      EXPECT_FALSE(timing.giantwave) << c.name;
      lowest = std::min(lowest, t);
      highest = std::max(highest, t);
    }
    // The 1e-4 allows for float rounding at the edges of the window.
    EXPECT_GE(lowest, c.low - 1e-4f) << c.name;
    EXPECT_LE(highest, c.high + 1e-4f) << c.name;
    // The pace draw really spreads over the window.
    EXPECT_LT(lowest, c.low + 0.1f) << c.name;
    EXPECT_GT(highest, c.high - 0.1f) << c.name;
  }
}

// With now at 0 the last entry sets the base. The negative pace takes off up to 0.4 and the
// endgame up to 0.3, so the earliest time is 10.9 - 0.7 = 10.2 and no enemy comes later than 10.9.
TEST(SpawnRules, GiantWavePaceAndEndgameHurryBringEnemiesEarlier) {
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    Random random(seed);
    spawn::SpawnTiming timing{.lastSpawnTime = 10,
                              .now = 0,
                              .lastTs = 0.5f,
                              .lastTa = 1,
                              .nextTa = 1,
                              .paceManager = -0.4f,
                              .endgameModifier = 2};
    float t = spawn::NextSpawnTime(timing, random);
    EXPECT_GE(t, 10.9f - 0.4f - 0.3f - 1e-4f);
    EXPECT_LE(t, 10.9f + 1e-4f);
  }
}

}  // namespace
}  // namespace iaido
