// Every fast routine against the generic one, pixel for pixel (padding bytes included), for
// every instruction set this machine runs, every layout, and a table of rectangles and flags.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/platform/blit/test_image.h"

namespace vorn::plat {
namespace {

using test::TestImage;

// The tests below loop over this list, so a new layout is covered only once it is added here.
constexpr PixelLayout kAllLayouts[] = {PixelLayout::Pal8,     PixelLayout::RGB565,   PixelLayout::RGB555,
                                       PixelLayout::ARGB1555, PixelLayout::ARGB4444, PixelLayout::RGB888,
                                       PixelLayout::XRGB8888, PixelLayout::ARGB8888};

// Right and bottom edges are exclusive: {16, 0, 32, 16} is 16 by 16 pixels. The rectangle dst sets
// the scale and clip limits what is drawn, so a clip inside dst must not shift or rescale the
// picture.
struct Geometry {
  const char* name;
  LONG srcW, srcH;  // source buffer
  RECT src;
  LONG dstW, dstH;  // destination buffer
  RECT dst, clip;
  bool mirrorLeftRight = false, mirrorUpDown = false;
};

// Sizes are chosen to reach different paths: rows too short for a full vector, exact doubling,
// uneven scaling, mirroring and rows over 1024 pixels wide. In the doubled case with an odd
// column, 22 by 16 pixels become 44 by 32, and the clip starts one pixel inside dst, halfway
// through a doubled source pixel.
const Geometry kGeometries[] = {
    {"tile", 80, 16, {16, 0, 32, 16}, 50, 40, {3, 5, 19, 21}, {3, 5, 19, 21}},
    {"one pixel", 9, 9, {5, 5, 6, 6}, 4, 4, {2, 1, 3, 2}, {2, 1, 3, 2}},
    {"short row", 9, 4, {1, 0, 8, 4}, 9, 4, {0, 0, 7, 4}, {0, 0, 7, 4}},
    {"odd sizes", 40, 20, {1, 2, 38, 15}, 41, 16, {2, 1, 39, 14}, {2, 1, 39, 14}},
    {"clipped", 40, 30, {0, 0, 40, 30}, 40, 30, {0, 0, 40, 30}, {3, 4, 37, 25}},
    {"twice the size", 24, 16, {2, 1, 22, 16}, 41, 31, {0, 0, 40, 30}, {0, 0, 40, 30}},
    {"twice the size, clipped to an odd column", 24, 16, {1, 0, 23, 16}, 50, 33, {3, 0, 47, 32}, {4, 1, 46, 31}},
    {"odd enlargement", 7, 5, {0, 0, 7, 5}, 25, 19, {1, 1, 24, 18}, {1, 1, 24, 18}},
    {"reduction", 80, 16, {0, 0, 80, 16}, 30, 9, {2, 1, 25, 8}, {2, 1, 25, 8}},
    {"stretch clipped", 10, 10, {0, 0, 10, 10}, 40, 30, {0, 0, 40, 30}, {5, 3, 33, 29}},
    {"only rows stretched", 33, 8, {0, 0, 33, 8}, 33, 20, {0, 1, 33, 19}, {0, 2, 33, 17}},
    {"mirror left-right", 33, 8, {0, 0, 33, 8}, 33, 8, {0, 0, 33, 8}, {0, 0, 33, 8}, true, false},
    {"mirror up-down", 33, 8, {0, 0, 33, 8}, 33, 8, {0, 0, 33, 8}, {0, 0, 33, 8}, false, true},
    {"both mirrors stretched and clipped", 20, 12, {1, 1, 19, 11}, 45, 30, {2, 3, 45, 30}, {4, 3, 40, 29}, true, true},
    // Wider than one chunk of the column table.
    {"wide enlargement", 1100, 2, {0, 0, 1100, 2}, 2300, 3, {0, 0, 2300, 3}, {7, 0, 2291, 3}},
    {"wide, twice the size", 1100, 2, {0, 0, 1100, 2}, 2300, 3, {0, 0, 2200, 3}, {7, 0, 2191, 3}},
    {"wide mirror", 1100, 2, {0, 0, 1100, 2}, 2300, 3, {0, 0, 2300, 3}, {7, 0, 2291, 3}, true, false},
};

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

// Returns an empty string when the images match. Both must have the same layout and dimensions,
// because the loop runs over the bytes of the first and indexes the second alike.
std::string FirstDifference(const TestImage& a, const TestImage& b) {
  const auto& x = a.Bytes();
  const auto& y = b.Bytes();
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i] != y[i]) {
      // The offset counts from the first pixel rather than from the start of the storage, so it
      // can be split by pitch. With a pitch of 20, offset 45 is byte 5 of row 2.
      const std::ptrdiff_t offset = std::ptrdiff_t(i) - (a.Buffer().bits - x.data());
      const LONG pitch = a.Buffer().pitch;
      return "byte " + std::to_string(offset % pitch) + " of row " + std::to_string(offset / pitch) + ": generic " +
             std::to_string(x[i]) + ", routine " + std::to_string(y[i]);
    }
  return "";
}

class FastRoutines : public ::testing::TestWithParam<BlitIsa> {};

TEST_P(FastRoutines, DrawExactlyWhatTheGenericRoutineDraws) {
  const BlitIsa isa = GetParam();
  // The check has to come before any routine is run, since executing instructions the processor
  // lacks would end the whole test program.
  if (!IsaAvailable(isa)) GTEST_SKIP() << "instruction set not available here";
  // Every layout onto itself, and palettized pictures onto every RGB layout.
  std::vector<std::pair<PixelLayout, PixelLayout>> pairs;
  for (PixelLayout layout : kAllLayouts) {
    pairs.emplace_back(layout, layout);
    // Pal8 onto itself is already in the list from the line above. That leaves 8 same-layout pairs
    // and 7 palette pairs, 15 in all; with 17 geometries and 5 keys this makes 1275 blits for each
    // instruction set.
    if (layout != PixelLayout::Pal8) pairs.emplace_back(PixelLayout::Pal8, layout);
  }
  for (const auto& [from, to] : pairs)
    for (const Geometry& g : kGeometries)
      for (const Key& k : kKeys) {
        SCOPED_TRACE(::testing::Message() << "layouts " << int(from) << " -> " << int(to) << ", " << g.name << ", "
                                          << k.name);
        TestImage src(from, g.srcW, g.srcH);
        src.Randomize(17, {0x0F0F0F0F, 0x3C3C3C3C, 0xF81F});
        TestImage expected(to, g.dstW, g.dstH);
        expected.Randomize(29);
        // The copy is taken before either routine draws, so both start from the same noise. Pixels
        // that are keyed out or clipped must keep it, and a stray write outside the clip shows up
        // as a difference.
        TestImage actual = expected;
        const BlitParams p{g.src, g.dst, g.clip, k.on, k.low, k.high, g.mirrorLeftRight, g.mirrorUpDown};
        BlitGeneric(expected.Buffer(), src.Buffer(), p);
        // The parameters go into the selection as well as the call, so a routine must be used with
        // the same ones it was selected for.
        SelectBlit(from, to, p, isa)(actual.Buffer(), src.Buffer(), p);
        EXPECT_EQ(FirstDifference(expected, actual), "");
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

// The generator's result becomes part of the test name, where gtest accepts only letters, digits
// and underscores. A new instruction set therefore needs its own case here as well as an entry in
// the list of values.
INSTANTIATE_TEST_SUITE_P(AllIsas, FastRoutines, ::testing::Values(BlitIsa::Portable, BlitIsa::SSE2, BlitIsa::AVX2),
                         [](const auto& info) {
                           switch (info.param) {
                             case BlitIsa::Portable: return std::string("Portable");
                             case BlitIsa::SSE2: return std::string("SSE2");
                             case BlitIsa::AVX2: return std::string("AVX2");
                           }
                           return std::string("?");
                         });

}  // namespace
}  // namespace vorn::plat
