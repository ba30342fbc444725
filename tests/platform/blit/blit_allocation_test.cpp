// Blit and Fill run every frame and must not allocate, blends included.
#include <gtest/gtest.h>

#include "tests/platform/blit/test_image.h"
#include "tests/support/allocation_counter.h"

namespace vorn::plat {
namespace {

using test::TestImage;

TEST(BlitAllocation, BlitsAndFillsAllocateNothing) {
  const TestImage src(PixelLayout::RGB565, 1100, 8);
  TestImage dst(PixelLayout::RGB565, 2300, 16);
  TestImage other(PixelLayout::XRGB8888, 64, 16);
  const BlitParams blits[] = {
      {{0, 0, 16, 8}, {3, 2, 19, 10}, {3, 2, 19, 10}, true, 0x1F, 0x1F},
      {{0, 0, 1100, 8}, {0, 0, 2200, 16}, {0, 0, 2200, 16}, true, 0x1F, 0x1F},  // two column chunks
      {{0, 0, 100, 8}, {0, 0, 77, 5}, {0, 0, 77, 5}, false, 0, 0, true, true},
      {{0, 0, 40, 8}, {1, 1, 41, 9}, {1, 1, 41, 9}, true, 0x1F, 0x1F, false, false, false, true, 100},  // a blend
  };
  Blit(dst.Buffer(), src.Buffer(), blits[0]);  // builds the routine tables, once
  const long before = AllocationCount();
  for (const BlitParams& p : blits) Blit(dst.Buffer(), src.Buffer(), p);
  Blit(other.Buffer(), src.Buffer(), blits[0]);  // a conversion: the generic routine
  Fill(dst.Buffer(), {0, 0, 2300, 16}, 0x1234);
  EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace
}  // namespace vorn::plat
