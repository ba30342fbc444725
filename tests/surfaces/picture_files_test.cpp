// The picture files of every kind the loader reads (made by data/make_picture_fixtures.py, each
// beside the picture it must give), loaded through the public calls into surfaces of several
// formats, and the failures a program sees.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "framework/last_error.h"
#include "framework/streams.h"
#include "surfaces/gen_surface.h"
#include "surfaces/detail/png_picture.h"
#include "tests/surfaces/surface_blt_spy.h"

namespace vorn::test {
namespace {

using vorn::plat::PixelLayout;

struct Expected {
  LONG width = 0, height = 0;
  std::vector<BYTE> rgba;  // top row first
  const BYTE* At(LONG x, LONG y) const { return rgba.data() + 4 * (std::size_t(y) * std::size_t(width) + std::size_t(x)); }
};

Expected ReadExpected(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::uint32_t size[2] = {};
  in.read(reinterpret_cast<char*>(size), sizeof size);
  Expected e{LONG(size[0]), LONG(size[1]), std::vector<BYTE>(std::size_t(size[0]) * size[1] * 4)};
  in.read(reinterpret_cast<char*>(e.rgba.data()), std::streamsize(e.rgba.size()));
  return e;
}

std::vector<std::filesystem::path> Pictures() {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(VORN_PICTURES_DIR))
    if (entry.path().extension() != ".rgba") out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

class PictureFilesTest : public SurfaceTest {
 protected:
  static DWORD Px(TVornGenSurface& s, LONG x, LONG y) { return Pixel(s.FSurface.Get(), x, y); }
};

TEST_F(PictureFilesTest, EveryKindOfFileGivesItsPictureInEveryFormat) {
  const auto pictures = Pictures();
  ASSERT_GE(pictures.size(), 30u);
  for (const auto& path : pictures) {
    const Expected e = ReadExpected(std::filesystem::path(path).replace_extension(".rgba"));
    for (PixelLayout layout : {PixelLayout::ARGB8888, PixelLayout::RGB565, PixelLayout::ARGB1555}) {
      SCOPED_TRACE(testing::Message() << path.filename() << " into layout " << int(layout));
      auto s = Wrapper(e.width, e.height, layout);
      ClearLog();
      EXPECT_TRUE(s->LoadFromFile(path.string()));
      EXPECT_EQ(Messages(), Cp932({path.string() + " をサーフェスに読み込みます"}));
      const TVornPixelChannels channels = ChannelsOf(vorn::plat::PixelFormatOf(layout));
      for (LONG y = 0; y < e.height; ++y) {
        for (LONG x = 0; x < e.width; ++x) {
          const BYTE* c = e.At(x, y);
          ASSERT_EQ(Px(*s, x, y), ARGBToPixel(channels, c[3], c[0], c[1], c[2])) << x << "," << y;
        }
      }
    }
  }
}

// On a palettized surface an 8-bit palette picture keeps its indices; every other picture is
// drawn from the top-left corner with its colours mapped to the surface's palette.
TEST_F(PictureFilesTest, PalettizedSurfacesGetIndicesOrNearestColours) {
  PALETTEENTRY entries[256];
  for (int i = 0; i < 256; ++i) entries[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
  vorn::plat::ComPtr<IDirectDrawPalette> palette;
  ASSERT_EQ(machine_.DDraw()->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, palette.Put(), nullptr), DD_OK);
  const auto grey = [](const BYTE* c) {
    // The nearest grey by squared distance (the lowest on a tie) is the rounded mean.
    int best = 0, bestDistance = INT32_MAX;
    for (int g = 0; g < 256; ++g) {
      const int d = (c[0] - g) * (c[0] - g) + (c[1] - g) * (c[1] - g) + (c[2] - g) * (c[2] - g);
      if (d < bestDistance) best = g, bestDistance = d;
    }
    return DWORD(best);
  };
  struct {
    const char* file;
    bool indices;
  } const cases[] = {{"png_palette8.png", true}, {"bmp8_rle.bmp", true},   {"png_palette4.png", false},
                     {"png_rgb16.png", false},   {"bmp4_rle.bmp", false},  {"bmp24_core_header.bmp", false},
                     {"bmp1_bit.bmp", false},    {"png_rgb8_interlaced.png", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path path = std::filesystem::path(VORN_PICTURES_DIR) / c.file;
    const Expected e = ReadExpected(std::filesystem::path(path).replace_extension(".rgba"));
    // One column and one row short: the picture's left and bottom (indices) or top (drawn) part.
    auto s = Wrapper(e.width - 1, e.height - 1, PixelLayout::Pal8);
    ASSERT_EQ(s->FSurface->SetPalette(palette.Get()), DD_OK);
    EXPECT_TRUE(s->LoadFromFile(path.string()));
    for (LONG y = 0; y < e.height - 1; ++y) {
      for (LONG x = 0; x < e.width - 1; ++x) {
        if (c.indices) {
          // The generator's palette entry i has red (37 i) mod 256, one red for each index.
          EXPECT_EQ((Px(*s, x, y) * 37) & 0xFF, DWORD(e.At(x, y + 1)[0])) << x << "," << y;
        } else {
          ASSERT_EQ(Px(*s, x, y), grey(e.At(x, y))) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(PictureFilesTest, TransparentPixelsTakeTheColourKeyWhenAsked) {
  const std::filesystem::path dir(VORN_PICTURES_DIR);
  for (const char* file : {"png_rgb8_trns.png", "png_palette4_trns.png", "png_rgba8.png", "bmp32_v5_alpha.bmp"}) {
    SCOPED_TRACE(file);
    const Expected e = ReadExpected((dir / file).replace_extension(".rgba"));
    for (bool asked : {false, true}) {
      auto s = Wrapper(e.width, e.height, PixelLayout::RGB565);
      s->SetColorKey(0x1234);
      s->FTransparentToColorKey = asked;
      EXPECT_TRUE(s->LoadFromFile((dir / file).string()));
      const TVornPixelChannels channels = ChannelsOf(vorn::plat::PixelFormatOf(PixelLayout::RGB565));
      int keyed = 0;
      for (LONG y = 0; y < e.height; ++y) {
        for (LONG x = 0; x < e.width; ++x) {
          const BYTE* c = e.At(x, y);
          const bool transparent = asked && c[3] == 0;
          keyed += transparent;
          ASSERT_EQ(Px(*s, x, y), transparent ? 0x1234u : ARGBToPixel(channels, c[3], c[0], c[1], c[2])) << x << "," << y;
        }
      }
      EXPECT_EQ(keyed > 0, asked);
    }
  }
  // A surface with alpha keeps the alpha instead.
  const Expected e = ReadExpected(dir / "png_rgba8.rgba");
  auto s = Wrapper(e.width, e.height, PixelLayout::ARGB8888);
  s->FTransparentToColorKey = true;
  s->SetColorKey(0x1234);
  EXPECT_TRUE(s->LoadFromFile((dir / "png_rgba8.png").string()));
  EXPECT_EQ(Px(*s, 0, 0) >> 24, DWORD(e.At(0, 0)[3]));
}

}  // namespace
}  // namespace vorn::test
