// Presenting, clearing, restoring on repaint and the palette.
#include <gtest/gtest.h>

#include "framework/window_api.h"
#include "platform/gdi/detail/system_palette.h"
#include "platform/gdi/gdi.h"
#include "tests/display/display_fixture.h"

namespace vorn::test {
namespace {

using Lines = std::vector<std::string>;

// Locks the whole surface for reading and builds the pixel from its bytes, lowest byte first, so
// it works at 8, 16, 24 and 32 bits: at 16 bits the bytes 34 12 come back as 0x1234. Rows are
// stepped by lPitch, since a row in memory may be longer than its visible pixels. The checks are
// EXPECT because ASSERT can't be used in a function that returns a value.
DWORD PixelOf(IDirectDrawSurface7* s, LONG x, LONG y) {
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
  const DWORD bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
  const BYTE* p = static_cast<const BYTE*>(d.lpSurface) + y * d.lPitch + x * bytes;
  DWORD v = 0;
  for (DWORD b = 0; b < bytes; ++b) v |= DWORD(p[b]) << (8 * b);
  s->Unlock(nullptr);
  return v;
}

// The colour is a raw pixel value in the surface's own format, with no conversion from RGB. The
// right and bottom edges of the rectangle are exclusive. A failed ASSERT leaves only this helper;
// the calling test goes on.
void Fill(IDirectDrawSurface7* s, RECT r, DWORD color) {
  DDBLTFX fx{};
  fx.dwSize = kSizeDDBLTFX;
  fx.dwFillColor = color;
  ASSERT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx), DD_OK);
}

using PresentTest = DisplayTest;

TEST_F(PresentTest, ClearFillsExactlyTheScreenSizeAfterAChangeToASmallerMode) {
  MakeForm();
  Vorn().ChangeDisplayMode(false, 320, 200, 0, 0);
  IDirectDrawSurface7* back = Vorn().BackBuffer->FSurface.Get();
  // The buffer first gets a colour other than the back colour, so a pixel that Clear misses can't
  // pass by chance.
  Fill(back, Rect(0, 0, 320, 200), 0x123456);
  Vorn().BackColor = 0x00ABCDEF;
  EXPECT_EQ(Vorn().Clear(), DD_OK);
  // ASSERT stops at the first wrong pixel instead of reporting up to 64,000 of them.
  for (LONG y = 0; y < 200; ++y)
    for (LONG x = 0; x < 320; ++x) ASSERT_EQ(PixelOf(back, x, y), 0x00ABCDEFu) << x << "," << y;
}

TEST_F(PresentTest, FlipStretchesTheWholeBackBufferOntoTheClientAreaAndStaysInsideIt) {
  TDisplayTestForm& form = MakeForm();  // client 320 x 240, back buffer 640 x 480
  Vorn().VsyncAtWindowed = false;
  IDirectDrawSurface7* back = Vorn().BackBuffer->FSurface.Get();
  IDirectDrawSurface7* primary = Vorn().Primary->FSurface.Get();
  // Each quarter has its own value, so a shifted, cropped or mirrored stretch shows up. The
  // picture shrinks 2 to 1: the borders at x = 320 and y = 240 in the back buffer land at x = 160
  // and y = 120 in the client area, which is why the cases below read 159 and 160, 119 and 120.
  Fill(back, Rect(0, 0, 320, 240), 0x11);
  Fill(back, Rect(320, 0, 640, 240), 0x22);
  Fill(back, Rect(0, 240, 320, 480), 0x33);
  Fill(back, Rect(320, 240, 640, 480), 0x44);
  // The primary surface is addressed in screen coordinates, so every expected position is offset
  // by the client area's origin. The outside pixel must be read before the flip, as the last case
  // checks that it kept its value.
  POINT o{0, 0};
  ClientToScreen(form.Handle(), &o);
  const DWORD outside = PixelOf(primary, o.x + 320, o.y);  // just right of the client area
  Vorn().Flip();
  const struct {
    LONG x, y;
    DWORD value;
  } cases[] = {{0, 0, 0x11},     {159, 119, 0x11}, {160, 0, 0x22},  {319, 119, 0x22},
               {0, 120, 0x33},   {159, 239, 0x33}, {160, 120, 0x44}, {319, 239, 0x44},
               {320, 0, outside}};
  for (const auto& c : cases) EXPECT_EQ(PixelOf(primary, o.x + c.x, o.y + c.y), c.value) << c.x << "," << c.y;
}

TEST_F(PresentTest, WindowedFlipWaitsForTheVerticalBlankOnlyWhenAsked) {
  MakeForm();
  for (bool vsync : {true, false}) {
    Vorn().VsyncAtWindowed = vsync;
    // The rule fails the first wait. With vsync on, Flip makes that wait and uses the rule up, so
    // the Check below returns DD_OK. With vsync off the rule is still pending and Check gets the
    // error. Comparing the outcome with vsync covers both passes.
    adapter_->Faults().FailCall("WaitForVerticalBlank", 1, DDERR_GENERIC);
    Vorn().Flip();
    // A rule that the flip used up no longer fails the next call.
    EXPECT_EQ(adapter_->Faults().Check("WaitForVerticalBlank") == DD_OK, vsync) << vsync;
    adapter_->Faults().Clear();
  }
}

class FullScreenTest : public DisplayTest {
 protected:
  void SetUp() override {
    // The settings have to be in place before MakeForm, because the display reads its initial mode
    // while the form starts up.
    Configure([](TVorn& v) {
      v.InitializeFullScreen = true;
      v.InitialBitDepth = 16;
    });
    MakeForm();
  }
};

TEST_F(FullScreenTest, FlipShowsTheBackBufferAndALostPrimaryReportsNothing) {
  Vorn().BackColor = 0x1234;
  Vorn().Clear();
  // The count is taken after Clear, so the increase below can only come from Flip.
  const int shown = backend_->FullScreenPresents();
  Vorn().Flip();
  EXPECT_GT(backend_->FullScreenPresents(), shown);
  EXPECT_EQ(PixelOf(Vorn().Primary->FSurface.Get(), 0, 0), 0x1234u);

  ClearLog();
  adapter_->LoseSurfaces(false);
  Vorn().Flip();
  EXPECT_TRUE(LogMessages().empty());
}

TEST_F(PresentTest, RepaintRestoresOnlyWhenTheFormIsActiveAndTheDisplayNotBusy) {
  // The three paints differ in one condition at a time: inactive form, active form, then active
  // form with a busy display. Only the middle one may restore.
  TDisplayTestForm& form = MakeForm();
  Journal().clear();
  adapter_->LoseSurfaces(false);
  SendMessageA(form.Handle(), WM_PAINT, 0, 0);  // inactive: nothing at all
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(Vorn().Primary->IsLost());

  SendMessageA(form.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  ASSERT_TRUE(form.Active());
  SendMessageA(form.Handle(), WM_PAINT, 0, 0);
  EXPECT_EQ(Journal(), (Lines{"FormPaint", "Restore"}));
  EXPECT_FALSE(Vorn().Primary->IsLost());
  EXPECT_FALSE(Vorn().BackBuffer->IsLost());

  Journal().clear();
  // ReleaseAll writes the CleanUp entry itself; the paint adds just FormPaint. The form is still
  // active here, so the busy display is what holds the restore back.
  Vorn().ReleaseAll();  // busy until the next ChangeDisplayMode completes
  SendMessageA(form.Handle(), WM_PAINT, 0, 0);
  EXPECT_EQ(Journal(), (Lines{"CleanUp", "FormPaint"}));
}

class PalettizedDesktopTest : public DisplayTest {
 protected:
  // Static because it supplies an argument to the base constructor, which runs before this
  // object's own members exist.
  static vorn::plat::AdapterConfig Config() {
    vorn::plat::AdapterConfig c = vorn::plat::StandardAdapterConfig();
    c.desktop.bitsPerPixel = 8;
    return c;
  }
  // The system palette is shared by the whole process, so it is reset for each test; otherwise
  // colours set by one test would reach the next.
  PalettizedDesktopTest() : DisplayTest(Config()) { vorn::plat::ResetSystemPalette(); }
};

TEST_F(PalettizedDesktopTest, WindowPaletteKeepsTheStaticColoursAndTakesTheRest) {
  // Both entries are copied before the form exists, to compare with later. Windows keeps ten
  // static colours at each end, so 9 and 246 are the innermost static ones, and 10 to 245 are free
  // for the program.
  const PALETTEENTRY staticLow = vorn::plat::SystemPalette()[9];
  const PALETTEENTRY staticHigh = vorn::plat::SystemPalette()[246];
  MakeForm();
  ASSERT_TRUE(Vorn().Palette);
  // The display's palette on the primary surface leaves the static colours alone.
  EXPECT_EQ(vorn::plat::SystemPalette()[9], staticLow);
  EXPECT_EQ(vorn::plat::SystemPalette()[246], staticHigh);
  // One entry on each side of both borders: 9 and 246 must be ignored, 10 and 245 must be taken.
  Vorn().PaletteEntries[9] = {1, 1, 1, PC_NOCOLLAPSE};
  Vorn().PaletteEntries[10] = {10, 20, 30, PC_NOCOLLAPSE};
  Vorn().PaletteEntries[245] = {245, 244, 243, PC_NOCOLLAPSE};
  Vorn().PaletteEntries[246] = {2, 2, 2, PC_NOCOLLAPSE};
  // Repeated updates must give the same result as one: the program's colours stay in their slots
  // and the static ones stay untouched.
  for (int i = 0; i < 3; ++i) Vorn().UpdatePalette();
  const auto sys = vorn::plat::SystemPalette();
  EXPECT_EQ(sys[9], staticLow);
  EXPECT_EQ(sys[246], staticHigh);
  EXPECT_EQ((std::array<BYTE, 3>{sys[10].peRed, sys[10].peGreen, sys[10].peBlue}), (std::array<BYTE, 3>{10, 20, 30}));
  EXPECT_EQ((std::array<BYTE, 3>{sys[245].peRed, sys[245].peGreen, sys[245].peBlue}),
            (std::array<BYTE, 3>{245, 244, 243}));
}

TEST_F(PalettizedDesktopTest, FullScreenPaletteTakesAllEntriesAndIsReleasedWithItsLine) {
  Configure([](TVorn& v) {
    v.InitializeFullScreen = true;
    v.InitialBitDepth = 8;
  });
  MakeForm();
  ASSERT_TRUE(Vorn().Palette);
  // Entry 0 is a static colour in a window; in full screen the program may replace it. It is read
  // back from the palette object, not from the system palette.
  Vorn().PaletteEntries[0] = {7, 8, 9, 0};
  Vorn().UpdatePalette();
  PALETTEENTRY first{};
  Vorn().Palette->GetEntries(0, 0, 1, &first);
  EXPECT_EQ((std::array<BYTE, 3>{first.peRed, first.peGreen, first.peBlue}), (std::array<BYTE, 3>{7, 8, 9}));

  ClearLog();
  Vorn().ReleaseAll();
  const Lines messages = LogMessages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[2], Cp932({"パレットを解放しました"})[0]);  // after the start line and the surfaces' line
  EXPECT_FALSE(Vorn().Palette);
}

TEST(PaletteEntriesTest, ThreeDimensionalVariantsAreACubeInFullScreenAndTheSystemColoursInAWindow) {
  TVornPaletteEntries entries{};
  FillPaletteEntries(entries, true, true);
  EXPECT_EQ(entries[0], (PALETTEENTRY{0, 0, 0, 0x40}));
  EXPECT_EQ(entries[255], (PALETTEENTRY{255, 255, 255, 0x40}));
  // The index splits into three bits of red, three of green and two of blue: 010 101 10 gives 2, 5
  // and 2. Scaled to 255 with integer division, that is 72, 182 and 170.
  EXPECT_EQ(entries[0b01010110], (PALETTEENTRY{2 * 255 / 7, 5 * 255 / 7, 2 * 255 / 3, 0x40}));

  vorn::plat::ResetSystemPalette();
  FillPaletteEntries(entries, true, false);
  for (int i : {0, 9, 246, 255}) {
    const PALETTEENTRY s = vorn::plat::SystemPalette()[i];
    EXPECT_EQ(entries[i], (PALETTEENTRY{s.peRed, s.peGreen, s.peBlue, 0x40})) << i;
  }
  EXPECT_EQ(entries[10].peFlags, 1);
  EXPECT_EQ(entries[245].peFlags, 1);

  // Without the 3D variant the colours already in the table are kept: 1, 2, 3 stay and the flags
  // go from 0 to 4.
  entries[3] = {1, 2, 3, 0};
  FillPaletteEntries(entries, false, false);
  EXPECT_EQ(entries[3], (PALETTEENTRY{1, 2, 3, 4}));  // only the flags change
}

TEST(BackBufferCapsTest, PlacementTable) {
  // Asking for 3D adds 0x2000 to the value: 0x840 becomes 0x2840 and 0x4040 becomes 0x6040. With
  // 3D, system and video memory are taken as asked whatever the hardware offers, while the default
  // placement follows the hardware. DontUseHAL alone leaves 0x6040; together with DontUseTnLHAL it
  // gives 0x2840.
  const struct {
    TVornBackBufferMemoryType location;
    bool use3D;
    TD3DOptions options;
    bool hardware3D;
    DWORD caps;
  } cases[] = {
      {bmtDefault, false, {}, false, 0x4040},
      {bmtCompatible, false, {}, true, 0x840},
      {bmtSystemMemory, false, {}, true, 0x840},
      {bmtVideoMemory, false, {}, false, 0x4040},
      {bmtSystemMemory, true, {}, true, 0x2840},
      {bmtVideoMemory, true, {}, false, 0x6040},
      {bmtDefault, true, {}, true, 0x6040},
      {bmtCompatible, true, {}, false, 0x2840},
      {bmtDefault, true, {DontUseTnLHAL, DontUseHAL}, true, 0x2840},
      {bmtCompatible, true, {DontUseHAL}, true, 0x6040},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WindowedBackBufferCaps(c.location, c.use3D, c.options, c.hardware3D), c.caps)
        << int(c.location) << " " << c.use3D << " " << c.hardware3D;
}

}  // namespace
}  // namespace vorn::test
