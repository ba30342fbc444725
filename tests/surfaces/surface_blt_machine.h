// A headless machine for surface code outside a display: a standard virtual adapter installed
// for the machine's lifetime, a display object on it, and off-screen platform surfaces of any
// layout. Used by the surface tests and the BMP fuzz target.
#pragma once

#include <memory>

#include "platform/adapter.h"
#include "platform/ddraw.h"
#include "platform/headless/headless_backend.h"

namespace vorn::test {

class HeadlessMachine {
 public:
  HeadlessMachine()
      : adapter_(std::make_shared<vorn::plat::VirtualAdapter>(vorn::plat::StandardAdapterConfig(),
                                                        std::make_shared<vorn::plat::HeadlessBackend>())),
        installed_(adapter_) {
    createResult_ = DirectDrawCreateEx(nullptr, dd_.PutVoid(), IID_IDirectDraw7, nullptr);
  }

  // An off-screen system-memory surface; nil when the platform refuses it (see *result).
  vorn::plat::ComPtr<IDirectDrawSurface7> Offscreen(DWORD w, DWORD h, vorn::plat::PixelLayout layout, HRESULT* result) {
    DDSURFACEDESC2 d{};
    d.dwSize = kSizeDDSURFACEDESC2;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = w;
    d.dwHeight = h;
    d.ddpfPixelFormat = vorn::plat::PixelFormatOf(layout);
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    vorn::plat::ComPtr<IDirectDrawSurface7> s;
    *result = dd_ ? dd_->CreateSurface(&d, s.Put(), nullptr) : createResult_;
    return s;
  }

  vorn::plat::VirtualAdapter& Adapter() const { return *adapter_; }
  IDirectDraw7* DDraw() const { return dd_.Get(); }
  HRESULT CreateResult() const { return createResult_; }

 private:
  std::shared_ptr<vorn::plat::VirtualAdapter> adapter_;
  vorn::plat::ScopedAdapter installed_;
  vorn::plat::ComPtr<IDirectDraw7> dd_;
  HRESULT createResult_ = DD_OK;
};

}  // namespace vorn::test
