// A small machine for the platform tests: a standard adapter on the headless backend with one
// window, installed as the current adapter, and a display object on it.
#pragma once

#include <gtest/gtest.h>

#include "platform/adapter.h"
#include "platform/ddraw.h"
#include "platform/headless/headless_backend.h"

namespace vorn::plat::test {

inline constexpr HWND kWindow{7};
inline constexpr RECT kClient{100, 50, 420, 290};  // 320 x 240 on the 1280 x 1024 desktop

// A full-screen primary surface with one back buffer attached; `caps` are the primary's
// capability bits. Needs exclusive mode and a display mode set first.
struct FlipChain {
  ComPtr<IDirectDrawSurface7> front;
  ComPtr<IDirectDrawSurface7> back;
};

inline FlipChain MakeFlipChain(IDirectDraw7* dd, DWORD caps) {
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  d.ddsCaps.dwCaps = caps;
  d.dwBackBufferCount = 1;
  FlipChain chain;
  EXPECT_EQ(dd->CreateSurface(&d, chain.front.Put(), nullptr), DD_OK);
  if (!chain.front) return chain;
  DDSCAPS2 want{DDSCAPS_BACKBUFFER, 0, 0, {0}};
  EXPECT_EQ(chain.front->GetAttachedSurface(&want, chain.back.Put()), DD_OK);
  return chain;
}

class PlatformTest : public ::testing::Test {
 protected:
  explicit PlatformTest(AdapterConfig config = StandardAdapterConfig())
      : backend_(std::make_shared<HeadlessBackend>()),
        adapter_(std::make_shared<VirtualAdapter>(std::move(config), backend_)),
        installed_(adapter_) {
    backend_->SetWindow(kWindow, kClient);
    EXPECT_EQ(DirectDrawCreateEx(nullptr, dd_.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
  }

  static DDSURFACEDESC2 Desc() {
    DDSURFACEDESC2 d{};
    d.dwSize = kSizeDDSURFACEDESC2;
    return d;
  }
  // An off-screen surface of the given layout and memory capability bits.
  ComPtr<IDirectDrawSurface7> Offscreen(DWORD w, DWORD h, PixelLayout layout = PixelLayout::XRGB8888,
                                        DWORD memory = DDSCAPS_SYSTEMMEMORY, HRESULT* result = nullptr) {
    DDSURFACEDESC2 d = Desc();
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = w;
    d.dwHeight = h;
    d.ddpfPixelFormat = PixelFormatOf(layout);
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | memory;
    ComPtr<IDirectDrawSurface7> s;
    const HRESULT hr = dd_->CreateSurface(&d, s.Put(), nullptr);
    if (result) *result = hr;
    else EXPECT_EQ(hr, DD_OK);
    return s;
  }
  ComPtr<IDirectDrawSurface7> WindowedPrimary() {
    EXPECT_EQ(dd_->SetCooperativeLevel(kWindow, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 d = Desc();
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ComPtr<IDirectDrawSurface7> s;
    EXPECT_EQ(dd_->CreateSurface(&d, s.Put(), nullptr), DD_OK);
    return s;
  }
  // Reads one raw pixel through a lock.
  static DWORD Pixel(IDirectDrawSurface7* s, LONG x, LONG y) {
    DDSURFACEDESC2 d = Desc();
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    const BYTE* p = static_cast<const BYTE*>(d.lpSurface) + y * d.lPitch;
    DWORD v = 0;
    const DWORD bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
    for (DWORD b = 0; b < bytes; ++b) v |= DWORD(p[x * bytes + b]) << (8 * b);
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    return v;
  }
  static HRESULT Fill(IDirectDrawSurface7* s, RECT* r, DWORD color) {
    DDBLTFX fx{};
    fx.dwSize = kSizeDDBLTFX;
    fx.dwFillColor = color;
    return s->Blt(r, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx);
  }

  std::shared_ptr<HeadlessBackend> backend_;
  std::shared_ptr<VirtualAdapter> adapter_;
  ScopedAdapter installed_;
  ComPtr<IDirectDraw7> dd_;
};

}  // namespace vorn::plat::test
