// Alpha-blended blits through the surface: per-pixel and constant alpha and their product, the
// constant's bit depth, keys, stretches, mirrors, clipping to a window, a source known to hold
// one colour, a primary's kept frame, and the calls that are refused.
#include <random>
#include <vector>

#include "platform/blit/detail/blit.h"
#include "tests/platform/platform_fixture.h"

namespace vorn::plat::test {
namespace {

using AlphaBltTest = PlatformTest;

// The raw pixels of a whole surface, or writes them, row after row, through a lock.
std::vector<DWORD> Read(IDirectDrawSurface7* s) {
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
  const DWORD bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
  const auto* bits = static_cast<const BYTE*>(d.lpSurface);
  std::vector<DWORD> out;
  for (DWORD y = 0; y < d.dwHeight; ++y)
    for (DWORD x = 0; x < d.dwWidth; ++x) {
      DWORD v = 0;
      for (DWORD b = 0; b < bytes; ++b) v |= DWORD(bits[y * d.lPitch + x * bytes + b]) << (8 * b);
      out.push_back(v);
    }
  EXPECT_EQ(s->Unlock(nullptr), DD_OK);
  return out;
}

void Write(IDirectDrawSurface7* s, const std::vector<DWORD>& pixels) {
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  const DWORD bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
  auto* bits = static_cast<BYTE*>(d.lpSurface);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    for (DWORD b = 0; b < bytes; ++b)
      bits[(i / d.dwWidth) * d.lPitch + (i % d.dwWidth) * bytes + b] = BYTE(pixels[i] >> (8 * b));
  ASSERT_EQ(s->Unlock(nullptr), DD_OK);
}

DDBLTFX Fx(DWORD constant = 0, DWORD bitDepth = 0) {
  DDBLTFX fx{};
  fx.dwSize = kSizeDDBLTFX;
  fx.dwAlphaSrcConst = constant;
  fx.dwAlphaSrcConstBitDepth = bitDepth;
  return fx;
}

TEST_F(AlphaBltTest, SpritesBlendByTheirAlphaOntoEveryDestination) {
  // Opaque green, half white, transparent red, quarter black, over blue.
  auto sprite = Offscreen(4, 1, PixelLayout::ARGB8888);
  Write(sprite.Get(), {0xFF00FF00, 0x80FFFFFF, 0x00FF0000, 0x40000000});
  struct Case {
    PixelLayout layout;
    DWORD blue;
    std::vector<DWORD> expected;
  };
  const Case cases[] = {
      {PixelLayout::XRGB8888, 0x0000FF, {0x00FF00, 0x8080FF, 0x0000FF, 0x0000BF}},
      {PixelLayout::RGB565, 0x001F, {0x07E0, 0x841F, 0x001F, 0x0017}},
      {PixelLayout::ARGB4444, 0xF00F, {0xF0F0, 0xF88F, 0xF00F, 0xF00B}},
  };
  for (const Case& c : cases) {
    auto back = Offscreen(4, 1, c.layout);
    ASSERT_EQ(Fill(back.Get(), nullptr, c.blue), DD_OK);
    ASSERT_EQ(back->Blt(nullptr, sprite.Get(), nullptr, DDBLT_WAIT | DDBLT_ALPHASRC, nullptr), DD_OK);
    EXPECT_EQ(Read(back.Get()), c.expected) << "layout " << int(c.layout);
  }
}

TEST_F(AlphaBltTest, AConstantWidensFromItsBitDepthAndScalesPixelAlpha) {
  auto white = Offscreen(1, 1, PixelLayout::ARGB8888);
  struct Case {
    DWORD flags, value, bitDepth, sourceAlpha, grey;
  };
  const Case cases[] = {
      {DDBLT_ALPHASRCCONSTOVERRIDE, 128, 0, 0x00, 0x80},  // 0 counts as 8 bits; the pixel's alpha is overridden
      {DDBLT_ALPHASRCCONSTOVERRIDE, 255, 8, 0x00, 0xFF},
      {DDBLT_ALPHASRCCONSTOVERRIDE, 8, 4, 0x00, 0x88},
      {DDBLT_ALPHASRCCONSTOVERRIDE, 1, 1, 0x00, 0xFF},
      {DDBLT_ALPHASRCCONSTOVERRIDE, 0, 1, 0xFF, 0x00},
      {DDBLT_ALPHASRCCONSTOVERRIDE | DDBLT_ALPHASRC, 128, 8, 0x80, 0x40},  // 128 * 128 / 255 = 64.3
  };
  for (const Case& c : cases) {
    Write(white.Get(), {c.sourceAlpha << 24 | 0xFFFFFF});
    auto back = Offscreen(1, 1, PixelLayout::XRGB8888);
    ASSERT_EQ(Fill(back.Get(), nullptr, 0), DD_OK);
    DDBLTFX fx = Fx(c.value, c.bitDepth);
    ASSERT_EQ(back->Blt(nullptr, white.Get(), nullptr, DDBLT_WAIT | c.flags, &fx), DD_OK);
    EXPECT_EQ(Read(back.Get())[0], c.grey * 0x010101) << c.value << " of " << c.bitDepth << " bits";
  }
}

TEST_F(AlphaBltTest, KeyedPixelsStayOutOfABlend) {
  auto sprite = Offscreen(3, 1, PixelLayout::ARGB8888);
  Write(sprite.Get(), {0xFFFF00FF, 0x80FFFFFF, 0xFF00FF00});
  DDCOLORKEY key{0xFFFF00FF, 0xFFFF00FF};
  ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  auto back = Offscreen(3, 1, PixelLayout::XRGB8888);
  ASSERT_EQ(Fill(back.Get(), nullptr, 0), DD_OK);
  ASSERT_EQ(back->Blt(nullptr, sprite.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC | DDBLT_ALPHASRC, nullptr), DD_OK);
  EXPECT_EQ(Read(back.Get()), (std::vector<DWORD>{0, 0x808080, 0x00FF00}));

  // An override key with a constant: the green pixel is left out, the others drawn at half.
  DDBLTFX fx = Fx(128);
  fx.ddckSrcColorkey = {0xFF00FF00, 0xFF00FF00};
  ASSERT_EQ(Fill(back.Get(), nullptr, 0), DD_OK);
  ASSERT_EQ(back->Blt(nullptr, sprite.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRCOVERRIDE | DDBLT_ALPHASRCCONSTOVERRIDE,
                      &fx),
            DD_OK);
  EXPECT_EQ(Read(back.Get()), (std::vector<DWORD>{0x800080, 0x808080, 0}));
}

// Stretched, mirrored both ways and weighted by both alphas, onto every destination layout:
// Blt hands the blitter exactly these parameters.
TEST_F(AlphaBltTest, StretchedAndMirroredBlendsDrawWhatTheGenericRoutineDraws) {
  std::mt19937 rng(5);
  std::vector<DWORD> sprite(7 * 5), start(40 * 30);
  for (DWORD& v : sprite) v = rng();
  for (DWORD& v : start) v = rng();
  auto src = Offscreen(7, 5, PixelLayout::ARGB8888);
  Write(src.Get(), sprite);
  for (PixelLayout layout : {PixelLayout::RGB565, PixelLayout::RGB888, PixelLayout::XRGB8888, PixelLayout::ARGB8888}) {
    auto dst = Offscreen(40, 30, layout);
    Write(dst.Get(), start);
    std::vector<DWORD> expected = Read(dst.Get()), pixels = sprite;
    BlitParams p{{1, 0, 7, 5}, {3, 2, 38, 29}, {3, 2, 38, 29}};
    p.mirrorLeftRight = p.mirrorUpDown = true;
    p.alphaSrc = p.alphaConst = true;
    p.constAlpha = 200;
    // Read gives one DWORD per pixel: both views see them as 32-bit pixels of their layout.
    const auto view = [](std::vector<DWORD>& v, LONG w, LONG h, PixelLayout l) {
      return PixelBuffer{reinterpret_cast<BYTE*>(v.data()), 4 * w, w, h, l, nullptr};
    };
    if (Info(layout).bytesPerPixel == 4) {
      BlitGeneric(view(expected, 40, 30, layout), view(pixels, 7, 5, PixelLayout::ARGB8888), p);
    } else {
      // Narrower pixels: blend into a packed copy, then spread it back out.
      const int bpp = Info(layout).bytesPerPixel;
      std::vector<BYTE> packed(40 * 30 * std::size_t(bpp));
      for (std::size_t i = 0; i < expected.size(); ++i)
        for (int b = 0; b < bpp; ++b) packed[i * bpp + b] = BYTE(expected[i] >> (8 * b));
      BlitGeneric({packed.data(), 40 * bpp, 40, 30, layout}, view(pixels, 7, 5, PixelLayout::ARGB8888), p);
      for (std::size_t i = 0; i < expected.size(); ++i) {
        expected[i] = 0;
        for (int b = 0; b < bpp; ++b) expected[i] |= DWORD(packed[i * bpp + b]) << (8 * b);
      }
    }
    RECT d = p.dst, s = p.src;
    DDBLTFX fx = Fx(200);
    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN;
    ASSERT_EQ(dst->Blt(&d, src.Get(), &s, DDBLT_WAIT | DDBLT_DDFX | DDBLT_ALPHASRC | DDBLT_ALPHASRCCONSTOVERRIDE, &fx),
              DD_OK);
    EXPECT_EQ(Read(dst.Get()), expected) << "layout " << int(layout);
  }
}

// A frame the size of the window would be kept aside rather than copied; blended, it must be
// mixed with what the primary shows, and only inside the window.
TEST_F(AlphaBltTest, AWindowedPrimaryBlendsInsideItsWindowOnly) {
  auto primary = WindowedPrimary();
  ComPtr<IDirectDrawClipper> clipper;
  ASSERT_EQ(dd_->CreateClipper(0, clipper.Put(), nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, kWindow), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
  ASSERT_EQ(Fill(primary.Get(), nullptr, 0x0000FF), DD_OK);
  auto back = Offscreen(kClient.Right - kClient.Left, kClient.Bottom - kClient.Top, PixelLayout::XRGB8888);
  ASSERT_EQ(Fill(back.Get(), nullptr, 0xFF0000), DD_OK);
  RECT whole = kClient;
  DDBLTFX fx = Fx(128);
  ASSERT_EQ(primary->Blt(&whole, back.Get(), nullptr, DDBLT_WAIT | DDBLT_ALPHASRCCONSTOVERRIDE, &fx), DD_OK);
  EXPECT_EQ(Pixel(primary.Get(), kClient.Left, kClient.Top), 0x80007Fu);
  EXPECT_EQ(Pixel(primary.Get(), kClient.Right - 1, kClient.Bottom - 1), 0x80007Fu);
  // Stretched to stick out of the window on the left: the desktop beside it is never drawn.
  RECT out{kClient.Left - 20, kClient.Top, kClient.Right, kClient.Bottom};
  ASSERT_EQ(primary->Blt(&out, back.Get(), nullptr, DDBLT_WAIT | DDBLT_ALPHASRCCONSTOVERRIDE, &fx), DD_OK);
  EXPECT_EQ(Pixel(primary.Get(), kClient.Left - 1, kClient.Top), 0u);
  EXPECT_EQ(Pixel(primary.Get(), kClient.Left, kClient.Top), 0xC0003Fu);  // blended twice
}

// A source cleared to one colour and drawn on is copied by filling with that colour where it
// was not drawn on; a blend must weigh those pixels like any other.
TEST_F(AlphaBltTest, ASourceClearedToOneColourBlendsEverywhere) {
  auto src = Offscreen(16, 16, PixelLayout::XRGB8888);
  ASSERT_EQ(Fill(src.Get(), nullptr, 0xFF0000), DD_OK);
  RECT dot{2, 2, 3, 3};
  ASSERT_EQ(Fill(src.Get(), &dot, 0x00FF00), DD_OK);
  auto dst = Offscreen(16, 16, PixelLayout::XRGB8888);
  ASSERT_EQ(Fill(dst.Get(), nullptr, 0x0000FF), DD_OK);
  DDBLTFX fx = Fx(128);
  ASSERT_EQ(dst->Blt(nullptr, src.Get(), nullptr, DDBLT_WAIT | DDBLT_ALPHASRCCONSTOVERRIDE, &fx), DD_OK);
  EXPECT_EQ(Pixel(dst.Get(), 0, 0), 0x80007Fu);
  EXPECT_EQ(Pixel(dst.Get(), 2, 2), 0x00807Fu);
  EXPECT_EQ(Pixel(dst.Get(), 15, 15), 0x80007Fu);
}

TEST_F(AlphaBltTest, RefusedBlendsLeaveTheDestinationAsItIs) {
  auto argb = Offscreen(4, 4, PixelLayout::ARGB8888);
  auto xrgb = Offscreen(4, 4, PixelLayout::XRGB8888);
  auto pal = Offscreen(4, 4, PixelLayout::Pal8);
  auto dst = Offscreen(4, 4, PixelLayout::XRGB8888);
  ASSERT_EQ(Fill(dst.Get(), nullptr, 0x123456), DD_OK);
  DDBLTFX ok = Fx(128), tooBig = Fx(16, 4), tooDeep = Fx(1, 9), wrongSize = Fx(128);
  wrongSize.dwSize = 99;
  struct Case {
    const char* name;
    IDirectDrawSurface7* src;
    DWORD flags;
    DDBLTFX* fx;
    HRESULT expected;
  };
  const Case cases[] = {
      {"pixel alpha from a source without alpha", xrgb.Get(), DDBLT_ALPHASRC, nullptr, DDERR_INVALIDPIXELFORMAT},
      {"pixel alpha from a palettized source", pal.Get(), DDBLT_ALPHASRC, nullptr, DDERR_INVALIDPIXELFORMAT},
      {"a constant without a record", argb.Get(), DDBLT_ALPHASRCCONSTOVERRIDE, nullptr, DDERR_INVALIDPARAMS},
      {"a record of the wrong size", argb.Get(), DDBLT_ALPHASRCCONSTOVERRIDE, &wrongSize, DDERR_INVALIDPARAMS},
      {"a constant beyond its bit depth", argb.Get(), DDBLT_ALPHASRCCONSTOVERRIDE, &tooBig, DDERR_INVALIDPARAMS},
      {"a bit depth over 8", argb.Get(), DDBLT_ALPHASRCCONSTOVERRIDE, &tooDeep, DDERR_INVALIDPARAMS},
      {"a blended fill", nullptr, DDBLT_COLORFILL | DDBLT_ALPHASRCCONSTOVERRIDE, &ok, DDERR_INVALIDPARAMS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dst->Blt(nullptr, c.src, nullptr, DDBLT_WAIT | c.flags, c.fx), c.expected) << c.name;
    EXPECT_EQ(Pixel(dst.Get(), 1, 1), 0x123456u) << c.name;
  }
}

}  // namespace
}  // namespace vorn::plat::test
