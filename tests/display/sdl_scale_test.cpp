// The window's pixel scale: the desktop's factor as X states it, the largest scale that fits,
// and the display component's WindowScale on the SDL backend: the window grows, the program
// keeps its own pixels, and each of them is shown as an N x N block. SDL's dummy driver (a
// 1024 x 768 desktop) gives the window a surface to read.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/window_api.h"
#include "framework/window_scale.h"
#include "tests/display/display_fixture.h"

namespace vorn::test {
namespace {

TEST(DesktopScaleTest, XftDpiIsReadAndRoundedDown) {
  const struct {
    const char* resources;
    int scale;
  } cases[] = {
      {"Xft.dpi:\t192\n", 2},
      {"Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n", 1},
      {"Xft.dpi: 288", 3},
      {"Xft.dpi:\t96\n", 1},
      {"Xft.dpi:\t72\n", 0},   // below 96: stated, rounded down; the desktop's scale is still 1
      {"Xft.antialias:\t1\n", 0},
      {"Xft.dpi:\tlarge\n", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(vorn::ws::ScaleFromResources(c.resources), c.scale) << c.resources;
}

TEST(DesktopScaleTest, GdkScaleIsTheUsersWordElseTheDesktopsAtLeast1) {
  ::setenv("GDK_SCALE", "2", 1);
  EXPECT_EQ(vorn::ws::DesktopScale(), 2);
  ::setenv("GDK_SCALE", "none", 1);
  EXPECT_EQ(vorn::ws::DesktopScale(), 1);  // no X resources here: 1
  ::unsetenv("GDK_SCALE");
  EXPECT_EQ(vorn::ws::DesktopScale(), 1);
}

TEST(DesktopScaleTest, AWindowTakesTheLargestScaleThatFits) {
  const struct {
    int asked;
    SIZE program, desktop;
    int scale;
  } cases[] = {
      {2, {640, 480}, {3840, 2160}, 2}, {4, {640, 480}, {3840, 2160}, 4}, {5, {640, 480}, {3840, 2160}, 4},
      {2, {640, 480}, {1280, 960}, 2},  {2, {640, 480}, {1279, 960}, 1}, {3, {640, 480}, {1920, 1000}, 2},
      {2, {640, 480}, {320, 240}, 1},   {0, {640, 480}, {3840, 2160}, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vorn::ws::FittingScale(c.asked, c.program, c.desktop), c.scale)
        << c.asked << " for " << c.program.cx << "x" << c.program.cy << " on " << c.desktop.cx << "x" << c.desktop.cy;
}

TEST(SdlWindowScaleTest, TheWindowGrowsAndShowsEachProgramPixelAsABlock) {
  ::unsetenv("GDK_SCALE");  // the automatic scale is then 1 here
  SdlDisplayProgram program("vorn-SdlWindowScaleTest.debug");
  TDisplayTestForm* form = program.form;
  TVorn& vorn = *form->Vorn1;
  ASSERT_TRUE(vorn.BackBuffer);
  form->Show();
  vorn.VsyncAtWindowed = false;
  SDL_Window* window = SDL_GetWindowFromID(Uint32(form->Handle()));
  EXPECT_EQ(vorn.WindowScale(), 0);  // automatic: 1 here, as the desktop states no scale
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 320);

  // 4 would not fit the 1024 x 768 desktop: 3 does.
  for (const auto& [asked, shown] : {std::pair{2, 2}, {4, 3}, {1, 1}}) {
    SCOPED_TRACE(asked);
    vorn.SetWindowScale(asked);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 320 * shown);
    EXPECT_EQ(h, 240 * shown);
    RECT client{};
    ASSERT_TRUE(GetClientRect(form->Handle(), &client));
    EXPECT_EQ(client, Rect(0, 0, 320, 240));
    EXPECT_EQ(form->ClientWidth(), 320);

    vorn.BackColor = vorn.BackBuffer->ColorMatch(RGB(0x33, 0x66, 0x99));
    ASSERT_EQ(vorn.Clear(), DD_OK);
    // The 640 x 480 back buffer is shown on the 320 x 240 client area: this is its pixel (10, 20).
    vorn.BackBuffer->FillRect(Rect(20, 40, 22, 42), vorn.BackBuffer->ColorMatch(RGB(0xFF, 0, 0)));
    vorn.Flip();
    for (int dy = 0; dy < shown; ++dy)
      for (int dx = 0; dx < shown; ++dx) EXPECT_EQ(WindowPixel(form->Handle(), 10 * shown + dx, 20 * shown + dy), 0xFF0000u);
    EXPECT_EQ(WindowPixel(form->Handle(), 11 * shown, 20 * shown), 0x336699u);
    EXPECT_EQ(WindowPixel(form->Handle(), 10 * shown, 21 * shown), 0x336699u);
    EXPECT_EQ(WindowPixel(form->Handle(), 320 * shown - 1, 240 * shown - 1), 0x336699u);
  }
}

}  // namespace
}  // namespace vorn::test
