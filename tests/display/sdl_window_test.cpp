// The display on the SDL backend, as a program runs it: the program installs the adapter of
// the real display after starting the application, and each frame's Clear and Flip show the
// back colour in the form's window. SDL's dummy driver gives the window a surface to read. A
// program that forgets the adapter gets the real display's all the same.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sdl/sdl_backend.h"
#include "tests/display/display_fixture.h"

namespace vorn::test {
namespace {

class SdlDisplayTest : public ::testing::TestWithParam<bool> {};

TEST_P(SdlDisplayTest, ClearAndFlipFillTheWindowWithTheBackColour) {
  const bool programInstallsAdapter = GetParam();
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  // Each case runs in its own process, side by side: each has its own log file.
  vorn::LogFile = TDebugLogFile(std::string("vorn-SdlDisplayTest-") + (programInstallsAdapter ? "1" : "0") + ".debug");
  {
    TApplication app(nullptr);
    app.Initialize();
    if (programInstallsAdapter) plat::sdl::InstallDisplayAdapter();
    TDisplayTestForm* form = nullptr;
    app.CreateForm(form);
    TVorn& vorn = *form->Vorn1;
    ASSERT_TRUE(vorn.BackBuffer);
    form->Show();
    vorn.VsyncAtWindowed = false;
    vorn.BackColor = vorn.BackBuffer->ColorMatch(RGB(0x33, 0x66, 0x99));
    EXPECT_EQ(vorn.Clear(), DD_OK);
    vorn.Flip();

    SDL_Window* window = SDL_GetWindowFromID(Uint32(form->Handle()));
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {160, 120}, {319, 239}}) {
      Uint32 raw = 0;
      std::memcpy(&raw, static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * shown->format->BytesPerPixel,
                  shown->format->BytesPerPixel);
      Uint8 r, g, b;
      SDL_GetRGB(raw, shown->format, &r, &g, &b);
      EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0x33, 0x66, 0x99})) << x << "," << y;
    }
    form->Free();
    plat::InstallAdapter(nullptr);
  }
  std::remove(vorn::LogFile.Path().c_str());
}

INSTANTIATE_TEST_SUITE_P(AdapterInstalledOrNot, SdlDisplayTest, ::testing::Bool());

}  // namespace
}  // namespace vorn::test
