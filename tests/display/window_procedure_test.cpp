// The display's window procedure: what it does before it passes each message on, in a window
// and in full screen. A spy procedure below the display's sees the form as the message arrives.
#include <gtest/gtest.h>

#include "framework/screen.h"
#include "framework/window_api.h"
#include "tests/display/display_fixture.h"

namespace vorn::test {
namespace {

// Sends messages to a live form's window and checks both their effect and what a spy recorded on
// the way. The spy is hooked in while the form loads, below the display's own procedure, so a
// message runs through the display, then the spy, then the procedure the spy replaced, and the
// result comes back the same way. A test calls Start first, as it builds the form and empties the
// record.
struct Seen {
  UINT msg = 0;
  int left = 0, top = 0, width = 0, height = 0;
  TWindowState state = wsNormal;
};

class WndProcTest : public DisplayTest {
 protected:
  void Start(bool fullScreen) {
    Shared().onLoaded = [this](TDisplayTestForm& form) {
      const HWND h = form.Handle();
      // Records the form before handing the message down, so an entry shows what the display had
      // done by then. below_ is read anew for each message, which lets a test redirect the chain
      // later.
      spy_ = MakeObjectInstance([this, &form, h](TMessage& m) {
        seen_.push_back({m.Msg, form.Left(), form.Top(), form.Width(), form.Height(), form.WindowState()});
        m.Result = CallWindowProcA(below_, h, m.Msg, m.WParam, m.LParam);
      });
      below_ = SetWindowProc(h, spy_);
    };
    if (fullScreen) Configure([](TVorn& v) { v.InitializeFullScreen = true; });
    MakeForm();
    ASSERT_EQ(Vorn().FullScreen, fullScreen);
    seen_.clear();
  }
  ~WndProcTest() override {
    // The form goes first: destroying its window can still send messages through spy_.
    if (form_) form_->Free();
    form_ = nullptr;
    FreeObjectInstance(spy_);
  }
  LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(form_->Handle(), msg, w, l); }

  WNDPROC spy_ = NullWndProc;
  WNDPROC below_ = NullWndProc;
  std::vector<Seen> seen_;
};

TEST_F(WndProcTest, InAWindowMoveSizeAndMinMaxPassUnchanged) {
  Start(false);
  form_->SetBounds(40, 30, form_->Width(), form_->Height());
  seen_.clear();
  MINMAXINFO info{};
  info.ptMaxSize = POINT{1, 2};
  Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxSize, (POINT{1, 2}));
  Send(WM_MOVE, 0, MAKELPARAM(5, 6));
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].left, 40);  // not moved to the origin before it was passed on
  EXPECT_EQ(seen_[1].top, 30);
}

TEST_F(WndProcTest, InFullScreenTheWindowIsKeptAtTheOriginAndTheScreenSize) {
  Start(true);
  form_->SetBounds(40, 30, 100, 80);
  seen_.clear();
  Send(WM_MOVE, 0, 0);  // at the origin already: untouched
  Send(WM_MOVE, 0, MAKELPARAM(40, 30));
  ASSERT_EQ(seen_.size(), 2u);
  // Left stays 40 because the message's own (0, 0) decides, not the form's bounds; the second
  // message's (40, 30) brings the form to the origin before the spy sees it.
  EXPECT_EQ(seen_[0].left, 40);
  EXPECT_EQ(seen_[1].left, 0);
  EXPECT_EQ(seen_[1].top, 0);

  MINMAXINFO info{};
  Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  const POINT screen{vorn::Screen.Width(), vorn::Screen.Height()};
  EXPECT_EQ(info.ptMaxSize, screen);
  EXPECT_EQ(info.ptMaxPosition, (POINT{0, 0}));
  EXPECT_EQ(info.ptMinTrackSize, screen);
  EXPECT_EQ(info.ptMaxTrackSize, screen);
}

TEST_F(WndProcTest, MenuLoopsShowTheSystemSurfaceInBothModesAndFireTheirEvents) {
  for (bool fullScreen : {false, true}) {
    if (form_) form_->Free();
    form_ = nullptr;
    // Cleared only after the old form is freed, as the expected list starts at FormCreate in each
    // pass.
    Journal().clear();
    Start(fullScreen);
    // Arms one failure for the display's own call to use up; had it made none, the Check below
    // would get the error instead of DD_OK.
    adapter_->Faults().FailCall("FlipToGDISurface", 1, DDERR_GENERIC);
    Send(WM_ENTERMENULOOP);
    EXPECT_EQ(adapter_->Faults().Check("FlipToGDISurface"), DD_OK) << "FlipToGDISurface not called " << fullScreen;
    adapter_->Faults().Clear();
    Send(WM_EXITMENULOOP);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"FormCreate", "Init false", "EnterMenuLoop", "ExitMenuLoop"}));
    ASSERT_EQ(seen_.size(), 2u);  // both passed on
    if (fullScreen) {
      EXPECT_EQ(seen_[0].left, 0);
      EXPECT_EQ(seen_[0].width, vorn::Screen.Width());
    }
    FreeObjectInstance(spy_);
  }
}

TEST_F(WndProcTest, ResultOfTheProcedureBelowIsPassedBack) {
  Start(false);
  const WNDPROC answer = MakeWndProc([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 42; });
  below_ = answer;  // the spy now chains to a procedure that answers 42
  EXPECT_EQ(Send(WM_USER), 42);
  FreeObjectInstance(answer);
}

}  // namespace
}  // namespace vorn::test
