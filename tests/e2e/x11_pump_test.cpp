// The message loop on a real X server (run under with_xvfb.sh) runs SDL's pump only when X has
// something for it. An event another client causes must still reach the window's procedure in
// the next pass, whether it waits on the connection or a round trip has already read it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/window_system.h"
#include "tests/e2e/within_5s.h"

// Last: Xlib's macros (None, Bool, Status, ...) must not meet our headers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using vorn::test::Before5s;
using vorn::test::Within5s;

class X11PumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vorn::ws::EnsureVideo();
    window_ = SDL_CreateWindow("pump test", 10, 10, 200, 100, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    hwnd_ = HWND{SDL_GetWindowID(window_)};
    proc_ = MakeWndProc([this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (msg == WM_MOVE) moves_.push_back({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (msg == WM_ACTIVATE) activations_.push_back(LOWORD(wParam));
      return 0;
    });
    vorn::ws::AddWindow(hwnd_, proc_, false);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
    display_ = info.info.x11.display;
    xwindow_ = info.info.x11.window;
    other_ = XOpenDisplay(nullptr);
    ASSERT_NE(other_, nullptr);
  }

  void TearDown() override {
    if (other_) XCloseDisplay(other_);
    vorn::ws::RemoveWindow(hwnd_);
    FreeObjectInstance(proc_);
    if (window_) SDL_DestroyWindow(window_);
  }

  // Everything the server sent so far is pumped, and nothing more comes.
  bool Quiet() {
    return Within5s([this] {
      vorn::ws::PumpOnce();
      return !vorn::ws::X11MayHaveEvents();
    });
  }

  // Waits, pumping nothing, for X to hold something for the pump; at most 5 s.
  static bool EventsArrive() { return Before5s(vorn::ws::X11MayHaveEvents); }

  // Another client moves the window; the server has sent the news once this returns.
  void MoveFromOutside(int x, int y) {
    XMoveWindow(other_, xwindow_, x, y);
    XSync(other_, False);
  }

  // Another client gives the input focus to `to` once our window can take it; the server has
  // sent the news once this returns.
  bool FocusFromOutside(::Window to) {
    XWindowAttributes attributes{};
    if (!Within5s([&] { return XGetWindowAttributes(other_, xwindow_, &attributes) && attributes.map_state == IsViewable; }))
      return false;
    XSetInputFocus(other_, to, RevertToParent, CurrentTime);
    XSync(other_, False);
    return true;
  }

  // Runs the message loop's passes alone (no pump of SDL's own) until done(); at most 5 s.
  static bool PassesUntil(const std::function<bool()>& done) {
    return Before5s([&] {
      vorn::ws::PumpOnce();
      return done();
    });
  }

  SDL_Window* window_ = nullptr;
  HWND hwnd_ = NullHWND;
  WNDPROC proc_ = NullWndProc;
  Display* display_ = nullptr;
  Display* other_ = nullptr;
  ::Window xwindow_ = 0;
  std::vector<POINT> moves_;
  std::vector<WORD> activations_;
};

TEST_F(X11PumpTest, AnEventFromTheServerReachesTheNextPass) {
  struct Case {
    const char* name;
    bool readByRoundTrip;  // SDL's connection made a round trip after the event came
  };
  int x = 40;
  for (const Case& c : {Case{"waiting on the connection", false}, Case{"already read by a round trip", true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Quiet());
    moves_.clear();
    x += 30;
    MoveFromOutside(x, 50);
    if (c.readByRoundTrip) {
      XSync(display_, False);
      EXPECT_TRUE(vorn::ws::X11MayHaveEvents());
    } else {
      EXPECT_TRUE(EventsArrive());
    }
    vorn::ws::PumpOnce();
    ASSERT_FALSE(moves_.empty());
    EXPECT_EQ(moves_.back().x, x);
    EXPECT_EQ(moves_.back().y, 50);
  }
}

// The focus given and taken by another client becomes the window's activation messages.
TEST_F(X11PumpTest, TheFocusGivenAndTakenFromOutsideReachesTheWindow) {
  // From a known start: the window has the focus, as SDL sees it.
  ASSERT_TRUE(FocusFromOutside(xwindow_));
  ASSERT_TRUE(PassesUntil([this] { return SDL_GetKeyboardFocus() == window_; }));
  for (const bool ours : {false, true}) {
    SCOPED_TRACE(ours ? "given back" : "taken");
    ASSERT_TRUE(Quiet());
    activations_.clear();
    ASSERT_TRUE(FocusFromOutside(ours ? xwindow_ : PointerRoot));
    const WORD state = ours ? WA_ACTIVE : WA_INACTIVE;
    EXPECT_TRUE(PassesUntil([&] { return !activations_.empty() && activations_.back() == state; }))
        << "the window never heard of it";
  }
}

}  // namespace
