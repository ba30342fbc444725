/// \file
/// Retained Mode: the object that makes devices on a clipper's window, viewports and frames.
/// Only what sets up a device and a viewport is offered; nothing is rendered.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include "platform/d3d.h"

/// \name Interface identifiers
/// @{

/// Interface identifier of a Retained Mode interface, for QueryInterface.
inline constexpr GUID IID_IDirect3DRM{0x2bc49361, 0x8327, 0x11cf, {0xac, 0x4a, 0x00, 0x00, 0xc0, 0x38, 0x25, 0xa1}};
inline constexpr GUID IID_IDirect3DRM3{0x4516ec83, 0x8f20, 0x11d0, {0x9b, 0x6d, 0x00, 0x00, 0xc0, 0x78, 0x1b, 0xc3}};
inline constexpr GUID IID_IDirect3DRMDevice3{0x549f498b, 0xbfeb, 0x11d1, {0x8e, 0xd8, 0x00, 0xa0, 0xc9, 0x67, 0xa4, 0x82}};
inline constexpr GUID IID_IDirect3DRMViewport2{0x4a1b1be6, 0xbfed, 0x11d1, {0x8e, 0xd8, 0x00, 0xa0, 0xc9, 0x67, 0xa4, 0x82}};
inline constexpr GUID IID_IDirect3DRMFrame3{0xff6b7f70, 0xa40e, 0x11d1, {0x91, 0xf9, 0x00, 0x00, 0xf8, 0x75, 0x8e, 0x66}};
/// @}

/// A frame: a position in the scene; a viewport's camera.
struct IDirect3DRMFrame3 : IUnknown {
 protected:
  ~IDirect3DRMFrame3() = default;
};

/// A Retained Mode device on a clipper's window.
struct IDirect3DRMDevice3 : IUnknown {
  /// Width in pixels, as made.
  virtual DWORD GetWidth() = 0;
  /// Height in pixels, as made.
  virtual DWORD GetHeight() = 0;

 protected:
  ~IDirect3DRMDevice3() = default;
};

/// A viewport: a camera frame's view on a device.
struct IDirect3DRMViewport2 : IUnknown {
  /// The back clipping plane; it must lie beyond the front plane (1.0).
  virtual HRESULT SetBack(D3DVALUE back) = 0;
  /// The back clipping plane.
  virtual D3DVALUE GetBack() = 0;

 protected:
  ~IDirect3DRMViewport2() = default;
};

/// The object Direct3DRMCreate gives; ask it for IID_IDirect3DRM3.
struct IDirect3DRM : IUnknown {
 protected:
  ~IDirect3DRM() = default;
};

/// The Retained Mode object: makes devices, viewports and frames.
struct IDirect3DRM3 : IDirect3DRM {
  /// guid nil picks the RGB software device; width and height must be positive.
  virtual HRESULT CreateDeviceFromClipper(IDirectDrawClipper* clipper, GUID* guid, int width, int height,
                                          IDirect3DRMDevice3** device) = 0;
  /// A viewport on device seen from camera, at (x, y) with the given size inside the device.
  virtual HRESULT CreateViewport(IDirect3DRMDevice3* device, IDirect3DRMFrame3* camera, DWORD x, DWORD y,
                                 DWORD width, DWORD height, IDirect3DRMViewport2** viewport) = 0;
  /// A frame, child of parent (nil for a root frame).
  virtual HRESULT CreateFrame(IDirect3DRMFrame3* parent, IDirect3DRMFrame3** frame) = 0;

 protected:
  ~IDirect3DRM3() = default;
};

/// Makes the Retained Mode object of the current adapter.
HRESULT Direct3DRMCreate(IDirect3DRM** object);

/// @}
