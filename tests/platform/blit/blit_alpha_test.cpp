// Blends: hand-computed pixels for the rule in blit.h (rounding, weights, keys, destination
// alpha, untouched pixels), then every fast blend routine against the generic one, pixel for
// pixel, over every pair of layouts, the weights where rounding and shortcuts turn, and the
// geometry table.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "platform/blit/detail/blit_drive.h"
#include "tests/platform/blit/blit_cases.h"

namespace vorn::plat {
namespace {

using test::Geometry;
using test::kAllLayouts;
using test::kGeometries;
using test::TestImage;

TestImage Row(PixelLayout layout, const std::vector<DWORD>& pixels) {
  TestImage img(layout, LONG(pixels.size()), 1);
  for (std::size_t x = 0; x < pixels.size(); ++x) img.Set(LONG(x), 0, pixels[x]);
  return img;
}

std::vector<DWORD> RowOf(const TestImage& img) {
  std::vector<DWORD> out;
  for (LONG x = 0; x < img.Buffer().width; ++x) out.push_back(img.At(x, 0));
  return out;
}

BlitParams Blend(LONG width, bool pixelAlpha, bool constant, BYTE constAlpha = 255) {
  const RECT r{0, 0, width, 1};
  BlitParams p{r, r, r};
  p.alphaSrc = pixelAlpha;
  p.alphaConst = constant;
  p.constAlpha = constAlpha;
  return p;
}

class BlendRules : public ::testing::TestWithParam<BlitRoutine> {
 protected:
  std::vector<DWORD> Run(PixelLayout dstLayout, std::vector<DWORD> dst, const TestImage& src, const BlitParams& p) {
    TestImage out = Row(dstLayout, dst);
    GetParam()(out.Buffer(), src.Buffer(), p);
    return RowOf(out);
  }
};

TEST_P(BlendRules, ChannelsRoundToTheNearestAndFullWeightsAreExact) {
  // Source white, black, 0x80 grey and red over destinations of 0x40 grey, white and blue.
  const TestImage src = Row(PixelLayout::XRGB8888, {0xFFFFFF, 0x000000, 0x808080, 0xFF0000});
  const std::vector<DWORD> dst{0x404040, 0xFFFFFF, 0x404040, 0x0000FF};
  struct Case {
    BYTE alpha;
    std::vector<DWORD> expected;
  };
  const Case cases[] = {
      {255, {0xFFFFFF, 0x000000, 0x808080, 0xFF0000}},
      {128, {0xA0A0A0, 0x7F7F7F, 0x606060, 0x80007F}},  // 0x40 + 0xBF*128/255 = 159.9 -> 160
      {127, {0x9F9F9F, 0x808080, 0x606060, 0x7F0080}},  // (64*128 + 255*127 + 127) / 255 = 159
      {1, {0x414141, 0xFEFEFE, 0x404040, 0x0100FE}},
      {0, {0x404040, 0xFFFFFF, 0x404040, 0x0000FF}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Run(PixelLayout::XRGB8888, dst, src, Blend(4, false, true, c.alpha)), c.expected) << int(c.alpha);
}

TEST_P(BlendRules, WeightsComeFromPixelsConstantsOrBoth) {
  // Alpha 0xFF, 0x80, 0x00 and 0x40 on white, over black.
  const TestImage src = Row(PixelLayout::ARGB8888, {0xFFFFFFFF, 0x80FFFFFF, 0x00FFFFFF, 0x40FFFFFF});
  const std::vector<DWORD> black(4, 0xFF000000);
  EXPECT_EQ(Run(PixelLayout::ARGB8888, black, src, Blend(4, true, false)),
            (std::vector<DWORD>{0xFFFFFFFF, 0xFF808080, 0xFF000000, 0xFF404040}));
  // The constant overrides the pixels' alpha ...
  EXPECT_EQ(Run(PixelLayout::ARGB8888, black, src, Blend(4, false, true, 0x80)), std::vector<DWORD>(4, 0xFF808080));
  // ... and with both they multiply: 0x80 * 0x80 / 255 = 64.25 -> 0x40, 0x40 * 0x80 / 255 = 32.1 -> 0x20.
  EXPECT_EQ(Run(PixelLayout::ARGB8888, black, src, Blend(4, true, true, 0x80)),
            (std::vector<DWORD>{0xFF808080, 0xFF404040, 0xFF000000, 0xFF202020}));

  // Narrow alphas widen like channels: 4444's 0x8 is 0x88, 1555's bit is all or nothing.
  const TestImage a4444 = Row(PixelLayout::ARGB4444, {0x8FFF, 0x0FFF});
  EXPECT_EQ(Run(PixelLayout::XRGB8888, {0, 0}, a4444, Blend(2, true, false)), (std::vector<DWORD>{0x888888, 0}));
  const TestImage a1555 = Row(PixelLayout::ARGB1555, {0xFC00, 0x7C00});
  EXPECT_EQ(Run(PixelLayout::RGB565, {0x001F, 0x001F}, a1555, Blend(2, true, false)),
            (std::vector<DWORD>{0xF800, 0x001F}));
}

TEST_P(BlendRules, DestinationAlphaAccumulatesAsOver) {
  // A half-covered pixel over a transparent one keeps half cover; over an opaque one, opaque.
  const TestImage src = Row(PixelLayout::ARGB8888, {0x80FF0000, 0x80FF0000, 0x80FF0000});
  EXPECT_EQ(Run(PixelLayout::ARGB8888, {0x00000000, 0xFF000000, 0x400000FF}, src, Blend(3, true, false)),
            (std::vector<DWORD>{0x80800000, 0xFF800000, 0xA080007F}));  // 128 + 64 * 127 / 255 = 159.9
  // 4444 destination: alpha and colours narrowed by dropping low bits.
  EXPECT_EQ(Run(PixelLayout::ARGB4444, {0x0000}, Row(PixelLayout::ARGB8888, {0x80FFFFFF}), Blend(1, true, false)),
            (std::vector<DWORD>{0x8888}));
}

TEST_P(BlendRules, KeyedAndWeightlessPixelsLeaveTheDestinationAsItIs) {
  // XRGB8888's unused top byte: kept where nothing is drawn, zero where a blend is stored.
  const TestImage src = Row(PixelLayout::ARGB8888, {0xFF00FF00, 0x00123456, 0xFF0000FF, 0x80FFFFFF});
  BlitParams p = Blend(4, true, false);
  p.keySrc = true;
  p.keyLow = p.keyHigh = 0xFF00FF00;  // the key includes alpha on a layout with alpha
  EXPECT_EQ(Run(PixelLayout::XRGB8888, std::vector<DWORD>(4, 0xAB000000), src, p),
            (std::vector<DWORD>{0xAB000000, 0xAB000000, 0x000000FF, 0x00808080}));
  // A constant of 0 draws nothing at all.
  EXPECT_EQ(Run(PixelLayout::XRGB8888, std::vector<DWORD>(4, 0xAB000000), src, Blend(4, false, true, 0)),
            std::vector<DWORD>(4, 0xAB000000));
}

TEST_P(BlendRules, StretchesAndMirrorsPickPixelsAsCopiesDo) {
  const TestImage src = Row(PixelLayout::ARGB8888, {0xFF0000FF, 0x800000FF, 0x000000FF});
  BlitParams p = Blend(3, true, false);
  p.dst = p.clip = {0, 0, 5, 1};
  p.mirrorLeftRight = true;
  // Mirrored, 3 -> 5 picks 2 2 1 0 0.
  EXPECT_EQ(Run(PixelLayout::XRGB8888, std::vector<DWORD>(5, 0xFF0000), src, p),
            (std::vector<DWORD>{0xFF0000, 0xFF0000, 0x7F0080, 0x0000FF, 0x0000FF}));
}

TEST_P(BlendRules, PalettizedPicturesBlendThroughTheirPalettes) {
  TestImage pal = Row(PixelLayout::Pal8, {9});
  const PALETTEENTRY& e = pal.Buffer().palette[9];
  const auto half = [](int s) { return DWORD((s * 128 + 127) / 255); };
  EXPECT_EQ(Run(PixelLayout::XRGB8888, {0}, pal, Blend(1, false, true, 128)),
            (std::vector<DWORD>{half(e.peRed) << 16 | half(e.peGreen) << 8 | half(e.peBlue)}));
}

INSTANTIATE_TEST_SUITE_P(GenericAndSelected, BlendRules, ::testing::Values(&BlitGeneric, &Blit));

// Weights where the arithmetic turns: nothing, the least, both sides of a half, the most short
// of opaque, opaque.
constexpr BYTE kAlphas[] = {0, 1, 127, 128, 254, 255};

// Random pixels whose alpha cycles through kAlphas and two random values, so vectors see every
// mix of transparent, opaque and partial pixels.
void SetAlphas(TestImage& img) {
  const DWORD aMask = Info(img.Buffer().layout).aMask;
  if (aMask == 0) return;
  const MaskRun run = RunOf(aMask);
  for (LONG y = 0; y < img.Buffer().height; ++y)
    for (LONG x = 0; x < img.Buffer().width; ++x) {
      const DWORD v = img.At(x, y);
      const std::size_t pick = std::size_t(x * 7 + y * 3 + x / 8) % 8;
      if (pick < std::size(kAlphas))
        img.Set(x, y, (v & ~aMask) | (DWORD(kAlphas[pick]) >> (8 - run.bits) << run.shift));
    }
}

struct Weighting {
  bool pixelAlpha, constant;
  BYTE constAlpha;
};

std::vector<Weighting> Weightings() {
  std::vector<Weighting> out;
  for (BYTE a : kAlphas) out.push_back({false, true, a});
  for (BYTE a : {BYTE(255), BYTE(128), BYTE(1)}) out.push_back({true, a != 255, a});
  return out;
}

// Rows wider than a chunk of the column table test the chunks, not the arithmetic again.
const Weighting kWideWeightings[] = {{false, true, 127}, {true, true, 128}};

class FastBlends : public ::testing::TestWithParam<BlitIsa> {};

TEST_P(FastBlends, DrawExactlyWhatTheGenericRoutineDraws) {
  const BlitIsa isa = GetParam();
  if (!IsaAvailable(isa)) GTEST_SKIP() << "instruction set not available here";
  const std::vector<Weighting> all = Weightings();
  // Palettized blends are the generic routine's alone (checked below).
  for (PixelLayout from : kAllLayouts)
    for (PixelLayout to : kAllLayouts)
      for (const Geometry& g : kGeometries) {
        if (from == PixelLayout::Pal8 || to == PixelLayout::Pal8) continue;
        const std::span<const Weighting> weightings =
            g.dstW > blit_detail::kColumnChunk ? std::span<const Weighting>(kWideWeightings) : all;
        TestImage src(from, g.srcW, g.srcH);
        src.Randomize(17, {0x0F0F0F0F, 0x3C3C3C3C, 0xF81F});
        SetAlphas(src);
        TestImage start(to, g.dstW, g.dstH);
        start.Randomize(29);
        for (const Weighting& w : weightings) {
          if (w.pixelAlpha && Info(from).aMask == 0) continue;
          for (bool keyed : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "layouts " << int(from) << " -> " << int(to) << ", " << g.name
                                              << ", pixel alpha " << w.pixelAlpha << ", constant " << w.constant
                                              << " " << int(w.constAlpha) << ", keyed " << keyed);
            BlitParams p{g.src, g.dst, g.clip, keyed, 0x0F0F0F0F, 0x3C3C3C3C, g.mirrorLeftRight, g.mirrorUpDown};
            p.alphaSrc = w.pixelAlpha;
            p.alphaConst = w.constant;
            p.constAlpha = w.constAlpha;
            ASSERT_EQ(test::DifferenceFromGeneric(src, start, p, isa), "");
          }
        }
      }
}

// Without fast routines behind them the comparison above would compare the generic routine
// with itself.
TEST_P(FastBlends, RgbLayoutsHaveFastRoutines) {
  const BlitIsa isa = GetParam();
  if (!IsaAvailable(isa)) GTEST_SKIP() << "instruction set not available here";
  for (PixelLayout from : kAllLayouts)
    for (PixelLayout to : kAllLayouts)
      for (bool mirrored : {false, true}) {
        BlitParams p = Blend(8, Info(from).aMask != 0, true, 100);
        p.mirrorLeftRight = mirrored;
        const bool rgb = from != PixelLayout::Pal8 && to != PixelLayout::Pal8;
        EXPECT_EQ(SelectBlit(from, to, p, isa) != &BlitGeneric, rgb) << int(from) << " -> " << int(to);
      }
}

INSTANTIATE_TEST_SUITE_P(AllIsas, FastBlends, ::testing::ValuesIn(test::kAllIsas),
                         [](const auto& info) { return test::IsaName(info.param); });

}  // namespace
}  // namespace vorn::plat
