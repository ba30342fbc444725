// Drawing that a program repeats every frame allocates nothing once fonts and glyphs are
// loaded. Counts every allocation of this test program through a replaced operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "tests/platform/gdi/test_surface.h"

namespace {
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(Allocation, RepeatedFillsLinesPixelsAndTextAllocateNothing) {
  gditest::TestSurface s(64, 32, plat::PixelLayout::RGB565);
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
  const long before = g_allocations;
  ASSERT_GT(before, 0);  // the counter sees this program's allocations
  frame();
  EXPECT_EQ(g_allocations, before);
}

}  // namespace
