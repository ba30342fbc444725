// Drawings spread over most of a surface, as a sprite scene draws them: past the few
// rectangles a fill record follows one by one, the next whole fill must still reach every
// pixel drawn on, and every pixel it did not reach must still hold its colour.
#include <random>
#include <vector>

#include "tests/platform/platform_fixture.h"

namespace vorn::plat::test {
namespace {

class SpreadTest : public PlatformTest {};

TEST_F(SpreadTest, AWholeFillAfterManySpreadDrawingsLeavesOnlyItsColour) {
  constexpr LONG kW = 64, kH = 48;
  constexpr DWORD kClear = 0x203040, kInk = 0xE0D0C0;
  auto sheet = Offscreen(8, 8);
  ASSERT_EQ(Fill(sheet.Get(), nullptr, kInk), DD_OK);
  RECT hole{2, 2, 6, 6};
  ASSERT_EQ(Fill(sheet.Get(), &hole, 0x000001), DD_OK);
  DDCOLORKEY key{1, 1};
  ASSERT_EQ(sheet->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  auto s = Offscreen(kW, kH);
  // Read from a copy: a lock counts as drawing everywhere, and would hide what a fill skips.
  auto copy = Offscreen(kW, kH);
  const auto read = [&](LONG x, LONG y) { return Pixel(copy.Get(), x, y) & 0xFFFFFF; };
  std::mt19937 rng(3);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(Fill(s.Get(), nullptr, kClear), DD_OK);
    // Sprites, keyed and not, first far apart (each its own rectangle), then over most of it.
    std::vector<DWORD> expected(kW * kH, kClear);
    for (int i = 0; i < 10 + 15 * round; ++i) {
      const LONG x = LONG(rng() % (kW - 8)), y = LONG(rng() % (kH - 8));
      const bool keyed = rng() % 2;
      RECT to{x, y, x + 8, y + 8};
      ASSERT_EQ(s->Blt(&to, sheet.Get(), nullptr, DDBLT_WAIT | (keyed ? DDBLT_KEYSRC : 0), nullptr), DD_OK);
      for (LONG v = 0; v < 8; ++v)
        for (LONG u = 0; u < 8; ++u)
          if (!keyed || !hole.Contains({u, v, u + 1, v + 1}))
            expected[std::size_t((y + v) * kW + x + u)] = hole.Contains({u, v, u + 1, v + 1}) ? 0x000001 : kInk;
    }
    ASSERT_EQ(copy->Blt(nullptr, s.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    long wrong = 0;
    for (LONG y = 0; y < kH; ++y)
      for (LONG x = 0; x < kW; ++x) wrong += read(x, y) != expected[std::size_t(y * kW + x)];
    EXPECT_EQ(wrong, 0) << "drawn";
  }
  ASSERT_EQ(Fill(s.Get(), nullptr, kClear), DD_OK);
  ASSERT_EQ(copy->Blt(nullptr, s.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  long left = 0;
  for (LONG y = 0; y < kH; ++y)
    for (LONG x = 0; x < kW; ++x) left += read(x, y) != kClear;
  EXPECT_EQ(left, 0) << "filled";
}

}  // namespace
}  // namespace vorn::plat::test
