// Changing the display mode after start-up: the screen reports the mode now set, so the form
// and the window messages of full screen take the new mode's size; a mode the display does
// not offer is refused.
#include <gtest/gtest.h>

#include "framework/screen.h"
#include "framework/window_api.h"
#include "tests/display/display_fixture.h"

namespace vorn::test {
namespace {

using ModeSwitchTest = DisplayTest;

TEST_F(ModeSwitchTest, ScreenFormAndWindowMessagesFollowEachNewMode) {
  TDisplayTestForm& form = MakeForm();
  const int desktopW = int(adapter_->Config().desktop.width), desktopH = int(adapter_->Config().desktop.height);
  const struct {
    bool fullScreen;
    int w, h, depth;
  } steps[] = {{true, 800, 600, 16}, {true, 1024, 768, 32}, {false, 320, 240, 0}, {true, 640, 480, 0}};
  for (const auto& s : steps) {
    Vorn().ChangeDisplayMode(s.fullScreen, s.w, s.h, s.depth, 0);
    ASSERT_EQ(Vorn().FullScreen, s.fullScreen) << s.w;
    const int screenW = s.fullScreen ? s.w : desktopW, screenH = s.fullScreen ? s.h : desktopH;
    EXPECT_EQ(vorn::Screen.Width(), screenW) << s.w;
    EXPECT_EQ(vorn::Screen.Height(), screenH) << s.w;
    if (!s.fullScreen) continue;
    EXPECT_EQ(form.Width(), s.w);
    EXPECT_EQ(form.Height(), s.h);
    MINMAXINFO info{};
    SendMessageA(form.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMaxSize, (POINT{s.w, s.h}));
    EXPECT_EQ(info.ptMaxTrackSize, (POINT{s.w, s.h}));
  }
}

TEST_F(ModeSwitchTest, FullScreenModeTheDisplayDoesNotOfferIsRefusedWithItsMessage) {
  MakeForm();
  Vorn().SetDebugOption({ddoDebugMessage, ddoDetailedLog});
  ClearLog();
  Journal().clear();
  Vorn().ChangeDisplayMode(true, 2048, 1536, 32, 0);
  const std::vector<std::string> messages = LogMessages();
  ASSERT_FALSE(messages.empty());
  char code[32];
  std::snprintf(code, sizeof code, "(Error Code(%X))", unsigned(DDERR_INVALIDMODE));
  EXPECT_EQ(messages.back(), Cp932({std::string("画面モード2048x1536x32の初期化に失敗しました") + code})[0]);
  EXPECT_FALSE(adapter_->FullScreen());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"CleanUp"}));
  // The next offered mode brings the display back.
  Vorn().ChangeDisplayMode(false, 640, 480, 0, 0);
  EXPECT_TRUE(Vorn().Primary);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"CleanUp", "CleanUp", "ChangeDisplayMode"}));
}

}  // namespace
}  // namespace vorn::test
