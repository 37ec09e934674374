#pragma once
// The arithmetic of spawning, apart from any scene: which lane is free, which template the next
// enemy uses, when it enters, what the endgame list holds and what an enemy is worth. The session
// controller (GameManager) calls these with its own fields; tests call them directly.

#include <array>
#include <vector>

#include "engine/core/Random.h"

namespace iaido::spawn {

// The lane chooser's answer when every lane is taken or blocked.
inline constexpr int kNoFreeLane = 5;

// Draws lanes 0-3 until one is neither occupied nor blocked; answers kNoFreeLane once every lane
// has been drawn at least once without success. Lanes may be drawn again.
int FindFreeLane(const std::array<bool, 4>& occupied, const std::array<bool, 4>& blocked, Random& random);

// Indices into the template list, in order, that make up the endgame list of (count * 5) / 6
// entries: template 0, then every template j that is not a multiple of 5 (18 templates give
// 0-4, 6-9, 11-14, 16, 17). That walk fills the list exactly for 6, 12, 18, 24 and 30 templates.
// For any other count it would not, so there the list takes the first (count * 5) / 6 templates
// that are not bosses (index % 6 == 5) instead.
std::vector<int> EndGameIndices(int templateCount);

// LP value of an enemy made from a template index: truncate((1 + (index + 1) * 0.1) * unit),
// single precision.
int EnemyValue(int templateIndex, int lpscoreUnit);

// Everything the template draw reads and writes.
struct TemplateDraw {
  int difficultyLevel = 1;  // L
  int waveNumber = 1;       // w
  int enemyTypeCount = 0;   // templates in the list
  int endgameModifier = 0;
  int fixedEnemyType = 0;  // in and out: cleared after one use on a giant-wave level
  int tempLPLeft = 0;      // in and out: charged with the drawn template's value
  int lpscoreUnit = 100;
};

// Template index of the next enemy. In the endgame (L > template count) it is a position in the
// endgame list, 0 .. 5w - 7, and the spawn budget is not charged.
int DrawTemplate(TemplateDraw& draw, Random& random);

struct SpawnTiming {
  float lastSpawnTime = 0;  // scaled seconds
  float now = 0;            // scaled seconds
  float lastTs = 0, lastTa = 0, nextTa = 0;
  float recoverytime = 0.4f;
  float paceManager = 1;
  int endgameModifier = 0;
  bool bossFight = false;
  bool giantwave = false;  // in and out: consumed by the draw
};

// Entry time of the next enemy: its swing window opens recoverytime after the last one's closed,
// plus a random pace delay, minus a random endgame hurry; computed from now when that lies in the
// past; +2 s in a boss fight, +3 s for a giant wave's first enemy.
float NextSpawnTime(SpawnTiming& timing, Random& random);

// Level budget of a normal or giant-wave level: truncate((1 + L * 0.1) * (kills * unit)), single
// precision.
int LevelBudget(int difficultyLevel, int levelKillCount, int lpscoreUnit);

}  // namespace iaido::spawn
