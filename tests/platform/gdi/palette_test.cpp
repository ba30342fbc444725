#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/gdi/detail/surface_dc.h"
#include "platform/gdi/detail/system_palette.h"
#include "tests/platform/gdi/test_surface.h"

namespace {

// A logical palette of n entries; the record's entry array runs past its declared length.
struct LogPalette {
  // LOGPALETTE already contains one entry, so the block is one entry larger than strictly needed
  // and is never too small, even for an empty list.
  explicit LogPalette(const std::vector<PALETTEENTRY>& entries)
      : bytes(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY)) {
    auto* p = reinterpret_cast<LOGPALETTE*>(bytes.data());
    p->palVersion = 0x300;
    p->palNumEntries = WORD(entries.size());
    std::copy(entries.begin(), entries.end(), p->palPalEntry);
  }
  // The pointer is valid only as long as this object. A temporary passed directly to CreatePalette
  // lives until that call returns.
  const LOGPALETTE* get() const { return reinterpret_cast<const LOGPALETTE*>(bytes.data()); }
  std::vector<BYTE> bytes;
};

// A screen context that is destroyed with the test, made as programs make one.
struct DisplayDC {
  HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  ~DisplayDC() { DeleteDC(dc); }
};

std::array<PALETTEENTRY, 256> ReadSystem(HDC dc) {
  std::array<PALETTEENTRY, 256> p{};
  // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that returns a
  // value.
  EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, p.data()), 256u);
  return p;
}

class SystemPaletteTest : public testing::Test {
 protected:
  // Resetting on both sides keeps a test independent of what ran before it and leaves nothing
  // behind for tests outside the fixture.
  void SetUp() override { vorn::plat::ResetSystemPalette(); }
  void TearDown() override { vorn::plat::ResetSystemPalette(); }
  DisplayDC screen;
};

TEST(Palettes, EntriesAreReadWrittenAndMatchedWithinTheirRange) {
  std::vector<PALETTEENTRY> entries = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 250, 0}, {0, 0, 250, 0}};
  HPALETTE pal = CreatePalette(LogPalette(entries).get());
  ASSERT_NE(pal, nullptr);
  // With no output array the call just reports the size of the palette.
  EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 4u);
  std::array<PALETTEENTRY, 8> out{};
  EXPECT_EQ(GetPaletteEntries(pal, 2, 8, out.data()), 2u);  // only what the palette holds
  EXPECT_EQ(out[0], (PALETTEENTRY{0, 0, 250, 0}));
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(200, 30, 30)), 1u);
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0, 0, 255)), 2u);  // a tie goes to the lower index
  const PALETTEENTRY green{0, 255, 0, 0};
  // Asks for five entries but only index 3 is left, so one is written. The count has to be cut
  // before reading, as the source is a single entry.
  EXPECT_EQ(SetPaletteEntries(pal, 3, 5, &green), 1u);
  EXPECT_EQ(SetPaletteEntries(pal, 4, 1, &green), 0u);
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0, 200, 0)), 3u);
  EXPECT_TRUE(DeleteObject(pal));
  // The deleted handle is reported with CLR_INVALID, since 0 would be a valid index.
  EXPECT_EQ(GetNearestPaletteIndex(pal, 0), CLR_INVALID);
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

// Only the screen's driver makes a context, and DeleteDC frees only such contexts, once: a
// surface's context goes back through its surface, which learns from it what was drawn.
TEST(ScreenContexts, OnlyTheDisplayDriverMakesOneAndDeleteDCFreesOnlyThose) {
  EXPECT_EQ(CreateDCA(nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateDCA("PRINTER", nullptr, nullptr, nullptr), nullptr);
  std::array<BYTE, 16> pixels{};
  HDC surface = vorn::plat::CreateSurfaceDC({pixels.data(), 8, 2, 2, vorn::plat::PixelLayout::XRGB8888, nullptr});
  ASSERT_NE(surface, nullptr);
  EXPECT_FALSE(DeleteDC(surface));
  EXPECT_EQ(SetPixel(surface, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));  // still live
  vorn::plat::DestroySurfaceDC(surface);
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(DeleteDC(screen));
  EXPECT_FALSE(DeleteDC(screen));
  EXPECT_FALSE(DeleteDC(nullptr));
}

TEST_F(SystemPaletteTest, StartsWithTheStaticColoursAtBothEnds) {
  const auto sys = ReadSystem(screen.dc);
  EXPECT_EQ(sys[0], (PALETTEENTRY{0, 0, 0, 0}));
  EXPECT_EQ(sys[7], (PALETTEENTRY{0xC0, 0xC0, 0xC0, 0}));
  // The static colours fill slots 0 to 9 and 246 to 255; the 236 slots between them start black.
  EXPECT_EQ(sys[128], (PALETTEENTRY{0, 0, 0, 0}));
  EXPECT_EQ(sys[249], (PALETTEENTRY{0xFF, 0, 0, 0}));
  EXPECT_EQ(sys[255], (PALETTEENTRY{0xFF, 0xFF, 0xFF, 0}));
  std::array<PALETTEENTRY, 4> tail{};
  EXPECT_EQ(GetSystemPaletteEntries(screen.dc, 254, 4, tail.data()), 2u);
}

// The window path of the 8-bit display: clear the free slots with a black no-collapse palette,
// read the system palette back, put the game's colours in the middle and realise that.
TEST_F(SystemPaletteTest, RealisingAFullPaletteInTheForegroundGivesAnIdentityPalette) {
  std::vector<PALETTEENTRY> black(256, PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE});
  const PALETTEENTRY odd{1, 2, 3, 0};
  // Plants a colour in a free slot, so that the later check for black proves the slot was cleared
  // and had not merely stayed at its initial value.
  vorn::plat::SetSystemPaletteEntries(100, 1, &odd);
  HPALETTE clear = CreatePalette(LogPalette(black).get());
  HPALETTE old = SelectPalette(screen.dc, clear, FALSE);
  // 256 slots less the 20 static ones leave 236 to change, although the palette has 256 entries.
  EXPECT_EQ(RealizePalette(screen.dc), 236u);
  SelectPalette(screen.dc, old, FALSE);
  RealizePalette(screen.dc);
  auto sys = ReadSystem(screen.dc);
  EXPECT_EQ(sys[100], (PALETTEENTRY{0, 0, 0, 0}));  // cleared
  EXPECT_EQ(sys[9], (PALETTEENTRY{0xA6, 0xCA, 0xF0, 0}));

  // Starting from the system's own entries makes the first and last ten match the static colours,
  // so they map onto the slots with the same index. The 236 in the middle are marked not to
  // collapse and fill slots 10 to 245 in order; entry 100, for example, is (100, 155, 50) and
  // lands in slot 100.
  std::vector<PALETTEENTRY> game(sys.begin(), sys.end());
  for (int i = 10; i < 246; ++i) game[i] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), PC_NOCOLLAPSE};
  HPALETTE mine = CreatePalette(LogPalette(game).get());
  SelectPalette(screen.dc, mine, FALSE);
  EXPECT_EQ(RealizePalette(screen.dc), 236u);
  sys = ReadSystem(screen.dc);
  for (int i = 0; i < 256; ++i) {
    // Compared by channel, because the game's entries carry PC_NOCOLLAPSE and the flags are not
    // part of the identity.
    EXPECT_EQ(sys[i].peRed, game[i].peRed) << i;
    EXPECT_EQ(sys[i].peGreen, game[i].peGreen) << i;
    EXPECT_EQ(sys[i].peBlue, game[i].peBlue) << i;
  }
  EXPECT_FALSE(DeleteObject(mine));  // still selected
  SelectPalette(screen.dc, old, FALSE);
  EXPECT_TRUE(DeleteObject(mine));
  EXPECT_TRUE(DeleteObject(clear));
}

TEST_F(SystemPaletteTest, OnlyForegroundRealisationOnTheScreenChangesTheSystemPalette) {
  std::vector<PALETTEENTRY> red(4, PALETTEENTRY{200, 0, 0, PC_NOCOLLAPSE});
  HPALETTE pal = CreatePalette(LogPalette(red).get());
  const auto before = ReadSystem(screen.dc);
  vorn::plat::gditest::TestSurface surface(1, 1, vorn::plat::PixelLayout::Pal8);
  HPALETTE old = SelectPalette(surface.dc(), pal, FALSE);
  // Realising through a surface's context changes no slots, even with the foreground flag.
  EXPECT_EQ(RealizePalette(surface.dc()), 0u);
  SelectPalette(surface.dc(), old, FALSE);
  // TRUE selects the palette as a background one, so the screen is left alone too.
  HPALETTE screenOld = SelectPalette(screen.dc, pal, TRUE);
  EXPECT_EQ(RealizePalette(screen.dc), 0u);
  EXPECT_EQ(ReadSystem(screen.dc), before);
  // Colours that equal a static colour collapse onto it unless told not to.
  std::vector<PALETTEENTRY> statics = {{255, 0, 0, 0}, {255, 0, 0, PC_NOCOLLAPSE}, {7, 7, 7, 0}, {7, 7, 7, 0}};
  HPALETTE mixed = CreatePalette(LogPalette(statics).get());
  SelectPalette(screen.dc, mixed, FALSE);
  // Plain red maps to static slot 249, the no-collapse red takes slot 10, the first (7, 7, 7)
  // takes slot 11 and the second shares it. That is two changed slots, and slot 12 keeps its
  // colour.
  EXPECT_EQ(RealizePalette(screen.dc), 2u);
  const auto after = ReadSystem(screen.dc);
  EXPECT_EQ(after[10], (PALETTEENTRY{255, 0, 0, 0}));
  EXPECT_EQ(after[11], (PALETTEENTRY{7, 7, 7, 0}));
  EXPECT_EQ(after[12], before[12]);
  // This frees mixed for deletion. The other palette was already displaced when mixed was
  // selected.
  SelectPalette(screen.dc, screenOld, FALSE);
  EXPECT_TRUE(DeleteObject(mixed));
  EXPECT_TRUE(DeleteObject(pal));
}

}  // namespace
