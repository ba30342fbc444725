/*
 * Checks lines, rectangles and fills pixel by pixel, and then the lifetime of the pens, brushes
 * and contexts behind them. Most drawing tests start from a surface of zeros, select a pen or
 * brush, draw once and compare the touched pixels with an exact expectation. Objects stay
 * undeletable while a context holds them, so cleanup has to restore the old selection first.
 * Extreme coordinates are included because clipping must work without 32-bit overflow.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/gdi/test_surface.h"

namespace {

using vorn::plat::gditest::TestSurface;
using vorn::plat::PixelLayout;
using Points = std::set<std::pair<LONG, LONG>>;

// A COLORREF keeps red in its lowest byte, whereas an XRGB8888 pixel keeps it in bits 16 to 23, so
// the same red needs two constants.
constexpr COLORREF kInk = RGB(255, 0, 0);
constexpr DWORD kInkRaw = 0xFF0000;

// Every pixel of an XRGB8888 surface that was not left at 0.
Points Drawn(const TestSurface& s) {
  // Works only for surfaces that started at 0 and for ink that is not black, because black drawing
  // cannot be told from an untouched pixel.
  Points p;
  for (LONG y = 0; y < s.buffer().height; ++y)
    for (LONG x = 0; x < s.buffer().width; ++x)
      if (s.Raw(x, y) != 0) p.insert({x, y});
  return p;
}

// Selects a new object for the test's lifetime and deletes it afterwards.
class Selected {
 public:
  // Takes ownership of object, so the caller must not delete it. Declare it after the surface: it
  // is then destroyed first, while the context still exists to take the old selection back.
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
  ~Selected() {
    // The order matters, since DeleteObject refuses an object that is still selected.
    SelectObject(dc_, previous_);
    DeleteObject(object_);
  }

 private:
  HDC dc_;
  HGDIOBJ object_, previous_;
};

TEST(Lines, LineToDrawsFromTheCurrentPositionUpToButNotIncludingTheEnd) {
  // The end point is never listed, so a line from a point to itself is empty. In the shallow case
  // y is x / 2 with halves going to the next row: x = 1 gives 0.5 and lands on row 1, x = 3 gives
  // 1.5 and lands on row 2. The crossing line is two billion pixels long but must yield just the
  // six visible ones.
  struct Case {
    std::string name;
    POINT from, to;
    Points expected;
  } cases[] = {
      {"right", {1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"left", {5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
      {"down", {0, 0}, {0, 3}, {{0, 0}, {0, 1}, {0, 2}}},
      {"diagonal up-left", {4, 4}, {1, 1}, {{4, 4}, {3, 3}, {2, 2}}},
      {"shallow", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {"one point", {3, 3}, {3, 3}, {}},
      {"crossing the buffer", {-1000000000, 2}, {1000000000, 2},
       {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
      {"entirely outside", {-5, -5}, {20, -1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSurface s(6, 6, PixelLayout::XRGB8888);
    Selected pen(s.dc(), CreatePen(PS_SOLID, 1, kInk));
    POINT previous{};
    ASSERT_TRUE(MoveToEx(s.dc(), c.from.x, c.from.y, &previous));
    // A new context has its current position at the origin, and MoveToEx hands back the position
    // it replaces.
    EXPECT_EQ(previous, (POINT{0, 0}));
    ASSERT_TRUE(LineTo(s.dc(), c.to.x, c.to.y));
    EXPECT_EQ(Drawn(s), c.expected);
    for (auto [x, y] : c.expected) EXPECT_EQ(s.Raw(x, y), kInkRaw);
    EXPECT_TRUE(s.GuardsIntact());
    // LineTo moves the current position to the end point.
    MoveToEx(s.dc(), 0, 0, &previous);
    EXPECT_EQ(previous, c.to);
  }
}

TEST(Lines, NullPenDrawsNothingAndWidePensStayInsideTheBuffer) {
  TestSurface s(5, 5, PixelLayout::RGB565);
  SelectObject(s.dc(), GetStockObject(NULL_PEN));
  MoveToEx(s.dc(), 0, 0, nullptr);
  LineTo(s.dc(), 4, 4);
  // (1, 1) lies on the diagonal, so a pen that drew anything would have changed it.
  EXPECT_EQ(s.Raw(1, 1), 0u);

  Selected wide(s.dc(), CreatePen(PS_SOLID, 3, RGB(255, 255, 255)));
  // The line starts left of the buffer, ends right of it and runs along row 0, so the three-pixel
  // width spills over the top and both sides.
  MoveToEx(s.dc(), -2, 0, nullptr);
  LineTo(s.dc(), 9, 0);
  EXPECT_EQ(s.Raw(0, 0), 0xFFFFu);
  EXPECT_EQ(s.Raw(4, 1), 0xFFFFu);  // the square of width 3 around row 0 reaches row 1
  EXPECT_EQ(s.Raw(4, 2), 0u);
  EXPECT_TRUE(s.GuardsIntact());
}

TEST(Shapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  TestSurface s(8, 8, PixelLayout::XRGB8888);
  Selected pen(s.dc(), CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
  Selected brush(s.dc(), CreateSolidBrush(RGB(0, 255, 0)));
  // Sorted, the corners are (1, 2) and (5, 6). The right and bottom limits are excluded, so the
  // outline runs through columns 1 and 4 and rows 2 and 5.
  ASSERT_TRUE(Rectangle(s.dc(), 5, 6, 1, 2));  // corners in either order
  for (LONG y = 0; y < 8; ++y) {
    for (LONG x = 0; x < 8; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const bool inside = x >= 1 && x < 5 && y >= 2 && y < 6;
      const bool edge = inside && (x == 1 || x == 4 || y == 2 || y == 5);
      EXPECT_EQ(s.Raw(x, y), edge ? 0x0000FFu : inside ? 0x00FF00u : 0u);
    }
  }
}

TEST(Shapes, RectangleWithoutPenLeavesTheLastColumnAndRowAndHollowBrushFillsNothing) {
  TestSurface s(6, 6, PixelLayout::XRGB8888);
  SelectObject(s.dc(), GetStockObject(NULL_PEN));
  SelectObject(s.dc(), GetStockObject(BLACK_BRUSH));
  // Black is stored as 0, so the background must be something else for the filled pixels to be
  // recognised.
  s.Fill(0x123456);
  Rectangle(s.dc(), 1, 1, 4, 4);
  Points black;
  for (LONG y = 0; y < 6; ++y)
    for (LONG x = 0; x < 6; ++x)
      if (s.Raw(x, y) == 0) black.insert({x, y});
  // With a pen the shape would cover columns and rows 1 to 3. Without one it loses the last of
  // each and covers only 1 and 2.
  EXPECT_EQ(black, (Points{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));

  s.Fill(0);
  SelectObject(s.dc(), GetStockObject(WHITE_PEN));
  SelectObject(s.dc(), GetStockObject(HOLLOW_BRUSH));
  Rectangle(s.dc(), 0, 0, 4, 4);
  EXPECT_EQ(s.Raw(0, 0), 0xFFFFFFu);
  EXPECT_EQ(s.Raw(1, 1), 0u);
}

TEST(Shapes, FillRectFillsTheHalfOpenRectangleClippedToTheBuffer) {
  TestSurface s(4, 3, PixelLayout::RGB888);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // After clipping, columns 0 and 1 of rows 1 and 2 remain.
  const RECT partly{-10, 1, 2, 100};
  EXPECT_NE(FillRect(s.dc(), &partly, brush), 0);
  for (LONG y = 0; y < 3; ++y)
    for (LONG x = 0; x < 4; ++x) EXPECT_EQ(s.Raw(x, y), (x < 2 && y >= 1) ? 0x010203u : 0u) << x << "," << y;
  // The width of this rectangle is 2^32 - 1, too large for a signed 32-bit integer, so it has to
  // be clipped before any size is computed. Pixel (3, 0) was outside the first fill and shows that
  // this one reached it.
  const RECT huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_NE(FillRect(s.dc(), &huge, brush), 0);
  EXPECT_EQ(s.Raw(3, 0), 0x010203u);
  EXPECT_TRUE(s.GuardsIntact());
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(FillRect(s.dc(), &partly, brush), 0);  // a deleted brush is refused
}

TEST(Shapes, ShapesFarOutsideTheBufferDoNotOverflowOrWriteOutside) {
  TestSurface s(4, 4, PixelLayout::ARGB4444);
  // Half of this width is 2^29, so widening a coordinate already at the limit of the range would
  // overflow in 32 bits. The test checks only that memory outside is untouched, not which pixels
  // are covered.
  Selected pen(s.dc(), CreatePen(PS_SOLID, 1 << 30, RGB(255, 255, 255)));
  Rectangle(s.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  MoveToEx(s.dc(), INT32_MIN, INT32_MIN, nullptr);
  LineTo(s.dc(), INT32_MAX, INT32_MAX);
  EXPECT_TRUE(s.GuardsIntact());
}

TEST(Objects, SelectedObjectsCannotBeDeletedAndDeletedHandlesAreRefused) {
  TestSurface s(1, 1, PixelLayout::XRGB8888);
  HPEN pen = CreatePen(PS_SOLID, 1, kInk);
  const HGDIOBJ previous = SelectObject(s.dc(), pen);
  EXPECT_EQ(previous, GetStockObject(BLACK_PEN));
  // A refused deletion must leave the pen alive and selected; the following SelectObject proves it
  // by returning that pen.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(s.dc(), previous), pen);
  EXPECT_TRUE(DeleteObject(pen));
  // The dead handle is rejected with a null result, and a second deletion fails too.
  EXPECT_EQ(SelectObject(s.dc(), pen), nullptr);
  EXPECT_FALSE(DeleteObject(pen));
  // Stock objects survive deletion.
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_NE(SelectObject(s.dc(), GetStockObject(WHITE_BRUSH)), nullptr);
  // An unknown stock index and an unknown pen style both give null instead of some default object.
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(CreatePen(99, 1, 0), nullptr);
}

TEST(Objects, DestroyingAContextReleasesItsSelections) {
  HBRUSH brush = CreateSolidBrush(kInk);
  {
    // The inner scope ends the surface and its context while the brush is still selected. Only
    // that releases the brush, so the deletion after the scope succeeds.
    TestSurface s(1, 1, PixelLayout::XRGB8888);
    SelectObject(s.dc(), brush);
    EXPECT_FALSE(DeleteObject(brush));
  }
  EXPECT_TRUE(DeleteObject(brush));
}

// Contexts are reused in place once given back: the old handle must not reach the new one's
// state, and the new one must not inherit the old one's.
TEST(Objects, AContextGivenBackIsRefusedAndTheNextStartsFromTheDefaults) {
  TestSurface s(1, 1, PixelLayout::XRGB8888);
  // A second context over the same buffer, separate from the surface's own, so the test can
  // destroy it by hand while the pixels stay alive.
  const HDC old = vorn::plat::CreateSurfaceDC(s.buffer());
  SelectObject(old, GetStockObject(WHITE_PEN));
  SetTextColor(old, kInk);
  vorn::plat::DestroySurfaceDC(old);
  EXPECT_EQ(GetTextColor(old), CLR_INVALID);
  EXPECT_EQ(SelectObject(old, GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_EQ(GetTextColor(nullptr), CLR_INVALID);
  const HDC next = vorn::plat::CreateSurfaceDC(s.buffer());
  EXPECT_EQ(GetTextColor(next), RGB(0, 0, 0));
  // SelectObject returns the pen it replaces, so this shows that the new context began with the
  // default black pen and not with the white one chosen in the old context.
  EXPECT_EQ(SelectObject(next, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
  vorn::plat::DestroySurfaceDC(next);
}

}  // namespace
