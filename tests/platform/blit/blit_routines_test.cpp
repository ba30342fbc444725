// Every fast routine against the generic one, pixel for pixel (padding bytes included), for
// every instruction set this machine runs, every layout, and a table of rectangles and flags.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/platform/blit/blit_cases.h"

namespace vorn::plat {
namespace {

using test::FirstDifference;
using test::Geometry;
using test::kAllLayouts;
using test::kGeometries;
using test::TestImage;

// A pixel is tested against the range from low to high, and a single key has both equal. The
// reversed range has low above high; the fast routines must treat even that as the generic one
// does.
struct Key {
  const char* name;
  bool on;
  DWORD low, high;
};

// Keys are chosen so that the source's frequent values 0x0F0F0F0F, 0x3C3C3C3C and 0xF81F hit them.
const Key kKeys[] = {
    {"no key", false, 0, 0},
    {"single key", true, 0x0F0F0F0F, 0x0F0F0F0F},
    {"key range", true, 0x0F0F0F0F, 0x3C3C3C3C},
    {"key with unused bits", true, 0xFF00F81F, 0xFF00F81F},
    {"reversed range", true, 0x3C3C3C3C, 0x0F0F0F0F},
};

class FastRoutines : public ::testing::TestWithParam<BlitIsa> {};

TEST_P(FastRoutines, DrawExactlyWhatTheGenericRoutineDraws) {
  const BlitIsa isa = GetParam();
  if (!IsaAvailable(isa)) GTEST_SKIP() << "instruction set not available here";
  // Every layout onto itself, and palettized pictures onto every RGB layout.
  std::vector<std::pair<PixelLayout, PixelLayout>> pairs;
  for (PixelLayout layout : kAllLayouts) {
    pairs.emplace_back(layout, layout);
    if (layout != PixelLayout::Pal8) pairs.emplace_back(PixelLayout::Pal8, layout);
  }
  for (const auto& [from, to] : pairs)
    for (const Geometry& g : kGeometries)
      for (const Key& k : kKeys) {
        SCOPED_TRACE(::testing::Message() << "layouts " << int(from) << " -> " << int(to) << ", " << g.name << ", "
                                          << k.name);
        TestImage src(from, g.srcW, g.srcH);
        src.Randomize(17, {0x0F0F0F0F, 0x3C3C3C3C, 0xF81F});
        TestImage start(to, g.dstW, g.dstH);
        start.Randomize(29);
        const BlitParams p{g.src, g.dst, g.clip, k.on, k.low, k.high, g.mirrorLeftRight, g.mirrorUpDown};
        EXPECT_EQ(test::DifferenceFromGeneric(src, start, p, isa), "");
      }
}

TEST_P(FastRoutines, FillExactlyWhatTheGenericFillDoes) {
  const BlitIsa isa = GetParam();
  if (!IsaAvailable(isa)) GTEST_SKIP() << "instruction set not available here";
  // The whole image, an inset block, a single pixel and one full-width row.
  const RECT rects[] = {{0, 0, 37, 9}, {3, 2, 36, 8}, {5, 5, 6, 6}, {0, 4, 37, 5}};
  // Of the three values, one is zero, one repeats the same byte and one has four different bytes,
  // so a fill that mixes up byte order or pixel width is caught by the last. The loops make 384
  // fills for each instruction set.
  for (PixelLayout layout : kAllLayouts)
    for (LONG padding : {0, 3})  // padding 0: rows are contiguous and fill as one run
      for (LONG start : {0, 1})    // pixels on or off their natural alignment
        for (const RECT& r : rects)
          for (DWORD raw : {0x00000000u, 0x5A5A5A5Au, 0x80123456u}) {
            SCOPED_TRACE(::testing::Message() << "layout " << int(layout) << ", padding " << padding << ", start "
                                              << start << ", rect " << r.Left << "," << r.Top << "," << r.Right
                                              << "," << r.Bottom << ", value " << raw);
            TestImage expected(layout, 37, 9, padding, start);
            expected.Randomize(3);
            TestImage actual = expected;
            FillGeneric(expected.Buffer(), r, raw);
            SelectFill(layout, isa)(actual.Buffer(), r, raw);
            EXPECT_EQ(FirstDifference(expected, actual), "");
          }
}

// The table must really hold fast routines for same-layout and palette blits (otherwise the
// comparison above compares the generic routine with itself) and the generic one for the
// other conversions.
TEST_P(FastRoutines, SameLayoutAndPaletteBlitsAreFastOtherConversionsGeneric) {
  const BlitIsa isa = GetParam();
  if (!IsaAvailable(isa)) GTEST_SKIP() << "instruction set not available here";
  // Nothing is drawn in this test; the rectangles only steer the selection.
  BlitParams p{{0, 0, 8, 8}, {0, 0, 8, 8}, {0, 0, 8, 8}};
  for (bool keyed : {false, true})
    for (LONG width : {8, 16})
      for (PixelLayout layout : kAllLayouts) {
        p.keySrc = keyed;
        // The source stays 8 wide, so 8 selects an unscaled blit and 16 one that doubles the
        // width. The clip is left at 8.
        p.dst.Right = width;
        EXPECT_NE(SelectBlit(layout, layout, p, isa), &BlitGeneric) << int(layout);
        EXPECT_NE(SelectFill(layout, isa), &FillGeneric) << int(layout);
      }
  // By now p is keyed and 16 wide, left so by the last turn of the loops, and the three selections
  // below use it in that form.
  EXPECT_NE(SelectBlit(PixelLayout::Pal8, PixelLayout::RGB565, p, isa), &BlitGeneric);
  EXPECT_EQ(SelectBlit(PixelLayout::RGB565, PixelLayout::Pal8, p, isa), &BlitGeneric);
  // The two layouts have the same pixel size, but this still counts as a conversion and gets the
  // generic routine.
  EXPECT_EQ(SelectBlit(PixelLayout::XRGB8888, PixelLayout::ARGB8888, p, isa), &BlitGeneric);
}

INSTANTIATE_TEST_SUITE_P(AllIsas, FastRoutines, ::testing::ValuesIn(test::kAllIsas),
                         [](const auto& info) { return test::IsaName(info.param); });

}  // namespace
}  // namespace vorn::plat
