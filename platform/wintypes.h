/// \file
/// Basic value types of the window system and the graphics platform, shared by the platform
/// layer and the framework. Fixed widths, so records keep their published field sizes on a
/// 64-bit build (their sizeof still differs where pointers are involved).
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <cstdint>

#include "platform/rect.h"

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using BOOL = std::int32_t;
using HRESULT = std::int32_t;
using COLORREF = std::uint32_t;  ///< 0x00BBGGRR
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPVOID = void*;

// Other C headers (glib, parts of X11) define TRUE and FALSE as macros of the same values; when
// one of them came first its macros serve, and ours would not even parse.
#ifndef TRUE
inline constexpr BOOL TRUE = 1;
#endif
#ifndef FALSE
inline constexpr BOOL FALSE = 0;
#endif

/// A window handle is the SDL window ID of the window it names (0 = none). Keeping it a plain
/// number lets the platform backends find the window without depending on the framework.
enum class HWND : std::uintptr_t {};
inline constexpr HWND NullHWND{0};

/// Device contexts, palettes and fonts of the 2D drawing API are objects of the platform layer.
struct HDC__;
using HDC = HDC__*;

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
  friend constexpr bool operator==(const GUID&, const GUID&) = default;
};
using REFIID = const GUID&;

struct POINT {
  LONG x;
  LONG y;
  friend constexpr bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
  LONG cx;
  LONG cy;
  friend constexpr bool operator==(const SIZE&, const SIZE&) = default;
};

/// TRect (platform/rect.h) is the rectangle value type; the platform calls it RECT.
using RECT = TRect;
using LPRECT = RECT*;

constexpr TRect Rect(LONG left, LONG top, LONG right, LONG bottom) { return {left, top, right, bottom}; }

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
  friend constexpr bool operator==(const PALETTEENTRY&, const PALETTEENTRY&) = default;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

using ULONG = std::uint32_t;
using HANDLE = void*;

/// Generic result codes of the component model, shared by every platform interface.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

/// @}
