// BlitBlock, the unscaled copy without geometry that the surface's direct path draws with,
// against Blit for the same copy, pixel for pixel (padding bytes included): every layout, rows
// shorter and longer than the vectors, odd pitches and starts, keyed and not.
#include <gtest/gtest.h>

#include "platform/blit/detail/blit_small.h"
#include "tests/platform/blit/blit_cases.h"

namespace vorn::plat {
namespace {

TEST(BlitBlock, DrawsWhatBlitDraws) {
  struct Key {
    bool on;
    DWORD low, high;
  };
  const Key keys[] = {{false, 0, 0}, {true, 0x0F0F0F0F, 0x0F0F0F0F}, {true, 0x0F0F0F0F, 0x3C3C3C3C},
                      {true, 0x3C3C3C3C, 0x0F0F0F0F}};
  for (PixelLayout layout : test::kAllLayouts)
    for (LONG width : {1, 3, 4, 5, 8, 15, 16, 17, 33})
      for (const Key& k : keys) {
        SCOPED_TRACE(::testing::Message() << "layout " << int(layout) << ", width " << width << ", key " << k.on
                                          << " " << k.low << "-" << k.high);
        test::TestImage src(layout, 40, 12);
        src.Randomize(5, {0x0F0F0F0F, 0x3C3C3C3C});
        test::TestImage expected(layout, 45, 14, 3, 2);
        expected.Randomize(8);
        test::TestImage actual = expected;
        const RECT from{2, 1, 2 + width, 11}, to{4, 3, 4 + width, 13};
        Blit(expected.Buffer(), src.Buffer(), {from, to, to, k.on, k.low, k.high, false, false});

        const int bpp = Info(layout).bytesPerPixel;
        const PixelBuffer& d = actual.Buffer();
        const PixelBuffer& s = src.Buffer();
        const blit_detail::KeyRange key = blit_detail::MaskedKey(k.low, k.high, layout);
        const bool keyed = k.on && blit_detail::KeysAny(k.low, k.high, layout);
        BlitBlock(bpp,
                  {d.Row(to.Top) + to.Left * bpp, d.pitch, s.Row(from.Top) + from.Left * bpp, s.pitch, width,
                   from.Height()},
                  keyed ? &key : nullptr);
        EXPECT_EQ(test::FirstDifference(expected, actual), "");
      }
}

}  // namespace
}  // namespace vorn::plat
