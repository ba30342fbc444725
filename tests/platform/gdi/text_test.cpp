/*
 * Checks how logical fonts are matched to font files and how text is measured and drawn. Matching
 * is tested directly on the font system, while the other tests select a font into the context of a
 * small test surface, call the GDI text functions and inspect metrics or raw pixels. Drawing tests
 * count pixels of the text colour as ink rather than comparing with stored pictures. Text colour,
 * background colour and mode belong to the context, so they are set before the text is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/detail/font_system.h"
#include "tests/platform/gdi/test_surface.h"

namespace {

using vorn::plat::gditest::TestSurface;
using vorn::plat::PixelLayout;

constexpr BYTE kShiftJisCharset = 128;

LOGFONTA Font(const char* face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONTA f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfCharSet = kShiftJisCharset;
  // Copying at most LF_FACESIZE - 1 bytes into the zeroed structure keeps the last byte zero, so a
  // long face name is cut but still terminated.
  std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

// Selects a font made from a logical font while alive.
class WithFont {
 public:
  // Declare this after the surface whose context it uses: locals are destroyed in reverse order,
  // and the destructor still needs that context.
  WithFont(HDC dc, const LOGFONTA& log) : dc_(dc), font_(CreateFontIndirectA(&log)) {
    previous_ = SelectObject(dc_, font_);
  }
  // The previous object goes back into the context first, so the font is no longer selected there
  // when it is deleted.
  ~WithFont() {
    SelectObject(dc_, previous_);
    DeleteObject(font_);
  }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previous_;
};

SIZE Extent(HDC dc, const std::string& text) {
  SIZE size{};
  // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that yields
  // a value. A failed call is recorded and the test goes on with the size it has.
  EXPECT_TRUE(GetTextExtentPoint32A(dc, text.data(), int(text.size()), &size));
  return size;
}

TEST(Fonts, JapaneseGothicNamesResolveToTheIpaFonts) {
  struct Case {
    const char* name;
    const char* family;
  } cases[] = {
      {"ＭＳ Ｐゴシック", "IPAPGothic"},
      {"MS PGothic", "IPAPGothic"},
      {"ＭＳ ゴシック", "IPAGothic"},
      {"MS Gothic", "IPAGothic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vorn::plat::gdi::FontMatch match;
    // Fatal on failure, since the checks below read the match this call fills in.
    ASSERT_TRUE(vorn::plat::gdi::MatchFont(Font(c.name, -12), match));
    EXPECT_EQ(match.family, c.family);
    EXPECT_FALSE(match.synthBold);
  }
}

TEST(Fonts, OnlyStylesTheFileLacksAreSynthesised) {
  struct Case {
    const char* name;
    LONG weight;
    bool italic, synthBold, synthItalic;
  } cases[] = {
      {"ＭＳ Ｐゴシック", FW_BOLD, false, true, false},
      {"ＭＳ Ｐゴシック", FW_NORMAL, true, false, true},
      {"DejaVu Sans", FW_BOLD, true, false, false},  // the family has bold and oblique files
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.weight << " " << c.italic);
    LOGFONTA log = Font(c.name, -12, c.weight);
    log.lfItalic = c.italic;
    vorn::plat::gdi::FontMatch match;
    ASSERT_TRUE(vorn::plat::gdi::MatchFont(log, match));
    EXPECT_EQ(match.synthBold, c.synthBold);
    EXPECT_EQ(match.synthItalic, c.synthItalic);
  }
}

TEST(Fonts, TheProportionalGothicIsWhatTextIsMeasuredWith) {
  TestSurface s(1, 1, PixelLayout::XRGB8888);
  {
    // The inner scope ends this selection before the fixed-width font is chosen. Narrow and wide
    // letters must differ here and measure the same there.
    WithFont f(s.dc(), Font("ＭＳ Ｐゴシック", -12));
    EXPECT_LT(Extent(s.dc(), "iiii").cx, Extent(s.dc(), "WWWW").cx);
  }
  WithFont f(s.dc(), Font("ＭＳ ゴシック", -12));
  EXPECT_EQ(Extent(s.dc(), "iiii").cx, Extent(s.dc(), "WWWW").cx);
}

TEST(Fonts, HeightsFollowTheSignOfLfHeightAndBoldSynthesisWidens) {
  TestSurface s(1, 1, PixelLayout::XRGB8888);
  // Kept outside the scopes so that values measured under three different fonts can be compared
  // once those fonts are gone.
  TEXTMETRICA em{}, cell{};
  SIZE normal{}, bold{};
  {
    WithFont f(s.dc(), Font("ＭＳ Ｐゴシック", -12));
    ASSERT_TRUE(GetTextMetricsA(s.dc(), &em));
    normal = Extent(s.dc(), "VpX=123");
  }
  {
    WithFont f(s.dc(), Font("ＭＳ Ｐゴシック", 12));
    ASSERT_TRUE(GetTextMetricsA(s.dc(), &cell));
  }
  {
    WithFont f(s.dc(), Font("ＭＳ Ｐゴシック", -12, FW_BOLD));
    bold = Extent(s.dc(), "VpX=123");
  }
  EXPECT_EQ(em.tmHeight - em.tmInternalLeading, 12);  // negative: the character height
  EXPECT_EQ(cell.tmHeight, 12);                       // positive: the cell height
  EXPECT_EQ(em.tmAscent + em.tmDescent, em.tmHeight);
  EXPECT_EQ(normal.cy, em.tmHeight);
  EXPECT_EQ(bold.cx, normal.cx + 7);  // one pixel per synthesised bold character
}

TEST(Fonts, AMissingFaceFallsBackToTheDefaultSansFont) {
  TestSurface s(40, 20, PixelLayout::XRGB8888);
  WithFont f(s.dc(), Font("No Such Face Anywhere", -12));
  SetBkMode(s.dc(), TRANSPARENT);
  SetTextColor(s.dc(), RGB(255, 255, 255));
  ASSERT_TRUE(TextOutA(s.dc(), 0, 0, "Ab", 2));
  // The buffer starts zeroed and the background is transparent, so a nonzero pixel can only come
  // from a glyph.
  int ink = 0;
  for (LONG y = 0; y < 20; ++y)
    for (LONG x = 0; x < 40; ++x) ink += s.Raw(x, y) != 0;
  EXPECT_GT(ink, 10);
}

// The default sans font has no kanji: they come from a font that has them, not as the same
// missing-glyph box.
TEST(Fonts, CharactersTheFaceLacksAreDrawnFromAFontThatHasThem) {
  // One list of raw pixels per character, row by row, so that comparing the lists compares the two
  // drawn pictures.
  std::vector<DWORD> shapes[2];
  const char* kanji[] = {"漢", "字"};
  for (int i = 0; i < 2; ++i) {
    TestSurface s(24, 24, PixelLayout::XRGB8888);
    WithFont f(s.dc(), Font("DejaVu Sans", -16));
    SetTextColor(s.dc(), RGB(255, 255, 255));
    SetBkColor(s.dc(), RGB(0, 0, 0));
    // The count is in bytes, not characters: each of these kanji takes three in UTF-8.
    ASSERT_TRUE(TextOutA(s.dc(), 0, 0, kanji[i], 3));
    for (LONG y = 0; y < 24; ++y)
      for (LONG x = 0; x < 24; ++x) shapes[i].push_back(s.Raw(x, y));
  }
  EXPECT_NE(shapes[0], shapes[1]);
  EXPECT_GT(std::count(shapes[0].begin(), shapes[0].end(), 0xFFFFFFu), 30);
}

// Opaque text on a buffer prefilled with a sentinel: inside the box every pixel is the text
// or the background colour's stored value, with some ink; outside, the sentinel is untouched.
TEST(Text, GlyphsInTheTextColourOnTheBackgroundInsideTheBoxAndNothingOutside) {
  const auto palette = vorn::plat::gditest::TestPalette();
  struct Case {
    PixelLayout layout;
    const PALETTEENTRY* palette;
    // Raw values expected in the buffer, not COLORREFs. Red fills the top five bits of RGB565,
    // 0xF800, and blue the low five, 0x001F; in the test palette pure red is entry 10 and pure
    // blue entry 12.
    DWORD sentinel, text, back;
  } cases[] = {
      {PixelLayout::XRGB8888, nullptr, 0x00ABCDEF, 0xFF0000, 0x0000FF},
      {PixelLayout::RGB565, nullptr, 0x1234, 0xF800, 0x001F},
      {PixelLayout::Pal8, palette.data(), 77, 10, 12},
  };
  const std::string text = "VpX=123 ｶﾅ漢";
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.layout));
    TestSurface s(120, 30, c.layout, c.palette);
    s.Fill(c.sentinel);
    WithFont f(s.dc(), Font("ＭＳ Ｐゴシック", -12));
    SetTextColor(s.dc(), RGB(255, 0, 0));
    SetBkColor(s.dc(), RGB(0, 0, 255));
    // Measured with the same font as the drawing below, because this size decides which pixels
    // count as inside the box.
    const SIZE box = Extent(s.dc(), text);
    ASSERT_GT(box.cx, 40);
    ASSERT_TRUE(TextOutA(s.dc(), 5, 7, text.data(), int(text.size())));
    int ink = 0, back = 0;
    for (LONG y = 0; y < 30; ++y) {
      for (LONG x = 0; x < 120; ++x) {
        const DWORD v = s.Raw(x, y);
        // The box is half-open: a width of 50 would cover x from 5 to 54, and x = 55 must still
        // hold the sentinel.
        if (x >= 5 && x < 5 + box.cx && y >= 7 && y < 7 + box.cy) {
          // Only the two exact values pass, so a blend of text and background along a glyph edge
          // would fail.
          ASSERT_TRUE(v == c.text || v == c.back) << x << "," << y << " holds " << v;
          (v == c.text ? ink : back)++;
        } else {
          ASSERT_EQ(v, c.sentinel) << x << "," << y;
        }
      }
    }
    EXPECT_GT(ink, 60);
    EXPECT_GT(back, ink);
  }
}

TEST(Text, TransparentTextLeavesTheBackgroundAndDrawsTheSameInk) {
  // The opaque surface serves as the reference for where ink belongs; the other must match it
  // pixel by pixel.
  TestSurface opaque(60, 20, PixelLayout::XRGB8888), clear(60, 20, PixelLayout::XRGB8888);
  clear.Fill(0x00ABCDEF);
  for (TestSurface* s : {&opaque, &clear}) {
    // A stock font is not owned by the test, so it is selected directly instead of through
    // WithFont, which would delete it.
    SelectObject(s->dc(), GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(s->dc(), RGB(0, 255, 0));
  }
  SetBkMode(clear.dc(), TRANSPARENT);
  TextOutA(opaque.dc(), 2, 2, "Text", 4);
  TextOutA(clear.dc(), 2, 2, "Text", 4);
  int ink = 0;
  for (LONG y = 0; y < 20; ++y) {
    for (LONG x = 0; x < 60; ++x) {
      // The opaque background keeps its default white, so pure green marks ink and nothing else.
      const bool inked = opaque.Raw(x, y) == 0x00FF00;
      ink += inked;
      EXPECT_EQ(clear.Raw(x, y), inked ? 0x00FF00u : 0x00ABCDEFu) << x << "," << y;
    }
  }
  EXPECT_GT(ink, 20);
}

TEST(Text, UnderlineSpansTheBoxBelowTheBaseline) {
  TestSurface s(80, 30, PixelLayout::XRGB8888);
  LOGFONTA log = Font("ＭＳ Ｐゴシック", -16);
  log.lfUnderline = TRUE;
  WithFont f(s.dc(), log);
  SetTextColor(s.dc(), RGB(255, 255, 255));
  TEXTMETRICA tm{};
  GetTextMetricsA(s.dc(), &tm);
  const SIZE box = Extent(s.dc(), "ab");
  TextOutA(s.dc(), 0, 0, "ab", 2);
  bool found = false;
  for (LONG y = tm.tmAscent; y < box.cy && !found; ++y) {
    bool full = true;
    for (LONG x = 0; x < box.cx; ++x) full = full && s.Raw(x, y) == 0xFFFFFF;
    found = full;
  }
  EXPECT_TRUE(found);
}

TEST(Text, TextPartlyOutsideTheBufferIsClippedAndBadInputIsRefusedOrReplaced) {
  TestSurface s(16, 8, PixelLayout::RGB888);
  WithFont f(s.dc(), Font("ＭＳ Ｐゴシック", -20));
  const std::string text = "WWWWWWWW";
  // Starts above and left of the buffer, then near its lower right corner, then far outside. At
  // INT32_MAX - 3, adding the text's width or height exceeds 32 bits. Text that misses the buffer
  // still counts as success.
  for (POINT p : {POINT{-7, -9}, POINT{10, 3}, POINT{INT32_MIN, 0}, POINT{INT32_MAX - 3, INT32_MAX - 3}}) {
    EXPECT_TRUE(TextOutA(s.dc(), p.x, p.y, text.data(), int(text.size())));
  }
  EXPECT_EQ(s.Raw(15, 7), 0xFFFFFFu);  // the white background of the clipped box at (10, 3)
  // A cut multi-byte character and stray bytes draw as replacement glyphs; only count bytes are read.
  const char cut[] = {'\xE3', '\x81', '\xFF', 'A'};
  // The count of 3 stops before the 'A', leaving a cut sequence and a stray byte.
  EXPECT_TRUE(TextOutA(s.dc(), 0, 0, cut, 3));
  EXPECT_FALSE(TextOutA(s.dc(), 0, 0, "x", -1));
  EXPECT_FALSE(TextOutA(s.dc(), 0, 0, nullptr, 2));
  // A null pointer is accepted only with a count of zero, where there is nothing to read; with a
  // count of 2 it is refused above.
  EXPECT_TRUE(TextOutA(s.dc(), 0, 0, nullptr, 0));
  EXPECT_TRUE(s.GuardsIntact());
}

}  // namespace
