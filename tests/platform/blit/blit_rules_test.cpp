// Hand-computed pixels for the blit rules in blit.h: stretch rounding, clipping, mirrors, keys,
// fills, 24-bit pixels and layout conversions. Each case runs through the generic routine and
// through Blit (the routine the tables pick on this machine).
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/blit/test_image.h"

namespace vorn::plat {
namespace {

using test::TestImage;

// Tests build small images, usually with Row, blit them through Run and read the result back with
// RowOf, so expectations are plain lists of raw pixel values. The TEST_P cases take their routine
// from the test parameter and run once with BlitGeneric and once with Blit. The Fill test stands
// outside that fixture and loops over the two fill routines itself. Destinations start with values
// the source lacks, so a pixel that was skipped or wrongly written shows up in the comparison.
TestImage Row(PixelLayout layout, const std::vector<DWORD>& pixels) {
  TestImage img(layout, LONG(pixels.size()), 1);
  for (std::size_t x = 0; x < pixels.size(); ++x) img.Set(LONG(x), 0, pixels[x]);
  return img;
}

// Reads the whole width of the buffer, not just the blitted rectangle, so pixels beyond the clip
// are compared as well.
std::vector<DWORD> RowOf(const TestImage& img, LONG y = 0) {
  std::vector<DWORD> out;
  for (LONG x = 0; x < img.Buffer().width; ++x) out.push_back(img.At(x, y));
  return out;
}

BlitParams Params(RECT src, RECT dst) { return BlitParams{src, dst, dst}; }

class BlitRules : public ::testing::TestWithParam<BlitRoutine> {
 protected:
  // The routine takes the destination first. Buffer() hands out a const PixelBuffer for both
  // images; the pixels are written through its bits pointer.
  void Run(TestImage& dst, const TestImage& src, const BlitParams& p) { GetParam()(dst.Buffer(), src.Buffer(), p); }
};

// Destination column i takes source column (2i+1)*srcWidth/(2*dstWidth), rounded down: the source
// pixel under the centre of the destination pixel, found with integers alone. For 2 -> 4 that is
// (2i+1)*2/8 = 0 0 1 1.
TEST_P(BlitRules, StretchTakesThePixelUnderEachDestinationCentre) {
  struct Case {
    std::vector<DWORD> src;
    LONG dstWidth;
    std::vector<DWORD> expected;
  };
  const Case cases[] = {
      {{10, 20, 30}, 5, {10, 10, 20, 30, 30}},  // (2i+1)*3/10 = 0 0 1 2 2
      {{10, 20, 30, 40, 50}, 3, {10, 30, 50}},  // (2i+1)*5/6 = 0 2 4
      {{10, 20}, 4, {10, 10, 20, 20}},          // 2x repeats every pixel
      {{10, 20, 30, 40}, 3, {10, 30, 40}},      // (2i+1)*4/6 = 0 2 3
  };
  for (const Case& c : cases) {
    const TestImage src = Row(PixelLayout::RGB565, c.src);
    // Starts at 0, a value found in none of the sources, so a column the routine missed cannot
    // pass as correct.
    TestImage dst = Row(PixelLayout::RGB565, std::vector<DWORD>(c.dstWidth, 0));
    Run(dst, src, Params({0, 0, LONG(c.src.size()), 1}, {0, 0, c.dstWidth, 1}));
    EXPECT_EQ(RowOf(dst), c.expected) << c.src.size() << " -> " << c.dstWidth;
  }
}

// Unclipped, 3 -> 5 gives 10 10 20 30 30. With the clip starting at column 2, that column must
// still show 20, because the mapping counts from dst.left; counting from the clip's edge would
// restart at 10. Column 5 lies inside the clip but outside dst and keeps its 1.
TEST_P(BlitRules, ClippingKeepsEachPixelsSource) {
  const TestImage src = Row(PixelLayout::XRGB8888, {10, 20, 30});
  TestImage dst = Row(PixelLayout::XRGB8888, {1, 1, 1, 1, 1, 1});
  BlitParams p = Params({0, 0, 3, 1}, {0, 0, 5, 1});
  p.clip = {2, 0, 6, 1};  // reaches past dst: only dst is written
  Run(dst, src, p);
  EXPECT_EQ(RowOf(dst), (std::vector<DWORD>{1, 1, 20, 30, 30, 1}));
}

TEST_P(BlitRules, MirrorsReverseTheSourceOverTheFullDestination) {
  const TestImage src = Row(PixelLayout::Pal8, {1, 2, 3, 4});
  TestImage dst = Row(PixelLayout::Pal8, {0, 0, 0, 0});
  BlitParams p = Params({0, 0, 4, 1}, {0, 0, 4, 1});
  p.mirrorLeftRight = true;
  Run(dst, src, p);
  EXPECT_EQ(RowOf(dst), (std::vector<DWORD>{4, 3, 2, 1}));

  // Stretched 2 -> 4 and clipped to the left half: columns 0 and 1 still show the mirror's start.
  TestImage half = Row(PixelLayout::Pal8, {0, 0, 0, 0});
  // Source columns 1 and 2 hold 2 and 3, which mirrored and doubled give 3 3 2 2; the clip keeps 3
  // 3. Mirroring just the clipped half would give 2 2 instead.
  p = Params({1, 0, 3, 1}, {0, 0, 4, 1});
  p.mirrorLeftRight = true;
  p.clip = {0, 0, 2, 1};
  Run(half, src, p);
  EXPECT_EQ(RowOf(half), (std::vector<DWORD>{3, 3, 0, 0}));

  // Here column is the destination and tall the source, whose rows hold 100, 101 and 102 from the
  // top.
  TestImage column(PixelLayout::RGB565, 1, 3);
  TestImage tall(PixelLayout::RGB565, 1, 3);
  for (LONG y = 0; y < 3; ++y) tall.Set(0, y, DWORD(100 + y));
  p = Params({0, 0, 1, 3}, {0, 0, 1, 3});
  p.mirrorUpDown = true;
  Run(column, tall, p);
  EXPECT_EQ(column.At(0, 0), 102u);
  EXPECT_EQ(column.At(0, 1), 101u);
  EXPECT_EQ(column.At(0, 2), 100u);
}

TEST_P(BlitRules, KeyComparesTheLayoutsMeaningfulBitsInclusively) {
  struct Case {
    PixelLayout layout;
    DWORD keyLow, keyHigh;
    std::vector<DWORD> src;
    std::vector<DWORD> expected;  // 7 where the destination stayed
  };
  // Pixels and key ends are masked to the layout's meaningful bits before they are compared. In
  // RGB555, 0xFC00 loses its top bit, becomes 0x7C00 and is keyed. In the last case the ends
  // become 0xFFFFFF and 0, an empty range; compared unmasked, 0x00FFFFFF would lie on the lower
  // end and be keyed.
  const Case cases[] = {
      {PixelLayout::Pal8, 0x10, 0x20, {0x0F, 0x10, 0x18, 0x20, 0x21}, {0x0F, 7, 7, 7, 0x21}},
      // The unused top byte of XRGB8888 takes no part, neither in pixels nor in the key.
      {PixelLayout::XRGB8888, 0xFF00FF00, 0xFF00FF00, {0xAA00FF00, 0x0000FF01}, {7, 0x0000FF01}},
      {PixelLayout::RGB555, 0x7C00, 0x7C00, {0xFC00, 0x7C01}, {7, 0x7C01}},
      // ARGB1555's alpha bit is part of the colour.
      {PixelLayout::ARGB1555, 0x7C00, 0x7C00, {0xFC00, 0x7C00}, {0xFC00, 7}},
      {PixelLayout::RGB888, 0x123456, 0x123456, {0x123456, 0x123457}, {7, 0x123457}},
      // Ends that are reversed after masking key nothing.
      {PixelLayout::XRGB8888, 0x00FFFFFF, 0xFF000000, {0x00FFFFFF, 0}, {0x00FFFFFF, 0}},
  };
  for (const Case& c : cases) {
    const TestImage src = Row(c.layout, c.src);
    // No source in the table contains 7, so a 7 in the result means the pixel was left out.
    TestImage dst = Row(c.layout, std::vector<DWORD>(c.src.size(), 7));
    BlitParams p = Params({0, 0, LONG(c.src.size()), 1}, {0, 0, LONG(c.src.size()), 1});
    p.keySrc = true;
    p.keyLow = c.keyLow;
    p.keyHigh = c.keyHigh;
    Run(dst, src, p);
    EXPECT_EQ(RowOf(dst), c.expected) << "layout " << int(c.layout);
  }
}

TEST_P(BlitRules, TwentyFourBitPixelsAreBlueGreenRedBytes) {
  // The source bytes are copied straight into the buffer instead of going through Set, so the byte
  // order is checked against literal bytes and not against the pixel helpers.
  TestImage src(PixelLayout::RGB888, 2, 1);
  const BYTE bytes[] = {0x56, 0x34, 0x12, 0x03, 0x02, 0x01};
  std::copy(std::begin(bytes), std::end(bytes), src.Buffer().bits);
  // Four pixels of three bytes fill d[0] to d[11]; d[12] is the first padding byte and still holds
  // the 0xA5 that TestImage fills its memory with.
  TestImage dst(PixelLayout::RGB888, 4, 1);
  Run(dst, src, Params({0, 0, 2, 1}, {0, 0, 4, 1}));
  const BYTE* d = dst.Buffer().bits;
  EXPECT_EQ(std::vector<BYTE>(d, d + 12),
            (std::vector<BYTE>{0x56, 0x34, 0x12, 0x56, 0x34, 0x12, 0x03, 0x02, 0x01, 0x03, 0x02, 0x01}));
  EXPECT_EQ(d[12], 0xA5);  // padding untouched
}

TEST_P(BlitRules, ConversionsGoThroughTheSharedColourRules) {
  TestImage pal = Row(PixelLayout::Pal8, {3, 200});
  const PALETTEENTRY& e3 = pal.Buffer().palette[3];
  TestImage to565 = Row(PixelLayout::RGB565, {0, 0});
  Run(to565, pal, Params({0, 0, 2, 1}, {0, 0, 2, 1}));
  EXPECT_EQ(to565.At(0, 0), PackRGB(PixelLayout::RGB565, e3.peRed, e3.peGreen, e3.peBlue));

  // 0x0010 is blue 16 of 31: 16<<3 | 16>>2 = 132 = 0x84. ARGB8888 gets a full alpha of 0xFF, while
  // the unused byte of XRGB8888 stays 0.
  const TestImage red565 = Row(PixelLayout::RGB565, {0xF800, 0x0010});
  TestImage argb = Row(PixelLayout::ARGB8888, {0, 0});
  Run(argb, red565, Params({0, 0, 2, 1}, {0, 0, 2, 1}));
  EXPECT_EQ(RowOf(argb), (std::vector<DWORD>{0xFFFF0000, 0xFF000084}));  // widened by bit repetition
  TestImage xrgb = Row(PixelLayout::XRGB8888, {0, 0});
  Run(xrgb, red565, Params({0, 0, 2, 1}, {0, 0, 2, 1}));
  EXPECT_EQ(xrgb.At(0, 0), 0x00FF0000u);

  // RGB onto Pal8: the nearest entry of the destination's palette.
  const PALETTEENTRY& e9 = pal.Buffer().palette[9];
  const TestImage colour = Row(PixelLayout::XRGB8888, {DWORD(e9.peRed) << 16 | DWORD(e9.peGreen) << 8 | e9.peBlue});
  TestImage index = Row(PixelLayout::Pal8, {0});
  Run(index, colour, Params({0, 0, 1, 1}, {0, 0, 1, 1}));
  EXPECT_EQ(index.At(0, 0), 9u);

  // Pal8 onto Pal8 copies indices, whatever the palettes say.
  TestImage other = Row(PixelLayout::Pal8, {0, 0});
  Run(other, pal, Params({0, 0, 2, 1}, {0, 0, 2, 1}));
  EXPECT_EQ(RowOf(other), (std::vector<DWORD>{3, 200}));
}

TEST_P(BlitRules, EmptyRectanglesDrawNothing) {
  const TestImage src = Row(PixelLayout::RGB565, {10, 20, 30});
  TestImage dst = Row(PixelLayout::RGB565, {1, 1, 1});
  const BlitParams cases[] = {
      {{1, 0, 1, 1}, {0, 0, 3, 1}, {0, 0, 3, 1}},  // empty source
      {{0, 0, 3, 1}, {0, 0, 3, 1}, {3, 0, 3, 1}},  // clip of width 0
      {{0, 0, 3, 1}, {0, 0, 2, 1}, {2, 0, 3, 1}},  // clip beside dst
  };
  // The three cases draw into the same dst, so one comparison afterwards covers them all.
  for (const BlitParams& p : cases) Run(dst, src, p);
  EXPECT_EQ(RowOf(dst), (std::vector<DWORD>{1, 1, 1}));
}

// The test name ends in /0 for BlitGeneric and /1 for Blit, which tells a fault in the shared
// rules from one in the selected routine.
INSTANTIATE_TEST_SUITE_P(GenericAndSelected, BlitRules, ::testing::Values(&BlitGeneric, &Blit));

TEST(Fill, WritesTheRawValueInsideTheRectangleOnly) {
  struct Case {
    PixelLayout layout;
    DWORD raw;
    std::vector<BYTE> pixelBytes;
  };
  // The low bytes of raw are stored lowest first, as many as the pixel has, and without masking:
  // Pal8 keeps 0x34 of 0x1234, and XRGB8888 stores the unused top byte 0x80 as given.
  const Case cases[] = {
      {PixelLayout::Pal8, 0x1234, {0x34}},
      {PixelLayout::RGB565, 0xABCD1234, {0x34, 0x12}},
      {PixelLayout::RGB888, 0x00123456, {0x56, 0x34, 0x12}},
      {PixelLayout::XRGB8888, 0x80123456, {0x56, 0x34, 0x12, 0x80}},
  };
  for (const Case& c : cases)
    for (FillRoutine fill : {&FillGeneric, &Fill}) {
      TestImage img(c.layout, 4, 3);
      fill(img.Buffer(), {1, 1, 3, 2}, c.raw);
      const int bpp = img.Buffer().BytesPerPixel();
      for (LONG y = 0; y < 3; ++y)
        for (LONG x = 0; x < 4; ++x) {
          const BYTE* p = img.Buffer().Row(y) + x * bpp;
          // Right and bottom are exclusive: {1, 1, 3, 2} covers columns 1 and 2 of row 1. The
          // other ten pixels must keep the 0xA5 fill.
          const bool inside = x >= 1 && x < 3 && y == 1;
          EXPECT_EQ(std::vector<BYTE>(p, p + bpp), inside ? c.pixelBytes : std::vector<BYTE>(bpp, 0xA5))
              << "layout " << int(c.layout) << " at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace vorn::plat
