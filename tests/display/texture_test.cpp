// Textures on a running 3D display: the format chosen from a wish list or recommended for the
// desktop, the log of each search, the memory, the colour key, and what a texture does when no
// device or no surface can be had.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/detail/cp932.h"
#include "tests/display/d3d_fixture.h"

namespace vorn::test {
namespace {

using vorn::plat::PixelFormatOf;
using vorn::plat::PixelLayout;

// Repeats the program's line for a listed format. The Japanese text takes 3 bytes a character in
// UTF-8, so a line with a two-digit bit count is 105 bytes long and fits the buffer. Longer
// wording needs a larger one, or snprintf cuts the line.
std::string FormatLine(const DDPIXELFORMAT& f) {
  char line[128];
  std::snprintf(line, sizeof line, "列挙されたテクスチャフォーマット...BitCount=%u Mask=(%.8X,%.8X,%.8X,%.8X)", f.dwRGBBitCount,
                f.dwRGBAlphaBitMask, f.dwRBitMask, f.dwGBitMask, f.dwBBitMask);
  return line;
}

std::string MasksLine(PixelLayout layout) { return PixelFormatLogLine(ChannelsOf(PixelFormatOf(layout))); }

// The lines of the wished search over formats that meet no wish: every RGB and palettized one.
Lines UnmetWishLines(const std::vector<DDPIXELFORMAT>& formats) {
  // A format LayoutOf does not recognise leaves no line in the search, so it is skipped here too.
  // The order is that of the device's list.
  Lines lines;
  for (const DDPIXELFORMAT& f : formats)
    if (vorn::plat::LayoutOf(f)) lines.push_back(FormatLine(f));
  return lines;
}

const std::string kGood = "このフォーマットは良さそうですね";
const std::string kNeedless = "このフォーマットは不要ですね";
const std::string kVideo = "テクスチャをビデオメモリに配置します";
const std::string kSystem = "テクスチャをシステムメモリに配置します";
const std::string kNotFound = "希望のテクスチャフォーマットが見つかりませんでした。Halcyra 推奨のフォーマットを列挙します";
const std::string kFailed = "テクスチャ用サーフェスを作れませんでした";

// What the recommended search writes over the standard machine's formats on a 32-bit desktop:
// 5-6-5 is taken, X1-5-5-5 is no nearer, X8R8G8B8 is, PAL8 has fewer bits; the others are
// skipped without a line.
Lines Recommended32() {
  return {FormatLine(PixelFormatOf(PixelLayout::RGB565)),   kGood,
          FormatLine(PixelFormatOf(PixelLayout::RGB555)),   kNeedless,
          FormatLine(PixelFormatOf(PixelLayout::XRGB8888)), kGood,
          FormatLine(PixelFormatOf(PixelLayout::Pal8)),     kNeedless};
}

class TextureTest : public D3DTest {
 protected:
  explicit TextureTest(vorn::plat::AdapterConfig c = vorn::plat::StandardAdapterConfig()) : D3DTest(std::move(c)) {}
  // A texture made on the display, with the log of its creation.
  std::unique_ptr<TVornGenSurface> Make(const std::string& formats, DWORD key = 0, int w = 32, int h = 16) {
    // The wrapper starts without a surface, and its constructor writes a line of empty masks. The
    // log is cleared after it, so what remains comes from CreateTexture.
    auto t = std::make_unique<TVornGenSurface>(&Vorn(), nullptr, 0, 0);
    ClearLog();
    t->CreateTexture(w, h, key, formats);
    return t;
  }
  static PixelLayout Layout(TVornGenSurface& t) {
    DDSURFACEDESC2 d{};
    d.dwSize = kSizeDDSURFACEDESC2;
    EXPECT_EQ(t.FSurface->GetSurfaceDesc(&d), DD_OK);
    // An unrecognised format reads as Pal8, which none of the tests expects as the chosen layout,
    // so it fails their comparison.
    return vorn::plat::LayoutOf(d.ddpfPixelFormat).value_or(PixelLayout::Pal8);
  }
  static DWORD Caps(TVornGenSurface& t) {
    DDSCAPS2 caps{};
    EXPECT_EQ(t.FSurface->GetCaps(&caps), DD_OK);
    return caps.dwCaps;
  }
};

// The search runs over the device's formats and compares each with the wishes. Meeting wish 1 ends
// it, as nothing can rank higher, so no further format is logged. The remaining checks cover the
// key, the size, the description and the channel masks set after creation.
TEST_F(TextureTest, TheFirstWishMetStopsTheSearchAndTheTextureIsSetUp) {
  Start();
  auto t = Make("RGB565;ARGB1555", 0x1234);
  // The device lists 5-6-5 first: the first wish is met at once.
  EXPECT_EQ(LogMessages(), Cp932({"指定のテクスチャフォーマットを探索します…", FormatLine(PixelFormatOf(PixelLayout::RGB565)),
                                  "第1希望 : RGB565 に合致", kVideo, MasksLine(PixelLayout::RGB565)}));
  ASSERT_TRUE(t->FSurface);
  EXPECT_EQ(Layout(*t), PixelLayout::RGB565);
  EXPECT_EQ(Caps(*t) & (DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY), DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY);
  DDCOLORKEY key{};
  ASSERT_EQ(t->FSurface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  EXPECT_EQ(key.dwColorSpaceLowValue, 0x1234u);
  EXPECT_EQ(t->FColorKey, 0x1234u);
  EXPECT_EQ(t->FWidth, 32);
  EXPECT_EQ(t->FClipRect, Rect(0, 0, 32, 16));
  EXPECT_EQ(t->FDesc.dwWidth, 32u);
  EXPECT_EQ(t->FRed.Mask, 0xF800u);
}

class SecondFormatTest : public TextureTest {
 protected:
  // The order of this list matters: the device offers the second wish before the first.
  SecondFormatTest() : TextureTest(Listing({PixelLayout::ARGB1555, PixelLayout::RGB565, PixelLayout::Pal8})) {}
  static vorn::plat::AdapterConfig Listing(std::initializer_list<PixelLayout> layouts) {
    vorn::plat::AdapterConfig c = vorn::plat::StandardAdapterConfig();
    c.textureFormats.clear();
    for (PixelLayout l : layouts) c.textureFormats.push_back(PixelFormatOf(l));
    return c;
  }
};

TEST_F(SecondFormatTest, AWishMetLaterReplacesAnEarlierOneAndTheMatchFollowsItsFormatLine) {
  Start();
  // Spaces around a name are ignored. ARGB1555 meets wish 2 and is held for the time being; RGB565
  // then meets wish 1, replaces it and ends the search, so PAL8 gets no line.
  auto t = Make("RGB565; ARGB1555 ;;PAL8");
  EXPECT_EQ(LogMessages(),
            Cp932({"指定のテクスチャフォーマットを探索します…", FormatLine(PixelFormatOf(PixelLayout::ARGB1555)),
                   "第2希望 : ARGB1555 に合致", FormatLine(PixelFormatOf(PixelLayout::RGB565)), "第1希望 : RGB565 に合致",
                   kVideo, MasksLine(PixelLayout::RGB565)}));
  EXPECT_EQ(Layout(*t), PixelLayout::RGB565);
}

TEST_F(TextureTest, WishListsChooseAlphaFormatsOrFallBackToTheRecommendedOne) {
  Start();
  // A reference into the adapter's configuration: the expected lines follow its order, with
  // ARGB4444 as the fourth format after three that do not fit.
  const std::vector<DDPIXELFORMAT>& formats = adapter_->Config().textureFormats;
  const struct {
    const char* wishes;
    PixelLayout chosen;
    Lines search;  // the lines between the first line and the placement line
  } cases[] = {
      {"ARGB4444", PixelLayout::ARGB4444,
       Concat({UnmetWishLines({formats.begin(), formats.begin() + 3}),
               {FormatLine(PixelFormatOf(PixelLayout::ARGB4444)), "第1希望 : ARGB4444 に合致"}})},
      {"ARGB8565;RGB800", PixelLayout::XRGB8888, Concat({UnmetWishLines(formats), {kNotFound}, Recommended32()})},
      {";; ; ", PixelLayout::XRGB8888, Concat({UnmetWishLines(formats), {kNotFound}, Recommended32()})},
  };
  // When no wish is met, the log shows the whole list, the not-found line, and then the
  // recommended search from its beginning, all within one CreateTexture call.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wishes);
    auto t = Make(c.wishes);
    EXPECT_EQ(LogMessages(), Cp932(Concat({{"指定のテクスチャフォーマットを探索します…"}, c.search, {kVideo, MasksLine(c.chosen)}})));
    ASSERT_TRUE(t->FSurface);
    EXPECT_EQ(Layout(*t), c.chosen);
  }
}

// The recommended choice for each desktop depth, through the whole display.
class DesktopTest : public TextureTest, public ::testing::WithParamInterface<std::pair<DWORD, PixelLayout>> {
 protected:
  DesktopTest() : TextureTest(Desktop(GetParam().first)) {}
  static vorn::plat::AdapterConfig Desktop(DWORD bits) {
    vorn::plat::AdapterConfig c = vorn::plat::StandardAdapterConfig();
    c.desktop.bitsPerPixel = bits;
    return c;
  }
};

TEST_P(DesktopTest, WithoutWishesTheRecommendedFormatFollowsTheDesktop) {
  Start();
  auto t = Make("");
  // The lines in between vary with the depth, so the first line, naming the search, and the last,
  // naming the chosen masks, are compared.
  const Lines log = LogMessages();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), vorn::detail::Utf8ToCp932("Halcyra 推奨のテクスチャフォーマットを探索します…"));
  EXPECT_EQ(log.back(), vorn::detail::Utf8ToCp932(MasksLine(GetParam().second)));
  ASSERT_TRUE(t->FSurface);
  EXPECT_EQ(Layout(*t), GetParam().second);
}

// X8R8G8B8 is taken on the 32-bit desktop; the other three depths settle on 5-6-5, even 24 bits.
// The last argument names the cases, such as 32Bits.
INSTANTIATE_TEST_SUITE_P(Depths, DesktopTest,
                         ::testing::Values(std::pair{32u, PixelLayout::XRGB8888}, std::pair{24u, PixelLayout::RGB565},
                                           std::pair{16u, PixelLayout::RGB565}, std::pair{8u, PixelLayout::RGB565}),
                         [](const auto& info) { return std::to_string(info.param.first) + "Bits"; });

TEST_F(TextureTest, TheRecommendedSearchOnA32BitDesktopLogsEveryUsableFormat) {
  Start();
  auto t = Make("");
  EXPECT_EQ(LogMessages(), Cp932(Concat({{"Halcyra 推奨のテクスチャフォーマットを探索します…"}, Recommended32(),
                                         {kVideo, MasksLine(PixelLayout::XRGB8888)}})));
}

class SoftwareTextureTest : public TextureTest {
 protected:
  SoftwareTextureTest() : TextureTest(Machine(false, false)) {}
};

TEST_F(SoftwareTextureTest, WithoutAHardwareDeviceATextureLiesInSystemMemory) {
  Start();
  auto t = Make("RGB565");
  const Lines log = LogMessages();
  ASSERT_GE(log.size(), 2u);
  // The placement line is the last but one, just before the masks.
  EXPECT_EQ(log[log.size() - 2], vorn::detail::Utf8ToCp932(kSystem));
  EXPECT_TRUE(Caps(*t) & DDSCAPS_SYSTEMMEMORY);
}

TEST_F(TextureTest, ATextureBlitsOntoTheBackBufferWithItsColourKey) {
  Start();
  // The key 0 matches pixels with zero in all four channels, so a cleared texel is transparent to
  // a keyed blit.
  auto t = Make("ARGB4444", 0x0000);
  t->FillRect(Rect(0, 0, 32, 16), 0x0000);   // keyed out
  // In 4-4-4-4 this is alpha 15, red 0, green 15, blue 0. It must follow the full fill, which
  // would wipe it out.
  t->FillRect(Rect(0, 0, 8, 8), 0xF0F0);      // opaque green
  TVornGenSurface& back = *Vorn().BackBuffer;
  back.FillRect(Rect(0, 0, 64, 64), 0x0000FF);
  // Source and target are both 32 x 16, so nothing is scaled. Target (12, 12) takes texel (2, 2),
  // inside the green square; (30, 20) takes texel (20, 10), which holds the key and leaves the
  // blue.
  ASSERT_EQ(back.Blt(t.get(), Rect(10, 10, 42, 26), Rect(0, 0, 32, 16), DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
  EXPECT_EQ(back.ReadPixel(12, 12), 0x00FF00u);
  EXPECT_EQ(back.ReadPixel(30, 20), 0x0000FFu);  // the key let the blue through
}

TEST_F(TextureTest, WithoutADeviceOrASurfaceTheTextureStaysEmptyAndSaysSo) {
  Configure([](TVorn& v) { v.SetDebugOption({ddoDebugMessage, ddoDetailedLog}); });  // Use3D off
  MakeForm();
  auto t = Make("RGB565", 5, 8, 8);
  // The error is the sole line: without a device no format search begins, and no surface is asked
  // for.
  EXPECT_EQ(LogMessages(), Cp932({ErrorLine(kFailed, DDERR_INVALIDOBJECT)}));
  EXPECT_FALSE(t->FSurface);
  EXPECT_TRUE(t->IsLost());
  EXPECT_EQ(t->ReadPixel(1, 1), 0u);
}

// One refusal is enough here. A plain surface would try system memory next; a texture makes a
// single attempt, so the call after the armed failure does not take place.
TEST_F(TextureTest, ARefusedSurfaceWithoutHaltLeavesTheTextureEmpty) {
  Start([](TVorn& v) { v.SetDebugOption({ddoDebugMessage, ddoDetailedLog}); });
  adapter_->Faults().FailCall("CreateSurface", 1, DDERR_OUTOFVIDEOMEMORY);
  auto t = Make("RGB565");
  const Lines log = LogMessages();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), vorn::detail::Utf8ToCp932(ErrorLine(kFailed, DDERR_OUTOFVIDEOMEMORY)));  // no colour key, no masks
  EXPECT_TRUE(t->IsLost());
  // The result is not checked: the point is that drawing from an empty texture returns.
  Vorn().BackBuffer->Blt(t.get(), Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), DDBLT_WAIT, nullptr);  // nothing breaks
}

TEST_F(TextureTest, AFailedEnumerationMeetsNoWishAndTheRecommendedSearchFollows) {
  Start();
  // The failure hits the first enumeration alone. The wished search sees no formats and logs none,
  // then the recommended search enumerates again and gets the full list.
  adapter_->Faults().FailCall("EnumTextureFormats", 1, DDERR_GENERIC);
  auto t = Make("RGB565");
  EXPECT_EQ(LogMessages(), Cp932(Concat({{"指定のテクスチャフォーマットを探索します…", kNotFound}, Recommended32(),
                                         {kVideo, MasksLine(PixelLayout::XRGB8888)}})));
  EXPECT_EQ(Layout(*t), PixelLayout::XRGB8888);
}

using TextureDeathTest = TextureTest;

// Start is inside the guarded statement, so the display is made in the child process that halts. A
// return from Make would end the statement normally and fail the test.
TEST_F(TextureDeathTest, ARefusedTextureHaltsUnderTheHaltOption) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Start();
        adapter_->Faults().FailCall("CreateSurface", 1, DDERR_OUTOFVIDEOMEMORY);
        Make("RGB565");
        std::fprintf(stderr, "creation returned\n");
      },
      ::testing::ExitedWithCode(VornHaltExitCode), "");
}

}  // namespace
}  // namespace vorn::test
