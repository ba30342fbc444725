/*
 * Builds bitmap files in memory, loads them into surfaces and compares the pixels, the log lines
 * and the spy's call counts with what the file should give. A test describes a picture with
 * BmpFile, gets a prefilled surface from Surface or GreySurface, passes the bytes through Load,
 * then reads back with Messages and Px. The expected pixel comes from the same BmpFile through
 * Converted, or is written out by hand where the device context does the mapping. The prefill
 * happens before the load, so a pixel still holding it shows that the load did not write there.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "framework/log_file.h"
#include "framework/streams.h"
#include "surfaces/gen_surface.h"
#include "tests/surfaces/bitmap_loader_files.h"
#include "tests/surfaces/surface_blt_spy.h"

namespace vorn::test {
namespace {

using vorn::plat::PixelLayout;

constexpr const char* kReadError = "LoadBMP中に、読み込みエラーが発生しました";
constexpr const char* kBitCountError = "色数が8ビット～32ビットの範囲のビットマップを、LoadBMPには指定してください";
// The default 24-bit picture has only small blue values, which become 0x11 or less in 5-6-5 for
// the sizes used here, so a loaded pixel cannot be mistaken for this fill. Eight-bit surfaces use
// 0x5A instead.
constexpr DWORD kUntouched = 0x5A5A;

// The loader's components of a stored source pixel, by source bytes, as the format fixes them.
struct Argb {
  BYTE a, r, g, b;
};
// Narrow fields are widened by shifting alone, so a full 5-bit field becomes 248, not 255. Depths
// without alpha count as opaque (255), while the top bit of a 16-bit pixel gives alpha 128 or 0:
// 0xFFFF becomes (128, 248, 248, 248).
Argb SourceComponents(DWORD v, int bytes, const BmpFile& f) {
  switch (bytes) {
    case 1: {
      // The file stores only the low byte of an 8-bit pixel, so the index is cut to that byte
      // before the colour is looked up.
      const DWORD c = f.color(int(v & 0xFF));
      return {255, BYTE(c >> 16), BYTE(c >> 8), BYTE(c)};
    }
    case 2: return {BYTE((v >> 15 & 1) << 7), BYTE((v >> 10 & 31) << 3), BYTE((v >> 5 & 31) << 3), BYTE((v & 31) << 3)};
    case 3: return {255, BYTE(v >> 16), BYTE(v >> 8), BYTE(v)};
    default: return {BYTE(v >> 24), BYTE(v >> 16), BYTE(v >> 8), BYTE(v)};
  }
}

class BitmapLoaderTest : public SurfaceTest {
 protected:
  // Pass spy to count or fail calls on the surface. The log is cleared last, so a later Messages()
  // covers only what the test itself does.
  std::unique_ptr<TVornGenSurface> Surface(LONG w, LONG h, PixelLayout layout, SpySurface** spy = nullptr) {
    auto s = Wrapper(w, h, layout, spy);
    s->FillRect({0, 0, w, h}, layout == PixelLayout::Pal8 ? 0x5A : kUntouched);
    ClearLog();
    return s;
  }
  // The stream is rewound after writing so that the load starts at the file header. Empty bytes
  // give an empty stream, which one of the refusal cases uses.
  static void Load(TVornGenSurface& s, const std::string& bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
    stream.SetPosition(0);
    s.LoadFromStream(stream);
  }
  static DWORD Px(TVornGenSurface& s, LONG x, LONG y) { return Pixel(s.FSurface.Get(), x, y); }
  // The surface pixel that picture pixel (x, y) of f becomes.
  static DWORD Converted(const BmpFile& f, PixelLayout layout, LONG x, LONG y) {
    // Here y counts from the top of the picture whatever the row order in the file, because
    // BmpFile passes its pixel function the same kind of y for both signs of height.
    const Argb c = SourceComponents(f.pixel(x, y), f.bitCount / 8, f);
    return ARGBToPixel(ChannelsOf(vorn::plat::PixelFormatOf(layout)), c.a, c.r, c.g, c.b);
  }
};

TEST_F(BitmapLoaderTest, EachSourceDepthIsConvertedIntoEachSurfaceFormat) {
  // The multiplication spreads bits over the whole 32-bit value, so high bits of the channels and
  // the alpha are exercised too. Shallower depths store just the low bytes, which SourceComponents
  // reads in the same way.
  const auto wide = [](LONG x, LONG y) { return DWORD(0x9E3779B9u * DWORD(x * 7 + y * 131 + 1)); };
  struct {
    WORD bits;
    PixelLayout layout;
  } const cases[] = {
      {24, PixelLayout::RGB565},   {24, PixelLayout::RGB888}, {24, PixelLayout::XRGB8888},
      {32, PixelLayout::ARGB8888}, {32, PixelLayout::RGB565}, {16, PixelLayout::RGB565},
      {16, PixelLayout::ARGB1555}, {8, PixelLayout::RGB565},  {8, PixelLayout::ARGB4444},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits into layout " << int(c.layout));
    BmpFile f;
    f.width = 5;  // rows need padding at every depth
    f.height = 3;
    f.bitCount = c.bits;
    f.pixel = wide;
    // The surface has the picture's size, so picture and surface coordinates agree and only the
    // conversion is under test.
    auto s = Surface(5, 3, c.layout);
    Load(*s, f.Bytes());
    EXPECT_TRUE(Messages().empty());
    for (LONG y = 0; y < 3; ++y)
      for (LONG x = 0; x < 5; ++x) EXPECT_EQ(Px(*s, x, y), Converted(f, c.layout, x, y)) << x << "," << y;
  }
}

TEST_F(BitmapLoaderTest, A24BitChipSheetFillsA565SurfaceExactly) {
  BmpFile f;
  f.width = 48;
  f.height = 16;
  // The factors keep the channels within a byte: red reaches 47 * 5 = 235 and green 15 * 15 = 225.
  // One pixel gets a fixed colour that can be checked by hand.
  f.pixel = [](LONG x, LONG y) { return x == 3 && y == 2 ? 0x123456u : DWORD(x * 5) << 16 | DWORD(y * 15) << 8 | 0x80; };
  auto s = Surface(48, 16, PixelLayout::RGB565);
  Load(*s, f.Bytes());
  // This literal does not depend on Converted: 0x12 >> 3 = 2, 0x34 >> 2 = 13 and 0x56 >> 3 = 10,
  // and 2 << 11 | 13 << 5 | 10 is 0x11AA.
  EXPECT_EQ(Px(*s, 3, 2), 0x11AAu);  // A 255, R 0x12, G 0x34, B 0x56
  for (LONG y = 0; y < 16; ++y)
    for (LONG x = 0; x < 48; ++x) ASSERT_EQ(Px(*s, x, y), Converted(f, PixelLayout::RGB565, x, y)) << x << "," << y;
}

TEST_F(BitmapLoaderTest, IndexedBitmapsCopyTheirIndicesIntoPalettizedSurfaces) {
  {
    BmpFile f;
    f.width = 6;
    f.height = 3;
    f.bitCount = 8;
    // With every entry white, a load that looked colours up could not produce the differing
    // indices expected below.
    f.color = [](int) { return 0xFFFFFFu; };  // the table plays no part
    // The indices run from 200 to 217, so they fit a byte, and none equals the 0x5A fill.
    f.pixel = [](LONG x, LONG y) { return DWORD(200 + x * 3 + y); };
    auto s = Surface(6, 3, PixelLayout::Pal8);
    Load(*s, f.Bytes());
    for (LONG y = 0; y < 3; ++y)
      for (LONG x = 0; x < 6; ++x) EXPECT_EQ(Px(*s, x, y), DWORD(200 + x * 3 + y));
  }
}

// The bitmap's bottom row lands on the surface's bottom row and its left column on the left.
TEST_F(BitmapLoaderTest, PicturesAreBottomAlignedAndCutToTheSurface) {
  struct {
    const char* what;
    LONG bw, bh;
  } const cases[] = {{"lower and narrower", 4, 2}, {"taller and wider", 9, 10}, {"same size", 6, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BmpFile f;
    f.width = c.bw;
    f.height = c.bh;
    auto s = Surface(6, 5, PixelLayout::RGB565);
    Load(*s, f.Bytes());
    for (LONG y = 0; y < 5; ++y) {
      for (LONG x = 0; x < 6; ++x) {
        // With 2 picture rows, surface row 3 shows row 0 and rows 0 to 2 get negative values, so
        // they keep the fill. With 10 rows, surface row 0 shows row 5 and the upper five rows are
        // cut off.
        const LONG py = y + c.bh - 5;  // picture row shown on surface row y
        const bool covered = x < c.bw && py >= 0;
        EXPECT_EQ(Px(*s, x, y), covered ? Converted(f, PixelLayout::RGB565, x, py) : kUntouched) << x << "," << y;
      }
    }
  }
}

// A top-down bitmap is placed as a bottom-up one: the picture's bottom rows on the surface's.
TEST_F(BitmapLoaderTest, TopDownBitmapsLandTheRightWayUp) {
  // One picture is taller than the 4-row surface and one is lower, so both cutting and leaving
  // rows free are covered.
  for (LONG rows : {8L, 3L}) {
    SCOPED_TRACE(rows);
    BmpFile f;
    f.width = 3;
    f.height = -rows;
    auto s = Surface(3, 4, PixelLayout::XRGB8888);
    Load(*s, f.Bytes());
    EXPECT_TRUE(Messages().empty());
    for (LONG y = 0; y < 4; ++y) {
      // For 8 rows, surface row 0 shows picture row 4. For 3 rows it gives -1, so the top surface
      // row keeps its fill.
      const LONG py = y + rows - 4;
      for (LONG x = 0; x < 3; ++x) EXPECT_EQ(Px(*s, x, y), py >= 0 ? Converted(f, PixelLayout::XRGB8888, x, py) : kUntouched);
    }
  }
}

TEST_F(BitmapLoaderTest, ZeroHeightWritesNothingButStillLocksAndUnlocks) {
  BmpFile f;
  f.height = 0;
  SpySurface* spy = nullptr;
  auto s = Surface(4, 2, PixelLayout::RGB565, &spy);
  Load(*s, f.Bytes());
  // The spy's counts are compared before Px touches the surface, so they describe the load alone.
  EXPECT_EQ(spy->locks, 1);
  EXPECT_EQ(spy->unlocks, 1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Px(*s, 0, 1), kUntouched);
}

// Every refusal logs its line and leaves the surface as it was. Hostile headers claim sizes
// far beyond the file: the load allocates for the surface, not the claim, and stops at the
// first row the file does not hold.
TEST_F(BitmapLoaderTest, RefusedAndBrokenFilesLogTheirLineAndWriteNothing) {
  // The default file has 1078 bytes before its rows (14 + 40 + 1024), then two rows of 12 bytes.
  // Cutting it at 10 bytes ends inside the file header, and at 30 inside the info header.
  const std::string good = BmpFile{}.Bytes();
  // Starts from a loadable default file and applies one change, so a case differs from it only in
  // the fields it names.
  const auto with = [](auto change) {
    BmpFile f;
    change(f);
    return f.Bytes();
  };
  // The expected line depends on the surface as well as the damage. A 24-bit file cut 5 bytes into
  // its first 12-byte row logs kReadError on RGB565 but the invalid-bitmap line on Pal8, where
  // deep pictures take the device context path. An 8-bit picture on Pal8 still logs kReadError.
  // For the overlapping masks, the colour table doubles as the mask fields, so setting all its
  // entries alike makes the masks collide.
  struct {
    const char* what;
    std::string bytes;
    PixelLayout layout;
    std::string line;
  } const cases[] = {
      {"empty stream", "", PixelLayout::RGB565, "ビットマップの読みこみ中に、エラーが発生しました"},
      {"cut in the file header", good.substr(0, 10), PixelLayout::RGB565, "ビットマップの読みこみ中に、エラーが発生しました"},
      {"not BM", "BN" + good.substr(2), PixelLayout::RGB565, "不正なBMPファイルです"},
      {"cut in the info header", good.substr(0, 30), PixelLayout::RGB565, kReadError},
      {"0 bits", with([](BmpFile& f) { f.bitCount = 0; }), PixelLayout::RGB565, WithErrorCode(kBitCountError, 1)},
      {"12 bits", with([](BmpFile& f) { f.bitCount = 12; }), PixelLayout::RGB565, WithErrorCode(kBitCountError, 1)},
      {"33 bits", with([](BmpFile& f) { f.bitCount = 33; }), PixelLayout::RGB565, WithErrorCode(kBitCountError, 1)},
      {"JPEG inside", with([](BmpFile& f) { f.compression = 4; }), PixelLayout::RGB565, "不正なビットマップです"},
      {"RLE8 with 24 bits", with([](BmpFile& f) { f.compression = 1; }), PixelLayout::RGB565, "不正なビットマップです"},
      {"top-down RLE8", with([](BmpFile& f) { f.compression = 1; f.bitCount = 8; f.height = -2; }), PixelLayout::RGB565,
       "不正なビットマップです"},
      {"RLE8 without data", with([](BmpFile& f) { f.compression = 1; f.bitCount = 8; f.rowsWritten = 0; }),
       PixelLayout::RGB565, kReadError},
      {"1 bit, no rows", with([](BmpFile& f) { f.bitCount = 1; f.rowsWritten = 0; }), PixelLayout::RGB565, kReadError},
      {"4 bits, palettized, no rows", with([](BmpFile& f) { f.bitCount = 4; f.rowsWritten = 0; }), PixelLayout::Pal8,
       "不正なビットマップです"},
      {"rows past the end", with([](BmpFile& f) { f.offBits = 1000000; f.cutTo = 1078; }), PixelLayout::RGB565, kReadError},
      {"no rows", with([](BmpFile& f) { f.rowsWritten = 0; }), PixelLayout::RGB565, kReadError},
      {"first row cut short", with([](BmpFile& f) { f.cutTo = 1078 + 5; }), PixelLayout::RGB565, kReadError},
      {"huge claim, 24 bits", with([](BmpFile& f) { f.width = f.height = 0x7FFFFFFF; f.cutTo = 4000; }),
       PixelLayout::RGB565, kReadError},
      {"huge claim, 8 bits", with([](BmpFile& f) { f.width = f.height = 0x7FFFFFFF; f.bitCount = 8; f.cutTo = 4000; }),
       PixelLayout::Pal8, kReadError},
      {"huge top-down claim", with([](BmpFile& f) { f.width = 0x7FFFFFFF; f.height = -0x7FFFFFFF; f.cutTo = 4000; }),
       PixelLayout::XRGB8888, kReadError},
      {"negative width", with([](BmpFile& f) { f.width = -5; f.bitCount = 8; }), PixelLayout::Pal8, ""},
      {"palettized, cut short", with([](BmpFile& f) { f.cutTo = 1078 + 5; }), PixelLayout::Pal8, "不正なビットマップです"},
      {"palettized, huge claim", with([](BmpFile& f) { f.width = f.height = 0x7FFFFFFF; f.cutTo = 4000; }),
       PixelLayout::Pal8, "不正なビットマップです"},
      {"palettized, 20 bits", with([](BmpFile& f) { f.bitCount = 20; }), PixelLayout::Pal8, WithErrorCode(kBitCountError, 1)},
      {"palettized, masks overlapping", with([](BmpFile& f) { f.bitCount = 16; f.compression = 3; f.color = [](int) { return 0xFFFFFFFFu; }; }),
       PixelLayout::Pal8, "不正なビットマップです"},
      {"palettized, compressed", with([](BmpFile& f) { f.compression = 1; }), PixelLayout::Pal8, "不正なビットマップです"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Surface(4, 2, c.layout);
    Load(*s, c.bytes);
    // An empty line in the table means that nothing may be logged, as for the negative width,
    // rather than that a blank line is expected.
    EXPECT_EQ(Messages(), c.line.empty() ? std::vector<std::string>{} : Cp932({c.line}));
    const DWORD untouched = c.layout == PixelLayout::Pal8 ? 0x5A : kUntouched;
    for (LONG y = 0; y < 2; ++y)
      for (LONG x = 0; x < 4; ++x) EXPECT_EQ(Px(*s, x, y), untouched);
  }
}

// EXPECT_EXIT runs the load in a child process, so the message checked afterwards was logged by
// the child and must be readable from this process. A log kept only in memory would appear empty
// here. The empty pattern accepts any error output.
TEST_F(BitmapLoaderTest, ARefusedBitCountEndsTheProgramWhenHalting) {
  BmpFile f;
  f.bitCount = 12;
  auto s = Surface(4, 2, PixelLayout::RGB565);
  // Set once the surface exists, so that only the load runs with halting on.
  vorn::Switches.HaltOnError = true;
  EXPECT_EXIT(Load(*s, f.Bytes()), ::testing::ExitedWithCode(VornHaltExitCode), "");
  EXPECT_EQ(Messages(), Cp932({WithErrorCode(kBitCountError, 1)}));
}

// Rows are stored bottom-up, so the two rows present are picture rows 3 and 2, and row 1 is the
// first one missing. The load keeps what it has written, reports the error and still unlocks the
// surface.
TEST_F(BitmapLoaderTest, RowsBeforeAMissingRowStayLoaded) {
  BmpFile f;
  f.height = 4;
  f.rowsWritten = 2;
  SpySurface* spy = nullptr;
  auto s = Surface(4, 4, PixelLayout::RGB565, &spy);
  Load(*s, f.Bytes());
  EXPECT_EQ(Messages(), Cp932({kReadError}));
  EXPECT_EQ(spy->unlocks, 1);
  EXPECT_EQ(Px(*s, 1, 3), Converted(f, PixelLayout::RGB565, 1, 3));
  EXPECT_EQ(Px(*s, 1, 2), Converted(f, PixelLayout::RGB565, 1, 2));
  EXPECT_EQ(Px(*s, 1, 1), kUntouched);
}

TEST_F(BitmapLoaderTest, LockAndUnlockFailuresGoThroughTheResultCheck) {
  {
    auto s = Surface(4, 2, PixelLayout::RGB565);
    // Injected after Surface has done its fill, so it is the load's own lock that fails.
    machine_.Adapter().Faults().FailCall("Lock", 1, DDERR_SURFACEBUSY);
    Load(*s, BmpFile{}.Bytes());
    EXPECT_EQ(Messages(), Cp932({WithErrorCode("LoadBMP中にサーフェスがロックできませんでした",
                                                                 DDERR_SURFACEBUSY)}));
    EXPECT_EQ(Px(*s, 0, 1), kUntouched);
  }
  SpySurface* spy = nullptr;
  auto s = Surface(4, 2, PixelLayout::RGB565, &spy);
  // Unlocking comes after the rows are written, so this failure is reported but the picture is in
  // place.
  spy->unlockResult = DDERR_NOTLOCKED;
  Load(*s, BmpFile{}.Bytes());
  // Put back before the pixel is read, so the forced failure stays limited to the load.
  spy->unlockResult = DD_OK;
  EXPECT_EQ(Messages(), Cp932({WithErrorCode("LoadBMP中にサーフェスがアンロックできませんでした",
                                                               DDERR_NOTLOCKED)}));
  EXPECT_EQ(Px(*s, 0, 1), Converted(BmpFile{}, PixelLayout::RGB565, 0, 1));
}

// A lock count of zero shows that the load gives up on a lost surface before trying to lock it,
// and the empty log that this is not treated as an error.
TEST_F(BitmapLoaderTest, LostSurfaceLoadsNothingAndLogsNothing) {
  SpySurface* spy = nullptr;
  auto s = Surface(4, 2, PixelLayout::RGB565, &spy);
  vorn::plat::VirtualAdapter::LoseSurface(spy->Inner());
  Load(*s, BmpFile{}.Bytes());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(spy->locks, 0);
}

// With a grey ramp as palette, an index equals its brightness, so a test can state the expected
// pixel as a grey level: (40, 40, 40) must become index 40.
class PalettizedLoadTest : public BitmapLoaderTest {
 protected:
  // A palettized surface whose palette entry i is the grey (i, i, i).
  std::unique_ptr<TVornGenSurface> GreySurface(LONG w, LONG h, SpySurface** spy) {
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i) entries[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    // EXPECT is used because gtest's ASSERT macros return without a value, which a function
    // returning a surface cannot do.
    EXPECT_EQ(machine_.DDraw()->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, palette_.Put(), nullptr), DD_OK);
    auto s = Surface(w, h, PixelLayout::Pal8, spy);
    EXPECT_EQ(s->FSurface->SetPalette(palette_.Get()), DD_OK);
    return s;
  }
  vorn::plat::ComPtr<IDirectDrawPalette> palette_;
};

// 16- to 32-bit pictures reach palettized surfaces through a device context, which maps each
// colour to the nearest palette entry and places the picture at the top-left corner.
TEST_F(PalettizedLoadTest, DeepBitmapsAreDrawnTopAlignedWithMappedColours) {
  // The brightest value is 40 * 3 + 10 * 2 = 140, so multiplying by 0x010101 copies it into three
  // bytes without a carry.
  const auto grey = [](LONG x, LONG y) { return DWORD(40 * x + 10 * y) * 0x010101u; };
  for (WORD bits : {WORD(24), WORD(32), WORD(16)}) {
    for (LONG height : {3L, -3L}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, height " << height);
      BmpFile f;
      f.width = 4;
      f.height = height;
      f.bitCount = bits;
      // Multiplying by 0x0421 puts the same value in all three 5-bit fields; it is at most 3 * 8 +
      // 2 = 26, so it fits. Wrapping grey in std::function gives both branches one type.
      f.pixel = bits == 16 ? [](LONG x, LONG y) { return DWORD(x * 8 + y) * 0x0421u; } : std::function(grey);
      SpySurface* spy = nullptr;
      auto s = GreySurface(6, 5, &spy);
      Load(*s, f.Bytes());
      EXPECT_TRUE(Messages().empty());
      // The context must be requested once and given back once, whatever the depth or row order.
      EXPECT_EQ(spy->getDCs, 1);
      EXPECT_EQ(spy->releaseDCs, 1);
      for (LONG y = 0; y < 5; ++y) {
        for (LONG x = 0; x < 6; ++x) {
          // The context widens a 5-bit field by repeating its top bits.
          const DWORD five = DWORD(x * 8 + y);
          // Outside the 4 by 3 picture the fill stays, now on the right and below, not above as on
          // the direct path. For 16 bits, x = 1 and y = 2 give five = 10 and so 80 | 2 = 82, where
          // SourceComponents would give 80.
          const DWORD expected = x >= 4 || y >= 3 ? 0x5A : bits == 16 ? (five << 3 | five >> 2) : DWORD(40 * x + 10 * y);
          EXPECT_EQ(Px(*s, x, y), expected) << x << "," << y;
        }
      }
    }
  }
}

// Seven rows go onto a surface of three. Top alignment shows rows 0 to 2, with greys 0, 20 and 40;
// bottom alignment would show rows 4 to 6, starting at 80.
TEST_F(PalettizedLoadTest, ATallerPictureShowsItsTopRows) {
  BmpFile f;
  f.width = 2;
  f.height = 7;
  f.pixel = [](LONG, LONG y) { return DWORD(y * 20) * 0x010101u; };
  SpySurface* spy = nullptr;
  auto s = GreySurface(2, 3, &spy);
  Load(*s, f.Bytes());
  EXPECT_EQ(Px(*s, 1, 0), 0u);
  EXPECT_EQ(Px(*s, 1, 2), 40u);
}

TEST_F(PalettizedLoadTest, BitFieldMasksAreHonouredOnTheDeviceContextPath) {
  BmpFile f;
  f.bitCount = 16;
  // Compression 3 means bit fields: the three channel masks follow the 40-byte info header, which
  // is where BmpFile writes its colour table, so the first three entries serve as red, green and
  // blue masks.
  f.compression = 3;
  f.color = [](int i) { return i == 0 ? 0xF800u : i == 1 ? 0x07E0u : 0x001Fu; };  // 5-6-5 masks at offset 54
  // 0x8410 tells the layouts apart: with these masks it is a middle grey, but read as 5-5-5 it
  // would be (1, 0, 16), a dark blue.
  f.pixel = [](LONG x, LONG) { return x == 0 ? 0xFFFFu : x == 1 ? 0x0000u : 0x8410u; };
  SpySurface* spy = nullptr;
  auto s = GreySurface(4, 2, &spy);
  Load(*s, f.Bytes());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Px(*s, 0, 0), 255u);
  EXPECT_EQ(Px(*s, 1, 0), 0u);
  // Nearest is by squared distance, 3 for grey 131 against 4 for 132. Summed differences would
  // choose 132 instead, with 2 against 3.
  EXPECT_EQ(Px(*s, 2, 1), 131u);  // 5-6-5 (16, 32, 16) widens to (132, 130, 132): nearest grey 131
}

TEST_F(PalettizedLoadTest, AFailedContextRequestGoesThroughTheResultCheck) {
  SpySurface* spy = nullptr;
  auto s = GreySurface(4, 2, &spy);
  // Set after GreySurface, so the load's request is the one that fails. No context was obtained,
  // so none may be released, and the top-left pixel, where drawing would begin, keeps its fill.
  machine_.Adapter().Faults().FailCall("GetDC", 1, DDERR_GENERIC);
  Load(*s, BmpFile{}.Bytes());
  EXPECT_EQ(Messages(), Cp932({WithErrorCode("サーフェスのデバイスコンテキストの取得に失敗しました",
                                                               DDERR_GENERIC)}));
  EXPECT_EQ(spy->releaseDCs, 0);
  EXPECT_EQ(Px(*s, 0, 0), 0x5Au);
}

TEST_F(BitmapLoaderTest, LoadFromFileLogsTheNameAndLoadsOrReportsItMissing) {
  // Named after the running test, so that another test in the same working folder does not use the
  // same file.
  const std::string name = std::string("bitmap-loader-") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp";
  {
    // The inner block closes the stream, which flushes the file to disk before the load opens it.
    std::ofstream out(name, std::ios::binary);
    out << BmpFile{}.Bytes();
  }
  auto s = Surface(4, 2, PixelLayout::RGB565);
  s->LoadFromFile(name);
  // Removed before the checks, so a failed expectation does not leave the file behind.
  std::remove(name.c_str());
  EXPECT_EQ(Px(*s, 3, 0), Converted(BmpFile{}, PixelLayout::RGB565, 3, 0));
  s->LoadFromFile("data\\no-such-picture.bmp");
  // Covers both loads: the name is logged before the file is opened, so the missing file gives two
  // lines and the good one gives a single line.
  EXPECT_EQ(Messages(), (Cp932({name + " をサーフェスに読み込みます",
                                                  "data\\no-such-picture.bmp をサーフェスに読み込みます",
                                                  "data\\no-such-picture.bmp" "が、見つかりません"})));
}

// The test creates no such archive. The attempt is announced first and the failure follows as a
// second line, with the surface left as it was.
TEST_F(BitmapLoaderTest, LoadFromArchiveFailsAsAnUnreadableEntry) {
  auto s = Surface(4, 2, PixelLayout::RGB565);
  s->LoadFromArchive("pictures.hca", "char01.bmp");
  EXPECT_EQ(Messages(), (Cp932({"アーカイブ pictures.hca から、サーフェスに char01.bmp を読み込みます",
                                                  "アーカイブからのビットマップの読み取りに失敗しました"})));
  EXPECT_EQ(Px(*s, 0, 0), kUntouched);
}

}  // namespace
}  // namespace vorn::test
