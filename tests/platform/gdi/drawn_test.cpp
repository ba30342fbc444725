// What a context tells its surface it drew: every changed pixel inside one of its rectangles,
// and lines of text apart from one another kept apart, so the surface fills, copies and shows
// only them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "tests/platform/gdi/test_surface.h"

namespace {

using vorn::plat::PixelLayout;
using vorn::plat::gditest::TestSurface;

std::vector<BYTE> Pixels(const TestSurface& s) {
  const auto& b = s.buffer();
  std::vector<BYTE> out;
  for (LONG y = 0; y < b.height; ++y) out.insert(out.end(), b.Row(y), b.Row(y) + b.width * b.BytesPerPixel());
  return out;
}

// Destroys the surface's context and checks that the rectangles it returns hold every pixel
// that differs from `before`; returns their total area.
long long CheckDrawn(TestSurface& s, const std::vector<BYTE>& before) {
  const auto drawn = vorn::plat::DestroySurfaceDC(s.dc());
  const std::vector<BYTE> after = Pixels(s);
  const auto& b = s.buffer();
  const int bpp = b.BytesPerPixel();
  for (LONG y = 0; y < b.height; ++y)
    for (LONG x = 0; x < b.width; ++x) {
      const std::size_t at = (std::size_t(y) * std::size_t(b.width) + std::size_t(x)) * std::size_t(bpp);
      if (std::equal(&after[at], &after[at] + bpp, &before[at])) continue;
      bool inside = false;
      for (const RECT& r : drawn) inside = inside || (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom);
      EXPECT_TRUE(inside) << "pixel " << x << "," << y << " changed outside what the context reported";
    }
  long long area = 0;
  for (const RECT& r : drawn) area += vorn::plat::Area(r);
  return area;
}

TEST(Drawn, LinesOfTextApartAreReportedApart) {
  TestSurface s(320, 240, PixelLayout::XRGB8888);
  const std::vector<BYTE> before = Pixels(s);
  SelectObject(s.dc(), GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(s.dc(), OPAQUE);
  SetBkColor(s.dc(), RGB(255, 255, 255));
  const char* lines[] = {"VpX=83", "VpY=5", "KeyFlag=E", "CpX=5", "TmCnt=7"};
  const int xs[] = {10, 60, 10, 10, 10}, ys[] = {140, 140, 160, 180, 200};
  SIZE size{};
  for (int i = 0; i < 5; ++i) TextOutA(s.dc(), xs[i], ys[i], lines[i], int(std::strlen(lines[i])));
  ASSERT_TRUE(GetTextExtentPoint32A(s.dc(), "KeyFlag=E", 9, &size));
  const long long area = CheckDrawn(s, before);
  // The cells' bounding box runs from line one's top to line five's bottom; the lines cover
  // little more than half of it.
  const long long box = (std::max<long long>(60 + 40, 10 + size.cx) - 10) * (200 + size.cy - 140);
  EXPECT_LT(area, box * 3 / 4);
}

// Scattered drawings, more groups than the context keeps rectangles: joined, never lost.
TEST(Drawn, ScatteredDrawingsStayInsideTheReport) {
  for (PixelLayout layout : {PixelLayout::XRGB8888, PixelLayout::RGB565}) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
      TestSurface s(96, 64, layout);
      const std::vector<BYTE> before = Pixels(s);
      std::uniform_int_distribution<int> x(-8, 100), y(-8, 70), kind(0, 3);
      for (int i = 0; i < 12; ++i) {
        const int a = x(random), b = y(random);
        switch (kind(random)) {
          case 0: SetPixel(s.dc(), a, b, RGB(200, 10, 10)); break;
          case 1: Rectangle(s.dc(), a, b, a + 7, b + 5); break;
          case 2: MoveToEx(s.dc(), a, b, nullptr), LineTo(s.dc(), x(random), y(random)); break;
          default: TextOutA(s.dc(), a, b, "Ab", 2); break;
        }
      }
      CheckDrawn(s, before);
    }
  }
}

}  // namespace
