/*
 * Checks the random generator by drawing many numbers and looking at their range, spread and mean,
 * and by comparing generators with equal and different seeds. The seeds are fixed, so a given
 * generator yields the same draws on each run and the statistical limits cannot fail now and then.
 * Integer ranges leave out their upper end, while float ranges may reach both.
 */
#include "engine/core/Random.h"

#include <climits>
#include <gtest/gtest.h>
#include <map>

namespace iaido {
namespace {

TEST(Random, IntegerDrawsCoverTheRangeAndNeverTheUpperEnd) {
  struct Case {
    int lo, hi;
  };
  const Case cases[] = {{0, 2}, {-3, 4}, {0, 360}, {-70, 70}, {1, 5}};
  // One generator serves all the cases, so adding or reordering cases changes the numbers the
  // later ones see.
  Random random(12345);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << ")");
    std::map<int, int> seen;
    // This makes 2000 draws per value on average, for example 14000 for [-3, 4). The limits of
    // 1600 and 2400 lie about nine standard deviations away.
    const int draws = 2000 * (c.hi - c.lo);
    for (int i = 0; i < draws; ++i) {
      int v = random.Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      ++seen[v];
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo) << "every value comes up";
    for (const auto& [value, count] : seen) {
      EXPECT_GT(count, 1600) << value << " is drawn far too rarely";
      EXPECT_LT(count, 2400) << value << " is drawn far too often";
    }
  }
}

TEST(Random, IntegerEdgeRanges) {
  Random random(7);
  EXPECT_EQ(random.Range(5, 5), 5) << "an empty range gives its lower end";
  EXPECT_EQ(random.Range(5, 2), 5);
  EXPECT_EQ(random.Range(9, 10), 9);
  // The width of this range, 2^32 - 1, does not fit an int, so a plain hi - lo would overflow.
  for (int i = 0; i < 10000; ++i) {
    int v = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, FloatDrawsStayWithinBothEnds) {
  struct Case {
    float lo, hi;
  };
  // Reversed bounds draw between them as well (a negative pace bound brings enemies in early).
  const Case cases[] = {{0, 1}, {-1, 1}, {0.7f, 1.5f}, {1, 1.3f}, {0, -1}, {2, 2}};
  Random random(99);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << " .. " << c.hi);
    const float lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
    // The extremes start at the opposite ends, so the first draw replaces them.
    float seenLo = hi, seenHi = lo;
    double sum = 0;
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) {
      float v = random.Range(c.lo, c.hi);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
      sum += static_cast<double>(v);
    }
    const float span = hi - lo;
    // About 20 of the 200000 draws should fall within this margin of each end. For {2, 2} the span
    // is 0, so each draw must be exactly 2.
    EXPECT_LE(seenLo - lo, span * 1e-4f) << "draws reach down to the lower end";
    EXPECT_LE(hi - seenHi, span * 1e-4f) << "draws reach up to the upper end";
    EXPECT_NEAR(sum / draws, (static_cast<double>(lo) + static_cast<double>(hi)) / 2, static_cast<double>(span) * 0.01);
  }
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  Random a(2024), b(2024), c(2025);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    differences += x != c.NextU32();
  }
  // Two unrelated 32-bit draws match about once in four billion, so nearly all 100 should differ.
  EXPECT_GT(differences, 90);
  a.Seed(5);
  b.Seed(5);
  EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

}  // namespace
}  // namespace iaido
