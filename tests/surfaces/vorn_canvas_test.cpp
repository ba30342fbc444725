/*
 * Checks when a TVornCanvas takes and gives back the device context of a surface, and which pixels
 * its text and lines change. The fixture fills a 160x60 surface with a marker colour, so a pixel
 * still holding it counts as undrawn, and a spy around the surface counts the GetDC and ReleaseDC
 * calls. Tests that read pixels after drawing first let the canvas go out of scope, because its
 * destruction is what frees the context.
 */
#include "surfaces/vorn_canvas.h"

#include <gtest/gtest.h>

#include "surfaces/gen_surface.h"
#include "tests/surfaces/surface_blt_spy.h"

namespace vorn::test {
namespace {

using vorn::plat::PixelLayout;

// Differs from the black, white and red that the tests draw, so background and drawing cannot be
// confused.
constexpr DWORD kMarker = 0x123456;

class VornCanvasTest : public SurfaceTest {
 protected:
  VornCanvasTest() : surface_(Wrapper(160, 60, PixelLayout::XRGB8888, &spy_)) {
    surface_->FillRect({0, 0, 160, 60}, kMarker);
  }
  DWORD Px(LONG x, LONG y) { return Pixel(surface_->FSurface.Get(), x, y); }
  // Counts the pixels of a rectangle by value: marker, black, white, other.
  std::array<int, 4> Census(const TRect& r) {
    std::array<int, 4> n{};
    for (LONG y = r.Top; y < r.Bottom; ++y) {
      for (LONG x = r.Left; x < r.Right; ++x) {
        // XRGB8888 leaves the top byte without meaning, so it is masked off before comparing.
        const DWORD v = Px(x, y) & 0xFFFFFF;
        ++n[v == kMarker ? 0 : v == 0 ? 1 : v == 0xFFFFFF ? 2 : 3];
      }
    }
    return n;
  }

  // Must stay declared before surface_: members are initialised in declaration order, so this null
  // is set first and Wrapper can then fill the pointer in through &spy_. The other way round, the
  // null would wipe it out.
  SpySurface* spy_ = nullptr;
  std::unique_ptr<TVornGenSurface> surface_;
};

TEST_F(VornCanvasTest, ACanvasThatDrawsNothingNeverTakesTheContext) {
  {
    TVornCanvas canvas(surface_.get());
    EXPECT_TRUE(canvas.Usable);
  }
  EXPECT_EQ(spy_->getDCs, 0);
  EXPECT_EQ(spy_->releaseDCs, 0);
}

TEST_F(VornCanvasTest, TheContextIsTakenOnceAtTheFirstDrawingAndGivenBackOnceWhenFreed) {
  {
    TVornCanvas canvas(surface_.get());
    canvas.MoveTo(0, 0);
    EXPECT_EQ(spy_->getDCs, 1);
    for (const char* line : {"VpX=0", "VpY=0", "KeyFlag=NONE", "CpX=0", "TmCnt=0"}) canvas.TextOut(0, 0, line);
    canvas.LineTo(20, 50);
    EXPECT_EQ(spy_->getDCs, 1);
    EXPECT_EQ(spy_->releaseDCs, 0);
    DDSURFACEDESC2 d{};
    d.dwSize = kSizeDDSURFACEDESC2;
    EXPECT_EQ(surface_->FSurface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);  // still held
  }
  EXPECT_EQ(spy_->releaseDCs, 1);
  // A blit that succeeds shows the surface is no longer busy, which the release count alone does
  // not prove.
  auto source = Wrapper(160, 60, PixelLayout::XRGB8888);
  DDBLTFX fx{};
  fx.dwSize = kSizeDDBLTFX;
  EXPECT_EQ(surface_->Blt(source.get(), {0, 0, 160, 60}, {0, 0, 160, 60}, DDBLT_WAIT, &fx), DD_OK);
}

TEST_F(VornCanvasTest, ALostSurfaceGivesAnUnusableCanvas) {
  vorn::plat::VirtualAdapter::LoseSurface(spy_->Inner());
  TVornCanvas canvas(surface_.get());
  EXPECT_FALSE(canvas.Usable);
}

TEST_F(VornCanvasTest, AFailedContextRequestMakesTheCanvasUnusableAndDrawsNothing) {
  machine_.Adapter().Faults().FailCall("GetDC", 1, DDERR_GENERIC);
  {
    TVornCanvas canvas(surface_.get());
    // Construction takes no context, so the injected failure cannot show before the first drawing
    // call.
    EXPECT_TRUE(canvas.Usable);
    canvas.TextOut(0, 0, "VpX=0");
    EXPECT_FALSE(canvas.Usable);
    EXPECT_FALSE(canvas.HandleAllocated());
  }
  EXPECT_EQ(spy_->releaseDCs, 0);
  EXPECT_EQ(Census({0, 0, 160, 60})[0], 160 * 60);
}

// The framework's defaults: black text on a white cell, a black one-pixel pen.
TEST_F(VornCanvasTest, TextIsBlackOnWhiteAndThePenIsBlack) {
  SIZE extent{};
  {
    TVornCanvas canvas(surface_.get());
    canvas.TextOut(10, 5, "KeyFlag=NONE");
    extent = canvas.TextExtent("KeyFlag=NONE");
    canvas.MoveTo(0, 50);
    canvas.LineTo(30, 50);
  }
  ASSERT_GT(extent.cx, 0);
  ASSERT_GT(extent.cy, 0);
  const auto cell = Census({10, 5, 10 + extent.cx, 5 + extent.cy});
  EXPECT_EQ(cell[0], 0);  // the whole cell is drawn
  EXPECT_GT(cell[1], 10);
  // Glyph strokes cover less of the cell than the background around them.
  EXPECT_GT(cell[2], cell[1]);
  EXPECT_EQ(Census({0, 0, 160, 5})[0], 160 * 5);                     // nothing above the cell
  EXPECT_EQ(Census({0, 50, 30, 51})[1], 30);                          // the line, without its end point
  EXPECT_EQ(Px(30, 50) & 0xFFFFFF, kMarker);
}

TEST_F(VornCanvasTest, FontAndBrushChangesApplyToLaterText) {
  {
    TVornCanvas canvas(surface_.get());
    canvas.TextOut(0, 0, "TmCnt=1");
    canvas.Font.Color = 0x0000FF;  // red
    canvas.Brush.Style = bsClear;
    canvas.TextOut(0, 30, "TmCnt=1");
  }
  int red = 0, other = 0;
  for (LONG y = 30; y < 50; ++y) {
    for (LONG x = 0; x < 80; ++x) {
      const DWORD v = Px(x, y) & 0xFFFFFF;
      // Font.Color keeps red in its low byte (0x0000FF), whereas an XRGB pixel keeps it in the
      // third byte, so the same red reads back as 0xFF0000.
      if (v == 0xFF0000) ++red;
      else if (v != kMarker) ++other;
    }
  }
  EXPECT_GT(red, 10);
  EXPECT_EQ(other, 0);  // no cell behind clear-brush text
  // The first text keeps its white cell: changing the font and brush does not touch what is
  // already drawn.
  EXPECT_GT(Census({0, 0, 80, 12})[2], 0);
}

}  // namespace
}  // namespace vorn::test
