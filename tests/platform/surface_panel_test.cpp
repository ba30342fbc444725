// An opaque panel copied onto a back buffer after every clear: where the clear left the panel's
// last copy in place, whatever else the clear wrote over it must still be painted again.
#include <algorithm>

#include "tests/platform/frame_sequence.h"
#include "tests/platform/platform_fixture.h"

namespace vorn::plat::test {
namespace {

constexpr DWORD kClear = 0x203040, kPanel = 0x000000, kInk = 0xE0D0C0, kKey = 0x000001;

class PanelTest : public PlatformTest {
 protected:
  void Blt(IDirectDrawSurface7* dst, RECT to, IDirectDrawSurface7* src, RECT from, DWORD flags) {
    ASSERT_EQ(dst->Blt(&to, src, &from, DDBLT_WAIT | flags, nullptr), DD_OK);
  }
};

// A sprite under the panel's first copy, a few frames of the panel alone, then a sprite whose
// every pixel is keyed over it: the panel shows whole, in an off-screen back buffer and in a
// flip chain's.
TEST_F(PanelTest, APanelCopiedOverAClearedDrawingShowsWhole) {
  auto sheet = Offscreen(32, 16);
  ASSERT_EQ(Fill(sheet.Get(), nullptr, kInk), DD_OK);
  RECT keyed{16, 0, 32, 16};
  ASSERT_EQ(Fill(sheet.Get(), &keyed, kKey), DD_OK);
  DDCOLORKEY key{kKey, kKey};
  ASSERT_EQ(sheet->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  auto panel = Offscreen(160, 120);
  ASSERT_EQ(Fill(panel.Get(), nullptr, kPanel), DD_OK);
  const RECT ink{0, 0, 16, 16}, allKeyed{16, 0, 32, 16}, whole{0, 0, 160, 120};
  const RECT onBack{160, 120, 320, 240};

  for (const bool flipChain : {false, true}) {
    SCOPED_TRACE(flipChain ? "flip chain" : "off-screen back buffer");
    FlipChain chain;
    ComPtr<IDirectDrawSurface7> back;
    if (flipChain) {
      ASSERT_EQ(dd_->SetCooperativeLevel(kWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
      ASSERT_EQ(dd_->SetDisplayMode(640, 480, 32, 0, 0), DD_OK);
      chain = MakeFlipChain(dd_.Get(), DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
      ASSERT_TRUE(chain.front && chain.back);
      back = chain.back;
    } else {
      back = Offscreen(320, 240);
    }
    const auto flip = [&] {
      if (flipChain) {
        ASSERT_EQ(chain.front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
      }
    };
    ASSERT_EQ(Fill(back.Get(), nullptr, kClear), DD_OK);
    Blt(back.Get(), {150, 110, 166, 126}, sheet.Get(), ink, DDBLT_KEYSRC);
    Blt(back.Get(), onBack, panel.Get(), whole, 0);
    flip();
    // A flip chain's two buffers take turns: the last two frames show both.
    for (int frame = 0; frame < 6; ++frame) {
      ASSERT_EQ(Fill(back.Get(), nullptr, kClear), DD_OK);
      Blt(back.Get(), onBack, panel.Get(), whole, 0);
      if (frame >= 4) {
        Blt(back.Get(), {160, 120, 176, 136}, sheet.Get(), allKeyed, DDBLT_KEYSRC);
        const Image shown = ReadPixels(back.Get(), onBack, DDLOCK_READONLY);
        EXPECT_EQ(std::count(shown.pixels.begin(), shown.pixels.end(), kPanel), 160 * 120) << "frame " << frame;
      }
      flip();
    }
    if (flipChain) {
      ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
      ASSERT_EQ(dd_->SetCooperativeLevel(kWindow, DDSCL_NORMAL), DD_OK);
    }
  }
}

}  // namespace
}  // namespace vorn::plat::test
