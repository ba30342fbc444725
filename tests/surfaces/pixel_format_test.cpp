/*
 * Pins down the pixel-format helpers with DDPIXELFORMAT values built by hand, so no surface or
 * device is involved. Shared constants describe the usual 8, 16, 24 and 32-bit layouts, and tests
 * needing an odd layout build it in place. The tests go from single masks to packing, logging,
 * byte sizes and format names; packing and logging first turn a format into channels through
 * ChannelsOf.
 */
#include "surfaces/pixel_format.h"

#include <gtest/gtest.h>

namespace {

DDPIXELFORMAT Format(DWORD flags, DWORD bits, DWORD a, DWORD r, DWORD g, DWORD b) {
  DDPIXELFORMAT f{};
  f.dwSize = 32;
  f.dwFlags = flags;
  f.dwRGBBitCount = bits;
  f.dwRGBAlphaBitMask = a;
  f.dwRBitMask = r;
  f.dwGBitMask = g;
  f.dwBBitMask = b;
  return f;
}

const DDPIXELFORMAT kRGB565 = Format(DDPF_RGB, 16, 0, 0xF800, 0x07E0, 0x001F);
// The three colour masks already take all 16 bits, so the alpha mask sits on bit 16, above the
// pixel. The format serves to show that a name without alpha matches even when the format carries
// an alpha mask.
const DDPIXELFORMAT kARGB565 = Format(DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x10000, 0xF800, 0x07E0, 0x001F);
const DDPIXELFORMAT kRGB555 = Format(DDPF_RGB, 16, 0, 0x7C00, 0x03E0, 0x001F);
const DDPIXELFORMAT kARGB1555 = Format(DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x8000, 0x7C00, 0x03E0, 0x001F);
const DDPIXELFORMAT kARGB4444 = Format(DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0xF000, 0x0F00, 0x00F0, 0x000F);
const DDPIXELFORMAT kRGB888 = Format(DDPF_RGB, 24, 0, 0xFF0000, 0xFF00, 0xFF);
const DDPIXELFORMAT kXRGB8888 = Format(DDPF_RGB, 32, 0, 0xFF0000, 0xFF00, 0xFF);
const DDPIXELFORMAT kARGB8888 = Format(DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF);
const DDPIXELFORMAT kPal8 = Format(DDPF_RGB | DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0);

TEST(AnalyzeChannelMask, ShiftAndDropOfMasks) {
  struct Case {
    DWORD mask;
    std::int32_t shift, drop;
  };
  // The shift is the lowest set bit, and the drop is how many low bits an 8-bit component loses:
  // 0xF800 starts at bit 11 and has 5 bits, so 8 - 5 = 3. A gapped mask counts only its lowest run
  // (0x00F00F00 drops 4), ten bits drop 0 rather than -2, and an empty mask gives 32 and 8.
  for (const Case c : {Case{0x0000F800, 11, 3}, Case{0x000007E0, 5, 2}, Case{0x0000001F, 0, 3}, Case{0x00008000, 15, 7},
                       Case{0x00FF0000, 16, 0}, Case{0xFF000000, 24, 0}, Case{0x00000000, 32, 8},
                       Case{0x00F00F00, 8, 4}, Case{0x0003FF00, 8, 0}, Case{0x80000000, 31, 7}}) {
    // Starting from -1, which no case expects, shows that both outputs are written even for an
    // empty mask.
    std::int32_t shift = -1, drop = -1;
    AnalyzeChannelMask(c.mask, shift, drop);
    EXPECT_EQ(shift, c.shift) << std::hex << c.mask;
    EXPECT_EQ(drop, c.drop) << std::hex << c.mask;
  }
}

TEST(CountBits, CountsEveryPositionOfGappedMasks) {
  EXPECT_EQ(CountBits(0), 0);
  EXPECT_EQ(CountBits(0x00F00F00), 8);
  EXPECT_EQ(CountBits(0xFFFFFFFF), 32);
  EXPECT_EQ(CountBits(0x80000001), 2);
}

TEST(ARGBToPixel, PacksComponentsByTruncation) {
  struct Case {
    const char* name;
    DDPIXELFORMAT format;
    BYTE a, r, g, b;
    DWORD pixel;
  };
  // For 0x12, 0x34, 0x56 in 5-6-5: 0x12 >> 3 = 2 goes to bit 11 (0x1000), 0x34 >> 2 = 13 to bit 5
  // (0x01A0), and 0x56 >> 3 = 10 stays low, together 0x11AA.
  for (const Case& c : {
           Case{"565 example", kRGB565, 255, 0x12, 0x34, 0x56, 0x11AA},
           Case{"565 white", kRGB565, 255, 255, 255, 255, 0xFFFF},
           Case{"X888 ignores alpha", kXRGB8888, 0x77, 0x12, 0x34, 0x56, 0x00123456},
           Case{"A888 keeps alpha", kARGB8888, 0x77, 0x12, 0x34, 0x56, 0x77123456},
           Case{"1555 alpha is the top bit", kARGB1555, 0x80, 0xFF, 0, 0x08, 0xFC01},
           Case{"4444", kARGB4444, 0xF0, 0x10, 0x20, 0x3F, 0xF123},
           // Wider than 8 bits: the component lands in the channel's low bits.
           Case{"10-bit red", Format(DDPF_RGB, 32, 0, 0x3FF00000, 0, 0), 0, 0xAB, 0, 0, 0x0AB00000},
       }) {
    EXPECT_EQ(ARGBToPixel(ChannelsOf(c.format), c.a, c.r, c.g, c.b), c.pixel) << c.name;
  }
}

TEST(PixelFormatLogLine, ListsMasksAlphaFirstInUpperCaseHex) {
  EXPECT_EQ(PixelFormatLogLine(ChannelsOf(kRGB565)),
            "PixelFormat: AMask=00000000 RMask=0000F800 GMask=000007E0 BMask=0000001F");
  EXPECT_EQ(PixelFormatLogLine(ChannelsOf(kARGB8888)),
            "PixelFormat: AMask=FF000000 RMask=00FF0000 GMask=0000FF00 BMask=000000FF");
}

TEST(BytesPerPixel, PalettizedIsOneByteWhateverItsBitCount) {
  EXPECT_EQ(BytesPerPixel(kPal8), 1);
  EXPECT_EQ(BytesPerPixel(Format(DDPF_PALETTEINDEXED8, 32, 0, 0, 0, 0)), 1);
  EXPECT_EQ(BytesPerPixel(kRGB565), 2);
  EXPECT_EQ(BytesPerPixel(kRGB888), 3);
  EXPECT_EQ(BytesPerPixel(kXRGB8888), 4);
  // Whole bytes come from a division that truncates, so 15 bits give 1, not 2.
  EXPECT_EQ(BytesPerPixel(Format(DDPF_RGB, 15, 0, 0, 0, 0)), 1);
}

TEST(MatchFormatName, NamesAgainstFormats) {
  struct Case {
    const char* name;
    DDPIXELFORMAT format;
    bool matches;
  };
  // A name without alpha compares colour widths only, so RGB555 accepts A1R5G5B5; a name with
  // alpha needs the alpha bits too. Case matters, and a prefix such as D3D_ is tolerated while
  // XRGB8888 is not.
  for (const Case& c : {
           Case{"PAL8", kPal8, true},
           Case{"PAL8", Format(DDPF_PALETTEINDEXED8, 32, 0, 0, 0, 0), true},
           Case{"pal8", kPal8, false},
           Case{"PAL8", kRGB565, false},
           Case{"RGB565", kRGB565, true},
           Case{"RGB565", kARGB565, true},
           Case{"RGB565", kRGB555, false},
           Case{"RGB555", kARGB1555, true},
           Case{"RGB888", kRGB888, true},
           Case{"RGB888", kXRGB8888, true},
           Case{"RGB888", kARGB8888, true},
           Case{"ARGB1555", kARGB1555, true},
           Case{"ARGB1555", kRGB555, false},
           Case{"ARGB4444", kARGB4444, true},
           Case{"ARGB8888", kARGB8888, true},
           Case{"ARGB8888", kXRGB8888, false},
           Case{"ARGB155", kARGB1555, false},
           Case{"XRGB8888", kXRGB8888, false},
           Case{"D3D_RGB565", kRGB565, true},
           Case{"RGB5x5", kRGB565, false},
           Case{"ARGB1x55", kARGB1555, false},
           Case{"R5G6B5", kRGB565, false},
           Case{"", kRGB565, false},
       }) {
    EXPECT_EQ(MatchFormatName(c.name, c.format), c.matches) << c.name;
  }
}

}  // namespace
