/*
 * Builds small bitmaps in memory, sends them through SetDIBitsToDevice or BitBlt to surfaces of
 * several pixel layouts, and compares the raw stored values with ones worked out by hand. Dib lays
 * out header, table and rows the way the API expects, and Copy hands over a whole picture using
 * the sizes in its header. A test can therefore edit the header after construction and see the
 * drawing call react. Where clipping matters, the surface's guards are checked as well as the
 * pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/platform/gdi/test_surface.h"

namespace {

using vorn::plat::gditest::TestSurface;
using vorn::plat::PixelLayout;

// A bitmap in memory: header, colour table (or masks) and rows padded to four bytes.
struct Dib {
  // A positive height means the rows are stored bottom-up. The header block keeps room for at
  // least one table entry even when the table is empty, because BITMAPINFO itself declares one.
  Dib(LONG width, LONG height, WORD bitCount, std::vector<RGBQUAD> table = {})
      : header(sizeof(BITMAPINFOHEADER) + std::max<std::size_t>(table.size(), 1) * sizeof(RGBQUAD)) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biCompression = BI_RGB;
    // For palettized bitmaps a count of 0 would mean a full table for the bit count, so the real
    // length is recorded. The test with a one-entry table depends on this.
    h.biClrUsed = DWORD(table.size());
    std::memcpy(header.data(), &h, sizeof h);
    if (!table.empty()) std::memcpy(header.data() + sizeof h, table.data(), table.size() * sizeof(RGBQUAD));
    // Rounds the row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes.
    stride = ((width * bitCount + 31) / 32) * 4;
    bits.assign(std::size_t(stride) * std::abs(height), 0);
  }
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
  // Changes made here do not resize bits or recompute stride, which keep the values given to the
  // constructor.
  BITMAPINFOHEADER& h() { return *reinterpret_cast<BITMAPINFOHEADER*>(header.data()); }
  // Row r as stored (for a bottom-up bitmap, row 0 is the bottom of the picture).
  BYTE* Stored(LONG r) { return bits.data() + std::size_t(r) * stride; }

  std::vector<BYTE> header;
  LONG stride;
  std::vector<BYTE> bits;
};

// Passes every scan line, starting at scan 0. The result is the number of lines drawn, or 0 when
// the bitmap is refused.
int Copy(const TestSurface& s, const Dib& dib, int x = 0, int y = 0) {
  const LONG w = dib.info()->bmiHeader.biWidth, h = std::abs(dib.info()->bmiHeader.biHeight);
  return SetDIBitsToDevice(s.dc(), x, y, w, h, 0, 0, 0, h, dib.bits.data(), dib.info(), DIB_RGB_COLORS);
}

TEST(Dib, TrueColourPictureOntoPalettizedBufferTakesTheNearestEntriesTopRowFirst) {
  // In this palette entries 10, 11 and 12 are red, green and blue, and the greys used here sit at
  // the index equal to their level.
  const auto palette = vorn::plat::gditest::TestPalette();
  TestSurface s(3, 3, PixelLayout::Pal8, palette.data());
  Dib dib(3, 2, 24);  // 9 bytes a row, padded to 12
  const BYTE bottom[] = {0, 0, 250, 0, 240, 10, 200, 0, 0};  // red, green, blue (B, G, R order)
  const BYTE top[] = {0, 0, 0, 255, 255, 255, 90, 91, 92};  // black, white, grey 91
  std::memcpy(dib.Stored(0), bottom, 9);
  std::memcpy(dib.Stored(1), top, 9);
  EXPECT_EQ(Copy(s, dib), 2);
  // The rows swap places against storage: Stored(1) is the picture's top, so it is expected at y =
  // 0. Its last pixel has blue 90, green 91 and red 92, and grey 91 is the closest entry.
  const DWORD expected[2][3] = {{0, 255, 91}, {10, 11, 12}};
  for (LONG y = 0; y < 2; ++y)
    for (LONG x = 0; x < 3; ++x) EXPECT_EQ(s.Raw(x, y), expected[y][x]) << x << "," << y;
  EXPECT_EQ(s.Raw(0, 2), 0u);  // the picture's top lands on the buffer's top
  EXPECT_TRUE(s.GuardsIntact());
}

TEST(Dib, EveryBitCountDecodesToTheSameColours) {
  // One row: red, green, blue, white, black.
  const COLORREF row[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(0, 0, 0)};
  // RGBQUAD starts with blue, so {0, 0, 255, 0} is red. The order of the entries matches row,
  // which lets the palettized cases store simply the indices 0 to 4.
  const std::vector<RGBQUAD> table = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}};
  // Masks of a 5-6-5 bit-field bitmap, stored where the colour table would be.
  const std::vector<RGBQUAD> masks565 = {{0x00, 0xF8, 0, 0}, {0xE0, 0x07, 0, 0}, {0x1F, 0x00, 0, 0}};
  // The bytes are written as they lie in memory. Four-bit pixels take the high half first, so
  // 0x01, 0x23, 0x40 gives indices 0, 1, 2, 3, 4. Sixteen-bit values are little-endian: 0x00, 0x7C
  // is 0x7C00, red in the 5-5-5 format that BI_RGB implies, while the bit-field case needs 0xF800
  // for the same red.
  struct Case {
    WORD bits;
    std::vector<BYTE> bytes;
    DWORD compression = BI_RGB;
  } cases[] = {
      {4, {0x01, 0x23, 0x40}},
      {8, {0, 1, 2, 3, 4}},
      {16, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x00}},
      {16, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF, 0x00, 0x00}, BI_BITFIELDS},
      {24, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0}},
      {32, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, compression " << c.compression);
    TestSurface s(5, 1, PixelLayout::RGB565);
    const bool bitFields = c.compression == BI_BITFIELDS;
    Dib dib(5, 1, c.bits, c.bits <= 8 ? table : bitFields ? masks565 : std::vector<RGBQUAD>{});
    dib.h().biCompression = c.compression;
    // The constructor counted the three masks as colours. They are not a colour table, so the
    // count goes back to 0.
    if (bitFields) dib.h().biClrUsed = 0;
    std::memcpy(dib.Stored(0), c.bytes.data(), c.bytes.size());
    ASSERT_EQ(Copy(s, dib), 1);
    for (LONG x = 0; x < 5; ++x) {
      // The expectation is packed from the original colour, so all formats are held to one result,
      // including the ones that store fewer bits per channel.
      EXPECT_EQ(s.Raw(x, 0), vorn::plat::PackRGB(PixelLayout::RGB565, GetRValue(row[x]), GetGValue(row[x]), GetBValue(row[x])))
          << x;
    }
  }
}

TEST(Dib, OneBitPicturesAndIndicesBeyondTheTable) {
  TestSurface s(10, 1, PixelLayout::XRGB8888);
  Dib mono(10, 1, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}});
  // The highest bit is the leftmost pixel. This byte sets pixels 0 and 2, and the next one,
  // 0b01000000, sets pixel 9; the remaining bits of that byte are padding.
  mono.Stored(0)[0] = 0b10100000;
  mono.Stored(0)[1] = 0b01000000;
  ASSERT_EQ(Copy(s, mono), 1);
  const DWORD expected[] = {0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0xFFFFFF};
  for (LONG x = 0; x < 10; ++x) EXPECT_EQ(s.Raw(x, 0), expected[x]) << x;

  Dib small(2, 1, 8, {{1, 2, 3, 0}});
  small.Stored(0)[0] = 0;
  small.Stored(0)[1] = 200;  // no such entry: black
  // A non-black background shows that the pixel with the missing entry is really written as black
  // and not just skipped.
  s.Fill(0x777777);
  Copy(s, small);
  EXPECT_EQ(s.Raw(0, 0), 0x030201u);
  EXPECT_EQ(s.Raw(1, 0), 0u);
}

TEST(Dib, CopiesAreClippedToTheBufferAndToTheScanLinesHandedOver) {
  TestSurface s(4, 4, PixelLayout::RGB888);
  Dib dib(6, 6, 8, std::vector<RGBQUAD>(256, RGBQUAD{9, 9, 9, 0}));
  // The offsets hang the 6 by 6 picture over different edges or miss the buffer altogether. With
  // the two extreme values, adding the width or height to the position in 32 bits can overflow, so
  // clipping has to cope with that.
  for (int x : {-5, -1, 2, 3, INT32_MAX, INT32_MIN}) Copy(s, dib, x, x / 2);
  EXPECT_TRUE(s.GuardsIntact());
  EXPECT_EQ(s.Raw(3, 3), 0x090909u);

  // Two scan lines from scan 1 (counted from the bottom) of a 4-row picture: rows 1 and 2 from the top.
  TestSurface band(2, 4, PixelLayout::XRGB8888);
  band.Fill(0x111111);
  Dib tall(2, 4, 32);
  // Holds just the two lines handed over, 8 bytes each, although the header describes four.
  // Reading by the header's height would run past the end.
  std::vector<BYTE> two(2 * tall.stride, 0xEE);
  EXPECT_EQ(SetDIBitsToDevice(band.dc(), 0, 0, 2, 4, 0, 0, 1, 2, two.data(), tall.info(), DIB_RGB_COLORS), 2);
  // Scan 1 from the bottom of four rows is y = 2 and scan 2 is y = 1. Rows 0 and 3 have no data
  // and keep the background.
  const DWORD rows[] = {0x111111, 0xEEEEEE, 0xEEEEEE, 0x111111};
  for (LONG y = 0; y < 4; ++y) EXPECT_EQ(band.Raw(1, y), rows[y]) << y;
  EXPECT_TRUE(band.GuardsIntact());
}

TEST(Dib, RefusesWhatItCannotRead) {
  TestSurface s(2, 2, PixelLayout::XRGB8888);
  Dib dib(2, 2, 24);
  const BYTE anything[16] = {};
  // The last argument selects palette indices in place of RGB table entries, which is refused. The
  // steps below put back the previous header field before breaking another, so that each refusal
  // has a single cause.
  EXPECT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 2, 2, 0, 0, 0, 2, anything, dib.info(), 1), 0);
  dib.h().biBitCount = 12;
  EXPECT_EQ(Copy(s, dib), 0);
  dib.h().biBitCount = 24;
  dib.h().biCompression = 1;  // run-length encoded
  EXPECT_EQ(Copy(s, dib), 0);
  dib.h().biCompression = BI_RGB;
  dib.h().biWidth = 0;
  EXPECT_EQ(Copy(s, dib), 0);
}

TEST(BitBltTest, CopiesMapColoursToTheDestinationAndClip) {
  const auto palette = vorn::plat::gditest::TestPalette();
  TestSurface src(3, 2, PixelLayout::XRGB8888), dst(3, 2, PixelLayout::Pal8, palette.data());
  const DWORD colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x646464};
  // Writes the pixels straight into the rows, three to a row with 4 bytes each, so the source does
  // not depend on any drawing call.
  for (int i = 0; i < 6; ++i) std::memcpy(src.buffer().Row(i / 3) + (i % 3) * 4, &colours[i], 4);
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 3, 2, src.dc(), 0, 0, SRCCOPY));
  const DWORD expected[] = {10, 11, 12, 0, 255, 100};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dst.Raw(i % 3, i / 3), expected[i]) << i;

  // Partly outside on both sides: only the overlap moves.
  TestSurface copy(3, 2, PixelLayout::Pal8, palette.data());
  // Destination (0, 1) corresponds to source (1, 0), since one column is cut off on the left.
  // Hence 11 and 12 arrive in columns 0 and 1, while column 2 would need source column 3, which
  // does not exist, and stays 0.
  EXPECT_TRUE(BitBlt(copy.dc(), -1, 1, 10, 10, dst.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(copy.Raw(0, 1), 11u);
  EXPECT_EQ(copy.Raw(1, 1), 12u);
  EXPECT_EQ(copy.Raw(2, 1), 0u);
  EXPECT_EQ(copy.Raw(0, 0), 0u);
  EXPECT_TRUE(copy.GuardsIntact());
  EXPECT_FALSE(BitBlt(copy.dc(), 0, 0, 1, 1, dst.dc(), 0, 0, 0x00F00021));  // only SRCCOPY
}

TEST(BitBltTest, OverlappingCopiesWithinOneBufferKeepTheSource) {
  TestSurface s(1, 4, PixelLayout::RGB565);
  for (LONG y = 0; y < 4; ++y) SetPixel(s.dc(), 0, y, RGB(BYTE(y * 64), 0, 0));
  // Saved beforehand because the copy overwrites rows 1 and 2, which are also source rows.
  const DWORD before[] = {s.Raw(0, 0), s.Raw(0, 1), s.Raw(0, 2)};
  // Moves rows 0 to 2 down by one. A plain top-to-bottom copy would overwrite row 1 before reading
  // it and spread row 0 over the whole buffer.
  ASSERT_TRUE(BitBlt(s.dc(), 0, 1, 1, 3, s.dc(), 0, 0, SRCCOPY));
  for (LONG y = 1; y < 4; ++y) EXPECT_EQ(s.Raw(0, y), before[y - 1]) << y;
}

}  // namespace
