// Scaled windows, fitted full screen and synced presents on a real X server (run under
// with_xvfb.sh, 1280 x 1024): a synced present shows only its rectangles and waits for the
// server; a window at scale 2 shows each pixel as a 2 x 2 block, sends only what changed, and
// reports the mouse in program pixels; full screen at 640 x 480 without such a mode shows the
// picture doubled, centred between black bars.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/window_api.h"
#include "framework/window_scale.h"
#include "framework/window_system.h"
#include "platform/adapter.h"
#include "platform/sdl/detail/x11_presenter.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/e2e/within_5s.h"

// Last: Xlib's macros (None, Bool, Status, ...) must not meet our headers.
#include "tests/e2e/shown_x11_window.h"

#include <X11/Xutil.h>

namespace {

using vorn::plat::PixelBuffer;
using vorn::plat::PixelLayout;
using vorn::plat::PresentChanges;
using vorn::test::Within5s;

std::uint32_t Pattern(int x, int y, int seed) {
  return (std::uint32_t(x * 7 + seed * 50) & 0xFF) << 16 | (std::uint32_t(y * 5 + seed) & 0xFF) << 8 |
         (std::uint32_t(x ^ y ^ seed) & 0xFF);
}

// A picture of the program's own, painted with a pattern.
struct Picture {
  Picture(int w, int h, int seed) : pixels(std::size_t(w * h)) {
    buffer = {reinterpret_cast<BYTE*>(pixels.data()), w * 4, w, h, PixelLayout::XRGB8888};
    Paint({0, 0, w, h}, seed);
  }
  void Paint(const RECT& r, int seed) {
    for (LONG y = r.Top; y < r.Bottom; ++y)
      for (LONG x = r.Left; x < r.Right; ++x) pixels[std::size_t(y * buffer.width + x)] = Pattern(x, y, seed);
  }
  std::uint32_t At(int x, int y) const { return pixels[std::size_t(y * buffer.width + x)]; }
  std::vector<std::uint32_t> pixels;
  PixelBuffer buffer;
};

class X11ScaleTest : public ::testing::Test {
 protected:
  // SDL's X11 video does not start a second time in one process; it stays up for all tests.
  static void SetUpTestSuite() { vorn::ws::EnsureVideo(); }

  void SetUp() override {
    window_ = SDL_CreateWindow("scale test", 40, 30, kWidth, kHeight, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    hwnd_ = HWND{SDL_GetWindowID(window_)};
    ASSERT_TRUE(vorn::test::OpenShownX11Window(window_, xwindow_, reader_));
  }
  void TearDown() override {
    if (reader_) XCloseDisplay(reader_);
    if (window_) SDL_DestroyWindow(window_);
  }

  // The window's pixels (colour bits only), w x h from its top-left corner.
  std::vector<std::uint32_t> Screen(int w, int h) {
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(reader_, xwindow_, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }

  // Scales the window to 2 through the window system, as the display component does.
  void ScaleBy2() {
    vorn::ws::SetWindowScale(hwnd_, 2);
    ASSERT_TRUE(Within5s([&] {
      XWindowAttributes a;
      return XGetWindowAttributes(reader_, xwindow_, &a) && a.width == kWidth * 2 && a.height == kHeight * 2;
    }));
  }

  static constexpr int kWidth = 96, kHeight = 64;
  SDL_Window* window_ = nullptr;
  HWND hwnd_{};
  Window xwindow_ = 0;
  Display* reader_ = nullptr;
};

TEST_F(X11ScaleTest, ASyncedPresentShowsOnlyItsRectanglesOnceShown) {
  auto presenter = vorn::plat::sdl::X11Presenter::ForWindow(window_);
  ASSERT_NE(presenter, nullptr);
  ASSERT_TRUE(presenter->Synced()) << "the virtual server offers the Present extension";
  auto picture = presenter->Picture(kWidth, kHeight);
  ASSERT_TRUE(picture);
  const RECT whole{0, 0, kWidth, kHeight};
  const auto paint = [&](int seed) {
    for (LONG y = 0; y < kHeight; ++y)
      for (LONG x = 0; x < kWidth; ++x) {
        const std::uint32_t v = Pattern(x, y, seed);
        std::memcpy(picture->Row(y) + x * 4, &v, 4);
      }
  };
  paint(1);
  presenter->Show({&whole, 1}, true);
  paint(2);
  const RECT sent[] = {{10, 5, 30, 20}, {50, 40, 90, 63}};
  presenter->Show(sent, true);
  // Returned only once the server has shown it: no waiting here.
  const std::vector<std::uint32_t> screen = Screen(kWidth, kHeight);
  ASSERT_EQ(screen.size(), std::size_t(kWidth * kHeight));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = sent[0].Contains({x, y, x + 1, y + 1}) || sent[1].Contains({x, y, x + 1, y + 1});
      ASSERT_EQ(screen[std::size_t(y * kWidth + x)], Pattern(x, y, inside ? 2 : 1)) << x << "," << y;
    }
}

// Presents of a window at scale 2, synced and not: whole, then through their changes, each
// program pixel a 2 x 2 block; what the window shows outside the changes is left as it was.
TEST_F(X11ScaleTest, AScaledWindowShowsBlocksAndSendsOnlyWhatChanged) {
  ScaleBy2();
  RECT client{};
  ASSERT_TRUE(GetClientRect(hwnd_, &client));
  EXPECT_EQ(client, (RECT{0, 0, kWidth, kHeight})) << "the client area stays in program pixels";
  for (const bool synced : {true, false}) {
    SCOPED_TRACE(synced);
    vorn::plat::sdl::SdlBackend backend;
    backend.SetWindowedVsync(synced);
    EXPECT_TRUE(backend.WaitsForVerticalBlank(hwnd_));
    vorn::plat::WindowPlacement place;
    ASSERT_TRUE(backend.Placement(hwnd_, place));
    ASSERT_EQ(place.client.Width(), kWidth);
    Picture frame(kWidth, kHeight, 1);
    const POINT origin{place.client.Left, place.client.Top};
    const RECT dirty = place.client;
    backend.PresentDesktop(hwnd_, frame.buffer, origin, dirty, {.id = 1, .since = 0, .rects = {}});
    ASSERT_TRUE(Within5s([&] { return Screen(2, 2) == std::vector<std::uint32_t>(4, frame.At(0, 0)); }));

    // Something else draws into the window where the next frame does not change.
    GC gc = XCreateGC(reader_, xwindow_, 0, nullptr);
    XSetForeground(reader_, gc, 0x00FF00);
    XFillRectangle(reader_, xwindow_, gc, 150, 100, 10, 10);
    XFreeGC(reader_, gc);
    XSync(reader_, False);

    const RECT change{10, 6, 30, 20};
    frame.Paint(change, 2);
    const RECT changed[] = {change.Translated(origin.x, origin.y)};
    backend.PresentDesktop(hwnd_, frame.buffer, origin, dirty, {.id = 2, .since = 1, .rects = changed});
    ASSERT_TRUE(Within5s([&] {
      const auto s = Screen(kWidth * 2, kHeight * 2);
      return s.size() == std::size_t(kWidth * kHeight * 4) && s[std::size_t(12 * kWidth * 2 + 20)] == frame.At(10, 6);
    }));
    const std::vector<std::uint32_t> screen = Screen(kWidth * 2, kHeight * 2);
    for (int y = 0; y < kHeight * 2; ++y)
      for (int x = 0; x < kWidth * 2; ++x) {
        const bool drawnOver = x >= 150 && x < 160 && y >= 100 && y < 110;
        ASSERT_EQ(screen[std::size_t(y * kWidth * 2 + x)], drawnOver ? 0x00FF00u : frame.At(x / 2, y / 2))
            << x << "," << y;
      }
  }
}

// Mouse events of a scaled window carry program pixels: positions halved, and motion too, what
// a halving would lose carried to the next event.
TEST_F(X11ScaleTest, TheMouseIsReportedInProgramPixels) {
  ScaleBy2();
  std::vector<SDL_MouseMotionEvent> seen;
  const auto watch = [](void* to, SDL_Event* e) {
    if (e->type == SDL_MOUSEMOTION) static_cast<std::vector<SDL_MouseMotionEvent>*>(to)->push_back(e->motion);
    return 0;
  };
  SDL_AddEventWatch(watch, &seen);
  const auto moveTo = [&](int x, int y) {
    seen.clear();
    XWarpPointer(reader_, 0, xwindow_, 0, 0, 0, 0, x, y);
    XSync(reader_, False);
    return Within5s([&] { return !seen.empty() && seen.back().x == x / 2 && seen.back().y == y / 2; });
  };
  ASSERT_TRUE(moveTo(150, 90));
  int moved = 0;
  for (const int x : {153, 154, 157}) {
    ASSERT_TRUE(moveTo(x, 90)) << x;
    for (const SDL_MouseMotionEvent& m : seen) moved += m.xrel;
  }
  SDL_DelEventWatch(watch, &seen);
  EXPECT_EQ(moved, 3) << "7 window pixels to the right: 3 program pixels, 1 left for the next motion";
}

TEST_F(X11ScaleTest, FullScreenWithoutTheModeShowsTheWholeScaleCentredBetweenBlackBars) {
  const auto adapter = vorn::plat::sdl::InstallDisplayAdapter();
  auto& backend = static_cast<vorn::plat::sdl::SdlBackend&>(adapter->GetBackend());
  ASSERT_EQ(backend.EnterFullScreen(hwnd_, {640, 480, 32, 0}), DD_OK);
  ASSERT_TRUE(Within5s([&] {
    XWindowAttributes a;
    return XGetWindowAttributes(reader_, xwindow_, &a) && a.width == 1280 && a.height == 1024;
  }));
  const Picture front(640, 480, 3);
  const std::vector<std::uint32_t> black(1280, 0);
  ASSERT_TRUE(Within5s([&] {
    backend.PresentFullScreen(hwnd_, front.buffer);
    const auto s = Screen(1280, 1024);
    return s.size() == std::size_t(1280 * 1024) && s[std::size_t(32 * 1280)] == front.At(0, 0);
  }));
  const std::vector<std::uint32_t> screen = Screen(1280, 1024);
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1280; ++x) {
      const bool bar = y < 32 || y >= 992;
      ASSERT_EQ(screen[std::size_t(y * 1280 + x)], bar ? 0u : front.At(x / 2, (y - 32) / 2)) << x << "," << y;
    }
  backend.LeaveFullScreen(hwnd_);
  vorn::plat::InstallAdapter(nullptr);
}

}  // namespace
