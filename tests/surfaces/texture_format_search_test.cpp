// The texture-format search on its own: splitting wish lists, the wished search and the
// recommended search over format lists in a device's order, with their log lines.
#include "surfaces/detail/texture_format_search.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "framework/detail/cp932.h"
#include "platform/adapter.h"
#include "platform/d3d.h"
#include "surfaces/vorn_log.h"
#include "tests/log_reader.h"

using namespace vorn;

namespace {

using vorn::plat::PixelFormatOf;
using vorn::plat::PixelLayout;
using Lines = std::vector<std::string>;

// Gives each test a fresh log file and fresh switches, and feeds format lists to the search
// callbacks in a fixed order, so results and log lines can be compared exactly. The log file and
// the switches are globals, which is why TearDown puts the default log name back.
class TextureSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("vorn-texture-") + info->name() + ".debug";
    // The name of a parameterised test can hold a '/', which would turn the file name into a path
    // through a folder.
    for (char& c : name)
      if (c == '/') c = '_';
    vorn::LogFile = TDebugLogFile(name);
    vorn::Switches = TVornLogSwitches{};
    // Detailed lines need DebugMessage as well; the fresh TVornLogSwitches already has that one
    // on.
    vorn::Switches.DetailedLog = true;
  }
  void TearDown() override {
    std::remove(vorn::LogFile.Path().c_str());
    vorn::LogFile = TDebugLogFile("vorn.debug");
  }
  // The log's messages, without their numbers, against expected texts converted to CP932.
  static Lines Messages() {
    Lines out;
    // The prefix "debug#00001 ... " is 6 + 5 + 5 = 16 characters long. This holds while the line
    // number has five digits; a line shorter than 16 would make substr throw.
    for (const std::string& line : ReadLogLines(vorn::LogFile.Path())) out.push_back(line.substr(16));
    return out;
  }
  static Lines Cp932(const Lines& utf8) {
    Lines out;
    for (const std::string& s : utf8) out.push_back(vorn::detail::Utf8ToCp932(s));
    return out;
  }
  // Runs one enumeration over formats as a device would, until the callback stops it.
  static int Enumerate(const std::vector<DDPIXELFORMAT>& formats, LPD3DENUMPIXELFORMATSCALLBACK callback,
                       TTextureFormatSearch& search) {
    int seen = 0;
    // Each format is copied, because the callback takes a pointer to a mutable one and the list is
    // const.
    for (DDPIXELFORMAT f : formats) {
      // Counted before the call, so the format that stops the enumeration is included in the
      // result.
      ++seen;
      if (callback(&f, &search) == D3DENUMRET_CANCEL) break;
    }
    return seen;
  }
};

std::string FormatLine(PixelLayout layout) {
  const DDPIXELFORMAT f = PixelFormatOf(layout);
  // The Japanese text takes 48 bytes in UTF-8; with a ten-digit bit count and the four masks the
  // line reaches 113 bytes, so 128 leave room for the closing zero.
  char line[128];
  std::snprintf(line, sizeof line, "列挙されたテクスチャフォーマット...BitCount=%u Mask=(%.8X,%.8X,%.8X,%.8X)", f.dwRGBBitCount,
                f.dwRGBAlphaBitMask, f.dwRBitMask, f.dwGBitMask, f.dwBBitMask);
  return line;
}

TEST_F(TextureSearchTest, WishListsSplitAtSemicolonsIntoTrimmedNonEmptyNames) {
  const struct {
    const char* text;
    Lines names;
  } cases[] = {
      {"RGB565; ARGB1555 ;;PAL8", {"RGB565", "ARGB1555", "PAL8"}},
      {";;; ; \t", {}},
      {"", {}},
      {"\tPAL8\r\n;X", {"PAL8", "X"}},
      {"RGB 565", {"RGB 565"}},  // only the ends are trimmed
  };
  for (const auto& c : cases) {
    TStringList list;
    // The list starts with one entry to show that splitting appends to it and that the returned
    // count covers just the names added.
    list.Add("earlier");
    EXPECT_EQ(SplitFormatList(c.text, list), int(c.names.size())) << c.text;
    Lines got;
    // Index 0 is the "earlier" entry, so the names from the split start at 1.
    for (int i = 1; i < list.Count(); ++i) got.push_back(list[i]);
    EXPECT_EQ(got, c.names) << c.text;
  }
}

TEST_F(TextureSearchTest, AnEarlierWishReplacesTheBestAndTheFirstWishStopsTheEnumeration) {
  TTextureFormatSearch search;
  SplitFormatList("RGB565; ARGB1555 ;;PAL8", search.Wishes);
  // ARGB1555 comes first and meets wish 1, then RGB565 meets wish 0 and replaces it. No wish ranks
  // higher than 0, so the callback cancels there.
  const std::vector<DDPIXELFORMAT> formats = {PixelFormatOf(PixelLayout::ARGB1555), PixelFormatOf(PixelLayout::RGB565),
                                              PixelFormatOf(PixelLayout::Pal8)};
  EXPECT_EQ(Enumerate(formats, EnumWishedFormat, search), 2);  // PAL8 is never seen
  // BestIndex counts wishes from 0, while the log lines below count them from 1.
  EXPECT_EQ(search.BestIndex, 0);
  EXPECT_EQ(vorn::plat::LayoutOf(search.BestFormat), PixelLayout::RGB565);
  EXPECT_EQ(Messages(), Cp932(Lines{FormatLine(PixelLayout::ARGB1555), "第2希望 : ARGB1555 に合致",
                               FormatLine(PixelLayout::RGB565), "第1希望 : RGB565 に合致"}));
}

TEST_F(TextureSearchTest, AmongFormatsMeetingTheSameWishTheFirstStays) {
  TTextureFormatSearch search;
  SplitFormatList("ARGB4444;RGB555", search.Wishes);
  // X1R5G5B5 and A1R5G5B5 both have five bits per colour.
  const std::vector<DDPIXELFORMAT> formats = {PixelFormatOf(PixelLayout::RGB555), PixelFormatOf(PixelLayout::ARGB1555)};
  // Two again, but here because the list ran out: ARGB4444, the first wish, is not on offer, so
  // nothing cancels the search.
  EXPECT_EQ(Enumerate(formats, EnumWishedFormat, search), 2);
  EXPECT_EQ(search.BestIndex, 1);
  EXPECT_EQ(vorn::plat::LayoutOf(search.BestFormat), PixelLayout::RGB555);
  // The second format is logged as enumerated but gets no match line, since it meets a wish no
  // better than the one already met.
  EXPECT_EQ(Messages(), Cp932(Lines{FormatLine(PixelLayout::RGB555), "第2希望 : RGB555 に合致", FormatLine(PixelLayout::ARGB1555)}));
}

TEST_F(TextureSearchTest, FourCCLuminanceAndBumpFormatsAreNeverTakenNorLogged) {
  const std::vector<DDPIXELFORMAT> odd = {vorn::plat::FourCCFormat(vorn::plat::MakeFourCC('D', 'X', 'T', '1')),
                                          vorn::plat::LuminanceFormat(8, 0), vorn::plat::LuminanceFormat(4, 4), vorn::plat::BumpFormat()};
  TTextureFormatSearch wished;
  SplitFormatList("PAL8;RGB565;ARGB4444;RGB800", wished.Wishes);
  // Four is the whole list, so an unusable format lets the enumeration go on rather than
  // cancelling it.
  EXPECT_EQ(Enumerate(odd, EnumWishedFormat, wished), 4);
  // -1 means that no wish has been met.
  EXPECT_EQ(wished.BestIndex, -1);
  TTextureFormatSearch recommended;
  recommended.TargetBitCount = 16;
  EXPECT_EQ(Enumerate(odd, EnumRecommendedFormat, recommended), 4);
  EXPECT_EQ(recommended.BestFormat.dwRGBBitCount, 0u);
  EXPECT_TRUE(Messages().empty());
}

// The recommended search over 5-6-5, X8R8G8B8 and PAL8 in that order, on each desktop depth.
TEST_F(TextureSearchTest, TheRecommendedFormatAimsAtTheDesktopWithoutEverTakingFewerBits) {
  const std::vector<DDPIXELFORMAT> formats = {PixelFormatOf(PixelLayout::RGB565), PixelFormatOf(PixelLayout::XRGB8888),
                                              PixelFormatOf(PixelLayout::Pal8)};
  const std::string good = "このフォーマットは良さそうですね", bad = "このフォーマットは不要ですね";
  // At 32 bits X8R8G8B8 replaces 5-6-5. At 24 it does not: 16 and 32 are both 8 bits away, and the
  // earlier format stays. At 8 PAL8 would fit exactly, yet it is refused because it has fewer bits
  // than the 5-6-5 already taken.
  const struct {
    int desktop;
    PixelLayout chosen;
    const char* x888;  // what the search says of X8R8G8B8
  } cases[] = {{16, PixelLayout::RGB565, "不要"}, {32, PixelLayout::XRGB8888, "良さそう"},
               {24, PixelLayout::RGB565, "不要"}, {8, PixelLayout::RGB565, "不要"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desktop);
    // The fixture is torn down and set up by hand for each case; otherwise Messages would also
    // return the lines of the cases before.
    TearDown();
    SetUp();
    TTextureFormatSearch search;
    search.TargetBitCount = c.desktop;
    search.BestFormat.dwSize = kSizeDDPIXELFORMAT;
    EXPECT_EQ(Enumerate(formats, EnumRecommendedFormat, search), 3);  // every format is seen
    EXPECT_EQ(vorn::plat::LayoutOf(search.BestFormat), c.chosen);
    EXPECT_EQ(Messages(), Cp932(Lines{FormatLine(PixelLayout::RGB565), good, FormatLine(PixelLayout::XRGB8888),
                                 std::string("このフォーマットは") + c.x888 + "ですね", FormatLine(PixelLayout::Pal8), bad}));
  }
}

TEST_F(TextureSearchTest, TheRecommendedSearchSkipsAlphaAndFormatsItCannotUse) {
  DDPIXELFORMAT pal4{};
  pal4.dwSize = kSizeDDPIXELFORMAT;
  pal4.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED4;
  pal4.dwRGBBitCount = 4;  // palettized, but under 8 bits
  DDPIXELFORMAT rgb8{};
  rgb8.dwSize = kSizeDDPIXELFORMAT;
  rgb8.dwFlags = DDPF_RGB;  // 8 bits without a palette
  rgb8.dwRGBBitCount = 8;
  DDPIXELFORMAT alphaOnly{};
  alphaOnly.dwSize = kSizeDDPIXELFORMAT;
  alphaOnly.dwFlags = DDPF_ALPHA;
  alphaOnly.dwRGBBitCount = 8;
  // The bit count and masks stay those of 5-6-5, so the cleared flags alone must rule this format
  // out.
  DDPIXELFORMAT notRgb = PixelFormatOf(PixelLayout::RGB565);
  notRgb.dwFlags = 0;
  TTextureFormatSearch search;
  // With a target of 32, ARGB8888 matches the depth exactly, which leaves its alpha as the reason
  // for skipping it.
  search.TargetBitCount = 32;
  const std::vector<DDPIXELFORMAT> formats = {PixelFormatOf(PixelLayout::ARGB8888), PixelFormatOf(PixelLayout::ARGB1555),
                                              pal4, rgb8, alphaOnly, notRgb};
  EXPECT_EQ(Enumerate(formats, EnumRecommendedFormat, search), 6);
  // A bit count of 0 in BestFormat is how the search shows that it took nothing.
  EXPECT_EQ(search.BestFormat.dwRGBBitCount, 0u);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
