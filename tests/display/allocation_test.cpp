// Flip and Clear run every frame and must not allocate, in a window and in full screen; nor
// does a whole frame of the game's kind: fill, keyed blits, a canvas with text, copies.
#include <gtest/gtest.h>

#include "surfaces/gen_surface.h"
#include "surfaces/vorn_canvas.h"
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

TEST_P(FrameAllocationTest, AFrameWithTextAllocatesNothing) {
  Configure([](TVorn& v) {
    v.InitializeFullScreen = GetParam();
    v.VsyncAtWindowed = false;
  });
  MakeForm();
  TVornSurface chips(&Vorn(), 80, 16, 0);
  TVornSurface work(&Vorn(), 320, 240, 0);
  chips.FillRect(Rect(0, 0, 80, 16), chips.ColorMatch(clWhite));
  work.SetColorKey(0);
  chips.SetColorKey(0);
  DDBLTFX fx{};
  fx.dwSize = kSizeDDBLTFX;
  constexpr DWORD keyed = DDBLT_WAIT | DDBLT_KEYSRC;
  const auto frame = [&](int n) {
    work.FillRect(Rect(0, 0, 320, 240), work.ColorMatch(clBlack));
    for (int i = 0; i < 25; ++i)
      work.Blt(&chips, Rect(16 * (i % 5) - 3, 16 * (i / 5) - 5, 16 * (i % 5) + 13, 16 * (i / 5) + 11),
               Rect(16 * (i % 5), 0, 16 * (i % 5) + 16, 16), keyed, &fx);
    work.BltToBackBuffer(Rect(0, 0, 128, 128), Rect(0, 0, 64, 64), keyed, &fx);
    {
      TVornCanvas canvas(&work);
      ASSERT_TRUE(canvas.Usable);
      canvas.MoveTo(0, 0);
      char line[] = "TmCnt=0";
      line[6] = char('0' + n % 10);  // new text each frame, from characters drawn before
      canvas.TextOut(10, 140, line);
      canvas.TextOut(10, 160, "KeyFlag=E");
    }
    work.BltToBackBuffer(Rect(320, 240, 640, 480), Rect(0, 0, 320, 240), keyed, &fx);
    Vorn().Flip();
    Vorn().Clear();
  };
  {
    // The first frame makes what later frames reuse, and draws every character they draw.
    TVornCanvas canvas(&work);
    canvas.TextOut(0, 0, "0123456789");
  }
  frame(0);
  const long before = AllocationCount();
  for (int n = 1; n <= 5; ++n) frame(n);
  EXPECT_EQ(AllocationCount() - before, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, FrameAllocationTest, ::testing::Bool());

}  // namespace
}  // namespace vorn::test
