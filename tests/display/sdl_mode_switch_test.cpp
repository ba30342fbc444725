// Switching between a window and full screen on the SDL backend, as a program does: the form
// and the screen take the new mode's size, and a registered surface's picture reaches the
// window again after each switch. SDL's dummy driver gives the window a surface to read.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/screen.h"
#include "tests/display/display_fixture.h"
#include "tests/surfaces/bitmap_loader_files.h"

namespace vorn::test {
namespace {

TEST(SdlModeSwitchTest, FullScreenAndBackShowTheRebuiltSurfaceAtTheNewModesSize) {
  SdlDisplayProgram program("vorn-SdlModeSwitchTest.debug");
  TDisplayTestForm* form = program.form;
  TVorn& vorn = *form->Vorn1;
  const auto& adapter = program.adapter;
  form->Show();
  vorn.VsyncAtWindowed = false;
  char folder[] = "/tmp/vorn-sdl-switch-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/picture.bmp";
  vorn_test::BmpFile bmp;
  bmp.pixel = [](LONG, LONG) { return DWORD(0x306090); };
  std::ofstream(file, std::ios::binary) << bmp.Bytes();
  auto surface = std::make_unique<TVornSurface>(&vorn, 4, 2, 0);
  surface->LoadFromFile(file);
  const DWORD desktopW = adapter->Config().desktop.width;
  ASSERT_GT(desktopW, 800u);  // so that 800 x 600 is listed

  const struct {
    bool fullScreen;
    int w, h;
  } steps[] = {{true, 800, 600}, {false, 320, 240}};
  for (const auto& s : steps) {
    vorn.ChangeDisplayMode(s.fullScreen, s.w, s.h, 0, 0);
    ASSERT_TRUE(vorn.BackBuffer) << s.w;
    EXPECT_EQ(adapter->FullScreen(), s.fullScreen);
    if (s.fullScreen) {
      EXPECT_EQ(Screen.Width(), s.w);
      EXPECT_EQ(Screen.Height(), s.h);
    } else {
      EXPECT_EQ(DWORD(Screen.Width()), desktopW);
      form->SetClientWidth(s.w);
      form->SetClientHeight(s.h);
    }
    EXPECT_FALSE(surface->IsLost()) << s.w;  // rebuilt on the new display, its picture loaded again
    vorn.BackColor = vorn.BackBuffer->ColorMatch(RGB(0x10, 0x20, 0x30));
    vorn.Clear();
    surface->BltToBackBuffer(Rect(0, 0, s.w / 2, s.h), Rect(0, 0, 4, 2), DDBLT_WAIT, nullptr);
    vorn.Flip();
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(Uint32(form->Handle())), &windowW, &windowH);
    EXPECT_EQ(WindowPixel(form->Handle(), windowW / 4, windowH / 2), 0x306090u) << s.w;
    EXPECT_EQ(WindowPixel(form->Handle(), windowW * 3 / 4, windowH / 2), 0x102030u) << s.w;
  }
  surface.reset();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vorn::test
