// Drawing that a program repeats every frame allocates nothing once fonts and glyphs are
// loaded.
#include <gtest/gtest.h>

#include "tests/platform/gdi/test_surface.h"
#include "tests/support/allocation_counter.h"

namespace {

TEST(Allocation, RepeatedFillsLinesPixelsAndTextAllocateNothing) {
  vorn::plat::gditest::TestSurface s(64, 32, vorn::plat::PixelLayout::RGB565);
  const HGDIOBJ brush = GetStockObject(GRAY_BRUSH);
  SelectObject(s.dc(), GetStockObject(DEFAULT_GUI_FONT));
  const RECT r{-4, 2, 40, 50};
  const auto frame = [&] {
    FillRect(s.dc(), &r, static_cast<HBRUSH>(brush));
    MoveToEx(s.dc(), 0, 0, nullptr);
    LineTo(s.dc(), 63, 31);
    Rectangle(s.dc(), 1, 1, 9, 9);
    SetPixel(s.dc(), 3, 3, RGB(1, 2, 3));
    GetPixel(s.dc(), 3, 3);
    TextOutA(s.dc(), 0, 10, "TmCnt=42", 8);
  };
  frame();  // loads the font and its glyphs
  const long before = AllocationCount();
  ASSERT_GT(before, 0);  // the counter sees this program's allocations
  frame();
  EXPECT_EQ(AllocationCount(), before);
}

}  // namespace
