/*
 * Checks how blits and fills are cut to their target before the platform sees them. The rectangle
 * arithmetic is tested first on plain values. The same table of worked cases then goes through
 * surface wrappers whose platform surface is a spy, which notes the rectangles, flags and effects
 * it receives and forwards the call. Later tests cover mirroring, a custom clip, the primary
 * surface and the back buffer through that spy, while failures, filled pixels and allocations are
 * checked on unwrapped platform surfaces.
 */
#include "surfaces/detail/surface_blt.h"

#include <gtest/gtest.h>

#include "surfaces/gen_surface.h"
#include "tests/surfaces/surface_blt_spy.h"
#include "tests/support/allocation_counter.h"

using namespace vorn;

namespace vorn::test {
namespace {

using vorn::plat::PixelLayout;

// DDBLT_KEYSRC takes the colour key from the source surface, so the tests here that expect a keyed
// blit to return DD_OK call SetColorKey on the source first.
constexpr DWORD kWaitKeySrc = DDBLT_WAIT | DDBLT_KEYSRC;

struct ClipCase {
  const char* what;
  TRect d, s;
  bool drawn;
  // The expected source edges fit one rule: a cut left edge is measured back from the right edge,
  // a cut right edge forward from the left, multiplying before a truncating division. In
  // "enlarged, cut left, truncated", 7 * 5 / 10 gives 3, so the edge is 5 - 3 = 2; measuring from
  // the left would give 1. In the wrapping case 100000 * 100000 becomes 1410065408, divided by
  // 200000 is 7050, and 100000 - 7050 = 92950.
  TRect dOut, sOut;
};

// Clip (0, 0, 320, 240). The last cases show the 32-bit products: a stretch over 100 000 pixels
// wraps, as the platform's integers do.
const ClipCase kClipCases[] = {
    {"cut on the left", {-5, 0, 11, 16}, {0, 0, 16, 16}, true, {0, 0, 11, 16}, {5, 0, 16, 16}},
    {"cut on the right", {300, 0, 332, 16}, {0, 0, 32, 16}, true, {300, 0, 320, 16}, {0, 0, 20, 16}},
    {"cut left and top", {-5, -7, 11, 9}, {16, 0, 32, 16}, true, {0, 0, 11, 9}, {21, 7, 32, 16}},
    {"enlarged, cut bottom right", {310, 230, 330, 250}, {0, 0, 10, 10}, true, {310, 230, 320, 240}, {0, 0, 5, 5}},
    {"enlarged, cut left, truncated", {-3, 0, 7, 10}, {0, 0, 5, 5}, true, {0, 0, 7, 10}, {2, 0, 5, 5}},
    {"reversed destination", {11, 0, -5, 16}, {0, 0, 16, 16}, true, {0, 0, 11, 16}, {5, 0, 16, 16}},
    {"reversed source", {0, 0, 16, 16}, {16, 16, 0, 0}, true, {0, 0, 16, 16}, {0, 0, 16, 16}},
    {"touching the right edge", {320, 0, 336, 16}, {0, 0, 16, 16}, true, {320, 0, 320, 16}, {0, 0, 0, 16}},
    {"touching the top edge", {0, -16, 16, 0}, {0, 0, 16, 16}, true, {0, 0, 16, 0}, {0, 16, 16, 16}},
    {"one past the right edge", {321, 0, 337, 16}, {0, 0, 16, 16}, false, {}, {}},
    {"above the top", {0, -20, 16, -4}, {0, 0, 16, 16}, false, {}, {}},
    {"inside, untouched", {10, 20, 26, 36}, {3, 4, 19, 20}, true, {10, 20, 26, 36}, {3, 4, 19, 20}},
    {"zero-width inside", {5, 5, 5, 21}, {0, 0, 16, 16}, true, {5, 5, 5, 21}, {0, 0, 16, 16}},
    {"shrunk, cut on the left", {-10, 0, 10, 8}, {0, 0, 40, 16}, true, {0, 0, 10, 8}, {20, 0, 40, 16}},
    {"32-bit products wrap", {-100000, 0, 100000, 10}, {0, 0, 100000, 10}, true, {0, 0, 320, 10}, {92950, 0, 7210, 10}},
};

TEST(ClipRects, WorkedCasesCutBothRectanglesInProportion) {
  const TRect clip{0, 0, 320, 240};
  for (const ClipCase& c : kClipCases) {
    SCOPED_TRACE(c.what);
    TRect d = c.d, s = c.s;
    ASSERT_EQ(ClipRects(d, s, clip), c.drawn);
    // ClipRects changes its arguments in place, hence the copies. For a rejected case only the
    // false result is fixed; the table leaves its outputs empty and they are not compared.
    if (c.drawn) {
      EXPECT_EQ(d, c.dOut);
      EXPECT_EQ(s, c.sOut);
    }
  }
}

TEST(ClipRects, AReversedClipIsOrderedAndLeftAsGiven) {
  // This clip covers the same area as (0, 0, 320, 240) with its corners exchanged, so the result
  // must equal the "cut on the left" case.
  const TRect clip{320, 240, 0, 0};
  TRect d{-5, 0, 11, 16}, s{0, 0, 16, 16};
  ASSERT_TRUE(ClipRects(d, s, clip));
  EXPECT_EQ(d, (TRect{0, 0, 11, 16}));
  EXPECT_EQ(s, (TRect{5, 0, 16, 16}));
  EXPECT_EQ(clip, (TRect{320, 240, 0, 0}));
}

TEST(ClipAxis, AFailedAxisChangesNothing) {
  LONG dl = 330, dh = 340, sl = 1, sh = 11;
  // The destination span 330 to 340 begins past the limit of 320. The four edges are updated in
  // place, so the rejection has to be decided before any of them is written.
  EXPECT_FALSE(ClipAxis(dl, dh, sl, sh, 0, 320, 10, 10));
  EXPECT_EQ((std::array{dl, dh, sl, sh}), (std::array<LONG, 4>{330, 340, 1, 11}));
}

TEST(NormalizeRect, SwapsReversedEdgesOnly) {
  TRect r{9, 8, 1, 2};
  NormalizeRect(r);
  EXPECT_EQ(r, (TRect{1, 2, 9, 8}));
  TRect ordered{1, 2, 9, 8};
  NormalizeRect(ordered);
  EXPECT_EQ(ordered, (TRect{1, 2, 9, 8}));
}

class SurfaceBltTest : public SurfaceTest {
 protected:
  DDBLTFX Fx(DWORD ddfx = 0) {
    DDBLTFX fx{};
    // DirectDraw structures carry their own size, which must be set before the call.
    fx.dwSize = kSizeDDBLTFX;
    fx.dwDDFX = ddfx;
    return fx;
  }
};

TEST_F(SurfaceBltTest, BltHandsTheClippedRectanglesToThePlatform) {
  // The wrapper holds the only reference to the spy, so this raw pointer is valid just as long as
  // dst lives.
  SpySurface* spy = nullptr;
  auto dst = Wrapper(320, 240, PixelLayout::RGB565, &spy);
  auto src = Wrapper(64, 64, PixelLayout::RGB565);
  DDBLTFX fx = Fx();
  for (const ClipCase& c : kClipCases) {
    SCOPED_TRACE(c.what);
    spy->blts.clear();
    const HRESULT hr = dst->Blt(src.get(), c.d, c.s, kWaitKeySrc, &fx);
    // A blit wholly outside counts as success and must not reach the platform. For drawn cases hr
    // is left unchecked, since the test is about the rectangles handed over, including the wrapped
    // source of 92950 to 7210.
    if (!c.drawn) {
      EXPECT_EQ(hr, DD_OK);
      EXPECT_TRUE(spy->blts.empty());
      continue;
    }
    ASSERT_EQ(spy->blts.size(), 1u);
    EXPECT_EQ(spy->blts[0].dst, c.dOut);
    EXPECT_EQ(spy->blts[0].srcRect, c.sOut);
    EXPECT_EQ(spy->blts[0].src, src->FSurface.Get());
    EXPECT_EQ(spy->blts[0].flags, kWaitKeySrc);
  }
}

// A single mirror flag reflects the source rectangle within the whole source surface: in a width
// of 48, columns 0 to 16 become 48 - 16 = 32 to 48 - 0 = 48, and in a height of 16, rows 0 to 10
// become 6 to 16. Both flags together, or none, leave the rectangle as given.
TEST_F(SurfaceBltTest, MirrorAdjustsTheSourceOnlyForTheExactSingleValue) {
  SpySurface* spy = nullptr;
  auto dst = Wrapper(320, 240, PixelLayout::RGB565, &spy);
  auto src = Wrapper(48, 16, PixelLayout::RGB565);
  struct {
    DWORD ddfx;
    TRect s, expected;
  } const cases[] = {
      {DDBLTFX_MIRRORLEFTRIGHT, {0, 0, 16, 16}, {32, 0, 48, 16}},
      {DDBLTFX_MIRRORUPDOWN, {0, 0, 16, 10}, {0, 6, 16, 16}},
      {DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN, {0, 0, 16, 16}, {0, 0, 16, 16}},
      {0, {16, 0, 32, 16}, {16, 0, 32, 16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ddfx);
    spy->blts.clear();
    DDBLTFX fx = Fx(c.ddfx);
    dst->Blt(src.get(), {0, 0, 16, 16}, c.s, DDBLT_WAIT | DDBLT_DDFX, &fx);
    ASSERT_EQ(spy->blts.size(), 1u);
    EXPECT_EQ(spy->blts[0].srcRect, c.expected);
    EXPECT_EQ(spy->blts[0].fx, c.ddfx);
  }
}

TEST_F(SurfaceBltTest, MirroredBltIsClippedInMirrorCoordinatesThenReflected) {
  SpySurface* spy = nullptr;
  auto dst = Wrapper(320, 240, PixelLayout::RGB565, &spy);
  auto src = Wrapper(48, 16, PixelLayout::RGB565);
  DDBLTFX fx = Fx(DDBLTFX_MIRRORLEFTRIGHT);
  // The order matters here: reflecting first would give 32 to 48, and cutting 4 off its left would
  // leave 36 to 48 instead of the expected 32 to 44.
  dst->Blt(src.get(), {-4, 0, 12, 16}, {0, 0, 16, 16}, DDBLT_WAIT | DDBLT_DDFX, &fx);
  ASSERT_EQ(spy->blts.size(), 1u);
  EXPECT_EQ(spy->blts[0].dst, (TRect{0, 0, 12, 16}));
  EXPECT_EQ(spy->blts[0].srcRect, (TRect{32, 0, 44, 16}));  // clipped to (4, 0, 16, 16), then reflected
}

TEST_F(SurfaceBltTest, ClipRectangleReplacesTheSurfaceBoundsWhenInUse) {
  SpySurface* spy = nullptr;
  auto dst = Wrapper(320, 240, PixelLayout::RGB565, &spy);
  auto src = Wrapper(64, 64, PixelLayout::RGB565);
  DDBLTFX fx = Fx();
  // This clip is larger than the 320 by 240 surface, so a right edge of 364 passing uncut shows
  // that the clip rectangle replaces the surface bounds and is not intersected with them.
  dst->FClipRect = {0, 0, 400, 300};
  dst->FUseClip = true;
  dst->Blt(src.get(), {300, 0, 364, 16}, {0, 0, 64, 16}, kWaitKeySrc, &fx);
  dst->FClipRect = {10, 10, 20, 20};
  dst->Blt(src.get(), {0, 0, 16, 16}, {0, 0, 16, 16}, kWaitKeySrc, &fx);
  ASSERT_EQ(spy->blts.size(), 2u);
  EXPECT_EQ(spy->blts[0].dst, (TRect{300, 0, 364, 16}));
  EXPECT_EQ(spy->blts[1].dst, (TRect{10, 10, 16, 16}));
  EXPECT_EQ(spy->blts[1].srcRect, (TRect{10, 10, 16, 16}));
}

TEST_F(SurfaceBltTest, ThePrimarySurfaceGetsTheRectanglesUntouched) {
  // Declared first so that it outlives src. The wrapper gets the display as its owner and is also
  // its Primary; the reversed edges, the overhang and the mirror effect must then all pass through
  // unchanged.
  TestDisplay display;
  SpySurface* spy = nullptr;
  display.Primary = Wrapper(320, 240, PixelLayout::XRGB8888, &spy, &display);
  auto src = Wrapper(64, 64, PixelLayout::XRGB8888);
  DDBLTFX fx = Fx(DDBLTFX_MIRRORLEFTRIGHT);
  display.Primary->Blt(src.get(), {500, 20, -30, 700}, {40, 0, 0, 16}, kWaitKeySrc, &fx);
  ASSERT_EQ(spy->blts.size(), 1u);
  EXPECT_EQ(spy->blts[0].dst, (TRect{500, 20, -30, 700}));
  EXPECT_EQ(spy->blts[0].srcRect, (TRect{40, 0, 0, 16}));
}

TEST_F(SurfaceBltTest, BltToBackBufferClipsToTheWholeBackBuffer) {
  TestDisplay display;
  SpySurface* spy = nullptr;
  display.BackBuffer = Wrapper(640, 480, PixelLayout::XRGB8888, &spy, &display);
  auto work = Wrapper(320, 240, PixelLayout::XRGB8888, nullptr, &display);
  work->SetColorKey(0);
  DDBLTFX fx = Fx();
  // This target lies wholly beyond the 320 by 240 of the calling surface, so clipping to the
  // caller's own size would leave nothing of it.
  EXPECT_EQ(work->BltToBackBuffer({320, 240, 640, 480}, {0, 0, 320, 240}, kWaitKeySrc, &fx), DD_OK);
  // Only 40 of the 64 target columns fit before 640, so the source keeps 40 * 32 / 64 = 20 of its
  // 32 columns.
  work->BltToBackBuffer({600, 0, 664, 128}, {0, 0, 32, 64}, kWaitKeySrc, &fx);
  ASSERT_EQ(spy->blts.size(), 2u);
  EXPECT_EQ(spy->blts[0].src, work->FSurface.Get());
  EXPECT_EQ(spy->blts[0].dst, (TRect{320, 240, 640, 480}));
  EXPECT_EQ(spy->blts[1].dst, (TRect{600, 0, 640, 128}));
  EXPECT_EQ(spy->blts[1].srcRect, (TRect{0, 0, 20, 64}));
}

TEST_F(SurfaceBltTest, PlatformFailuresComeBackUnchangedAndUnlogged) {
  auto dst = Wrapper(32, 32, PixelLayout::RGB565);
  auto src = Wrapper(16, 16, PixelLayout::RGB565);
  src->SetColorKey(0);  // a keyed copy that would pass every check: only the fault refuses it
  ClearLog();
  DDBLTFX fx = Fx();
  // A full 16 by 16 copy and a single pixel. Each round arms one failure, so the first call must
  // return the platform's code and the second must succeed.
  for (const TRect& r : {TRect{0, 0, 16, 16}, TRect{3, 4, 4, 5}}) {
    machine_.Adapter().Faults().FailCall("Blt", 1, DDERR_SURFACEBUSY);
    EXPECT_EQ(dst->Blt(src.get(), r, r, kWaitKeySrc, &fx), DDERR_SURFACEBUSY);
    EXPECT_EQ(dst->Blt(src.get(), r, r, kWaitKeySrc, &fx), DD_OK);
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SurfaceBltTest, FillRectFillsOnlyThePartInsideTheSurface) {
  auto dst = Wrapper(8, 8, PixelLayout::RGB565);
  // Gives every pixel a known value, so that the later checks can tell an untouched pixel from a
  // filled one.
  dst->FillRect({0, 0, 8, 8}, 0x0000);
  dst->FillRect({-5, -5, 3, 3}, 0xF81F);
  dst->FillRect({6, 6, 20, 20}, 0x07E0);
  IDirectDrawSurface7* s = dst->FSurface.Get();
  EXPECT_EQ(Pixel(s, 0, 0), 0xF81Fu);
  EXPECT_EQ(Pixel(s, 2, 2), 0xF81Fu);
  // Right and bottom edges are exclusive: the first fill ends at pixel 2 and the second starts at
  // 6, so (3, 3) and (5, 6) keep the background.
  EXPECT_EQ(Pixel(s, 3, 3), 0x0000u);
  EXPECT_EQ(Pixel(s, 7, 7), 0x07E0u);
  EXPECT_EQ(Pixel(s, 5, 6), 0x0000u);
}

TEST_F(SurfaceBltTest, BltsAndFillsAllocateNothing) {
  // No spy here, because its list of recorded blits would itself allocate and be counted.
  auto dst = Wrapper(320, 240, PixelLayout::RGB565);
  auto src = Wrapper(80, 16, PixelLayout::RGB565);
  src->SetColorKey(0);
  DDBLTFX fx = Fx();
  dst->Blt(src.get(), {-5, 0, 11, 16}, {0, 0, 16, 16}, kWaitKeySrc, &fx);  // builds the platform's tables once
  dst->FillRect({0, 0, 320, 240}, 0);
  const long before = AllocationCount();
  // The steps cross the whole width: i = 0 is cut on the left, i = 20 spans 312 to 328 and is cut
  // on the right, and from i = 21 the target starts past 320 and is dropped. Cut, whole and
  // rejected blits are thus all measured.
  for (int i = 0; i < 25; ++i) dst->Blt(src.get(), {i * 16 - 8, 8, i * 16 + 8, 24}, {16, 0, 32, 16}, kWaitKeySrc, &fx);
  dst->FillRect({-4, -4, 100, 100}, 0x1234);
  dst->Blt(src.get(), {0, 0, 160, 32}, {0, 0, 80, 16}, kWaitKeySrc, &fx);
  EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace
}  // namespace vorn::test
