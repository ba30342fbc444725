// Windowed presents on a real X server (run under with_xvfb.sh): the presenter's shared picture
// reaches the window where it is shown and nowhere else, at a new size too, and a presenter
// whose window has gone says so instead of waiting; the SDL backend's presents, whole and
// through their changes, end as the picture on the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/sdl/detail/x11_presenter.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/e2e/within_5s.h"

// Last: Xlib's macros (None, Bool, Status, ...) must not meet our headers.
#include "tests/e2e/shown_x11_window.h"

#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;
using vorn::plat::PixelBuffer;
using vorn::plat::sdl::X11Presenter;

using vorn::test::Within5s;

std::uint32_t Pattern(int x, int y, int seed) {
  return (std::uint32_t(x * 7 + seed * 50) & 0xFF) << 16 | (std::uint32_t(y * 5 + seed) & 0xFF) << 8 |
         (std::uint32_t(x ^ y ^ seed) & 0xFF);
}

void Paint(const PixelBuffer& p, const RECT& r, int seed) {
  for (LONG y = r.Top; y < r.Bottom; ++y)
    for (LONG x = r.Left; x < r.Right; ++x) {
      const std::uint32_t v = Pattern(x, y, seed);
      std::memcpy(p.Row(y) + x * 4, &v, 4);
    }
}

class X11PresentTest : public ::testing::Test {
 protected:
  // SDL's X11 video does not start a second time in one process; it stays up for all tests.
  static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }

  void SetUp() override {
    window_ = SDL_CreateWindow("present test", 40, 30, kWidth, kHeight, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    ASSERT_TRUE(vorn::test::OpenShownX11Window(window_, xwindow_, reader_));
  }

  void TearDown() override {
    if (reader_) XCloseDisplay(reader_);
    if (window_) SDL_DestroyWindow(window_);
  }

  // The window's pixel (x, y), its colour bits only.
  std::vector<std::uint32_t> Screen() {
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(reader_, xwindow_, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels.push_back(std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }

  static constexpr int kWidth = 96, kHeight = 64;
  SDL_Window* window_ = nullptr;
  Window xwindow_ = 0;
  Display* reader_ = nullptr;
};

TEST_F(X11PresentTest, ShowsOnlyTheRectanglesSentAtTheirPlace) {
  auto presenter = X11Presenter::ForWindow(window_);
  ASSERT_NE(presenter, nullptr) << "the local server shares memory";
  const RECT whole{0, 0, kWidth, kHeight};
  auto picture = presenter->Picture(kWidth, kHeight);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->layout, vorn::plat::PixelLayout::XRGB8888);
  Paint(*picture, whole, 1);
  presenter->Show({&whole, 1});

  // Written again only once the server has read it: what it shows is then the first picture.
  picture = presenter->Picture(kWidth, kHeight);
  ASSERT_TRUE(picture);
  std::vector<std::uint32_t> screen = Screen();
  ASSERT_EQ(screen.size(), std::size_t(kWidth * kHeight));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(screen[std::size_t(y * kWidth + x)], Pattern(x, y, 1)) << x << "," << y;

  // A second picture everywhere, of which two rectangles are sent.
  Paint(*picture, whole, 2);
  const RECT sent[] = {{10, 5, 30, 20}, {50, 40, 90, 63}};
  presenter->Show(sent);
  ASSERT_TRUE(presenter->Picture(kWidth, kHeight));
  screen = Screen();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = sent[0].Contains({x, y, x + 1, y + 1}) || sent[1].Contains({x, y, x + 1, y + 1});
      ASSERT_EQ(screen[std::size_t(y * kWidth + x)], Pattern(x, y, inside ? 2 : 1)) << x << "," << y;
    }

  // Another size: a picture of its own.
  const std::vector<std::uint32_t> before = Screen();
  const RECT small{0, 0, 40, 24};
  picture = presenter->Picture(small.Right, small.Bottom);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, small.Right);
  EXPECT_EQ(picture->height, small.Bottom);
  Paint(*picture, small, 3);
  presenter->Show({&small, 1});
  ASSERT_TRUE(presenter->Picture(small.Right, small.Bottom));
  screen = Screen();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = std::size_t(y * kWidth + x);
      ASSERT_EQ(screen[i], small.Contains({x, y, x + 1, y + 1}) ? Pattern(x, y, 3) : before[i]) << x << "," << y;
    }
}

TEST_F(X11PresentTest, APictureShownAsThePresenterGoesStillReachesTheWindow) {
  // A lost last picture shows only now and then: the scene is played a few times.
  const RECT whole{0, 0, kWidth, kHeight};
  for (int seed = 6; seed < 16; ++seed) {
    SCOPED_TRACE(seed);
    {
      auto presenter = X11Presenter::ForWindow(window_);
      ASSERT_NE(presenter, nullptr);
      auto picture = presenter->Picture(kWidth, kHeight);
      ASSERT_TRUE(picture);
      Paint(*picture, whole, seed);
      presenter->Show({&whole, 1});
    }  // gone at once, as when a program's display goes after its last frame
    const std::vector<std::uint32_t> screen = Screen();
    ASSERT_EQ(screen.size(), std::size_t(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(screen[std::size_t(y * kWidth + x)], Pattern(x, y, seed)) << x << "," << y;
  }
}

TEST_F(X11PresentTest, APictureIsFreeAsSoonAsTheServerHasReadIt) {
  auto presenter = X11Presenter::ForWindow(window_);
  ASSERT_NE(presenter, nullptr);
  // Forty presents, each waited for: a present whose completion went unnoticed would wait out
  // its time-out (a quarter of a second) every time.
  const RECT part{0, 0, kWidth, 8};
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(presenter->Picture(kWidth, kHeight));
    presenter->Show({&part, 1});
  }
  ASSERT_TRUE(presenter->Picture(kWidth, kHeight));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(X11PresentTest, APresenterWhoseWindowHasGoneFailsAtOnce) {
  auto presenter = X11Presenter::ForWindow(window_);
  ASSERT_NE(presenter, nullptr);
  auto picture = presenter->Picture(kWidth, kHeight);
  ASSERT_TRUE(picture);
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  const RECT whole{0, 0, kWidth, kHeight};
  presenter->Show({&whole, 1});
  // The server answers the put with an error; no completion is waited for until the time-out.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(presenter->Picture(kWidth, kHeight));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_FALSE(presenter->Picture(kWidth, kHeight)) << "a failed presenter stays failed";
}

TEST_F(X11PresentTest, BackendPresentsEndAsThePicture) {
  vorn::plat::sdl::SdlBackend backend;
  const HWND hwnd{SDL_GetWindowID(window_)};
  vorn::plat::WindowPlacement place;
  ASSERT_TRUE(backend.Placement(hwnd, place));
  // A picture of the window's size, lying on the desktop exactly under the client area.
  std::vector<std::uint32_t> memory(std::size_t(kWidth * kHeight));
  PixelBuffer picture;
  picture.bits = reinterpret_cast<BYTE*>(memory.data());
  picture.pitch = kWidth * 4;
  picture.width = kWidth;
  picture.height = kHeight;
  const POINT origin{place.client.Left, place.client.Top};
  const RECT whole{0, 0, kWidth, kHeight};
  auto shows = [&](int seedInside, const RECT& inside, int seedOutside) {
    return Within5s([&] {
      const std::vector<std::uint32_t> screen = Screen();
      if (screen.size() != memory.size()) return false;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          if (screen[std::size_t(y * kWidth + x)] !=
              Pattern(x, y, inside.Contains({x, y, x + 1, y + 1}) ? seedInside : seedOutside))
            return false;
      return true;
    });
  };

  Paint(picture, whole, 4);
  backend.PresentDesktop(hwnd, picture, origin, place.client, {1, 0, {}});
  EXPECT_TRUE(shows(4, whole, 4));

  // The next frame differs inside one rectangle, and says so.
  const RECT changed{20, 10, 70, 30};
  Paint(picture, changed, 5);
  const RECT onDesktop = changed.Translated(origin.x, origin.y);
  backend.PresentDesktop(hwnd, picture, origin, place.client, {2, 1, {&onDesktop, 1}});
  EXPECT_TRUE(shows(5, changed, 4));
}

}  // namespace
