/*
 * Checks single-pixel drawing through the GDI calls against the raw values in a test buffer. For
 * direct layouts the expected value comes from packing a colour and expanding it again, so both
 * the returned colour and the stored bits are compared. Indexed buffers are checked against
 * palette entries instead. The remaining tests cover coordinates outside the buffer, handles whose
 * surface is gone, and the state a new context starts with.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/detail/system_palette.h"
#include "tests/platform/gdi/test_surface.h"

namespace {

using vorn::plat::gditest::TestSurface;
using vorn::plat::PixelLayout;

// Layouts whose raw value holds the channels themselves. Pal8 is left out because its raw value is
// a palette index, which Expanded cannot split with channel masks.
constexpr PixelLayout kDirectLayouts[] = {PixelLayout::RGB565,   PixelLayout::RGB555,
                                          PixelLayout::ARGB1555, PixelLayout::ARGB4444,
                                          PixelLayout::RGB888,   PixelLayout::XRGB8888,
                                          PixelLayout::ARGB8888};

constexpr COLORREF kColors[] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0x12, 0x34, 0x56),
                                RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(0, 0, 255),
                                RGB(0x87, 0x0F, 0xF1)};

// The colour a raw value shows, computed independently of the layer's own conversion.
COLORREF Expanded(PixelLayout l, DWORD raw) {
  const auto& i = vorn::plat::Info(l);
  return RGB(vorn::plat::ExpandChannel(raw, i.rMask), vorn::plat::ExpandChannel(raw, i.gMask),
             vorn::plat::ExpandChannel(raw, i.bMask));
}

TEST(Pixels, SetPixelStoresThePackedColourAndGetPixelReadsItBackOnEveryDirectLayout) {
  for (PixelLayout layout : kDirectLayouts) {
    // Pixel (3, 2) is the last one of a 4 by 3 buffer, so a write of too many bytes there lands in
    // the guard bytes.
    TestSurface s(4, 3, layout);
    for (COLORREF c : kColors) {
      SCOPED_TRACE(testing::Message() << "layout " << int(layout) << " colour " << std::hex << c);
      const DWORD packed = vorn::plat::PackRGB(layout, GetRValue(c), GetGValue(c), GetBValue(c));
      const COLORREF shown = Expanded(layout, packed);
      // The return value is the colour as stored, not as asked for: RGB565 has five bits of red,
      // which cannot hold 0x12 exactly.
      EXPECT_EQ(SetPixel(s.dc(), 3, 2, c), shown);
      EXPECT_EQ(s.Raw(3, 2), packed);
      EXPECT_EQ(GetPixel(s.dc(), 3, 2), shown);
      EXPECT_EQ(GetNearestColor(s.dc(), c), shown);
      // What was read back stores the same value again.
      SetPixel(s.dc(), 0, 0, shown);
      EXPECT_EQ(s.Raw(0, 0), packed);
    }
    EXPECT_TRUE(s.GuardsIntact());
  }
}

TEST(Pixels, PalettizedBuffersStoreTheNearestPaletteEntry) {
  const auto palette = vorn::plat::gditest::TestPalette();
  TestSurface s(2, 2, PixelLayout::Pal8, palette.data());
  struct Case {
    COLORREF color;
    DWORD index;
  } cases[] = {
      {RGB(250, 10, 5), 10},   // near red
      {RGB(0, 200, 0), 11},    // nearer green than any grey
      {RGB(0, 0, 0), 0},       // black is entry 0
      {RGB(255, 255, 255), 255},
      {RGB(100, 101, 99), 100},
  };
  // In squared distance, (250, 10, 5) is 25 + 100 + 25 = 150 from entry 10. (0, 200, 0) is 3025
  // from entry 11, while the closest grey, 67, is 26667 away.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.color);
    const PALETTEENTRY& e = palette[c.index];
    const COLORREF entryColor = RGB(e.peRed, e.peGreen, e.peBlue);
    EXPECT_EQ(SetPixel(s.dc(), 1, 1, c.color), entryColor);
    EXPECT_EQ(s.Raw(1, 1), c.index);
    EXPECT_EQ(GetPixel(s.dc(), 1, 1), entryColor);
  }
}

TEST(Pixels, PalettizedBufferWithoutPaletteUsesTheSystemPalette) {
  // The system palette belongs to no single surface, so it is reset to keep the result independent
  // of earlier tests.
  vorn::plat::ResetSystemPalette();
  TestSurface s(1, 1, PixelLayout::Pal8);
  SetPixel(s.dc(), 0, 0, RGB(250, 0, 0));
  EXPECT_EQ(s.Raw(0, 0), 249u);  // the static pure red
  EXPECT_EQ(GetPixel(s.dc(), 0, 0), RGB(255, 0, 0));
}

TEST(Pixels, OutsideTheBufferNothingIsReadOrWritten) {
  TestSurface s(3, 2, PixelLayout::RGB888);
  // One step past each edge, with x equal to the width and y equal to the height, then extremes
  // that would upset an offset computed before the range check.
  const POINT outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT32_MIN, INT32_MAX}};
  for (POINT p : outside) {
    EXPECT_EQ(SetPixel(s.dc(), p.x, p.y, RGB(1, 2, 3)), CLR_INVALID);
    EXPECT_EQ(GetPixel(s.dc(), p.x, p.y), CLR_INVALID);
  }
  EXPECT_TRUE(s.GuardsIntact());
}

TEST(Pixels, DestroyedOrUnknownContextsAreRefused) {
  auto s = std::make_unique<TestSurface>(1, 1, PixelLayout::XRGB8888);
  // The handle is copied out first because the surface that owns it is destroyed on the next line.
  const HDC dc = s->dc();
  s.reset();
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
  EXPECT_EQ(LineTo(dc, 1, 1), FALSE);
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

TEST(Pixels, ContextStartsWithBlackTextOnOpaqueWhite) {
  TestSurface s(1, 1, PixelLayout::XRGB8888);
  EXPECT_EQ(GetTextColor(s.dc()), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(s.dc()), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(s.dc()), OPAQUE);
  EXPECT_EQ(SetTextColor(s.dc(), RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SetBkMode(s.dc(), TRANSPARENT), OPAQUE);
  // 7 is not a background mode: the call reports 0 and must leave the TRANSPARENT set just before
  // in place.
  EXPECT_EQ(SetBkMode(s.dc(), 7), 0);
  EXPECT_EQ(GetBkMode(s.dc()), TRANSPARENT);
}

}  // namespace
