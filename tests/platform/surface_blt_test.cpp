// Blits and fills through the surface: refusals, clipping to a clipper's window on the primary
// surface, keys and effects flags, presentation, and no allocation on the per-frame paths.
#include <array>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "platform/blit/detail/blit.h"
#include "tests/platform/platform_fixture.h"
#include "tests/support/allocation_counter.h"

namespace vorn::plat::test {
namespace {

using BltTest = PlatformTest;

TEST_F(BltTest, RectanglesOutsideTheirSurfacesAreRefused) {
  auto dst = Offscreen(32, 32);
  auto src = Offscreen(16, 16);
  struct Case {
    RECT dst;
    RECT src;
    HRESULT expected;
  };
  const Case cases[] = {
      {{0, 0, 16, 16}, {0, 0, 16, 16}, DD_OK},
      {{0, 0, 16, 16}, {8, 0, 24, 16}, DDERR_INVALIDRECT},    // source leaves the source
      {{0, 0, 16, 16}, {-1, 0, 15, 16}, DDERR_INVALIDRECT},
      {{20, 0, 36, 16}, {0, 0, 16, 16}, DDERR_INVALIDRECT},   // destination leaves it, no clipper
      {{0, -4, 16, 12}, {0, 0, 16, 16}, DDERR_INVALIDRECT},
      {{16, 0, 0, 16}, {0, 0, 16, 16}, DDERR_INVALIDRECT},    // reversed
      {{0, 0, 16, 16}, {16, 0, 0, 16}, DDERR_INVALIDRECT},
      {{0, 0, 32, 32}, {0, 0, 16, 16}, DD_OK},                // stretch
      {{32, 0, 32, 16}, {0, 0, 0, 16}, DD_OK},                // empty at the edge: nothing to do
      {{0, 0, 16, 16}, {4, 4, 4, 8}, DDERR_INVALIDRECT},      // nothing to stretch over pixels
  };
  for (const Case& c : cases) {
    RECT d = c.dst, s = c.src;
    EXPECT_EQ(dst->Blt(&d, src.Get(), &s, DDBLT_WAIT, nullptr), c.expected)
        << d.Left << "," << d.Top << "," << d.Right << "," << d.Bottom << " from " << s.Left << "," << s.Top << ","
        << s.Right << "," << s.Bottom;
  }
  RECT outside{30, 30, 40, 40};
  EXPECT_EQ(Fill(dst.Get(), &outside, 1), DDERR_INVALIDRECT);
}

TEST_F(BltTest, CopiesFillsKeysAndMirrorsReachThePixels) {
  auto src = Offscreen(2, 1, PixelLayout::RGB565);
  auto dst = Offscreen(4, 2, PixelLayout::RGB565);
  DDSURFACEDESC2 d = Desc();
  ASSERT_EQ(src->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  static_cast<WORD*>(d.lpSurface)[0] = 0x1111;
  static_cast<WORD*>(d.lpSurface)[1] = 0x2222;
  src->Unlock(nullptr);
  DDCOLORKEY key{0x2222, 0x2222};
  ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);

  ASSERT_EQ(Fill(dst.Get(), nullptr, 0xABCD), DD_OK);
  RECT r{0, 0, 2, 1};
  DDBLTFX fx{};
  fx.dwSize = kSizeDDBLTFX;
  ASSERT_EQ(dst->Blt(&r, src.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC, &fx), DD_OK);
  EXPECT_EQ(Pixel(dst.Get(), 0, 0), 0x1111u);
  EXPECT_EQ(Pixel(dst.Get(), 1, 0), 0xABCDu);  // keyed out

  fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
  RECT row2{0, 1, 2, 2};
  ASSERT_EQ(dst->Blt(&row2, src.Get(), nullptr, DDBLT_WAIT | DDBLT_DDFX, &fx), DD_OK);
  EXPECT_EQ(Pixel(dst.Get(), 0, 1), 0x2222u);
  EXPECT_EQ(Pixel(dst.Get(), 1, 1), 0x1111u);
  // The mirror value counts only with DDBLT_DDFX.
  ASSERT_EQ(dst->Blt(&row2, src.Get(), nullptr, DDBLT_WAIT, &fx), DD_OK);
  EXPECT_EQ(Pixel(dst.Get(), 0, 1), 0x1111u);

  // A key given with the blit overrides the surface's.
  fx.ddckSrcColorkey = {0x1111, 0x1111};
  RECT right{2, 0, 4, 1};
  ASSERT_EQ(dst->Blt(&right, src.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRCOVERRIDE, &fx), DD_OK);
  EXPECT_EQ(Pixel(dst.Get(), 2, 0), 0xABCDu);
  EXPECT_EQ(Pixel(dst.Get(), 3, 0), 0x2222u);

  // Keys must exist; unsupported operations are refused rather than ignored.
  auto plain = Offscreen(2, 1, PixelLayout::RGB565);
  EXPECT_EQ(dst->Blt(&r, plain.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC, &fx), DDERR_NOCOLORKEY);
  EXPECT_EQ(dst->Blt(&r, src.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYDEST, &fx), DDERR_UNSUPPORTED);
  EXPECT_EQ(dst->Blt(&r, nullptr, nullptr, DDBLT_WAIT, &fx), DDERR_INVALIDPARAMS);
  RECT overlap{1, 0, 3, 1};
  EXPECT_EQ(dst->Blt(&overlap, dst.Get(), &r, DDBLT_WAIT, nullptr), DDERR_UNSUPPORTED);
}

TEST_F(BltTest, FillValuesAreMaskedToThePixel) {
  auto s = Offscreen(2, 2, PixelLayout::RGB888);
  ASSERT_EQ(Fill(s.Get(), nullptr, 0xFF123456), DD_OK);
  EXPECT_EQ(Pixel(s.Get(), 1, 1), 0x123456u);
}

TEST_F(BltTest, AClipperKeepsAPrimaryBlitInsideTheClientArea) {
  auto primary = WindowedPrimary();
  DDSURFACEDESC2 d = Desc();
  ASSERT_EQ(primary->GetSurfaceDesc(&d), DD_OK);
  EXPECT_EQ(d.dwWidth, 1280u);  // in a window the primary spans the desktop
  EXPECT_EQ(d.dwHeight, 1024u);
  ComPtr<IDirectDrawClipper> clipper;
  ASSERT_EQ(dd_->CreateClipper(0, clipper.Put(), nullptr), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
  RECT any{0, 0, 10, 10};
  EXPECT_EQ(Fill(primary.Get(), &any, 1), DDERR_NOCLIPLIST);  // no window bound yet
  EXPECT_EQ(clipper->SetHWnd(0, HWND{99}), DDERR_INVALIDPARAMS);
  ASSERT_EQ(clipper->SetHWnd(0, kWindow), DD_OK);

  ASSERT_EQ(Fill(primary.Get(), nullptr, 0), DD_OK);
  // A back buffer larger than the window, placed so that it sticks out on every side.
  auto back = Offscreen(400, 300);
  ASSERT_EQ(Fill(back.Get(), nullptr, 0x00FF00), DD_OK);
  RECT dst{kClient.Left - 40, kClient.Top - 30, kClient.Left + 360, kClient.Top + 270};
  ASSERT_EQ(primary->Blt(&dst, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Pixel(primary.Get(), kClient.Left, kClient.Top), 0x00FF00u);
  EXPECT_EQ(Pixel(primary.Get(), kClient.Right - 1, kClient.Bottom - 1), 0x00FF00u);
  EXPECT_EQ(Pixel(primary.Get(), kClient.Left - 1, kClient.Top), 0u);
  EXPECT_EQ(Pixel(primary.Get(), kClient.Left, kClient.Top - 1), 0u);
  EXPECT_EQ(Pixel(primary.Get(), kClient.Right, kClient.Bottom - 1), 0u);
  EXPECT_EQ(Pixel(primary.Get(), kClient.Right - 1, kClient.Bottom), 0u);
  EXPECT_EQ(backend_->LastPresentedWindow(), kWindow);
  EXPECT_EQ(backend_->LastDirty(), kClient);

  // A hidden window shows nothing, so nothing is drawn.
  backend_->SetWindow(kWindow, kClient, false);
  ASSERT_EQ(Fill(primary.Get(), nullptr, 0x0000FF), DD_OK);
  EXPECT_EQ(Pixel(primary.Get(), kClient.Left, kClient.Top), 0x00FF00u);
}

// A frame blitted unscaled into the window is what the primary holds there, whatever its source
// does next (cleared whole or in part, locked and written, freed) and however the primary is
// read (a lock, a blit from it); the desktop around the window keeps its pixels.
TEST_F(BltTest, AFrameInTheWindowStaysOnThePrimaryWhateverItsSourceDoesNext) {
  auto primary = WindowedPrimary();
  ComPtr<IDirectDrawClipper> clipper;
  ASSERT_EQ(dd_->CreateClipper(0, clipper.Put(), nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, kWindow), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
  RECT client = kClient, corner{0, 0, 10, 10};
  const auto present = [&](IDirectDrawSurface7* back, DWORD colour) {
    ASSERT_EQ(Fill(back, nullptr, colour), DD_OK);
    ASSERT_EQ(Fill(back, &corner, colour + 1), DD_OK);
    ASSERT_EQ(primary->Blt(&client, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  };
  enum class Next { WholeFill, PartFill, WrittenThroughALock, Freed };
  for (Next next : {Next::WholeFill, Next::PartFill, Next::WrittenThroughALock, Next::Freed})
    for (bool readByBlit : {false, true}) {
      SCOPED_TRACE(int(next) * 2 + readByBlit);
      auto back = Offscreen(320, 240);
      present(back.Get(), 0xAA0000);  // a frame kept aside, then replaced by the next
      ASSERT_EQ(Fill(back.Get(), nullptr, 0x0000CC), DD_OK);
      present(back.Get(), 0x00BB00);
      switch (next) {
        case Next::WholeFill: ASSERT_EQ(Fill(back.Get(), nullptr, 0x0000CC), DD_OK); break;
        case Next::PartFill: ASSERT_EQ(Fill(back.Get(), &corner, 0x0000CC), DD_OK); break;
        case Next::WrittenThroughALock: {
          DDSURFACEDESC2 d = Desc();
          ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
          static_cast<DWORD*>(d.lpSurface)[0] = 0x0000CC;
          ASSERT_EQ(back->Unlock(nullptr), DD_OK);
          break;
        }
        case Next::Freed: back.Release(); break;
      }
      if (back) {
        EXPECT_EQ(Pixel(back.Get(), 0, 0), 0x0000CCu);
      }
      ComPtr<IDirectDrawSurface7> seen = primary;
      LONG x0 = kClient.Left, y0 = kClient.Top;
      if (readByBlit) {
        seen = Offscreen(320, 240);
        RECT all{0, 0, 320, 240};
        ASSERT_EQ(seen->Blt(&all, primary.Get(), &client, DDBLT_WAIT, nullptr), DD_OK);
        x0 = y0 = 0;
      }
      EXPECT_EQ(Pixel(seen.Get(), x0, y0), 0x00BB01u);
      EXPECT_EQ(Pixel(seen.Get(), x0 + 10, y0 + 10), 0x00BB00u);
      EXPECT_EQ(Pixel(seen.Get(), x0 + 319, y0 + 239), 0x00BB00u);
      EXPECT_EQ(Pixel(primary.Get(), kClient.Left - 1, kClient.Top), 0u);  // never drawn
      EXPECT_EQ(Pixel(primary.Get(), kClient.Right, kClient.Bottom - 1), 0u);
    }
}

// Raw pixels of a whole surface, row after row, through a lock.
std::vector<BYTE> Pixels(IDirectDrawSurface7* s, LONG& pitch) {
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
  pitch = d.lPitch;
  const auto* p = static_cast<const BYTE*>(d.lpSurface);
  std::vector<BYTE> bytes(p, p + std::size_t(d.lPitch) * d.dwHeight);
  s->Unlock(nullptr);
  return bytes;
}

void Scribble(IDirectDrawSurface7* s, std::mt19937& rng) {
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  auto* p = static_cast<BYTE*>(d.lpSurface);
  // Few distinct values, so that keys meet pixels.
  for (std::size_t i = 0; i < std::size_t(d.lPitch) * d.dwHeight; ++i) p[i] = BYTE(rng() % 3 * 0x41);
  s->Unlock(nullptr);
}

// Unscaled copies of every size class (single pixels, rows too short for a vector, longer rows),
// keyed or not, in every layout, draw what the generic routine draws for the same blit.
TEST_F(BltTest, UnscaledCopiesDrawWhatTheGenericRoutineDraws) {
  struct Case {
    RECT dst, src;
    bool keyed;
    DWORD flags, low, high;  // DDCKEY_ flags and range of the source key
  };
  const Case cases[] = {
      {{5, 5, 6, 6}, {2, 1, 3, 2}, true, DDCKEY_SRCBLT, 0x41414141, 0},
      {{0, 0, 3, 2}, {4, 3, 7, 5}, true, DDCKEY_SRCBLT, 0, 0},
      {{1, 2, 4, 4}, {0, 0, 3, 2}, false, DDCKEY_SRCBLT, 0, 0},
      {{3, 1, 12, 7}, {0, 1, 9, 7}, true, DDCKEY_SRCBLT | DDCKEY_COLORSPACE, 0, 0x41414141},
      {{2, 0, 4, 3}, {6, 4, 8, 7}, true, DDCKEY_SRCBLT | DDCKEY_COLORSPACE, 0x82828282, 0},  // keys nothing
      {{0, 0, 16, 8}, {0, 0, 16, 8}, false, DDCKEY_SRCBLT, 0, 0},
  };
  std::mt19937 rng(3);
  for (int l = 0; l < kPixelLayoutCount; ++l)
    for (const Case& c : cases) {
      const auto layout = PixelLayout(l);
      auto src = Offscreen(16, 8, layout);
      auto dst = Offscreen(16, 8, layout);
      Scribble(src.Get(), rng);
      Scribble(dst.Get(), rng);
      DDCOLORKEY key{c.low, c.high};
      ASSERT_EQ(src->SetColorKey(c.flags, &key), DD_OK);
      DDCOLORKEY stored{};
      src->GetColorKey(DDCKEY_SRCBLT, &stored);

      LONG srcPitch = 0, dstPitch = 0;
      std::vector<BYTE> srcBytes = Pixels(src.Get(), srcPitch);
      std::vector<BYTE> expected = Pixels(dst.Get(), dstPitch);
      BlitParams p;
      p.src = c.src;
      p.dst = c.dst;
      p.clip = c.dst;
      p.keySrc = c.keyed;
      p.keyLow = stored.dwColorSpaceLowValue;
      p.keyHigh = stored.dwColorSpaceHighValue;
      BlitGeneric({expected.data(), dstPitch, 16, 8, layout}, {srcBytes.data(), srcPitch, 16, 8, layout}, p);

      RECT d = c.dst, s = c.src;
      ASSERT_EQ(dst->Blt(&d, src.Get(), &s, DDBLT_WAIT | (c.keyed ? DDBLT_KEYSRC : 0), nullptr), DD_OK);
      EXPECT_EQ(Pixels(dst.Get(), dstPitch), expected) << "layout " << l << " dst " << d.Left << "," << d.Top;
    }
}

// A blit that could be drawn at once still sees every change between two calls: the key, a
// lock or device context, a lost or restored surface, an armed fault, swapped flip buffers.
TEST_F(BltTest, RepeatedSmallBlitsSeeEveryChangeBetweenCalls) {
  auto src = Offscreen(4, 4, PixelLayout::RGB565);
  auto dst = Offscreen(4, 4, PixelLayout::RGB565);
  DDSURFACEDESC2 d = Desc();
  const auto setSourcePixel = [&](WORD v) {
    ASSERT_EQ(src->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    static_cast<WORD*>(d.lpSurface)[0] = v;
    src->Unlock(nullptr);
  };
  setSourcePixel(0x1111);
  RECT to{1, 1, 2, 2}, from{0, 0, 1, 1};
  const auto blit = [&](IDirectDrawSurface7* onto = nullptr) {
    return (onto ? onto : dst.Get())->Blt(&to, src.Get(), &from, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
  };

  EXPECT_EQ(blit(), DDERR_NOCOLORKEY);
  DDCOLORKEY key{0x2222, 0x2222};
  ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  ASSERT_EQ(Fill(dst.Get(), nullptr, 0xABCD), DD_OK);
  ASSERT_EQ(blit(), DD_OK);
  EXPECT_EQ(Pixel(dst.Get(), 1, 1), 0x1111u);
  key = {0x1111, 0x1111};  // now the pixel is keyed out
  ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  ASSERT_EQ(Fill(dst.Get(), nullptr, 0xABCD), DD_OK);
  ASSERT_EQ(blit(), DD_OK);
  EXPECT_EQ(Pixel(dst.Get(), 1, 1), 0xABCDu);
  ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
  EXPECT_EQ(blit(), DDERR_NOCOLORKEY);
  key = {0x2222, 0x2222};
  ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);

  for (IDirectDrawSurface7* locked : {src.Get(), dst.Get()}) {
    ASSERT_EQ(locked->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(blit(), DDERR_SURFACEBUSY);
    locked->Unlock(nullptr);
    HDC dc = nullptr;
    ASSERT_EQ(locked->GetDC(&dc), DD_OK);
    EXPECT_EQ(blit(), DDERR_SURFACEBUSY);
    locked->ReleaseDC(dc);
  }
  ASSERT_EQ(blit(), DD_OK);

  adapter_->Faults().FailCall("Blt", 2, DDERR_GENERIC);
  EXPECT_EQ(blit(), DD_OK);
  EXPECT_EQ(blit(), DDERR_GENERIC);
  EXPECT_EQ(blit(), DD_OK);

  adapter_->LoseSurfaces(false);
  EXPECT_EQ(blit(), DDERR_SURFACELOST);
  ASSERT_EQ(dst->Restore(), DD_OK);
  EXPECT_EQ(blit(), DDERR_SURFACELOST);  // the source is still lost
  ASSERT_EQ(src->Restore(), DD_OK);
  setSourcePixel(0x3333);
  ASSERT_EQ(blit(), DD_OK);
  EXPECT_EQ(Pixel(dst.Get(), 1, 1), 0x3333u);

  // A flip hands the back buffer the other block of memory: the next blit lands in that one.
  ASSERT_EQ(dd_->SetCooperativeLevel(kWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
  FlipChain chain = MakeFlipChain(dd_.Get(), DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
  ASSERT_TRUE(chain.back);
  auto sheet = Offscreen(4, 4, PixelLayout::RGB565);
  src = std::move(sheet);  // made in the new mode's format
  setSourcePixel(0x4444);
  ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  ASSERT_EQ(blit(chain.back.Get()), DD_OK);
  ASSERT_EQ(chain.front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(Pixel(chain.front.Get(), 1, 1), 0x4444u);
  EXPECT_EQ(Pixel(chain.back.Get(), 1, 1), 0u);
  setSourcePixel(0x5555);
  ASSERT_EQ(blit(chain.back.Get()), DD_OK);
  EXPECT_EQ(Pixel(chain.back.Get(), 1, 1), 0x5555u);
  EXPECT_EQ(Pixel(chain.front.Get(), 1, 1), 0x4444u);
}

// Pixels of a region of a surface, row after row, through a read-only lock.
std::vector<BYTE> Region(IDirectDrawSurface7* s, RECT r) {
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  EXPECT_EQ(s->Lock(&r, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
  if (!d.lpSurface) return {};
  const std::size_t row = std::size_t(r.Width()) * (d.ddpfPixelFormat.dwRGBBitCount / 8);
  std::vector<BYTE> bytes;
  for (LONG y = 0; y < r.Height(); ++y) {
    const auto* p = static_cast<const BYTE*>(d.lpSurface) + std::ptrdiff_t(y) * d.lPitch;
    bytes.insert(bytes.end(), p, p + row);
  }
  s->Unlock(&r);
  return bytes;
}

// Every change of state that must keep a blit off the short path, and let it back on once
// undone, gives a call that could take it the results, pixels and presentations of the same
// blit through the generic path (asked for by an effects flag with no effect), whether the call
// comes through the interface or through the wrappers' entry. Blits with rows short enough to
// be copied in place and longer ones, while the change holds and after it is undone.
TEST_F(BltTest, EveryChangeThatKeepsBlitsOffTheShortPathGivesTheGenericResult) {
  constexpr DWORD kKey = 0x00FF00FF;
  DDCOLORKEY key{kKey, kKey};
  // A 16 x 8 sheet whose every other pixel is keyed.
  const auto sheet = [&](PixelLayout layout) {
    auto s = Offscreen(16, 8, layout);
    DDSURFACEDESC2 d = Desc();
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    const DWORD bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
    for (LONG y = 0; y < 8; ++y)
      for (LONG x = 0; x < 16; ++x) {
        const DWORD v = (x + y) % 2 ? kKey : 0x00102030 + DWORD(x) * 0x010101 + DWORD(y) * 0x030000;
        for (DWORD b = 0; b < bytes; ++b)
          static_cast<BYTE*>(d.lpSurface)[std::ptrdiff_t(y) * d.lPitch + x * bytes + b] = BYTE(v >> (8 * b));
      }
    s->Unlock(nullptr);
    EXPECT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    return s;
  };
  struct World {
    ComPtr<IDirectDrawSurface7> dst, src, primary, other;
    ComPtr<IDirectDrawClipper> clipper;
    HDC dc = nullptr;
    POINT from{0, 0};  // where the source rectangles start
  };
  // A frame unscaled into the window's client area: the primary keeps it aside.
  const auto show = [&](World& w, DWORD colour) {
    if (!w.primary) w.primary = WindowedPrimary();
    w.other = Offscreen(320, 240);
    ASSERT_EQ(Fill(w.other.Get(), nullptr, colour), DD_OK);
    RECT client = kClient;
    ASSERT_EQ(w.primary->Blt(&client, w.other.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  };
  DDSURFACEDESC2 locked = Desc();
  using Step = std::function<void(World&)>;
  const Step nothing = [](World&) {};
  struct Change {
    const char* what;
    Step apply, undo;
  };
  const Change changes[] = {
      {"source locked", [&](World& w) { ASSERT_EQ(w.src->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK); },
       [](World& w) { ASSERT_EQ(w.src->Unlock(nullptr), DD_OK); }},
      {"target locked", [&](World& w) { ASSERT_EQ(w.dst->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK); },
       [](World& w) { ASSERT_EQ(w.dst->Unlock(nullptr), DD_OK); }},
      {"source in a device context", [](World& w) { ASSERT_EQ(w.src->GetDC(&w.dc), DD_OK); },
       [](World& w) { ASSERT_EQ(w.src->ReleaseDC(w.dc), DD_OK); }},
      {"target in a device context", [](World& w) { ASSERT_EQ(w.dst->GetDC(&w.dc), DD_OK); },
       [](World& w) { ASSERT_EQ(w.dst->ReleaseDC(w.dc), DD_OK); }},
      {"source lost", [&](World& w) { adapter_->LoseSurface(w.src.Get()); },
       [](World& w) { ASSERT_EQ(w.src->Restore(), DD_OK); }},
      {"target lost", [&](World& w) { adapter_->LoseSurface(w.dst.Get()); },
       [](World& w) { ASSERT_EQ(w.dst->Restore(), DD_OK); }},
      {"new source, not yet zeroed",
       [&](World& w) {
         w.src = Offscreen(16, 8);
         ASSERT_EQ(w.src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
       },
       nothing},
      {"new target, not yet zeroed", [&](World& w) { w.dst = Offscreen(320, 240); }, nothing},
      {"target clipped, no window",
       [&](World& w) {
         ASSERT_EQ(dd_->CreateClipper(0, w.clipper.Put(), nullptr), DD_OK);
         ASSERT_EQ(w.dst->SetClipper(w.clipper.Get()), DD_OK);
       },
       [](World& w) { ASSERT_EQ(w.dst->SetClipper(nullptr), DD_OK); }},
      {"target clipped to the window",
       [&](World& w) {
         ASSERT_EQ(dd_->CreateClipper(0, w.clipper.Put(), nullptr), DD_OK);
         ASSERT_EQ(w.clipper->SetHWnd(0, kWindow), DD_OK);
         ASSERT_EQ(w.dst->SetClipper(w.clipper.Get()), DD_OK);
       },
       [](World& w) { ASSERT_EQ(w.dst->SetClipper(nullptr), DD_OK); }},
      {"source key taken away", [](World& w) { ASSERT_EQ(w.src->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK); },
       [&](World& w) { ASSERT_EQ(w.src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK); }},
      {"source key changed",
       [](World& w) {
         DDCOLORKEY other{0x00102030, 0x00102030};
         ASSERT_EQ(w.src->SetColorKey(DDCKEY_SRCBLT, &other), DD_OK);
       },
       nothing},
      {"fault rule armed", [&](World&) { adapter_->Faults().FailCall("Blt", 2, DDERR_GENERIC); },
       [&](World&) { adapter_->Faults().Clear(); }},
      {"fault rule armed for another call", [&](World&) { adapter_->Faults().FailCall("Flip", 1, DDERR_GENERIC); },
       [&](World&) { adapter_->Faults().Clear(); }},
      {"source of another layout", [&](World& w) { w.src = sheet(PixelLayout::RGB565); }, nothing},
      {"target is the primary", [&](World& w) { w.dst = WindowedPrimary(); }, nothing},
      {"target kept as the primary's frame",
       [&](World& w) {
         w.primary = WindowedPrimary();
         RECT client = kClient;
         ASSERT_EQ(w.primary->Blt(&client, w.dst.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
       },
       [&](World& w) { show(w, 0x00123456); }},  // another frame takes its place
      {"source is a primary keeping a frame",
       [&](World& w) {
         show(w, 0x00445566);
         w.src = w.primary;
         ASSERT_EQ(w.src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
         w.from = {kClient.Left, kClient.Top};
       },
       [&](World& w) { Pixel(w.primary.Get(), 0, 0); }},  // looking copies the frame in
  };

  struct Seen {
    std::array<HRESULT, 4> results{};
    std::vector<BYTE> target, source, screen, screenWhileChanged;
    int presents = 0;
    RECT lastPresent{};
  };
  enum class Way { Interface, Generic };
  DDBLTFX noEffect{};
  noEffect.dwSize = kSizeDDBLTFX;
  const auto run = [&](const Change& c, Way way) {
    World w;
    w.dst = Offscreen(320, 240);
    EXPECT_EQ(Fill(w.dst.Get(), nullptr, 0x00ABCDEF), DD_OK);
    w.src = sheet(PixelLayout::XRGB8888);
    const auto blit = [&](RECT to) {
      RECT from{w.from.x, w.from.y, w.from.x + to.Width(), w.from.y + to.Height()};
      constexpr DWORD flags = DDBLT_WAIT | DDBLT_KEYSRC;
      if (way == Way::Generic) return w.dst->Blt(&to, w.src.Get(), &from, flags | DDBLT_DDFX, &noEffect);
      return w.dst->Blt(&to, w.src.Get(), &from, flags, nullptr);
    };
    const RECT inPlace{1, 1, 3, 3}, rows{4, 1, 12, 4};
    Seen seen;
    const int presentsBefore = backend_->DesktopPresents();
    c.apply(w);
    seen.results[0] = blit(inPlace);
    seen.results[1] = blit(rows);
    // What the window shows now, before the change is undone (looking settles a kept frame).
    if (w.primary) seen.screenWhileChanged = Region(w.primary.Get(), kClient);
    c.undo(w);
    seen.results[2] = blit(inPlace.Translated(0, 4));
    seen.results[3] = blit(rows.Translated(0, 4));
    seen.target = Region(w.dst.Get(), {0, 0, 320, 240});
    seen.source = Region(w.src.Get(), {w.from.x, w.from.y, w.from.x + 16, w.from.y + 8});
    if (w.primary) seen.screen = Region(w.primary.Get(), kClient);
    seen.presents = backend_->DesktopPresents() - presentsBefore;
    seen.lastPresent = backend_->LastDirty();
    return seen;
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const Seen generic = run(c, Way::Generic);
    EXPECT_EQ(generic.results[2], DD_OK);
    EXPECT_EQ(generic.results[3], DD_OK);
    const Seen straight = run(c, Way::Interface);
    EXPECT_EQ(straight.results, generic.results);
    EXPECT_TRUE(straight.target == generic.target);
    EXPECT_TRUE(straight.source == generic.source);
    EXPECT_TRUE(straight.screen == generic.screen);
    EXPECT_TRUE(straight.screenWhileChanged == generic.screenWhileChanged);
    EXPECT_EQ(straight.presents, generic.presents);
    EXPECT_EQ(straight.lastPresent, generic.lastPresent);
  }
}

// The short path draws only inside both surfaces and only for ordered rectangles, however far
// out their edges lie (sizes that would wrap in 32 bits included): every other such call is
// refused and changes nothing.
TEST_F(BltTest, TheShortPathStaysInsideBothSurfaces) {
  auto dst = Offscreen(16, 16);
  auto src = Offscreen(4, 4);
  ASSERT_EQ(Fill(src.Get(), nullptr, 0x00112233), DD_OK);
  constexpr LONG kMin = std::numeric_limits<LONG>::min(), kMax = std::numeric_limits<LONG>::max();
  const RECT two{0, 0, 2, 2};
  struct Case {
    RECT to, from;
    bool drawn;
  };
  const Case cases[] = {
      {{2, 2, 4, 4}, two, true},
      {{14, 14, 16, 16}, {2, 2, 4, 4}, true},
      {{15, 15, 17, 17}, two, false},         // across the surface's edge
      {{-1, 0, 1, 2}, two, false},
      {{2, 2, 4, 4}, {3, 3, 5, 5}, false},   // the source across its surface's edge
      {{4, 4, 2, 2}, {2, 2, 0, 0}, false},   // reversed
      {{5, 0, kMin, 1}, {5, 0, kMin, 1}, false},  // reversed, sizes that wrap in 32 bits
      {{0, 5, 1, kMin}, {0, 5, 1, kMin}, false},
      {{2, 2, 4, 4}, {kMax - 1, 0, kMin, 2}, false},  // wraps to the destination's width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to.Left << "," << c.to.Top << "," << c.to.Right << "," << c.to.Bottom);
    ASSERT_EQ(Fill(dst.Get(), nullptr, 0x00ABCDEF), DD_OK);
    LONG pitch = 0;
    const std::vector<BYTE> before = Pixels(dst.Get(), pitch);
    RECT to = c.to, from = c.from;
    EXPECT_EQ(dst->Blt(&to, src.Get(), &from, DDBLT_WAIT, nullptr), c.drawn ? DD_OK : DDERR_INVALIDRECT);
    EXPECT_EQ(Pixels(dst.Get(), pitch) != before, c.drawn);
  }
}

TEST_F(BltTest, LocksBlitsAndFillsAllocateNothing) {
  auto primary = WindowedPrimary();
  ComPtr<IDirectDrawClipper> clipper;
  ASSERT_EQ(dd_->CreateClipper(0, clipper.Put(), nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, kWindow), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
  auto back = Offscreen(320, 240, PixelLayout::XRGB8888);
  auto sheet = Offscreen(80, 16, PixelLayout::XRGB8888);
  DDCOLORKEY key{0, 0};
  sheet->SetColorKey(DDCKEY_SRCBLT, &key);
  DDBLTFX fx{};
  fx.dwSize = kSizeDDBLTFX;
  DDSURFACEDESC2 d = Desc();
  RECT tile{16, 0, 32, 16}, at{10, 10, 26, 26}, big{0, 0, 128, 128};
  RECT client = kClient;

  const long before = AllocationCount();
  for (int frame = 0; frame < 3; ++frame) {
    fx.dwFillColor = 0x123456;
    EXPECT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(back->Blt(&at, sheet.Get(), &tile, DDBLT_WAIT | DDBLT_KEYSRC, &fx), DD_OK);
    EXPECT_EQ(back->Blt(&big, sheet.Get(), &tile, DDBLT_WAIT | DDBLT_KEYSRC, &fx), DD_OK);
    EXPECT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    EXPECT_EQ(back->Unlock(nullptr), DD_OK);
    EXPECT_EQ(primary->Blt(&client, back.Get(), nullptr, DDBLT_WAIT, &fx), DD_OK);
  }
  EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace
}  // namespace vorn::plat::test
