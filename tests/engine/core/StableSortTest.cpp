#include "engine/core/StableSort.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace iaido {
namespace {

// Keys with ties: equal keys must keep their order, as the draw order of cameras and canvases
// with the same depth or sort order depends on it.
TEST(StableSortInPlace, SortsByKeyAndKeepsTiesInTheirOrder) {
  using Entry = std::pair<int, char>;
  const struct {
    std::vector<Entry> in, want;
  } cases[] = {
      {{}, {}},
      {{{1, 'a'}}, {{1, 'a'}}},
      {{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}, {0, 'e'}}, {{0, 'e'}, {1, 'b'}, {1, 'd'}, {2, 'a'}, {2, 'c'}}},
      {{{3, 'a'}, {2, 'b'}, {1, 'c'}}, {{1, 'c'}, {2, 'b'}, {3, 'a'}}},
      {{{5, 'a'}, {5, 'b'}, {5, 'c'}}, {{5, 'a'}, {5, 'b'}, {5, 'c'}}},
  };
  for (const auto& c : cases) {
    std::vector<Entry> v = c.in;
    StableSortInPlace(v.begin(), v.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
    EXPECT_EQ(v, c.want);
  }
}

}  // namespace
}  // namespace iaido
