// The sample archive holds the game's two pictures: loaded through it, surfaces of every kind
// get exactly the pixels the loose files give.
#include <gtest/gtest.h>

#include "tests/archive/archive_bytes.h"
#include "tests/surfaces/surface_blt_spy.h"

namespace vorn::test {
namespace {

class SampleArchive : public SurfaceTest {};

// Loads each picture twice into surfaces of equal size and layout, once from the loose file and
// once from the archive, and compares them pixel by pixel.
TEST_F(SampleArchive, PicturesLoadPixelIdenticalToTheLooseFiles) {
  const std::string data = VORN_DATA_DIR;
  for (const char* picture : {"map01.bmp", "char01.bmp"}) {
    const Bytes bmp = ReadDataFile(picture);
    // The height read below takes bytes 22 to 25, so the file needs at least 26.
    ASSERT_GE(bmp.size(), 26u);
    const auto width = LONG(vorn::hca::GetU32(&bmp[18])), height = LONG(vorn::hca::GetU32(&bmp[22]));
    for (const vorn::plat::PixelLayout layout : {vorn::plat::PixelLayout::RGB565, vorn::plat::PixelLayout::XRGB8888,
                                           vorn::plat::PixelLayout::RGB888, vorn::plat::PixelLayout::Pal8}) {
      SCOPED_TRACE(testing::Message() << picture << " on layout " << int(layout));
      auto fromFile = Wrapper(width, height, layout);
      auto fromArchive = Wrapper(width, height, layout);
      // The two surfaces start with different values, so a pixel that neither load writes counts
      // as differing.
      fromFile->FillRect({0, 0, width, height}, 0x5A);
      fromArchive->FillRect({0, 0, width, height}, 0xA5);
      fromFile->LoadFromFile(data + "/" + picture);
      // Drops the lines logged so far, so the exact comparison below sees only what the archive
      // load writes.
      ClearLog();
      fromArchive->LoadFromArchive(data + "/pictures.hca", picture);
      EXPECT_EQ(Messages(), Cp932({"アーカイブ " + data + "/pictures.hca から、サーフェスに " + picture + " を読み込みます"}));
      // Counting gives one failure with the number of wrong pixels instead of one failure for each
      // pixel.
      int differing = 0;
      for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
          differing += Pixel(fromFile->FSurface.Get(), x, y) != Pixel(fromArchive->FSurface.Get(), x, y);
      EXPECT_EQ(differing, 0);
    }
  }
}

TEST_F(SampleArchive, AnEntryTheArchiveLacksIsLoggedAndLeavesTheSurface) {
  auto s = Wrapper(4, 4, vorn::plat::PixelLayout::RGB565);
  s->FillRect({0, 0, 4, 4}, 0x1234);
  ClearLog();
  // The path has a backslash here, and the expected log line repeats it unchanged. The failure is
  // reported through the log; an exception leaving this call would fail the test.
  s->LoadFromArchive(std::string(VORN_DATA_DIR) + "\\pictures.hca", "MAP02.BMP");
  EXPECT_EQ(Messages(), Cp932({"アーカイブ " + std::string(VORN_DATA_DIR) + "\\pictures.hca から、サーフェスに MAP02.BMP を読み込みます",
                               "アーカイブからのビットマップの読み取りに失敗しました"}));
  // The last pixel still holds the fill value, so the failed load has not overwritten it.
  EXPECT_EQ(Pixel(s->FSurface.Get(), 3, 3), 0x1234u);
}

}  // namespace
}  // namespace vorn::test
