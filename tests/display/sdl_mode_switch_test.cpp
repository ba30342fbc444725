// Switching between a window and full screen on the SDL backend, as a program does: the form
// and the screen take the new mode's size, and a registered surface's picture reaches the
// window again after each switch; a full-screen display that loses the focus loses its video
// memory until the repaint that follows its return. SDL's dummy driver gives the window a
// surface to read.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/screen.h"
#include "tests/display/display_fixture.h"
#include "tests/surfaces/bitmap_loader_files.h"

namespace vorn::test {
namespace {

constexpr DWORD kPictureColor = 0x306090;

// The program's display and one registered surface holding a one-colour picture from a file.
class SdlModeSwitchTest : public ::testing::Test {
 protected:
  SdlModeSwitchTest() : program_(std::string("vorn-SdlModeSwitchTest-") + Name() + ".debug") {
    char folder[] = "/tmp/vorn-sdl-switch-XXXXXX";
    folder_ = mkdtemp(folder);
    const std::string file = (folder_ / "picture.bmp").string();
    vorn::test::BmpFile bmp;
    bmp.pixel = [](LONG, LONG) { return kPictureColor; };
    std::ofstream(file, std::ios::binary) << bmp.Bytes();
    program_.form->Show();
    vorn_.VsyncAtWindowed = false;
    surface_ = std::make_unique<TVornSurface>(&vorn_, 4, 2, 0);
    surface_->LoadFromFile(file);
  }
  ~SdlModeSwitchTest() override {
    surface_.reset();
    std::filesystem::remove_all(folder_);
  }
  static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  bool HoldsPicture() {
    return !surface_->IsLost() && surface_->ReadPixel(3, 1) == surface_->ARGBToPixel(255, 0x30, 0x60, 0x90);
  }
  // Runs passes of the message loop until one finds nothing to do (at most 50).
  void Settle() {
    for (int i = 0; i < 50 && program_.app.ProcessMessages() > 0; ++i) {
    }
  }
  void SendWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = Uint32(program_.form->Handle());
    SDL_PushEvent(&e);
  }

  SdlDisplayProgram program_;
  TVorn& vorn_ = *program_.form->Vorn1;
  std::filesystem::path folder_;
  std::unique_ptr<TVornSurface> surface_;
};

TEST_F(SdlModeSwitchTest, FullScreenAndBackShowTheRebuiltSurfaceAtTheNewModesSize) {
  TDisplayTestForm* form = program_.form;
  const DWORD desktopW = program_.adapter->Config().desktop.width;
  ASSERT_GT(desktopW, 800u);  // so that 800 x 600 is listed
  const struct {
    bool fullScreen;
    int w, h;
  } steps[] = {{true, 800, 600}, {false, 320, 240}};
  for (const auto& s : steps) {
    vorn_.ChangeDisplayMode(s.fullScreen, s.w, s.h, 0, 0);
    ASSERT_TRUE(vorn_.BackBuffer) << s.w;
    EXPECT_EQ(program_.adapter->FullScreen(), s.fullScreen);
    if (s.fullScreen) {
      EXPECT_EQ(vorn::Screen.Width(), s.w);
      EXPECT_EQ(vorn::Screen.Height(), s.h);
    } else {
      EXPECT_EQ(DWORD(vorn::Screen.Width()), desktopW);
      form->SetClientWidth(s.w);
      form->SetClientHeight(s.h);
    }
    EXPECT_TRUE(HoldsPicture()) << s.w;  // rebuilt on the new display, its picture loaded again
    vorn_.BackColor = vorn_.BackBuffer->ColorMatch(RGB(0x10, 0x20, 0x30));
    vorn_.Clear();
    surface_->BltToBackBuffer(Rect(0, 0, s.w / 2, s.h), Rect(0, 0, 4, 2), DDBLT_WAIT, nullptr);
    vorn_.Flip();
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(Uint32(form->Handle())), &windowW, &windowH);
    EXPECT_EQ(WindowPixel(form->Handle(), windowW / 4, windowH / 2), kPictureColor) << s.w;
    EXPECT_EQ(WindowPixel(form->Handle(), windowW * 3 / 4, windowH / 2), 0x102030u) << s.w;
  }
}

TEST_F(SdlModeSwitchTest, FullScreenLosingTheFocusLosesVideoMemoryUntilTheRepaintWhenItComesBack) {
  vorn_.ChangeDisplayMode(true, 640, 480, 0, 0);
  ASSERT_TRUE(vorn_.FullScreen);
  ASSERT_TRUE(HoldsPicture());
  Settle();
  Shared().journal.clear();

  SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(surface_->IsLost());
  EXPECT_TRUE(vorn_.Primary->IsLost());
  Settle();
  EXPECT_TRUE(surface_->IsLost());  // nothing restores while the focus is away
  EXPECT_EQ(Shared().journal, std::vector<std::string>{});

  SendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Settle();
  EXPECT_EQ(Shared().journal, (std::vector<std::string>{"FormPaint", "Restore"}));
  EXPECT_FALSE(vorn_.Primary->IsLost());
  EXPECT_TRUE(HoldsPicture());
}

}  // namespace
}  // namespace vorn::test
