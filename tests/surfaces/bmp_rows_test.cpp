// The BMP row loop: every row routine stores what the reference conversion stores, and rows
// read from a file in blocks land exactly as rows read from memory, also when a row is longer
// than a block or the file ends early, inside a block or where one ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

#include "framework/streams.h"
#include "platform/adapter.h"
#include "surfaces/detail/bmp_rows.h"
#include "surfaces/detail/bmp_rows_fixed.h"
#include "tests/surfaces/bitmap_loader_files.h"
#include "tests/surfaces/surface_blt_spy.h"

using namespace vorn;

namespace vorn::test {
namespace {

using vorn::plat::PixelLayout;

TVornPixelChannels Channels(DWORD a, DWORD r, DWORD g, DWORD b) {
  return {ChannelFormatOf(a), ChannelFormatOf(r), ChannelFormatOf(g), ChannelFormatOf(b)};
}
TVornPixelChannels ChannelsOfLayout(PixelLayout layout) { return ChannelsOf(vorn::plat::PixelFormatOf(layout)); }

TEST(BmpRowConverter, EveryRoutineStoresWhatTheReferenceConversionStores) {
  struct Case {
    const char* name;
    TVornPixelChannels channels;
    std::int32_t dstBytes;
    bool specialised;  // for 16- to 32-bit files
  };
  const Case cases[] = {
      {"XRGB8888", ChannelsOfLayout(PixelLayout::XRGB8888), 4, true},
      {"ARGB8888", ChannelsOfLayout(PixelLayout::ARGB8888), 4, true},
      {"RGB888", ChannelsOfLayout(PixelLayout::RGB888), 3, true},
      {"RGB565", ChannelsOfLayout(PixelLayout::RGB565), 2, true},
      {"RGB555", ChannelsOfLayout(PixelLayout::RGB555), 2, true},
      {"ARGB1555", ChannelsOfLayout(PixelLayout::ARGB1555), 2, true},
      {"ARGB4444", ChannelsOfLayout(PixelLayout::ARGB4444), 2, true},
      // Formats no routine is made for: the reference conversion itself runs.
      {"XBGR8888", Channels(0, 0xFF, 0xFF00, 0xFF0000), 4, false},
      {"A2R10G10B10", Channels(0xC0000000, 0x3FF00000, 0xFFC00, 0x3FF), 4, false},
      {"RGB565 in 8 bytes", ChannelsOfLayout(PixelLayout::RGB565), 8, false},
  };
  std::mt19937 rng(12);
  TBmpColorTable table;
  for (RGBQUAD& q : table) q = {BYTE(rng()), BYTE(rng()), BYTE(rng()), BYTE(rng())};
  for (const Case& c : cases)
    for (std::int32_t srcBytes = 1; srcBytes <= 4; ++srcBytes) {
      const TBmpRowConverter converter(srcBytes, c.dstBytes, c.channels, table);
      if (srcBytes > 1) {
        EXPECT_EQ(converter.Specialised(), c.specialised) << c.name << " from " << srcBytes;
      }
      // Each instruction set's routine too, not only the widest one the machine runs.
      std::vector<TBmpRowConverter::Routine> vector;
      for (auto* r : {vorn::bmp_rows_detail::Ssse3RowFor(srcBytes, c.channels, c.dstBytes),
                      vorn::bmp_rows_detail::Avx2RowFor(srcBytes, c.channels, c.dstBytes)})
        if (r) vector.push_back(r);
      const bool vectorFormat = c.specialised && srcBytes >= 3 && c.dstBytes != 3;
      if (__builtin_cpu_supports("ssse3")) {
        EXPECT_EQ(!vector.empty(), vectorFormat) << c.name << " from " << srcBytes;
      }
      // Lengths around the vector routines' sixteen pixels, so their ends are covered too.
      for (std::int64_t pixels : {0, 1, 15, 16, 17, 47, 100}) {
        SCOPED_TRACE(testing::Message() << c.name << " from " << srcBytes << " bytes, " << pixels << " pixels");
        std::vector<BYTE> src(std::size_t(pixels * srcBytes));
        for (BYTE& b : src) b = BYTE(rng());
        // Bytes a pixel value does not reach (beyond its 32 bits) stay as they were.
        std::vector<BYTE> expected(std::size_t(pixels * c.dstBytes + 8), 0xA5), got = expected;
        ConvertBmpRow(src.data(), srcBytes, expected.data(), c.dstBytes, pixels, c.channels, table);
        converter.Convert(src.data(), got.data(), pixels);
        ASSERT_EQ(got, expected);
        for (std::size_t k = 0; k < vector.size(); ++k) {
          std::vector<BYTE> fromVector(expected.size(), 0xA5);
          vector[k](converter, src.data(), fromVector.data(), pixels);
          ASSERT_EQ(fromVector, expected) << "vector routine " << k;
        }
      }
    }
}

TEST(BmpRowConverter, IndicesIntoAPalettizedSurfaceAreCopied) {
  TBmpColorTable table{};
  const TBmpRowConverter converter(1, 1, Channels(0, 0, 0, 0), table);
  const std::vector<BYTE> src{0, 7, 255, 128, 3};
  std::vector<BYTE> dst(5);
  converter.Convert(src.data(), dst.data(), 5);
  EXPECT_EQ(dst, src);
}

// A picture stored in a temporary file of its own, so tests running in parallel never share one.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    char name[] = "/tmp/vorn-bmp-rows-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(fd);
    path_ = name;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

class BmpRowReaderTest : public SurfaceTest {
 protected:
  // The surface's bytes after loading the file, read from a file or from memory, and what the
  // load logged.
  // Background 0x5A5A; or, when fresh, none: the surface is new and never written, and its
  // memory may be what a surface full of other bytes just gave back.
  std::vector<BYTE> Loaded(const BmpFile& f, LONG w, LONG h, PixelLayout layout, bool fromFile,
                           std::vector<std::string>& messages, std::optional<DWORD> background = 0x5A5A) {
    if (!background) Wrapper(w, h, layout)->FillRect({0, 0, w, h}, 0xA5A5A5A5);
    auto s = Wrapper(w, h, layout);
    if (background) s->FillRect({0, 0, w, h}, *background);
    ClearLog();
    const std::string bytes = f.Bytes();
    if (fromFile) {
      TempFile file(bytes);
      TFileStream stream(file.Path(), fmOpenRead);
      s->LoadFromStream(stream);
    } else {
      TMemoryStream stream;
      stream.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
      stream.SetPosition(0);
      s->LoadFromStream(stream);
    }
    DDSURFACEDESC2 d{};
    d.dwSize = kSizeDDSURFACEDESC2;
    EXPECT_EQ(s->FSurface->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    const BYTE* p = static_cast<const BYTE*>(d.lpSurface);
    std::vector<BYTE> out(p, p + std::size_t(d.lPitch) * d.dwHeight);
    s->FSurface->Unlock(nullptr);
    messages = Messages();
    return out;
  }
};

TEST_F(BmpRowReaderTest, FileLoadsMatchMemoryLoads) {
  const auto noise = [](LONG x, LONG y) { return DWORD(0x9E3779B9u * DWORD(x * 31 + y * 1009 + 5)); };
  struct Case {
    const char* name;
    LONG width, height;  // of the picture
    std::size_t fileBytes;
    LONG surfaceW, surfaceH;
    bool readError;
    WORD bitCount = 24;
    DWORD offBits = 54 + 1024;
  };
  // 1800-byte rows come 582 to a block of 1 MiB; the second block is short.
  constexpr std::size_t rows = 54 + 1024, row = 1800, longRow = 1200000;
  const Case cases[] = {
      {"many blocks", 600, 800, SIZE_MAX, 600, 800, false},
      // 1.2 MB rows, longer than a block: each read for the pixels shown, the rest skipped.
      {"rows longer than a block", 400000, 3, SIZE_MAX, 7, 3, false},
      // The file ends inside a row of the second block: the rows before it stay loaded.
      {"short file", 600, 800, rows + 700 * row + 900, 600, 800, true},
      // The first block comes back whole; only the next read finds the end.
      {"file ends where a block does", 600, 800, rows + 582 * row, 600, 800, true},
      {"short file, long rows", 400000, 4, rows + 2 * longRow + 5, 7, 4, true},
      // The rows start where the headers or the colour table end, so the stream is not moved.
      {"rows right after the headers", 300, 40, SIZE_MAX, 300, 40, false, 24, 54},
      {"indices right after the table", 300, 40, SIZE_MAX, 300, 40, false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpFile f;
    f.width = c.width;
    f.height = c.height;
    f.cutTo = c.fileBytes;
    f.pixel = noise;
    f.bitCount = c.bitCount;
    f.offBits = c.offBits;
    std::vector<std::string> memoryLog, fileLog;
    const std::vector<BYTE> fromMemory = Loaded(f, c.surfaceW, c.surfaceH, PixelLayout::XRGB8888, false, memoryLog);
    const std::vector<BYTE> fromFile = Loaded(f, c.surfaceW, c.surfaceH, PixelLayout::XRGB8888, true, fileLog);
    EXPECT_EQ(fromFile, fromMemory);
    EXPECT_EQ(fileLog, memoryLog);
    EXPECT_EQ(fileLog, c.readError ? Cp932({"LoadBMP中に、読み込みエラーが発生しました"}) : std::vector<std::string>{});
    // The bottom row is the file's first, converted.
    const std::size_t bottom = fromFile.size() - std::size_t(c.surfaceW) * 4;
    if (c.bitCount == 24) EXPECT_EQ(fromFile[bottom], BYTE(noise(0, c.height - 1)));
    else EXPECT_EQ(fromFile[bottom], BYTE(f.color(int(noise(0, c.height - 1) & 0xFF))));
  }
}

// A new surface's pixels that a load does not write read as zero, as on a surface zeroed first,
// also when the load covers the whole surface and its memory is never zeroed.
TEST_F(BmpRowReaderTest, NewSurfacesReadAsZeroWhereNothingIsLoaded) {
  const auto noise = [](LONG x, LONG y) { return DWORD(0x9E3779B9u * DWORD(x * 7 + y * 131 + 3)); };
  struct Case {
    const char* name;
    LONG width, height;  // of the picture, on a 40x30 surface
    std::size_t rowsWritten;
    PixelLayout layout;
  };
  const Case cases[] = {
      {"covering", 40, 30, SIZE_MAX, PixelLayout::XRGB8888},
      {"covering, 24-bit surface", 40, 30, SIZE_MAX, PixelLayout::RGB888},
      {"covering, 16-bit surface", 40, 30, SIZE_MAX, PixelLayout::RGB565},
      {"short file", 40, 30, 20, PixelLayout::XRGB8888},
      {"narrower", 39, 30, SIZE_MAX, PixelLayout::XRGB8888},
      {"lower", 40, 29, SIZE_MAX, PixelLayout::RGB565},
  };
  for (const Case& c : cases)
    for (bool fromFile : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (fromFile ? ", from a file" : ", from memory"));
      BmpFile f;
      f.width = c.width;
      f.height = c.height;
      f.rowsWritten = c.rowsWritten;
      f.pixel = noise;
      std::vector<std::string> zeroedLog, freshLog;
      const std::vector<BYTE> zeroed = Loaded(f, 40, 30, c.layout, fromFile, zeroedLog, 0);
      const std::vector<BYTE> fresh = Loaded(f, 40, 30, c.layout, fromFile, freshLog, std::nullopt);
      EXPECT_EQ(fresh, zeroed);
      EXPECT_EQ(freshLog, zeroedLog);
    }
}

}  // namespace
}  // namespace vorn::test
