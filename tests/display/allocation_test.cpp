// Flip and Clear run every frame and must not allocate, in a window and in full screen.
#include <gtest/gtest.h>

#include "tests/display/display_fixture.h"
#include "tests/support/allocation_counter.h"

namespace vorn::test {
namespace {

class FrameAllocationTest : public DisplayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FrameAllocationTest, FlipAndClearAllocateNothing) {
  Configure([](TVorn& v) {
    v.InitializeFullScreen = GetParam();
    v.VsyncAtWindowed = false;
  });
  MakeForm();
  ASSERT_EQ(Vorn().FullScreen, GetParam());
  Vorn().Flip();  // the first frame may set up what later frames reuse
  Vorn().Clear();
  const long before = AllocationCount();
  for (int frame = 0; frame < 5; ++frame) {
    Vorn().Flip();
    Vorn().Clear();
  }
  EXPECT_EQ(AllocationCount() - before, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, FrameAllocationTest, ::testing::Bool());

}  // namespace
}  // namespace vorn::test
