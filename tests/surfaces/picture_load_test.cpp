// What a program sees of a picture load: the result, the English last error and standard-error
// line beside the unchanged Japanese log line, surfaces made at a picture's size, and the
// placement of decoded pictures that do not fit the surface, including hostile run-length data.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "framework/last_error.h"
#include "framework/streams.h"
#include "surfaces/gen_surface.h"
#include "tests/surfaces/bitmap_loader_files.h"
#include "tests/surfaces/surface_blt_spy.h"

namespace vorn::test {
namespace {

using vorn::plat::PixelLayout;
namespace fs = std::filesystem;

// The four archive failures below share this one log line, so only the English text tells a
// missing archive from a damaged one or an absent entry.
constexpr const char* kArchiveLine = "アーカイブからのビットマップの読み取りに失敗しました";
// Fill value that marks pixels a load has not written. It is larger than 255, so in a list of
// expected palette indices it cannot be mistaken for an index.
constexpr DWORD kUntouched = 0x5A5A;

// Reads in binary so that bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PictureLoadTest : public SurfaceTest {
 protected:
  // With DetailedLog off, a load that works is expected to log nothing, and a failed one exactly
  // its own line. The last error is cleared so that text from an earlier test cannot satisfy a
  // check here.
  void SetUp() override {
    SurfaceTest::SetUp();
    vorn::Switches.DetailedLog = false;
    VornClearError();
  }
  // One test turns the standard-error line off; it is turned on again here so that the setting
  // does not carry over into later tests.
  void TearDown() override {
    for (const std::string& f : files_) std::remove(f.c_str());
    VornSetLoadErrorOutput(true);
    SurfaceTest::TearDown();
  }
  // A file of this test holding bytes.
  std::string File(const std::string& suffix, const std::string& bytes) {
    // The suffix must differ between calls in one test: the same suffix gives the same name, and
    // the second call would overwrite the first file.
    const std::string name = LogName() + "-" + suffix;
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before a caller opens it by the returned name.
    std::ofstream(name, std::ios::binary) << bytes;
    files_.push_back(name);
    return name;
  }
  std::unique_ptr<TVornGenSurface> Surface(LONG w, LONG h, PixelLayout layout = PixelLayout::RGB565) {
    auto s = Wrapper(w, h, layout);
    s->FillRect({0, 0, w, h}, kUntouched);
    // Cleared after the surface is made and filled, so that Messages() later holds only what the
    // load under test logged.
    ClearLog();
    return s;
  }
  static DWORD Px(TVornGenSurface& s, LONG x, LONG y) { return Pixel(s.FSurface.Get(), x, y); }
  // Loads without any file name, which is why the expected English texts of these cases begin with
  // "picture stream".
  static bool Load(TVornGenSurface& s, const std::string& bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
    // Writing leaves the position at the end; without this the loader would find no bytes.
    stream.SetPosition(0);
    return s.LoadFromStream(stream);
  }

  std::vector<std::string> files_;
};

// Every failure returns false, keeps its Japanese log line, and says in English what failed and
// where, in VornGetError() and on standard error.
TEST_F(PictureLoadTest, EachFailureSaysWhatAndWhereInBothLanguages) {
  const fs::path data = VORN_DATA_DIR;
  const std::string archive = Slurp(data / "pictures.hca");
  const std::string bmp = BmpFile{}.Bytes();
  std::string png = Slurp(fs::path(VORN_PICTURES_DIR) / "png_rgb8.png");
  std::string badCrc = png;
  // A PNG has 8 signature bytes, 8 of chunk length and type, then 13 of header data at 16 to 28
  // and the checksum at 29 to 32. Index 30 is therefore in the stored checksum: the picture's size
  // and format stay valid and only the checksum disagrees.
  badCrc[30] ^= 1;  // inside the header chunk
  std::string huge = png;
  // The width is big-endian at bytes 16 to 19: 0x001E8481 is 2,000,001. The checksum is not
  // recomputed, so the case also requires the size to be refused before the mismatch is reported.
  huge[16] = 0, huge[17] = 0x1E, huge[18] = char(0x84), huge[19] = char(0x81);  // 2,000,001 wide
  const std::string archiveFile = File("a.hca", archive);
  // 300 bytes end short of the 536 that the expected text names.
  const std::string cutArchive = File("cut.hca", archive.substr(0, 300));
  // A well-formed BMP, opened as an archive below, so that the load fails over the kind of file
  // and not because the file is absent.
  const std::string bmpFile = File("p.bmp", bmp);
  struct {
    const char* what;
    std::function<bool(TVornGenSurface&)> load;
    std::string line;
    std::vector<std::string> english;  // parts of the English text
  } const cases[] = {
      {"missing file", [](TVornGenSurface& s) { return s.LoadFromFile("no-such.png"); }, "no-such.pngが、見つかりません",
       {"cannot open picture file 'no-such.png'"}},
      {"missing archive", [](TVornGenSurface& s) { return s.LoadFromArchive("no-such.hca", "char01.bmp"); },
       kArchiveLine, {"cannot open the archive file", "archive 'no-such.hca', entry 'char01.bmp'"}},
      {"not an archive", [&](TVornGenSurface& s) { return s.LoadFromArchive(bmpFile, "char01.bmp"); }, kArchiveLine,
       {"not a picture archive", "archive '" + bmpFile + "', entry 'char01.bmp'"}},
      {"no such entry", [&](TVornGenSurface& s) { return s.LoadFromArchive(archiveFile, "char02.bmp"); }, kArchiveLine,
       {"holds no such entry", "archive '" + archiveFile + "', entry 'char02.bmp'"}},
      {"damaged archive", [&](TVornGenSurface& s) { return s.LoadFromArchive(cutArchive, "char01.bmp"); },
       kArchiveLine, {"the archive is damaged", "archive '" + cutArchive + "', entry 'char01.bmp'", "needs 536 bytes"}},
      {"neither BMP nor PNG", [](TVornGenSurface& s) { return Load(s, "GIF89a and some more bytes"); },
       "不正なBMPファイルです", {"picture stream: neither a BMP", "nor a PNG"}},
      {"12 bits", [](TVornGenSurface& s) { BmpFile f; f.bitCount = 12; return Load(s, f.Bytes()); },
       "色数が8ビット～32ビットの範囲のビットマップを、LoadBMPには指定してください(Error Code(1))",
       {"12 bits per pixel", "(Error Code(1))"}},
      {"PNG with a bad checksum", [&](TVornGenSurface& s) { return Load(s, badCrc); }, "不正なビットマップです",
       {"picture stream: PNG: invalid chunk checksum"}},
      {"PNG cut short", [&](TVornGenSurface& s) { return Load(s, png.substr(0, png.size() - 40)); },
       "LoadBMP中に、読み込みエラーが発生しました", {"picture stream: ", "PNG: end of stream"}},
      {"PNG beyond the limits", [&](TVornGenSurface& s) { return Load(s, huge); },
       "PNG画像が大きすぎます(幅と高さは1000000ピクセルまでです)", {"larger than 1000000 x 1000000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Surface(4, 2);
    // Each case starts with no last error, so the English text checked below must come from its
    // own load.
    VornClearError();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(c.load(*s));
    const std::string err = testing::internal::GetCapturedStderr();
    // Compares the whole log, so a second line, or a more general one added by a caller, fails the
    // case too.
    EXPECT_EQ(Messages(), Cp932({c.line}));
    const std::string english = VornGetError();
    for (const std::string& part : c.english) EXPECT_NE(english.find(part), std::string::npos) << english;
    // The standard-error line must be the last error with a prefix and nothing more, which keeps
    // the two texts from drifting apart.
    EXPECT_EQ(err, "vorn: " + english + "\n");
  }

  // Turned off, the standard-error line goes; the log line and the last error stay.
  VornSetLoadErrorOutput(false);
  auto s = Surface(4, 2);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(s->LoadFromFile("no-such.bmp"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Messages(), Cp932({"no-such.bmpが、見つかりません"}));
  // The cases above used 'no-such.png', so finding the .bmp name proves that this load set the
  // last error even with the output off.
  EXPECT_NE(std::string(VornGetError()).find("no-such.bmp"), std::string::npos);
}

TEST_F(PictureLoadTest, ALoadThatWorksSaysSoAndReportsNothing) {
  auto s = Surface(48, 16);
  // A marker: loads that work must neither replace nor clear the last error, so this text has to
  // survive both of them.
  VornSetError("earlier");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(s->LoadFromArchive(std::string(VORN_DATA_DIR) + "/pictures.hca", "char01.bmp"));
  EXPECT_TRUE(s->LoadFromFile((fs::path(VORN_PICTURES_DIR) / "png_rgba8.png").string()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_STREQ(VornGetError(), "earlier");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PictureLoadTest, SurfacesAreMadeAtAPicturesOwnSize) {
  TestDisplay display;
  display.DDraw = vorn::plat::ComPtr<IDirectDraw7>::Share(machine_.DDraw());
  display.SurfaceLocation = smtSystemMemory;
  const fs::path dir = VORN_PICTURES_DIR;
  const std::string bigBmp = [] {
    BmpFile f;
    f.width = 64;
    // A negative height marks a BMP stored top row first, so the number in the header cannot serve
    // as the surface's height as it stands.
    f.height = -32;
    return f.Bytes();
  }();
  const std::string file = File("big.bmp", bigBmp);
  for (const std::string& path : {file, (dir / "png_rgb8_interlaced.png").string()}) {
    SCOPED_TRACE(path);
    std::int32_t w = 0, h = 0;
    TMemoryStream stream;
    stream.LoadFromFile(path);
    // The expected size comes from VornPictureSize, so the test holds the size query and the
    // surface creation to the same answer.
    ASSERT_TRUE(VornPictureSize(stream, w, h));
    auto s = TVornSurface::FromFile(&display, path, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->FWidth, w);
    EXPECT_EQ(s->FHeight, h);
    EXPECT_EQ(s->FFileName, path);
    EXPECT_FALSE(s->FFromArchive);
  }
  auto fromArchive = TVornSurface::FromArchive(&display, std::string(VORN_DATA_DIR) + "/pictures.hca", "map01.bmp", 0);
  ASSERT_NE(fromArchive, nullptr);
  EXPECT_TRUE(fromArchive->FFromArchive);
  EXPECT_EQ(fromArchive->FEntryName, "map01.bmp");
  VornClearError();
  testing::internal::CaptureStderr();
  // A file that opens but holds no picture gives no surface at all, not an empty one.
  EXPECT_EQ(TVornSurface::FromFile(&display, File("text.bmp", "not a picture at all"), 0), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("holds no BMP or PNG picture"), std::string::npos);
}

// Pictures larger than the surface keep their placement: bottom rows and left columns, the
// rows a PNG stores first (its top) or an interlaced pass decodes skipped.
TEST_F(PictureLoadTest, LargerPicturesShowTheirBottomLeftPart) {
  const fs::path dir = VORN_PICTURES_DIR;
  for (const char* name : {"png_rgb8.png", "png_rgb8_interlaced.png", "bmp24_top_down.bmp", "bmp8_rle.bmp",
                           "bmp4_rle.bmp", "bmp16_565_bitfields.bmp"}) {
    SCOPED_TRACE(name);
    std::ifstream in((dir / name).replace_extension(".rgba"), std::ios::binary);
    // The .rgba file starts with width and height as 32-bit numbers, followed by four bytes per
    // pixel, top row first.
    std::uint32_t size[2];
    in.read(reinterpret_cast<char*>(size), sizeof size);
    std::vector<BYTE> rgba(std::size_t(size[0]) * size[1] * 4);
    in.read(reinterpret_cast<char*>(rgba.data()), std::streamsize(rgba.size()));
    // Three columns and two rows too small, so that a mix-up of the two directions shows.
    const LONG w = LONG(size[0]) - 3, h = LONG(size[1]) - 2;
    auto s = Surface(w, h, PixelLayout::XRGB8888);
    EXPECT_TRUE(s->LoadFromFile((dir / name).string()));
    for (LONG y = 0; y < h; ++y)
      for (LONG x = 0; x < w; ++x) {
        // The offset of 2 matches the two rows taken off the height above: surface row 0 shows
        // picture row 2, and the top two rows are dropped. x has no offset because the missing
        // columns are on the right.
        const BYTE* c = &rgba[(std::size_t(y + 2) * size[0] + std::size_t(x)) * 4];
        ASSERT_EQ(Px(*s, x, y), DWORD(c[0]) << 16 | DWORD(c[1]) << 8 | c[2]) << x << "," << y;
      }
  }
}

// Indices past the entries the colour table says it has are black, not whatever follows it.
TEST_F(PictureLoadTest, IndicesBeyondTheColoursUsedAreBlack) {
  BmpFile f;
  f.bitCount = 8;
  f.pixel = [](LONG x, LONG) { return DWORD(x == 0 ? 0 : x == 1 ? 1 : x == 2 ? 2 : 255); };
  // White for every index, so a black pixel can only come from the limit on colours used, not from
  // the table's contents.
  f.color = [](int) { return 0xFFFFFFu; };
  std::string bytes = f.Bytes();
  // The field lies 32 bytes into the info header, after the 14-byte file header; this is its low
  // byte. With two colours, the columns with indices 0 and 1 stay white while 2 and 255 turn
  // black.
  bytes[46] = 2;  // biClrUsed
  auto s = Surface(4, 2, PixelLayout::XRGB8888);
  EXPECT_TRUE(Load(*s, bytes));
  EXPECT_EQ(Px(*s, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(Px(*s, 1, 1), 0xFFFFFFu);
  EXPECT_EQ(Px(*s, 2, 0), 0u);
  EXPECT_EQ(Px(*s, 3, 1), 0u);
}

// Run-length data that claims too much writes only inside the picture and the surface: runs
// past a row's end, deltas past the picture, stored runs and data that end early.
TEST_F(PictureLoadTest, HostileRunLengthDataStaysInsideThePicture) {
  const auto rle = [](const std::string& data) {
    BmpFile f;
    f.width = 4;
    f.height = 3;
    f.bitCount = 8;
    f.compression = 1;
    f.color = [](int i) { return DWORD(i); };  // entry i is blue i
    // No rows are written, so Bytes() ends where the pixel data would start and the run-length
    // codes can be appended there.
    f.rowsWritten = 0;
    return f.Bytes() + data;
  };
  // The lengths are given because the codes contain zero bytes, at which a plain C string would
  // end.
  const std::string eol("\0\0", 2), eob("\0\1", 2);
  // A pair is a count and an index; a zero count starts an escape. FF 07 asks for 255 sevens, of
  // which four fit the row, and the two nines then start the next row. Pixels that the codes pass
  // over become index 0. When the data ends too early, complete rows stay, while the row in
  // progress and those after it keep the fill value.
  struct {
    const char* what;
    std::string data;
    std::vector<DWORD> bottomUp;  // 12 pixels, bottom row first; kUntouched where not written
    // Codes that reach outside the picture are clipped and the load still succeeds; only data that
    // ends too early makes it fail.
    bool ok;
  } const cases[] = {
      {"a run past the row's end", std::string("\xFF\x07", 2) + eol + std::string("\x02\x09", 2) + eob,
       {7, 7, 7, 7, 9, 9, 0, 0, 0, 0, 0, 0}, true},
      {"a delta past the picture", std::string("\x01\x05", 2) + std::string("\0\2\xFF\xFF", 4) + std::string("\x01\x06", 2),
       {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"a stored run past the row's end", std::string("\0\x05\x01\x02\x03\x04\x05\0", 8) + eob,
       {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"data ending in the second row", std::string("\x04\x03", 2) + eol + std::string("\x02\x08", 2),
       {3, 3, 3, 3, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched},
       false},
      {"a stored run cut short", std::string("\0\x04\x01", 3), std::vector<DWORD>(12, kUntouched), false},
  };
  const TVornPixelChannels channels = ChannelsOf(vorn::plat::PixelFormatOf(PixelLayout::XRGB8888));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Surface(4, 3, PixelLayout::XRGB8888);
    EXPECT_EQ(Load(*s, rle(c.data)), c.ok);
    for (LONG i = 0; i < 12; ++i) {
      const DWORD want = c.bottomUp[std::size_t(i)];
      // Index i counts from the bottom row: i = 5 is x = 1, y = 2 - 1 = 1. The fill value is
      // compared raw because FillRect stored it as a pixel value, whereas an index is first
      // converted through its blue entry.
      EXPECT_EQ(Px(*s, i % 4, 2 - i / 4), want == kUntouched ? kUntouched : ARGBToPixel(channels, 255, 0, 0, BYTE(want)))
          << i;
    }
  }
}

}  // namespace
}  // namespace vorn::test
