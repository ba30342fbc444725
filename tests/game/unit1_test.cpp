// The game form: its description, its start-up (map, surfaces, keys, back colour), the frame
// counter, a frame's picture in the window, a missing map, and the order surfaces go in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "framework/detail/cp932.h"
#include "input/devices/dinput_keys.h"
#include "tests/game/game_fixture.h"
#include "tests/log_reader.h"

namespace game_test {
namespace {

// Each test builds the form through the fixture's MakeForm, with a patterned map or none, then
// reads back its properties, its surfaces, the window's pixels or the log. Frames run through
// RunFrames, the timer handler or the message loop, and the tests of the window's picture call
// Show before the first frame. Diagonal gives every cell a chip from 1 to 4 that changes with each
// step right or down, so a pixel read back tells which map cell was drawn there: cell (5, 0) gives
// 1 + 5 % 4 = 2, cell (6, 0) gives 3.
int Diagonal(int x, int y) { return 1 + (x + y) % 4; }

using Unit1Test = GameTest;

TEST_F(Unit1Test, FormComesUpWithTheSettingsOfItsDescription) {
  TForm1& form = MakeForm(PatternMap(40, 30, Diagonal));
  EXPECT_EQ(app_.MainForm(), &form);
  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.Caption(), "GAME TEST");
  EXPECT_EQ(form.ClientWidth(), 640);
  EXPECT_EQ(form.ClientHeight(), 480);
  EXPECT_EQ(form.Left(), 192);
  EXPECT_EQ(form.Top(), 107);
  EXPECT_EQ(form.BorderStyle(), bsSingle);
  EXPECT_EQ(form.BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
  EXPECT_EQ(form.Color(), clBtnFace);
  EXPECT_EQ(form.Font.Name, "ＭＳ Ｐゴシック");
  EXPECT_EQ(form.Font.Charset, SHIFTJIS_CHARSET);
  EXPECT_EQ(form.Font.Height, -12);
  EXPECT_EQ(form.Font.Color, clWindowText);
  EXPECT_TRUE(form.Font.Style.Empty());
  EXPECT_EQ(form.PixelsPerInch(), 96);
  EXPECT_EQ(form.TextHeight(), 12);
  EXPECT_FALSE(form.OldCreateOrder());

  // The components in their creation order, owned by the form.
  ASSERT_EQ(form.ComponentCount(), 3);
  // The same order as the pointers are listed here; a component created earlier or later would
  // shift the indices of the others.
  EXPECT_EQ(form.Components(0), form.Vorn1);
  EXPECT_EQ(form.Components(1), form.VNIDEX1);
  EXPECT_EQ(form.Components(2), form.Timer1);

  const TVorn& vorn = *form.Vorn1;
  EXPECT_EQ(vorn.DebugOption(), TVornDebugOption{ddoHaltOnError});
  EXPECT_TRUE(vorn.DisableScreenSaver());
  EXPECT_FALSE(vorn.Use3D);
  EXPECT_EQ(vorn.D3DOptions, TD3DOptions{MakeZBuffer});
  EXPECT_TRUE(vorn.VsyncAtWindowed);
  EXPECT_EQ(vorn.SurfaceLocation, smtCompatible);
  EXPECT_EQ(vorn.BackBufferLocationAtWindowed, bmtCompatible);
  EXPECT_EQ(vorn.InitialScreenWidth, 640);
  EXPECT_EQ(vorn.InitialScreenHeight, 480);
  EXPECT_FALSE(vorn.FullScreen);
  EXPECT_TRUE(vorn.OnInit.Assigned());
  EXPECT_TRUE(vorn.OnDestroy.Assigned());

  EXPECT_EQ(form.VNIDEX1->DebugOption(), TVNIDDebugOption{dioHaltOnError});

  EXPECT_EQ(form.Timer1->Interval(), 1u);
  EXPECT_TRUE(form.Timer1->Enabled());
  EXPECT_TRUE(form.Timer1->OnTimer().Assigned());

  // The form's handle carries an SDL window ID, so the settings can be checked on the window
  // itself and not just on the form's properties.
  SDL_Window* w = SDL_GetWindowFromID(static_cast<Uint32>(form.Handle()));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_STREQ(SDL_GetWindowTitle(w), "GAME TEST");
}

TEST_F(Unit1Test, StartUpReadsTheMapThenMakesKeysAndLoadsTheSurfaces) {
  TForm1& form = MakeForm(PatternMap(40, 30, Diagonal));
  EXPECT_EQ(form.MapWidth, 40);
  EXPECT_EQ(form.MapHeight, 30);
  // The far corner, column index first and row second: 39 + 29 = 68, 68 % 4 = 0, so chip 1.
  // Swapped indices or a short read would show here.
  EXPECT_EQ(form.MapData[39][29], Diagonal(39, 29));
  EXPECT_EQ(form.BltFx.dwSize, 100u);
  // Compared whole against a zeroed structure with its size set, so a stray value in any other
  // field fails the test.
  DDBLTFX zero{};
  zero.dwSize = 100;
  EXPECT_EQ(std::memcmp(&form.BltFx, &zero, sizeof zero), 0);
  EXPECT_EQ(form.TmCnt, 0);
  // Five 16-pixel columns in, so the view's left edge is on map column 5.
  EXPECT_EQ(form.VpX, 80);
  EXPECT_EQ(form.VpY, 0);
  EXPECT_EQ(form.KeyFlag, "NONE");
  EXPECT_TRUE(exceptions_.empty());

  ASSERT_EQ(form.Vorn1->BitDepth, 32);
  // Asserted, as the lines below dereference all three surfaces.
  ASSERT_TRUE(form.CharSurface && form.ChipSurface && form.WorkSurface);
  EXPECT_EQ(std::pair(form.CharSurface->FWidth, form.CharSurface->FHeight), std::pair(48, 16));
  EXPECT_EQ(std::pair(form.ChipSurface->FWidth, form.ChipSurface->FHeight), std::pair(80, 16));
  EXPECT_EQ(std::pair(form.WorkSurface->FWidth, form.WorkSurface->FHeight), std::pair(320, 240));
  // Loaded pictures, keyed from their own pixels; the work surface and the back colour take the
  // chip sheet's corner.
  EXPECT_EQ(form.ChipSurface->ReadPixel(79, 15), ChipPixel(4, 15, 15));
  EXPECT_EQ(form.CharSurface->FColorKey, 0x00123456u);
  EXPECT_EQ(form.ChipSurface->FColorKey, kKey);
  EXPECT_EQ(form.WorkSurface->FColorKey, kKey);
  EXPECT_EQ(form.Vorn1->BackColor, kKey);
  // Cleared, shown and cleared again: the first frame starts on the back colour.
  for (auto [x, y] : {std::pair{0, 0}, {320, 240}, {639, 479}}) EXPECT_EQ(form.Vorn1->BackBuffer->ReadPixel(x, y), kKey);
  EXPECT_EQ(form.FramesRun(), 0);
}

TEST_F(Unit1Test, EachTickRunsOneFrameAndTheCounterCountsZeroToTenAndAround) {
  TForm1& form = MakeForm(PatternMap(40, 30, Diagonal));
  std::vector<int> shown;  // the value a frame shows: the one before its tick's increment
  for (int i = 0; i < 12; ++i) {
    shown.push_back(form.TmCnt);
    // The handler is called directly, so the count does not depend on when the timer fires.
    form.Timer1Timer(form.Timer1);
  }
  // Eleven values make one round: the eleventh tick shows 10 and sets the counter back to 0, which
  // the twelfth shows.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
  EXPECT_EQ(form.FramesRun(), 12);
}

TEST_F(Unit1Test, TheTimerDrivesFramesThroughTheMessageLoop) {
  TForm1& form = MakeForm(PatternMap(40, 30, Diagonal));
  // The deadline ends the loop if messages keep coming but frames do not; the check below then
  // reports it.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (form.FramesRun() < 3 && std::chrono::steady_clock::now() < end) app_.HandleMessage();
  EXPECT_GE(form.FramesRun(), 3);
  // Holds for any number of frames, as the loop may end with more than three: after 11 the counter
  // is 0 again, after 14 it is 3.
  EXPECT_EQ(form.TmCnt, form.FramesRun() % 11);
}

TEST_F(Unit1Test, AFrameShowsTheEnlargedViewTopLeftTheWorkSurfaceLowerRightAndTheBackColourElsewhere) {
  TForm1& form = MakeForm(PatternMap(40, 30, Diagonal));
  // Shown reads the window's picture, so the form is put on screen before the frame runs.
  form.Show();
  RunFrames(1);
  auto at = [this](int x, int y) { return Shown(x, y); };
  // View (80, 0): map column 5 at the left; Diagonal(5, 0) is chip 2.
  EXPECT_EQ(Decode(at(0, 0)), (ChipAt{2, 0, 0}));
  // The enlarged part doubles each pixel: window pixel 127 is view pixel 63, which is chip 3 of
  // the view, pixel 15. Column 5 + 3 = 8, row 3.
  EXPECT_EQ(Decode(at(127, 127)), (ChipAt{Diagonal(8, 3), 15, 15}));
  // Window (36, 7) halves to view (18, 3): the second chip, column 6, at its pixel (2, 3). The odd
  // y checks that both window rows of a doubled pixel show the same source row.
  EXPECT_EQ(Decode(at(2 * 18, 2 * 3 + 1)), (ChipAt{Diagonal(6, 0), 2, 3}));
  EXPECT_EQ(Decode(at(320, 240)), (ChipAt{2, 0, 0}));
  // The work surface is shown unscaled from (320, 240). Its pixel 79 is 4 * 16 + 15, the last
  // pixel of the fifth chip: column 9, row 4.
  EXPECT_EQ(Decode(at(320 + 79, 240 + 79)), (ChipAt{Diagonal(9, 4), 15, 15}));
  // Past the five chips drawn, the work surface's own black is copied too, so the window shows 0
  // here and not the back colour.
  EXPECT_EQ(at(320 + 80, 240), 0u);
  EXPECT_EQ(at(639, 479), 0u);
  // Points just outside both pictures: 128 is the first pixel past the enlarged part, while x 319
  // and y 239 are the last before the work surface.
  for (auto [x, y] : {std::pair{128, 0}, {0, 128}, {319, 479}, {639, 239}, {200, 200}}) EXPECT_EQ(at(x, y), kKey) << x;
}

TEST_F(Unit1Test, AFrameWithItsWorkSurfaceLostShowsTheBackColourAndFramesAfterTheRestoreDrawAgain) {
  TForm1& form = MakeForm(PatternMap(40, 30, Diagonal));
  form.Show();
  // Only the work surface is lost. The back buffer can still be cleared and shown, which is why
  // the frame ends up as plain back colour.
  vorn::plat::VirtualAdapter::LoseSurface(form.WorkSurface->FSurface.Get());
  RunFrames(1);
  EXPECT_EQ(Shown(320, 240), kKey);
  EXPECT_EQ(Shown(0, 0), kKey);
  EXPECT_EQ(Shown(320 + 10, 240 + 140), kKey);
  EXPECT_EQ(Shown(639, 479), kKey);
  // Restoring is enough: the next frame draws the chips into the work surface again, so its old
  // contents are not needed.
  ASSERT_EQ(form.WorkSurface->Restore(), DD_OK);
  RunFrames(1);
  EXPECT_EQ(Decode(Shown(320, 240)), (ChipAt{2, 0, 0}));
  EXPECT_EQ(Shown(639, 479), 0u);
}

TEST_F(Unit1Test, WithoutAMapTheFormHasNoGridNorSurfacesAndFramesDrawNothingOfThem) {
  TForm1& form = MakeForm(std::nullopt);
  // Asserted, as the next line reads the first message.
  ASSERT_EQ(exceptions_.size(), 1u);
  EXPECT_NE(exceptions_[0].find("map01.mpd"), std::string::npos) << exceptions_[0];
  EXPECT_EQ(form.MapWidth, 0);
  EXPECT_EQ(form.MapHeight, 0);
  EXPECT_FALSE(form.CharSurface || form.ChipSurface || form.WorkSurface);
  Hold({DIK_RIGHT});
  RunFrames(3);
  EXPECT_EQ(form.FramesRun(), 3);
  // The keys are still read without a map, but the view does not move: it stays at 0 and not at
  // the usual start of 80.
  EXPECT_EQ(form.KeyFlag, "E");
  EXPECT_EQ(form.VpX, 0);
}

TEST_F(Unit1Test, TheSurfacesGoInTheirOrderBeforeTheDisplayReleasesItsObjects) {
  MakeForm(PatternMap(40, 30, Diagonal));
  // The surfaces were made character, chip, work: IDs 0, 1, 2.
  vorn::Switches = TVornLogSwitches{true, true, true};
  form_->Free();
  form_ = nullptr;
  // Read after the form is freed, since the lines looked for are written while it goes.
  const std::vector<std::string> lines = ReadLogLines(vorn::LogFile.Path());
  std::vector<std::size_t> at;
  for (const char* text : {"サーフェス、ID:0を解放します", "サーフェス、ID:1を解放します", "サーフェス、ID:2を解放します",
                           "…DirectDraw/3D関連オブジェクトを全て解放します…"}) {
    // The log holds CP932 bytes and these literals are UTF-8, so the text is converted before the
    // search; unconverted, it would not match.
    const std::string wanted = vorn::detail::Utf8ToCp932(text);
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(wanted) != std::string::npos; });
    ASSERT_NE(found, lines.end()) << text;
    at.push_back(std::size_t(found - lines.begin()));
  }
  // The positions were collected in the expected order, so a surface released too late, or the
  // display's objects too early, breaks the ascending run.
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
}

}  // namespace
}  // namespace game_test
