/// \file
/// Result codes of the graphics platform, with their published values.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include "platform/wintypes.h"

/// A graphics-platform failure code: facility 0x876, severity bit set.
constexpr HRESULT MAKE_DDHRESULT(DWORD code) { return static_cast<HRESULT>(0x88760000u | code); }

inline constexpr HRESULT DD_OK = S_OK;  ///< Success.
inline constexpr HRESULT DD_FALSE = S_FALSE;  ///< Success, with nothing done.

inline constexpr HRESULT DDERR_GENERIC = E_FAIL;  ///< Unspecified failure.
inline constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;  ///< A bad argument (a wrong dwSize among them).
inline constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;  ///< System memory ran out.
inline constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;  ///< The operation or flag is not supported.

inline constexpr HRESULT DDERR_CANNOTATTACHSURFACE = MAKE_DDHRESULT(10);  ///< The surface cannot be attached.
inline constexpr HRESULT DDERR_CANNOTDETACHSURFACE = MAKE_DDHRESULT(20);  ///< The surface cannot be detached.
/// The capabilities asked for are invalid.
inline constexpr HRESULT DDERR_INVALIDCAPS = MAKE_DDHRESULT(100);
inline constexpr HRESULT DDERR_INVALIDMODE = MAKE_DDHRESULT(120);  ///< The display mode is not offered.
inline constexpr HRESULT DDERR_INVALIDOBJECT = MAKE_DDHRESULT(130);  ///< The object passed is not valid.
/// The pixel format is not supported.
inline constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MAKE_DDHRESULT(145);
/// A rectangle is reversed or lies outside its surface.
inline constexpr HRESULT DDERR_INVALIDRECT = MAKE_DDHRESULT(150);
/// The clipper has no clip list (its window is gone).
inline constexpr HRESULT DDERR_NOCLIPLIST = MAKE_DDHRESULT(205);
/// SetCooperativeLevel was not called first.
inline constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MAKE_DDHRESULT(212);
inline constexpr HRESULT DDERR_NOCOLORKEY = MAKE_DDHRESULT(215);  ///< The surface has no colour key.
/// The operation needs exclusive (full-screen) mode.
inline constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MAKE_DDHRESULT(225);
inline constexpr HRESULT DDERR_NOTFOUND = MAKE_DDHRESULT(255);  ///< The item asked for does not exist.
/// The adapter's video-memory budget is spent.
inline constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = MAKE_DDHRESULT(380);
/// The surface is already attached.
inline constexpr HRESULT DDERR_SURFACEALREADYATTACHED = MAKE_DDHRESULT(410);
/// The surface is locked or its context is out.
inline constexpr HRESULT DDERR_SURFACEBUSY = MAKE_DDHRESULT(430);
/// The surface's memory was taken away; Restore it.
inline constexpr HRESULT DDERR_SURFACELOST = MAKE_DDHRESULT(450);
inline constexpr HRESULT DDERR_SURFACENOTATTACHED = MAKE_DDHRESULT(460);  ///< No such surface is attached.
/// The driver identifier names no driver.
inline constexpr HRESULT DDERR_INVALIDDIRECTDRAWGUID = MAKE_DDHRESULT(561);
inline constexpr HRESULT DDERR_NOHWND = MAKE_DDHRESULT(569);  ///< No window was given to SetCooperativeLevel.
/// Another object holds exclusive mode.
inline constexpr HRESULT DDERR_EXCLUSIVEMODEALREADYSET = MAKE_DDHRESULT(581);
/// The surface is not part of a flipping chain.
inline constexpr HRESULT DDERR_NOTFLIPPABLE = MAKE_DDHRESULT(582);
inline constexpr HRESULT DDERR_NOTLOCKED = MAKE_DDHRESULT(584);  ///< The surface is not locked.
inline constexpr HRESULT DDERR_NODC = MAKE_DDHRESULT(586);  ///< The surface has no device context out.
/// The surface was made in another display mode; release and re-create it.
inline constexpr HRESULT DDERR_WRONGMODE = MAKE_DDHRESULT(587);
inline constexpr HRESULT DDERR_NOTPALETTIZED = MAKE_DDHRESULT(589);  ///< The surface is not palettized.
inline constexpr HRESULT DDERR_UNSUPPORTEDMODE = MAKE_DDHRESULT(590);  ///< The display mode is not supported.
/// The surface's device context is already out.
inline constexpr HRESULT DDERR_DCALREADYCREATED = MAKE_DDHRESULT(620);

/// A Retained Mode object passed is not valid.
inline constexpr HRESULT D3DRMERR_BADOBJECT = MAKE_DDHRESULT(781);
/// A Retained Mode argument is out of range.
inline constexpr HRESULT D3DRMERR_BADVALUE = MAKE_DDHRESULT(790);

/// @}
