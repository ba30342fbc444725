/*
 * Checks the system services that the framework offers beside its forms: the screen saver flag,
 * message boxes when no display is there, and the desktop size.
 */
#include <gtest/gtest.h>

#include "framework/dialogs.h"
#include "framework/screen.h"
#include "framework/system_params.h"

namespace {

TEST(System, ScreenSaverFlagReadsBackWhatWasSet) {
  BOOL saved = FALSE;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &saved, 0));
  EXPECT_TRUE(saved) << "the flag must start as the system has it, not switched off by SDL";
  // Sets the flag off and then on, so the test leaves it on, as it was expected to be at the
  // start.
  for (BOOL want : {FALSE, TRUE}) {
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, static_cast<UINT>(want), nullptr, SPIF_SENDWININICHANGE));
    // Starts as neither TRUE nor FALSE, so a query that writes nothing cannot pass.
    BOOL now = -1;
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &now, 0);
    EXPECT_EQ(now, want);
    EXPECT_EQ(vorn::ws::GetScreenSaverActive(), want == TRUE);
  }
  // A missing destination and an unknown action must both be refused with FALSE.
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfoA(0x1234, 0, &saved, 0));
}

TEST(System, MessageDlgWithoutADisplayWritesToStderrAndReturnsAtOnce) {
  ASSERT_FALSE(CanShowMessageBoxes());  // the unit tests run on SDL's offscreen driver
  testing::internal::CaptureStderr();
  int result = MessageDlg("画面モードが不適切です。", mtWarning, TMsgDlgButtons{mbOK}, 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, mrOK);
  EXPECT_EQ(err, "Warning: 画面モードが不適切です。\n");
}

TEST(System, ScreenHasTheDesktopSize) {
  EXPECT_GT(vorn::Screen.Width(), 0);
  EXPECT_GT(vorn::Screen.Height(), 0);
}

}  // namespace
