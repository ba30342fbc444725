/// \file
/// The 3D interfaces: the Direct3D object obtained from a display object, its device enumeration
/// of depth-buffer formats, and devices with their texture formats. No rasterizer is offered.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include "platform/ddraw.h"

/// Interface identifier of IDirect3D7 (QueryInterface on a display object).
inline constexpr GUID IID_IDirect3D7{0xf5049e77, 0x4861, 0x11d2, {0xa4, 0x07, 0x00, 0xa0, 0xc9, 0x06, 0x29, 0xa8}};
/// Interface identifier of IDirect3DDevice7.
inline constexpr GUID IID_IDirect3DDevice7{0xf5049e79, 0x4861, 0x11d2, {0xa4, 0x07, 0x00, 0xa0, 0xc9, 0x06, 0x29, 0xa8}};

/// \name Device types
/// @{

/// A device type for CreateDevice and EnumZBufferFormats, from the fastest (transform-and-lighting
/// hardware, hardware) through the software ones (MMX, RGB, ramp) to the reference rasterizer.
inline constexpr GUID IID_IDirect3DTnLHalDevice{0xf5049e78, 0x4861, 0x11d2, {0xa4, 0x07, 0x00, 0xa0, 0xc9, 0x06, 0x29, 0xa8}};
inline constexpr GUID IID_IDirect3DHALDevice{0x84e63de0, 0x46aa, 0x11cf, {0x81, 0x6f, 0x00, 0x00, 0xc0, 0x20, 0x15, 0x6e}};
inline constexpr GUID IID_IDirect3DMMXDevice{0x881949a1, 0xd6f3, 0x11d0, {0x89, 0xab, 0x00, 0xa0, 0xc9, 0x05, 0x41, 0x29}};
inline constexpr GUID IID_IDirect3DRGBDevice{0xa4665c60, 0x2673, 0x11cf, {0xa3, 0x1a, 0x00, 0xaa, 0x00, 0xb9, 0x33, 0x56}};
inline constexpr GUID IID_IDirect3DRampDevice{0xf2086b20, 0x259f, 0x11cf, {0xa3, 0x1a, 0x00, 0xaa, 0x00, 0xb9, 0x33, 0x56}};
inline constexpr GUID IID_IDirect3DRefDevice{0x50936643, 0x13e9, 0x11d1, {0x89, 0xaa, 0x00, 0xa0, 0xc9, 0x05, 0x41, 0x29}};

/// @}

/// A device-type argument.
using REFCLSID = const GUID&;
/// Called once per format; D3DENUMRET_CANCEL stops the enumeration.
using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT (*)(DDPIXELFORMAT* format, LPVOID context);

/// A 3D device drawing on a surface.
struct IDirect3DDevice7 : IUnknown {
  /// Calls callback once per texture format the device takes, in the adapter's order.
  virtual HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) = 0;

 protected:
  ~IDirect3DDevice7() = default;
};

/// The Direct3D object of a display object (QueryInterface with IID_IDirect3D7).
struct IDirect3D7 : IUnknown {
  /// The depth-buffer formats the device type accepts, in the adapter's order.
  virtual HRESULT EnumZBufferFormats(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) = 0;
  /// A device of the given type drawing on target, which must have been made with
  /// DDSCAPS_3DDEVICE; hardware types need 3D hardware and a target in video memory, and an
  /// attached depth buffer must have a format of the type in the memory the type draws from.
  virtual HRESULT CreateDevice(REFCLSID device, IDirectDrawSurface7* target, IDirect3DDevice7** result) = 0;

 protected:
  ~IDirect3D7() = default;
};

/// @}
