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

using BYTE = std::uint8_t;        ///< 8-bit unsigned.
using WORD = std::uint16_t;       ///< 16-bit unsigned.
using DWORD = std::uint32_t;      ///< 32-bit unsigned.
using LONG = std::int32_t;        ///< 32-bit signed.
using UINT = std::uint32_t;       ///< 32-bit unsigned.
using BOOL = std::int32_t;        ///< 32-bit truth value: 0 false, anything else true.
using HRESULT = std::int32_t;     ///< Result of a platform call: 0 (or positive) success, negative failure.
using COLORREF = std::uint32_t;   ///< An RGB colour, 0x00BBGGRR.
using WPARAM = std::uintptr_t;    ///< First message parameter.
using LPARAM = std::intptr_t;     ///< Second message parameter.
using LRESULT = std::intptr_t;    ///< Result of a window procedure.
using LPVOID = void*;             ///< Untyped pointer.

// Other C headers (glib, parts of X11) define TRUE and FALSE as macros of the same values; when
// one of them came first its macros serve, and ours would not even parse.
#ifndef TRUE
inline constexpr BOOL TRUE = 1;  ///< BOOL true.
#endif
#ifndef FALSE
inline constexpr BOOL FALSE = 0;  ///< BOOL false.
#endif

/// A window handle is the SDL window ID of the window it names (0 = none). Keeping it a plain
/// number lets the platform backends find the window without depending on the framework.
enum class HWND : std::uintptr_t {};
inline constexpr HWND NullHWND{0};  ///< No window.

/// Device contexts, palettes and fonts of the 2D drawing API are objects of the platform layer.
struct HDC__;
/// A device context (gdi/gdi.h): drawing on a surface or a window.
using HDC = HDC__*;

/// A 128-bit identifier of a driver, device type or interface.
struct GUID {
  DWORD Data1;    ///< First 32 bits.
  WORD Data2;     ///< Next 16 bits.
  WORD Data3;     ///< Next 16 bits.
  BYTE Data4[8];  ///< Last 64 bits.
  /// All 128 bits equal.
  friend constexpr bool operator==(const GUID&, const GUID&) = default;
};
/// An interface identifier argument.
using REFIID = const GUID&;

/// A point in pixels.
struct POINT {
  LONG x;  ///< Horizontal, to the right.
  LONG y;  ///< Vertical, downwards.
  /// Both coordinates equal.
  friend constexpr bool operator==(const POINT&, const POINT&) = default;
};

/// A size in pixels.
struct SIZE {
  LONG cx;  ///< Width.
  LONG cy;  ///< Height.
  /// Both equal.
  friend constexpr bool operator==(const SIZE&, const SIZE&) = default;
};

/// TRect (platform/rect.h) is the rectangle value type; the platform calls it RECT.
using RECT = TRect;
/// Pointer to a rectangle.
using LPRECT = RECT*;

/// The rectangle (left, top, right, bottom); right and bottom exclusive.
constexpr TRect Rect(LONG left, LONG top, LONG right, LONG bottom) { return {left, top, right, bottom}; }

/// One palette entry.
struct PALETTEENTRY {
  BYTE peRed;    ///< Red, 0 to 255.
  BYTE peGreen;  ///< Green, 0 to 255.
  BYTE peBlue;   ///< Blue, 0 to 255.
  BYTE peFlags;  ///< Palette flags (PC_...), 0 for a plain colour.
  /// All four bytes equal.
  friend constexpr bool operator==(const PALETTEENTRY&, const PALETTEENTRY&) = default;
};

/// One colour-table entry of a BMP picture.
struct RGBQUAD {
  BYTE rgbBlue;      ///< Blue.
  BYTE rgbGreen;     ///< Green.
  BYTE rgbRed;       ///< Red.
  BYTE rgbReserved;  ///< Unused, 0.
};

/// The COLORREF of 8-bit red, green and blue.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
/// Red of a COLORREF.
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
/// Green of a COLORREF.
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
/// Blue of a COLORREF.
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

using ULONG = std::uint32_t;  ///< 32-bit unsigned (reference counts).
using HANDLE = void*;         ///< An event or other system object; unused by the layer.

/// \name Generic result codes
/// Shared by every platform interface.
/// @{

inline constexpr HRESULT S_OK = 0;     ///< Success.
inline constexpr HRESULT S_FALSE = 1;  ///< Success, with nothing done.
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);      ///< Not implemented.
/// The object does not offer the interface asked for.
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);      ///< A required pointer was null.
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);         ///< Unspecified failure.
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);  ///< Memory ran out.
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);   ///< A bad argument.
/// @}

/// The result is a success (0 or positive).
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
/// The result is a failure (negative).
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

/// @}
