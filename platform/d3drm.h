/// \file
/// Retained Mode: the object that makes devices on a clipper's window, viewports and frames.
/// Only what sets up a device and a viewport is offered; nothing is rendered.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include "platform/d3d.h"

inline constexpr GUID IID_IDirect3DRM{0x2bc49361, 0x8327, 0x11cf, {0xac, 0x4a, 0x00, 0x00, 0xc0, 0x38, 0x25, 0xa1}};
inline constexpr GUID IID_IDirect3DRM3{0x4516ec83, 0x8f20, 0x11d0, {0x9b, 0x6d, 0x00, 0x00, 0xc0, 0x78, 0x1b, 0xc3}};
inline constexpr GUID IID_IDirect3DRMDevice3{0x549f498b, 0xbfeb, 0x11d1, {0x8e, 0xd8, 0x00, 0xa0, 0xc9, 0x67, 0xa4, 0x82}};
inline constexpr GUID IID_IDirect3DRMViewport2{0x4a1b1be6, 0xbfed, 0x11d1, {0x8e, 0xd8, 0x00, 0xa0, 0xc9, 0x67, 0xa4, 0x82}};
inline constexpr GUID IID_IDirect3DRMFrame3{0xff6b7f70, 0xa40e, 0x11d1, {0x91, 0xf9, 0x00, 0x00, 0xf8, 0x75, 0x8e, 0x66}};

struct IDirect3DRMFrame3 : IUnknown {
 protected:
  ~IDirect3DRMFrame3() = default;
};

struct IDirect3DRMDevice3 : IUnknown {
  virtual DWORD GetWidth() = 0;
  virtual DWORD GetHeight() = 0;

 protected:
  ~IDirect3DRMDevice3() = default;
};

struct IDirect3DRMViewport2 : IUnknown {
  /// The back clipping plane; it must lie beyond the front plane (1.0).
  virtual HRESULT SetBack(D3DVALUE back) = 0;
  virtual D3DVALUE GetBack() = 0;

 protected:
  ~IDirect3DRMViewport2() = default;
};

/// The object Direct3DRMCreate gives; ask it for IID_IDirect3DRM3.
struct IDirect3DRM : IUnknown {
 protected:
  ~IDirect3DRM() = default;
};

struct IDirect3DRM3 : IDirect3DRM {
  /// guid nil picks the RGB software device; width and height must be positive.
  virtual HRESULT CreateDeviceFromClipper(IDirectDrawClipper* clipper, GUID* guid, int width, int height,
                                          IDirect3DRMDevice3** device) = 0;
  virtual HRESULT CreateViewport(IDirect3DRMDevice3* device, IDirect3DRMFrame3* camera, DWORD x, DWORD y,
                                 DWORD width, DWORD height, IDirect3DRMViewport2** viewport) = 0;
  virtual HRESULT CreateFrame(IDirect3DRMFrame3* parent, IDirect3DRMFrame3** frame) = 0;

 protected:
  ~IDirect3DRM3() = default;
};

HRESULT Direct3DRMCreate(IDirect3DRM** object);

/// @}
