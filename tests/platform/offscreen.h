// Surfaces the platform tests make outside a fixture of their own: a zeroed description and a
// system-memory off-screen surface in the display's own format.
#pragma once

#include <gtest/gtest.h>

#include "platform/ddraw.h"

namespace vorn::plat::test {

inline DDSURFACEDESC2 EmptyDesc() {
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  return d;
}

inline ComPtr<IDirectDrawSurface7> SystemOffscreen(IDirectDraw7* dd, DWORD width, DWORD height) {
  DDSURFACEDESC2 d = EmptyDesc();
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = width;
  d.dwHeight = height;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  ComPtr<IDirectDrawSurface7> surface;
  EXPECT_EQ(dd->CreateSurface(&d, surface.Put(), nullptr), DD_OK);
  return surface;
}

}  // namespace vorn::plat::test
