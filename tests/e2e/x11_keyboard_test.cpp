// The SDL keyboard device on a real X server (run under with_xvfb.sh): a key held while another
// client's window has the focus reaches a device in background mode and not one in foreground
// mode; a key pressed before the window gets the focus back is seen by the first read after it.
// Keys are pressed through xdotool (the server's test extension), as a person's would be.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "input/devices/dinput.h"
#include "input/devices/dinput_keys.h"
#include "input/devices/sdl/detail/sdl_input.h"
#include "tests/e2e/within_5s.h"

// Last: Xlib's macros (None, Bool, Status, ...) must not meet our headers.
#include <SDL.h>
#include <X11/Xlib.h>

using namespace vorn::devices;

namespace {

using namespace std::chrono_literals;

using vorn::test::Within5s;

bool Xdotool(const std::string& args) { return std::system(("xdotool " + args).c_str()) == 0; }

class X11KeyboardTest : public ::testing::Test {
 protected:
  // SDL's X11 video does not start a second time in one process; it stays up for all tests.
  static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }

  void SetUp() override {
    ASSERT_EQ(DirectInputCreateSDL(0x0500, input_), DI_OK) << SDL_GetError();
    window_ = SDL_CreateWindow("keyboard test", 0, 0, 200, 100, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    hwnd_ = HWND{SDL_GetWindowID(window_)};

    // Another client with a window of its own, far from ours.
    other_ = XOpenDisplay(nullptr);
    ASSERT_NE(other_, nullptr);
    otherWindow_ = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 600, 400, 100, 100, 0, 0, 0);
    XMapWindow(other_, otherWindow_);
    XSync(other_, False);
    ASSERT_TRUE(FocusGame());
  }

  void TearDown() override {
    Xdotool("keyup Right");
    if (other_) XCloseDisplay(other_);
    keyboards_[0].reset();
    keyboards_[1].reset();
    if (window_) SDL_DestroyWindow(window_);
    input_.reset();
  }

  bool FocusGame() {
    return Within5s([this] {
      SDL_SetWindowInputFocus(window_);
      return SDL_GetKeyboardFocus() == window_;
    });
  }

  bool FocusOther() {
    return Within5s([this] {
      XWindowAttributes attributes;
      XGetWindowAttributes(other_, otherWindow_, &attributes);
      if (attributes.map_state == IsViewable) XSetInputFocus(other_, otherWindow_, RevertToParent, CurrentTime);
      XSync(other_, False);
      return SDL_GetKeyboardFocus() == nullptr;
    });
  }

  // A keyboard in the given mode, acquired while the game window has the focus.
  IDirectInputDevice2A& Keyboard(int i, DWORD mode) {
    EXPECT_EQ(input_->CreateDevice(GUID_SysKeyboard, keyboards_[i]), DI_OK);
    IDirectInputDevice2A& k = *keyboards_[i];
    EXPECT_EQ(k.SetDataFormat(&c_dfDIKeyboard), DI_OK);
    EXPECT_EQ(k.SetCooperativeLevel(hwnd_, DISCL_NONEXCLUSIVE | mode), DI_OK);
    EXPECT_EQ(k.Acquire(), DI_OK);
    return k;
  }

  // The state of one key, or -1 when the read fails.
  static int Read(IDirectInputDevice2A& keyboard, int key) {
    BYTE keys[DIKEYBOARDSTATE_SIZE] = {};
    if (keyboard.GetDeviceState(sizeof keys, keys) != DI_OK) return -1;
    return keys[key];
  }

  TDirectInput input_;
  TDirectInputDevice keyboards_[2];
  SDL_Window* window_ = nullptr;
  HWND hwnd_ = NullHWND;
  Display* other_ = nullptr;
  Window otherWindow_ = 0;
};

TEST_F(X11KeyboardTest, AKeyHeldInTheBackgroundReachesABackgroundDeviceOnly) {
  IDirectInputDevice2A& background = Keyboard(0, DISCL_BACKGROUND);
  IDirectInputDevice2A& foreground = Keyboard(1, DISCL_FOREGROUND);
  ASSERT_TRUE(FocusOther());

  ASSERT_TRUE(Xdotool("keydown Right"));
  EXPECT_TRUE(Within5s([&] { return Read(background, DIK_RIGHT) == 0x80; })) << "the background device missed the key";
  EXPECT_NE(Read(foreground, DIK_RIGHT), 0x80) << "the foreground device read a key while another window had the focus";
  EXPECT_EQ(Read(background, DIK_LEFT), 0);

  ASSERT_TRUE(Xdotool("keyup Right"));
  EXPECT_TRUE(Within5s([&] { return Read(background, DIK_RIGHT) == 0; })) << "the key stayed down";
}

TEST_F(X11KeyboardTest, AKeyPressedBeforeTheFocusComesBackIsSeenByTheFirstReadAfterIt) {
  IDirectInputDevice2A& foreground = Keyboard(0, DISCL_FOREGROUND);
  ASSERT_TRUE(FocusOther());
  ASSERT_TRUE(Xdotool("keydown Right"));
  ASSERT_TRUE(FocusGame());
  // The very first read after the focus came back must see the key.
  EXPECT_EQ(Read(foreground, DIK_RIGHT), 0x80);
}

}  // namespace
