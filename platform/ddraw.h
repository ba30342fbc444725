/// \file
/// The 2D display interfaces: the display object, surfaces, clippers and palettes, and the two
/// entry points that list the display drivers and create a driver's display object. Objects come
/// from the current virtual adapter (platform/adapter.h).
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include "platform/com.h"
#include "platform/dderr.h"
#include "platform/ddraw_records.h"

/// \name Interface identifiers
/// @{

/// Interface identifier, for QueryInterface (IID_IDirectDraw7 also for DirectDrawCreateEx).
inline constexpr GUID IID_IDirectDraw7{0x15e65ec0, 0x3b9c, 0x11d2, {0xb9, 0x2f, 0x00, 0x60, 0x97, 0x97, 0xea, 0x5b}};
inline constexpr GUID IID_IDirectDrawSurface7{0x06675a80, 0x3b9b, 0x11d2, {0xb9, 0x2f, 0x00, 0x60, 0x97, 0x97, 0xea, 0x5b}};
inline constexpr GUID IID_IDirectDrawClipper{0x6c14db85, 0xa733, 0x11ce, {0xa5, 0x21, 0x00, 0x20, 0xaf, 0x0b, 0xe5, 0x60}};
inline constexpr GUID IID_IDirectDrawPalette{0x6c14db84, 0xa733, 0x11ce, {0xa5, 0x21, 0x00, 0x20, 0xaf, 0x0b, 0xe5, 0x60}};
/// @}

/// A clipper: keeps blits onto the primary surface inside a window's visible client area.
struct IDirectDrawClipper : IUnknown {
  /// Binds the clipper to window (NullHWND unbinds); flags must be 0. DDERR_INVALIDPARAMS for
  /// an unknown window.
  virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;
  /// The window bound, NullHWND when none.
  virtual HRESULT GetHWnd(HWND* window) = 0;

 protected:
  ~IDirectDrawClipper() = default;
};

/// A 256-entry palette of 8-bit surfaces.
struct IDirectDrawPalette : IUnknown {
  /// Replaces count entries from start; flags must be 0, and start + count at most 256
  /// (DDERR_INVALIDPARAMS otherwise).
  virtual HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries) = 0;
  /// Copies count entries from start; the same limits as SetEntries.
  virtual HRESULT GetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) = 0;

 protected:
  ~IDirectDrawPalette() = default;
};

/// A surface: software pixel memory with a pitch, in one of the layer's pixel formats. Most
/// calls fail with DDERR_SURFACELOST while the surface is lost and DDERR_SURFACEBUSY while it is
/// locked or its device context is out.
struct IDirectDrawSurface7 : IUnknown {
  /// Gives access to the pixels: desc (dwSize 124) receives the description with lpSurface and
  /// lPitch. Only a whole-surface lock (rect nil) or a rectangle inside the surface
  /// (DDERR_INVALIDRECT otherwise); one lock at a time.
  virtual HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) = 0;
  /// Ends the lock; DDERR_NOTLOCKED when there is none.
  virtual HRESULT Unlock(RECT* rect) = 0;
  /// A device context drawing on the surface (text, lines, pixels); one at a time
  /// (DDERR_DCALREADYCREATED), not on a locked surface or a depth buffer. Give it back with
  /// ReleaseDC before blitting.
  virtual HRESULT GetDC(HDC* dc) = 0;
  /// Gives back the context of GetDC; DDERR_NODC when none is out.
  virtual HRESULT ReleaseDC(HDC dc) = 0;
  /// Copies srcRect of src onto dstRect (nil rectangles mean the whole surface), stretching
  /// nearest-neighbour, or fills with DDBLT_COLORFILL (src nil). Supports DDBLT_WAIT,
  /// DDBLT_KEYSRC (DDERR_NOCOLORKEY when src has no key), DDBLT_COLORFILL, DDBLT_DDFX
  /// mirroring and, not with a fill, DDBLT_ALPHASRC (DDERR_INVALIDPIXELFORMAT when src has no
  /// alpha) and DDBLT_ALPHASRCCONSTOVERRIDE (DDERR_INVALIDPARAMS for a constant beyond its bit
  /// depth); a key leaves its pixels out of a blend. Other flags give DDERR_UNSUPPORTED. A
  /// source rectangle outside src, or a reversed rectangle, gives DDERR_INVALIDRECT; with a
  /// clipper the blit is cut to the window's visible client area, without one the destination
  /// must lie inside the surface. Overlapping blits within one surface are DDERR_UNSUPPORTED.
  virtual HRESULT Blt(RECT* dstRect, IDirectDrawSurface7* src, RECT* srcRect, DWORD flags,
                      DDBLTFX* fx) = 0;
  /// Exchanges a full-screen primary surface with its back buffer (target nil or the back
  /// buffer); DDERR_NOTFLIPPABLE on a surface without one.
  virtual HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) = 0;
  /// Sets the source blit key (flags must hold DDCKEY_SRCBLT); key nil removes it.
  virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
  /// Reads the source blit key (flags DDCKEY_SRCBLT); DDERR_NOCOLORKEY when none is set.
  virtual HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
  /// Fills desc (dwSize 124) with the surface's size, pitch, pixel format, capabilities and key.
  virtual HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) = 0;
  /// The surface's capabilities (kind and memory).
  virtual HRESULT GetCaps(DDSCAPS2* caps) = 0;
  /// The attached surface with the capabilities asked for (the back buffer, the depth buffer),
  /// with a reference for the caller; DDERR_NOTFOUND when none.
  virtual HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) = 0;
  /// Attaches a depth buffer of the same size; DDERR_SURFACEALREADYATTACHED when one is, and
  /// DDERR_CANNOTATTACHSURFACE for a surface that cannot be attached.
  virtual HRESULT AddAttachedSurface(IDirectDrawSurface7* surface) = 0;
  /// Detaches surface (nil: every attached depth buffer); flags must be 0. The back buffer of a
  /// flipping chain cannot be detached (DDERR_CANNOTDETACHSURFACE).
  virtual HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface) = 0;
  /// Attaches a clipper (nil detaches it); the surface holds it.
  virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
  /// The attached clipper, with a reference; DDERR_NOTFOUND when none.
  virtual HRESULT GetClipper(IDirectDrawClipper** clipper) = 0;
  /// Attaches a palette to an 8-bit surface (DDERR_NOTPALETTIZED otherwise); nil detaches it.
  virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
  /// The attached palette, with a reference; DDERR_NOTFOUND when none.
  virtual HRESULT GetPalette(IDirectDrawPalette** palette) = 0;
  /// DDERR_SURFACELOST when the surface's memory was taken away, DD_OK otherwise.
  virtual HRESULT IsLost() = 0;
  /// Gives a lost surface its memory back; its pixels are undefined until redrawn. DD_OK when
  /// it was not lost.
  virtual HRESULT Restore() = 0;

 protected:
  ~IDirectDrawSurface7() = default;
};

/// EnumDisplayModes callback: one display mode (size, format, refresh rate); return
/// DDENUMRET_OK to go on, DDENUMRET_CANCEL to stop.
using LPDDENUMMODESCALLBACK2 = HRESULT (*)(DDSURFACEDESC2* mode, LPVOID context);

/// The display object of one driver: makes surfaces, clippers and palettes, sets the display
/// mode and cooperative level. Get one with DirectDrawCreateEx.
struct IDirectDraw7 : IUnknown {
  /// Makes a surface from desc (dwSize 124; outer must be nil): the primary surface
  /// (DDSCAPS_PRIMARYSURFACE, after SetCooperativeLevel, with one back buffer only in exclusive
  /// mode) or an off-screen, texture or depth surface of the size and format asked for (the
  /// display's format when none is given). Video memory is charged to the adapter's budget:
  /// DDERR_OUTOFVIDEOMEMORY when it is spent; DDERR_INVALIDCAPS for contradictory memory caps,
  /// DDERR_INVALIDPIXELFORMAT for a format the layer has not.
  virtual HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, IUnknown* outer) = 0;
  /// Makes a clipper; flags must be 0.
  virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) = 0;
  /// Makes a 256-entry palette (DDPCAPS_8BIT) from entries; smaller palettes are unsupported.
  virtual HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** palette,
                                IUnknown* outer) = 0;
  /// DDSCL_NORMAL for a window, or DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN with a window to own the
  /// display (DDERR_EXCLUSIVEMODEALREADYSET when another object does).
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  /// Switches to a mode the adapter lists (refreshRate 0: any); exclusive mode only
  /// (DDERR_NOEXCLUSIVEMODE), DDERR_INVALIDMODE for a mode not listed; flags must be 0.
  virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                 DWORD flags) = 0;
  /// Puts the desktop's own mode back.
  virtual HRESULT RestoreDisplayMode() = 0;
  /// Either record may be nil, not both; each given one must carry the size 380.
  virtual HRESULT GetCaps(DDCAPS* driver, DDCAPS* emulation) = 0;
  /// Calls callback once per display mode matching filter (nil: all), once per refresh rate
  /// with DDEDM_REFRESHRATES.
  virtual HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC2* filter, LPVOID context,
                                   LPDDENUMMODESCALLBACK2 callback) = 0;
  /// Waits for the start (DDWAITVB_BLOCKBEGIN) or end of the next vertical blank, timed from
  /// the display's refresh rate; event must be nil.
  virtual HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;
  /// Shows the surface the window system draws on (the primary); DDERR_NOTFOUND without one.
  virtual HRESULT FlipToGDISurface() = 0;

 protected:
  ~IDirectDraw7() = default;
};

/// Called once per driver: its identifier (nil for the primary display driver), description,
/// name and the caller's context; a nonzero answer goes on to the next driver.
using LPDDENUMCALLBACKA = BOOL (*)(GUID* guid, const char* description, const char* name, LPVOID context);

/// Lists the current adapter's drivers, the primary one first; DDERR_GENERIC with no adapter.
HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context);
/// Makes a driver's display object into *object. guid nil selects the primary display driver;
/// iid must be IID_IDirectDraw7; no outer object. DDERR_INVALIDDIRECTDRAWGUID for an unknown
/// driver, DDERR_GENERIC with no adapter installed.
HRESULT DirectDrawCreateEx(GUID* guid, LPVOID* object, REFIID iid, IUnknown* outer);

/// @}
