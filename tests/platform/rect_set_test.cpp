// RectSet::Coalesce, which a present's changes go through: what it joins, what it leaves apart,
// and that every pixel covered before stays covered with no more area in all.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/detail/rect_set.h"

namespace vorn::plat {
namespace {

TEST(RectSet, CoalesceJoinsOnlyWhereNoAreaIsAdded) {
  struct Case {
    const char* name;
    std::vector<RECT> in;
    std::vector<RECT> out;
  };
  const Case cases[] = {
      {"one inside another", {{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},
      {"the same twice", {{3, 3, 9, 9}, {3, 3, 9, 9}}, {{3, 3, 9, 9}}},
      {"overlapping most of the way", {{0, 0, 10, 10}, {1, 0, 11, 10}}, {{0, 0, 11, 10}}},
      {"side by side, sharing an edge", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"overlapping at a corner", {{0, 0, 10, 10}, {8, 8, 18, 18}}, {{0, 0, 10, 10}, {8, 8, 18, 18}}},
      {"far apart", {{0, 0, 4, 4}, {100, 100, 104, 104}}, {{0, 0, 4, 4}, {100, 100, 104, 104}}},
      {"empties dropped", {{5, 5, 5, 9}, {0, 0, 4, 4}, {7, 7, 3, 3}}, {{0, 0, 4, 4}}},
      // The first two join into a rectangle that then holds the third, passed over before.
      {"a join that makes another", {{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}}, {{0, 0, 30, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectSet<8> set;
    for (const RECT& r : c.in) set.push_back(r);
    set.Coalesce();
    EXPECT_EQ(std::vector<RECT>(set.begin(), set.end()), c.out);
  }
}

TEST(RectSet, CoalesceKeepsEveryPixelCoveredWithNoMoreArea) {
  // Pseudo-random rectangles on a small grid, checked pixel by pixel.
  unsigned seed = 7;
  const auto next = [&](int n) { return int((seed = seed * 1103515245u + 12345u) >> 16) % n; };
  for (int round = 0; round < 200; ++round) {
    RectSet<12> set;
    long long before = 0;
    for (int i = 0; i < 12; ++i) {
      const LONG x = next(30), y = next(30);
      set.push_back({x, y, x + next(12), y + next(12)});
      before += Area(set[set.size() - 1]);
    }
    const RectSet<12> original = set;
    set.Coalesce();
    long long after = 0;
    for (const RECT& r : set) after += Area(r);
    EXPECT_LE(after, before);
    for (LONG y = 0; y < 42; ++y)
      for (LONG x = 0; x < 42; ++x) {
        const RECT pixel{x, y, x + 1, y + 1};
        const auto covers = [&](const RECT& r) { return r.Contains(pixel); };
        if (std::any_of(original.begin(), original.end(), covers)) {
          ASSERT_TRUE(std::any_of(set.begin(), set.end(), covers)) << "round " << round << " pixel " << x << "," << y;
        }
      }
  }
}

}  // namespace
}  // namespace vorn::plat
