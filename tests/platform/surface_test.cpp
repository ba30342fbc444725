// Surfaces: creation and placement, descriptions, locks and device contexts, colour keys,
// attachments, loss and restore, reference counts.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/platform_fixture.h"

namespace vorn::plat::test {
namespace {

using SurfaceTest = PlatformTest;

// One record is reused all through, with one size broken at a time and then repaired, so each
// refusal can be put down to that size alone.
TEST_F(SurfaceTest, RecordsWithAWrongSizeAreRefused) {
  auto s = Offscreen(8, 8);
  DDSURFACEDESC2 d = Desc();
  d.dwSize = 128;  // the 64-bit sizeof, not the published size
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(s->GetSurfaceDesc(&d), DDERR_INVALIDPARAMS);
  // The flags and measures are filled in while dwSize is still 128, so creation is refused for the
  // size and not for an empty request.
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = d.dwHeight = 4;
  ComPtr<IDirectDrawSurface7> t;
  EXPECT_EQ(dd_->CreateSurface(&d, t.Put(), nullptr), DDERR_INVALIDPARAMS);
  EXPECT_FALSE(t);
  // The outer size is now right and only the nested pixel format has a wrong one: both records are
  // checked, each by its own dwSize.
  d.dwSize = kSizeDDSURFACEDESC2;
  d.dwFlags |= DDSD_PIXELFORMAT;
  d.ddpfPixelFormat = PixelFormatOf(PixelLayout::RGB565);
  d.ddpfPixelFormat.dwSize = 0;
  EXPECT_EQ(dd_->CreateSurface(&d, t.Put(), nullptr), DDERR_INVALIDPARAMS);
  // The same record passes once this field is repaired, which shows that nothing else in it caused
  // the refusals above.
  d.ddpfPixelFormat.dwSize = kSizeDDPIXELFORMAT;
  EXPECT_EQ(dd_->CreateSurface(&d, t.Put(), nullptr), DD_OK);

  DDBLTFX fx{};
  fx.dwSize = 96;
  // A colour fill takes its colour from the effects record, so here the record's size matters.
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DDERR_INVALIDPARAMS);
  // Without a flag that reads it, the effects record is not looked at (a zeroed one is fine).
  DDBLTFX zero{};
  auto src = Offscreen(8, 8);
  EXPECT_EQ(s->Blt(nullptr, src.Get(), nullptr, DDBLT_WAIT, &zero), DD_OK);

  DDCAPS caps{};
  caps.dwSize = 384;
  EXPECT_EQ(dd_->GetCaps(&caps, nullptr), DDERR_INVALIDPARAMS);
  caps.dwSize = kSizeDDCAPS;
  EXPECT_EQ(dd_->GetCaps(&caps, nullptr), DD_OK);
}

TEST_F(SurfaceTest, EveryLayoutDescribesItselfAndLocksWithItsPitch) {
  for (int l = 0; l < kPixelLayoutCount; ++l) {
    const auto layout = static_cast<PixelLayout>(l);
    SCOPED_TRACE(l);
    // Five pixels a row make the padding visible: at 1, 2 and 3 bytes a pixel, rows of 5, 10 and
    // 15 bytes round up to 8, 12 and 16, while 20 bytes at 4 a pixel stay 20.
    auto s = Offscreen(5, 3, layout);
    DDSURFACEDESC2 d = Desc();
    ASSERT_EQ(s->GetSurfaceDesc(&d), DD_OK);
    EXPECT_EQ(d.dwSize, kSizeDDSURFACEDESC2);
    EXPECT_EQ(d.dwWidth, 5u);
    EXPECT_EQ(d.dwHeight, 3u);
    EXPECT_EQ(LayoutOf(d.ddpfPixelFormat), layout);
    EXPECT_EQ(d.ddpfPixelFormat.dwSize, kSizeDDPIXELFORMAT);
    // Rows start on 4-byte boundaries, so a 32-bit read at a row's start stays in the row.
    EXPECT_EQ(d.lPitch, LONG((5 * Info(layout).bytesPerPixel + 3) / 4 * 4));
    // A plain description gives no address. Only the lock below fills lpSurface, and it says so
    // with DDSD_LPSURFACE; the pitch is the same in both.
    EXPECT_EQ(d.lpSurface, nullptr);

    DDSURFACEDESC2 locked = Desc();
    ASSERT_EQ(s->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_NE(locked.lpSurface, nullptr);
    EXPECT_TRUE(locked.dwFlags & DDSD_LPSURFACE);
    EXPECT_EQ(locked.lPitch, d.lPitch);
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
  }
}

TEST_F(SurfaceTest, TexturesTakeTheirFormatAndUnknownFormatsAreRefused) {
  DDSURFACEDESC2 d = Desc();
  d.dwFlags = 0x00101007;
  d.dwWidth = 32;
  d.dwHeight = 32;
  d.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY;
  d.ddpfPixelFormat = PixelFormatOf(PixelLayout::ARGB4444);
  ComPtr<IDirectDrawSurface7> texture;
  ASSERT_EQ(dd_->CreateSurface(&d, texture.Put(), nullptr), DD_OK);
  DDSURFACEDESC2 read = Desc();
  ASSERT_EQ(texture->GetSurfaceDesc(&read), DD_OK);
  EXPECT_EQ(LayoutOf(read.ddpfPixelFormat), PixelLayout::ARGB4444);
  // Masked to the two bits asked for, so that other capabilities the surface may report do not
  // matter.
  EXPECT_EQ(read.ddsCaps.dwCaps & (DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY), DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY);

  // A format the software surfaces do not have, and the empty one a failed search leaves.
  d.ddpfPixelFormat.dwRBitMask = 0x0E00;
  // Only the red mask differs from ARGB4444, 0x0E00 against 0x0F00, so a near match must not be
  // taken for a known layout.
  EXPECT_EQ(dd_->CreateSurface(&d, texture.Put(), nullptr), DDERR_INVALIDPIXELFORMAT);
  d.ddpfPixelFormat = DDPIXELFORMAT{};
  // The size is set so that the refusal is about the format: a format record with size 0 would
  // give DDERR_INVALIDPARAMS instead.
  d.ddpfPixelFormat.dwSize = kSizeDDPIXELFORMAT;
  EXPECT_EQ(dd_->CreateSurface(&d, texture.Put(), nullptr), DDERR_INVALIDPIXELFORMAT);
}

TEST_F(SurfaceTest, ADesktopFormatSurfaceTakesTheCurrentDepth) {
  DDSURFACEDESC2 d = Desc();
  // DDSD_PIXELFORMAT is left out on purpose; without it the surface has to take its format from
  // the display, which runs at 32 bits here.
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = d.dwHeight = 4;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  ComPtr<IDirectDrawSurface7> s;
  ASSERT_EQ(dd_->CreateSurface(&d, s.Put(), nullptr), DD_OK);
  ASSERT_EQ(s->GetSurfaceDesc(&d), DD_OK);
  EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, 32u);
}

TEST_F(SurfaceTest, PlacementIsReportedInTheCapabilities) {
  // Every bit of has must be reported and no bit of hasNot may be. Plain video memory must thus
  // come back as local video memory too, and asking for no placement ends in video memory while
  // there is room.
  struct Case {
    DWORD asked;
    DWORD has;
    DWORD hasNot;
  };
  for (const Case& c : {Case{DDSCAPS_SYSTEMMEMORY, DDSCAPS_SYSTEMMEMORY, DDSCAPS_VIDEOMEMORY},
                        Case{DDSCAPS_VIDEOMEMORY, DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM, DDSCAPS_SYSTEMMEMORY},
                        Case{DDSCAPS_VIDEOMEMORY | DDSCAPS_NONLOCALVIDMEM,
                             DDSCAPS_VIDEOMEMORY | DDSCAPS_NONLOCALVIDMEM, DDSCAPS_SYSTEMMEMORY},
                        Case{0, DDSCAPS_VIDEOMEMORY, DDSCAPS_SYSTEMMEMORY}}) {
    auto s = Offscreen(16, 16, PixelLayout::RGB565, c.asked);
    DDSCAPS2 caps{};
    ASSERT_EQ(s->GetCaps(&caps), DD_OK);
    EXPECT_EQ(caps.dwCaps & c.has, c.has) << std::hex << c.asked;
    EXPECT_EQ(caps.dwCaps & c.hasNot, 0u) << std::hex << c.asked;
    EXPECT_TRUE(caps.dwCaps & DDSCAPS_OFFSCREENPLAIN);
  }
  HRESULT hr;
  // System and video memory exclude each other, so asking for both is an error rather than a
  // choice left to the driver. Only the result code is of interest; the returned pointer is
  // dropped.
  Offscreen(4, 4, PixelLayout::RGB565, DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY, &hr);
  EXPECT_EQ(hr, DDERR_INVALIDCAPS);
}

TEST_F(SurfaceTest, VideoMemoryRunsOutAndComesBackWhenSurfacesGo) {
  DDCAPS caps{};
  caps.dwSize = kSizeDDCAPS;
  ASSERT_EQ(dd_->GetCaps(&caps, nullptr), DD_OK);
  const DWORD total = caps.dwVidMemTotal;
  // Free must equal total before anything is created, or the count of surfaces that fit below
  // would not hold.
  ASSERT_EQ(caps.dwVidMemFree, total);
  // 1024 x 1024 at 32 bits is 4 MiB: four fit in the standard 16 MiB, the fifth does not.
  std::vector<ComPtr<IDirectDrawSurface7>> kept;
  // The vector holds the references; a surface that was not kept would give its 4 MiB back at
  // once.
  for (int i = 0; i < 4; ++i) kept.push_back(Offscreen(1024, 1024, PixelLayout::XRGB8888, DDSCAPS_VIDEOMEMORY));
  HRESULT hr;
  EXPECT_FALSE(Offscreen(1024, 1024, PixelLayout::XRGB8888, DDSCAPS_VIDEOMEMORY, &hr));
  EXPECT_EQ(hr, DDERR_OUTOFVIDEOMEMORY);
  ASSERT_EQ(dd_->GetCaps(&caps, nullptr), DD_OK);
  // Four times 4 MiB use up the 16 MiB exactly, so only the pixels are charged, and the failed
  // fifth creation took nothing.
  EXPECT_EQ(caps.dwVidMemFree, 0u);

  // Left to the driver, the surface lands in system memory instead.
  auto anywhere = Offscreen(64, 64, PixelLayout::XRGB8888, 0);
  DDSCAPS2 placed{};
  anywhere->GetCaps(&placed);
  EXPECT_TRUE(placed.dwCaps & DDSCAPS_SYSTEMMEMORY);

  // Dropping one surface frees 4 MiB, just enough for the one created next. The 64 x 64 surface
  // above does not count against it, being in system memory.
  kept.pop_back();
  EXPECT_TRUE(Offscreen(1024, 1024, PixelLayout::XRGB8888, DDSCAPS_VIDEOMEMORY, &hr));
  EXPECT_EQ(hr, DD_OK);
}

// A lock and a device context each hold the surface alone. While one is out, the other is refused,
// and so are fills and blits, also those that only read from the surface.
TEST_F(SurfaceTest, LocksAndDeviceContextsExcludeEachOtherAndBlits) {
  auto s = Offscreen(8, 8, PixelLayout::RGB565);
  auto other = Offscreen(8, 8, PixelLayout::RGB565);
  DDSURFACEDESC2 d = Desc();
  ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  // DDLOCK_WAIT does not wait for the holder to let go: a second lock fails at once, even from the
  // same caller.
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  HDC dc = nullptr;
  EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACEBUSY);
  EXPECT_EQ(Fill(s.Get(), nullptr, 1), DDERR_SURFACEBUSY);
  EXPECT_EQ(other->Blt(nullptr, s.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(s->Unlock(nullptr), DD_OK);
  EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);

  ASSERT_EQ(s->GetDC(&dc), DD_OK);
  ASSERT_NE(dc, nullptr);
  HDC second = nullptr;
  // A second device context has an error of its own, while a lock or a blit during the first gets
  // DDERR_SURFACEBUSY.
  EXPECT_EQ(s->GetDC(&second), DDERR_DCALREADYCREATED);
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(Fill(s.Get(), nullptr, 1), DDERR_SURFACEBUSY);
  EXPECT_EQ(other->Blt(nullptr, s.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
  // A handle that is not the surface's own is refused and leaves the real one out, so the correct
  // release after it still succeeds.
  EXPECT_EQ(s->ReleaseDC(reinterpret_cast<HDC>(&d)), DDERR_INVALIDPARAMS);
  EXPECT_EQ(s->ReleaseDC(dc), DD_OK);
  EXPECT_EQ(s->ReleaseDC(dc), DDERR_NODC);
  // The fill works again, so none of the refused calls above left the surface held.
  EXPECT_EQ(Fill(s.Get(), nullptr, 1), DD_OK);
}

TEST_F(SurfaceTest, LockOfARectanglePointsAtItsCorner) {
  auto s = Offscreen(8, 8, PixelLayout::RGB888);
  DDSURFACEDESC2 whole = Desc(), part = Desc();
  ASSERT_EQ(s->Lock(nullptr, &whole, DDLOCK_WAIT, nullptr), DD_OK);
  // Only the address is kept for the comparison below; the memory is not read after the unlock.
  const BYTE* base = static_cast<BYTE*>(whole.lpSurface);
  s->Unlock(nullptr);
  RECT r{2, 3, 5, 6};
  ASSERT_EQ(s->Lock(&r, &part, DDLOCK_WAIT, nullptr), DD_OK);
  // Three rows down and two pixels of 3 bytes across: with a pitch of 24 that is 3 * 24 + 2 * 3 =
  // 78 bytes past the base.
  EXPECT_EQ(static_cast<BYTE*>(part.lpSurface), base + 3 * whole.lPitch + 2 * 3);
  s->Unlock(&r);
  // The right edge, 9, lies one past the width of 8. Such a rectangle is refused, not clipped.
  RECT outside{6, 6, 9, 8};
  EXPECT_EQ(s->Lock(&outside, &part, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
}

TEST_F(SurfaceTest, DeviceContextDrawsWhatALockReadsBack) {
  auto s = Offscreen(4, 4, PixelLayout::RGB565);
  HDC dc = nullptr;
  ASSERT_EQ(s->GetDC(&dc), DD_OK);
  SetPixel(dc, 1, 2, RGB(255, 0, 0));
  ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
  // Full red fills the top five bits of an RGB565 pixel: 31 << 11 = 0xF800.
  EXPECT_EQ(Pixel(s.Get(), 1, 2), 0xF800u);
}

TEST_F(SurfaceTest, ColourKeysAreKeptPerSurfaceAndMaskedToThePixel) {
  auto s = Offscreen(4, 4, PixelLayout::RGB565);
  // The low value is wider than a 16-bit pixel, so 0x12345678 must be kept as 0x5678. The high
  // value differs from it so that its replacement by the low one can be seen.
  DDCOLORKEY key{0x12345678, 0};
  DDCOLORKEY read{};
  EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &read), DDERR_NOCOLORKEY);
  ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &read), DD_OK);
  EXPECT_EQ(read.dwColorSpaceLowValue, 0x5678u);
  EXPECT_EQ(read.dwColorSpaceHighValue, 0x5678u);  // a single colour without DDCKEY_COLORSPACE
  DDSURFACEDESC2 d = Desc();
  s->GetSurfaceDesc(&d);
  EXPECT_TRUE(d.dwFlags & DDSD_CKSRCBLT);
  EXPECT_EQ(d.ddckCKSrcBlt.dwColorSpaceLowValue, 0x5678u);
  EXPECT_EQ(s->SetColorKey(DDCKEY_SRCOVERLAY, &key), DDERR_UNSUPPORTED);
  // A null key removes the one that was set, after which reading it fails as it did at the start.
  EXPECT_EQ(s->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
  EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &read), DDERR_NOCOLORKEY);
}

TEST_F(SurfaceTest, LostSurfacesRefuseWorkUntilRestored) {
  auto video = Offscreen(8, 8, PixelLayout::RGB565, DDSCAPS_VIDEOMEMORY);
  auto system = Offscreen(8, 8, PixelLayout::RGB565, DDSCAPS_SYSTEMMEMORY);
  // A known colour goes in first, so that the check after the restore can tell that the picture is
  // gone.
  ASSERT_EQ(Fill(video.Get(), nullptr, 0x1234), DD_OK);
  adapter_->LoseSurfaces(true);
  EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(system->IsLost(), DD_OK);  // system memory survives

  DDSURFACEDESC2 d = Desc();
  HDC dc = nullptr;
  EXPECT_EQ(video->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(video->GetDC(&dc), DDERR_SURFACELOST);
  EXPECT_EQ(Fill(video.Get(), nullptr, 1), DDERR_SURFACELOST);
  // A lost surface is refused as a source too, even when the destination is intact.
  EXPECT_EQ(system->Blt(nullptr, video.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(video->GetSurfaceDesc(&d), DD_OK);  // the description stays readable

  // A failed Restore must leave the surface lost but not beyond help: the next call succeeds.
  adapter_->Faults().FailCall("Restore", 1, DDERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(video->Restore(), DDERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(video->Restore(), DD_OK);
  EXPECT_EQ(video->IsLost(), DD_OK);
  EXPECT_NE(Pixel(video.Get(), 0, 0), 0x1234u);  // the memory came back without its picture
  EXPECT_EQ(system->Restore(), DD_OK);           // restoring a surface that is not lost does nothing

  // System memory was spared by the general loss above, so this surface is marked lost directly to
  // show that it can report it.
  VirtualAdapter::LoseSurface(system.Get());
  EXPECT_EQ(system->IsLost(), DDERR_SURFACELOST);
}

TEST_F(SurfaceTest, DepthBuffersAttachOnceAndDetach) {
  auto target = Offscreen(32, 16, PixelLayout::RGB565);
  DDSURFACEDESC2 d = Desc();
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.dwWidth = 32;
  d.dwHeight = 16;
  d.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
  ComPtr<IDirectDrawSurface7> z;
  EXPECT_EQ(dd_->CreateSurface(&d, z.Put(), nullptr), DDERR_INVALIDPARAMS);  // the empty record of a failed search
  // With a valid format record the refusal moves from the parameters to the format, since a colour
  // layout cannot serve as depth.
  d.ddpfPixelFormat = PixelFormatOf(PixelLayout::RGB565);
  EXPECT_EQ(dd_->CreateSurface(&d, z.Put(), nullptr), DDERR_INVALIDPIXELFORMAT);  // not a depth format
  d.ddpfPixelFormat = DepthFormat(16, 0);
  ASSERT_EQ(dd_->CreateSurface(&d, z.Put(), nullptr), DD_OK);

  DDSCAPS2 want{DDSCAPS_ZBUFFER, 0, 0, {0}};
  ComPtr<IDirectDrawSurface7> found;
  EXPECT_EQ(target->GetAttachedSurface(&want, found.Put()), DDERR_NOTFOUND);
  ASSERT_EQ(target->AddAttachedSurface(z.Get()), DD_OK);
  EXPECT_EQ(target->AddAttachedSurface(z.Get()), DDERR_SURFACEALREADYATTACHED);
  EXPECT_EQ(target->AddAttachedSurface(target.Get()), DDERR_CANNOTATTACHSURFACE);
  ASSERT_EQ(target->GetAttachedSurface(&want, found.Put()), DD_OK);
  EXPECT_EQ(found.Get(), z.Get());
  // GetAttachedSurface handed out a reference of its own. It has to go before the last check,
  // where z must be the only owner for Release to return 0.
  found.Release();

  EXPECT_EQ(target->DeleteAttachedSurface(0, z.Get()), DD_OK);
  EXPECT_EQ(target->DeleteAttachedSurface(0, z.Get()), DDERR_SURFACENOTATTACHED);
  // A detached depth buffer is released cleanly by its one owner.
  EXPECT_EQ(z.Release(), 0u);
}

TEST_F(SurfaceTest, ReleaseCountsOnlyCallersReferences) {
  auto primary = WindowedPrimary();
  ComPtr<IDirectDrawClipper> clipper;
  ASSERT_EQ(dd_->CreateClipper(0, clipper.Put(), nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, kWindow), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
  // The primary keeps its clipper alive, but that is not a reference anyone has to give back.
  IDirectDrawClipper* raw = clipper.Get();
  // The count returned is 0 although the object lives on, because the primary's hold on it is left
  // out of the number. The call through the raw pointer below relies on that hold.
  EXPECT_EQ(clipper.Release(), 0u);
  HWND bound{};
  EXPECT_EQ(raw->GetHWnd(&bound), DD_OK);
  EXPECT_EQ(bound, kWindow);

  EXPECT_EQ(primary->AddRef(), 2u);
  EXPECT_EQ(primary->Release(), 1u);
  // With one reference kept back, the release below returns 1 where it would otherwise return 0.
  adapter_->Faults().KeepReference(primary.Get());
  EXPECT_EQ(primary.Release(), 1u);  // a leaked reference shows in the count
  adapter_->Faults().Clear();
}

TEST_F(SurfaceTest, PalettesGoOnPalettizedSurfacesAndFeedTheirConversions) {
  std::array<PALETTEENTRY, 256> entries{};
  entries[3] = {10, 200, 30, 0};
  ComPtr<IDirectDrawPalette> palette;
  EXPECT_EQ(dd_->CreatePalette(DDPCAPS_4BIT, entries.data(), palette.Put(), nullptr), DDERR_UNSUPPORTED);
  ASSERT_EQ(dd_->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries.data(), palette.Put(), nullptr), DD_OK);
  PALETTEENTRY e{};
  ASSERT_EQ(palette->GetEntries(0, 3, 1, &e), DD_OK);
  EXPECT_EQ(e, entries[3]);
  // Entries 250 to 256 would be written, one past the last index of 255, so the whole call is
  // refused.
  EXPECT_EQ(palette->SetEntries(0, 250, 7, entries.data()), DDERR_INVALIDPARAMS);

  auto rgb = Offscreen(4, 4, PixelLayout::RGB565);
  EXPECT_EQ(rgb->SetPalette(palette.Get()), DDERR_NOTPALETTIZED);
  auto indexed = Offscreen(4, 4, PixelLayout::Pal8);
  HDC dc = nullptr;
  ASSERT_EQ(indexed->GetDC(&dc), DD_OK);
  // The palette cannot be changed while a device context is out; the same call succeeds after the
  // release.
  EXPECT_EQ(indexed->SetPalette(palette.Get()), DDERR_SURFACEBUSY);
  ASSERT_EQ(indexed->ReleaseDC(dc), DD_OK);
  ASSERT_EQ(indexed->SetPalette(palette.Get()), DD_OK);
  // On a palettized surface the fill value is an index, not a colour. Entry 3 holds 10, 200, 30,
  // which the blit turns into 0x0AC81E.
  ASSERT_EQ(Fill(indexed.Get(), nullptr, 3), DD_OK);
  auto out = Offscreen(4, 4, PixelLayout::XRGB8888);
  ASSERT_EQ(out->Blt(nullptr, indexed.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Pixel(out.Get(), 0, 0), 0x0AC81Eu);
  // Changed entries show in the next conversion.
  PALETTEENTRY blue{0, 0, 255, 0};
  // The surface is neither filled nor given the palette again: its pixels still hold index 3, and
  // the next blit must look that up anew.
  ASSERT_EQ(palette->SetEntries(0, 3, 1, &blue), DD_OK);
  ASSERT_EQ(out->Blt(nullptr, indexed.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Pixel(out.Get(), 0, 0), 0x0000FFu);
}

}  // namespace
}  // namespace vorn::plat::test

namespace vorn::plat::test {
namespace {

// A new surface reads as zero until written, however it is first looked at, also where memory
// freed by an earlier surface full of other bytes is handed out again. A lock that promises to
// overwrite the whole surface is spared the zeroing, except for the bytes past each row's pixels.
TEST_F(SurfaceTest, NewSurfacesReadAsZeroUntilWritten) {
  constexpr DWORD w = 7, h = 5;  // 21-byte rows of RGB888 in a 24-byte pitch
  const auto fresh = [&] {
    // The white surface is a temporary that is released at the end of this statement, so its block
    // is free when the next surface of the same size is created.
    Fill(Offscreen(w, h, PixelLayout::RGB888).Get(), nullptr, 0xFFFFFF);
    return Offscreen(w, h, PixelLayout::RGB888);
  };
  // Every byte of the memory, pitch included, as a whole read-only lock shows it.
  const auto bytes = [](IDirectDrawSurface7* s) {
    DDSURFACEDESC2 d = Desc();
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    const BYTE* p = static_cast<const BYTE*>(d.lpSurface);
    // The bytes are copied out while the lock is held, since the address is only good until the
    // unlock.
    std::vector<BYTE> all(p, p + std::size_t(d.lPitch) * d.dwHeight);
    s->Unlock(nullptr);
    return all;
  };
  const std::vector<BYTE> zero(std::size_t(24) * h, 0);

  EXPECT_EQ(bytes(fresh().Get()), zero) << "read through a lock";
  {
    auto s = fresh(), copy = Offscreen(w, h, PixelLayout::RGB888);
    // Filled with another colour first, so that zeros found in the copy must have come from the
    // blit.
    Fill(copy.Get(), nullptr, 0x123456);
    ASSERT_EQ(copy->Blt(nullptr, s.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(bytes(copy.Get()), zero) << "blitted";
  }
  {
    auto s = fresh();
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    EXPECT_EQ(GetPixel(dc, 3, 2), RGB(0, 0, 0));
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
  }
  // A promise for part of the surface only does not spare the rest.
  {
    auto s = fresh();
    DDSURFACEDESC2 d = Desc();
    RECT part{0, 0, LONG(w), 2};
    // Two of the five rows are promised and then not written. All 120 bytes must still read as
    // zero, the promised rows included.
    ASSERT_EQ(s->Lock(&part, &d, DDLOCK_WAIT | DDLOCK_DISCARDCONTENTS, nullptr), DD_OK);
    s->Unlock(&part);
    EXPECT_EQ(bytes(s.Get()), zero) << "part promised";
  }
  // The whole promised and kept: only the pixels' bytes are the writer's.
  auto s = fresh();
  DDSURFACEDESC2 d = Desc();
  ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_DISCARDCONTENTS, nullptr), DD_OK);
  // Just the 21 bytes of pixels in each row are written; the 3 bytes after them are left as the
  // lock gave them out.
  for (DWORD y = 0; y < h; ++y) std::memset(static_cast<BYTE*>(d.lpSurface) + y * d.lPitch, 0x77, w * 3);
  s->Unlock(nullptr);
  std::vector<BYTE> written = zero;
  // Each expected row is 21 bytes of 0x77 and 3 of zero: row 1 has its pixels at 24 to 44 and
  // zeros at 45 to 47. Leftover 0xFF in the padding would fail the comparison.
  for (DWORD y = 0; y < h; ++y) std::fill_n(written.begin() + y * 24, w * 3, BYTE{0x77});
  EXPECT_EQ(bytes(s.Get()), written);
}

}  // namespace
}  // namespace vorn::plat::test
