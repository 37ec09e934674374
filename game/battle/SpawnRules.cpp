/*
 * Turns the session's numbers and a random source into spawn decisions. No state is kept here
 * between calls: DrawTemplate and NextSpawnTime write their changes into the struct they are
 * given, so a caller working from its own fields must take those changes back.
 */
#include "game/battle/SpawnRules.h"

#include <algorithm>

namespace iaido::spawn {

int FindFreeLane(const std::array<bool, 4>& occupied, const std::array<bool, 4>& blocked, Random& random) {
  std::array<bool, 4> drawn{};
  for (;;) {
    int lane = random.Range(0, 4);
    drawn[static_cast<size_t>(lane)] = true;
    if (!occupied[static_cast<size_t>(lane)] && !blocked[static_cast<size_t>(lane)]) return lane;
    // Leaves the loop only after a lane has failed and all four have been tried, so a full board
    // cannot spin forever.
    if (drawn[0] && drawn[1] && drawn[2] && drawn[3]) return kNoFreeLane;
  }
}

std::vector<int> EndGameIndices(int templateCount) {
  std::vector<int> out;
  if (templateCount <= 0) return out;
  // Multiplied before dividing, so 18 templates give 90 / 6 = 15 entries.
  const size_t size = static_cast<size_t>(templateCount * 5 / 6);
  for (int j = 0; j < templateCount && out.size() < size; ++j) {
    bool skipped = j != 0 && j % 5 == 0;
    // Counts the every-fifth walk does not fill exactly: skip the bosses instead.
    if (templateCount > 30 || templateCount % 6 != 0) skipped = j % 6 == 5;
    if (!skipped) out.push_back(j);
  }
  return out;
}

int EnemyValue(int templateIndex, int lpscoreUnit) {
  const float factor = 1.0f + static_cast<float>(templateIndex + 1) * 0.1f;
  return static_cast<int>(factor * static_cast<float>(lpscoreUnit));
}

int DrawTemplate(TemplateDraw& draw, Random& random) {
  const int level = draw.difficultyLevel;
  const int wave = draw.waveNumber;
  if (level > draw.enemyTypeCount) return random.Range(0, 5 * wave - 6);
  // The upper bound is exclusive: level 8 in wave 2, with 18 templates, draws 6 or 7.
  int index = random.Range(6 * wave - 6, std::min(level, draw.enemyTypeCount));
  if (draw.fixedEnemyType != 0) {
    index = draw.fixedEnemyType;
    if (draw.endgameModifier == 0 && level % 6 == 5) draw.fixedEnemyType = 0;
  }
  // Index 4 at unit 100 costs 1.5 * 100 = 150.
  draw.tempLPLeft -= EnemyValue(index, draw.lpscoreUnit);
  return index;
}

namespace {
float TimeFrom(const SpawnTiming& t, float base, Random& random) {
  // A larger nextTa means an earlier entry.
  float v = base + (t.lastTs + t.lastTa + t.recoverytime - t.nextTa);
  v += random.Range(0.0f, t.paceManager);
  v -= random.Range(0.0f, static_cast<float>(t.endgameModifier) * 0.15f);
  return v;
}
}  // namespace

float NextSpawnTime(SpawnTiming& timing, Random& random) {
  float t = TimeFrom(timing, timing.lastSpawnTime, random);
  // Draws fresh random parts instead of shifting the first result.
  if (timing.now > t) t = TimeFrom(timing, timing.now, random);
  if (timing.bossFight) t += 2.0f;
  if (timing.giantwave) {
    timing.giantwave = false;
    t += 3.0f;
  }
  return t;
}

int LevelBudget(int difficultyLevel, int levelKillCount, int lpscoreUnit) {
  const float factor = 1.0f + static_cast<float>(difficultyLevel) * 0.1f;
  return static_cast<int>(factor * static_cast<float>(levelKillCount * lpscoreUnit));
}

}  // namespace iaido::spawn
