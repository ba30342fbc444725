/// \file
/// Records and flag values of the graphics platform, with the published field names, order and
/// values. The size fields carry the published sizes (kSize...), which the platform checks; on a
/// 64-bit build sizeof differs wherever a record holds a pointer, so nothing compares the two.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <cstddef>

#include "platform/wintypes.h"

/// \name Surface description flags
/// @{

/// Bits of DDSURFACEDESC2::dwFlags: which fields of a description are valid (on input, which ones
/// the caller sets).
inline constexpr DWORD DDSD_CAPS = 0x00000001;
inline constexpr DWORD DDSD_HEIGHT = 0x00000002;
inline constexpr DWORD DDSD_WIDTH = 0x00000004;
inline constexpr DWORD DDSD_PITCH = 0x00000008;
inline constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
inline constexpr DWORD DDSD_ZBUFFERBITDEPTH = 0x00000040;
inline constexpr DWORD DDSD_ALPHABITDEPTH = 0x00000080;
inline constexpr DWORD DDSD_LPSURFACE = 0x00000800;
inline constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;
inline constexpr DWORD DDSD_CKDESTOVERLAY = 0x00002000;
inline constexpr DWORD DDSD_CKDESTBLT = 0x00004000;
inline constexpr DWORD DDSD_CKSRCOVERLAY = 0x00008000;
inline constexpr DWORD DDSD_CKSRCBLT = 0x00010000;
inline constexpr DWORD DDSD_MIPMAPCOUNT = 0x00020000;
inline constexpr DWORD DDSD_REFRESHRATE = 0x00040000;
inline constexpr DWORD DDSD_LINEARSIZE = 0x00080000;
inline constexpr DWORD DDSD_TEXTURESTAGE = 0x00100000;
inline constexpr DWORD DDSD_ALL = 0x001FF9EE;

/// @}

/// \name Surface capabilities
/// @{

/// Bits of DDSCAPS2::dwCaps: the kind of a surface (primary, back buffer, off-screen, texture,
/// depth) and its memory (system or video).
inline constexpr DWORD DDSCAPS_ALPHA = 0x00000002;
inline constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
inline constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
inline constexpr DWORD DDSCAPS_FLIP = 0x00000010;
inline constexpr DWORD DDSCAPS_FRONTBUFFER = 0x00000020;
inline constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
inline constexpr DWORD DDSCAPS_OVERLAY = 0x00000080;
inline constexpr DWORD DDSCAPS_PALETTE = 0x00000100;
inline constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
inline constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;
inline constexpr DWORD DDSCAPS_TEXTURE = 0x00001000;
inline constexpr DWORD DDSCAPS_3DDEVICE = 0x00002000;
inline constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;
inline constexpr DWORD DDSCAPS_VISIBLE = 0x00008000;
inline constexpr DWORD DDSCAPS_WRITEONLY = 0x00010000;
inline constexpr DWORD DDSCAPS_ZBUFFER = 0x00020000;
inline constexpr DWORD DDSCAPS_OWNDC = 0x00040000;
inline constexpr DWORD DDSCAPS_MIPMAP = 0x00400000;
inline constexpr DWORD DDSCAPS_LOCALVIDMEM = 0x10000000;
inline constexpr DWORD DDSCAPS_NONLOCALVIDMEM = 0x20000000;

/// @}

/// \name Pixel format flags
/// @{

/// Bits of DDPIXELFORMAT::dwFlags: which masks and counts of the format are valid (RGB, palette
/// index, alpha, depth, stencil).
inline constexpr DWORD DDPF_ALPHAPIXELS = 0x00000001;
inline constexpr DWORD DDPF_ALPHA = 0x00000002;
inline constexpr DWORD DDPF_FOURCC = 0x00000004;
inline constexpr DWORD DDPF_PALETTEINDEXED4 = 0x00000008;
inline constexpr DWORD DDPF_PALETTEINDEXED8 = 0x00000020;
inline constexpr DWORD DDPF_RGB = 0x00000040;
inline constexpr DWORD DDPF_ZBUFFER = 0x00000400;
inline constexpr DWORD DDPF_ZPIXELS = 0x00002000;
inline constexpr DWORD DDPF_STENCILBUFFER = 0x00004000;
inline constexpr DWORD DDPF_LUMINANCE = 0x00020000;
inline constexpr DWORD DDPF_BUMPLUMINANCE = 0x00040000;
inline constexpr DWORD DDPF_BUMPDUDV = 0x00080000;

/// @}

/// \name Lock flags
/// @{

/// Flags of IDirectDrawSurface7::Lock: DDLOCK_WAIT waits while the surface is busy instead of
/// failing with DDERR_WASSTILLDRAWING.
inline constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x00000000;
inline constexpr DWORD DDLOCK_WAIT = 0x00000001;
inline constexpr DWORD DDLOCK_READONLY = 0x00000010;
inline constexpr DWORD DDLOCK_WRITEONLY = 0x00000020;
inline constexpr DWORD DDLOCK_NOSYSLOCK = 0x00000800;
// The caller overwrites every pixel of the locked area before anything reads it.
inline constexpr DWORD DDLOCK_DISCARDCONTENTS = 0x00002000;
inline constexpr DWORD DDLOCK_DONOTWAIT = 0x00004000;

/// @}

/// \name Blit flags
/// @{

/// Flags of IDirectDrawSurface7::Blt and the library's TVornGenSurface::Blt: DDBLT_WAIT waits while
/// busy, DDBLT_KEYSRC skips source pixels equal to the source colour key, DDBLT_COLORFILL fills
/// with DDBLTFX::dwFillColor, DDBLT_DDFX applies DDBLTFX::dwDDFX (mirroring). DDBLT_ALPHASRC
/// blends by the source pixels' alpha, DDBLT_ALPHASRCCONSTOVERRIDE by DDBLTFX::dwAlphaSrcConst
/// (both: by their product), straight alpha.
inline constexpr DWORD DDBLT_ALPHADEST = 0x00000001;
inline constexpr DWORD DDBLT_ALPHASRC = 0x00000020;
inline constexpr DWORD DDBLT_ALPHASRCCONSTOVERRIDE = 0x00000040;
inline constexpr DWORD DDBLT_COLORFILL = 0x00000400;
inline constexpr DWORD DDBLT_DDFX = 0x00000800;
inline constexpr DWORD DDBLT_DDROPS = 0x00001000;
inline constexpr DWORD DDBLT_KEYDEST = 0x00002000;
inline constexpr DWORD DDBLT_KEYDESTOVERRIDE = 0x00004000;
inline constexpr DWORD DDBLT_KEYSRC = 0x00008000;
inline constexpr DWORD DDBLT_KEYSRCOVERRIDE = 0x00010000;
inline constexpr DWORD DDBLT_ROP = 0x00020000;
inline constexpr DWORD DDBLT_ROTATIONANGLE = 0x00040000;
inline constexpr DWORD DDBLT_ZBUFFER = 0x00080000;
inline constexpr DWORD DDBLT_WAIT = 0x01000000;
inline constexpr DWORD DDBLT_DEPTHFILL = 0x02000000;
inline constexpr DWORD DDBLT_DONOTWAIT = 0x08000000;

/// @}

/// \name Blit effects
/// @{

/// Bits of DDBLTFX::dwDDFX, used with DDBLT_DDFX: mirror the source horizontally or vertically.
inline constexpr DWORD DDBLTFX_MIRRORLEFTRIGHT = 0x00000002;
inline constexpr DWORD DDBLTFX_MIRRORUPDOWN = 0x00000004;

/// @}

/// \name Flip flags
/// @{

/// Flags of IDirectDrawSurface7::Flip: wait while busy, or flip without waiting for the vertical blank.
inline constexpr DWORD DDFLIP_WAIT = 0x00000001;
inline constexpr DWORD DDFLIP_NOVSYNC = 0x00000008;
inline constexpr DWORD DDFLIP_DONOTWAIT = 0x00000020;

/// @}

/// \name Colour key kinds
/// @{

/// Which colour key IDirectDrawSurface7::SetColorKey and GetColorKey set or read; the library uses
/// DDCKEY_SRCBLT.
inline constexpr DWORD DDCKEY_COLORSPACE = 0x00000001;
inline constexpr DWORD DDCKEY_DESTBLT = 0x00000002;
inline constexpr DWORD DDCKEY_DESTOVERLAY = 0x00000004;
inline constexpr DWORD DDCKEY_SRCBLT = 0x00000008;
inline constexpr DWORD DDCKEY_SRCOVERLAY = 0x00000010;

/// @}

/// \name Cooperative levels
/// @{

/// Flags of IDirectDraw7::SetCooperativeLevel: DDSCL_NORMAL for a window, DDSCL_EXCLUSIVE |
/// DDSCL_FULLSCREEN to own the display.
inline constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
inline constexpr DWORD DDSCL_ALLOWREBOOT = 0x00000002;
inline constexpr DWORD DDSCL_NOWINDOWCHANGES = 0x00000004;
inline constexpr DWORD DDSCL_NORMAL = 0x00000008;
inline constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;
inline constexpr DWORD DDSCL_ALLOWMODEX = 0x00000040;
inline constexpr DWORD DDSCL_MULTITHREADED = 0x00000400;
inline constexpr DWORD DDSCL_FPUSETUP = 0x00000800;
inline constexpr DWORD DDSCL_FPUPRESERVE = 0x00001000;

/// @}

/// \name Palette capabilities
/// @{

/// Flags of IDirectDraw7::CreatePalette and DDCAPS::dwPalCaps: the size of a palette and whether it
/// serves the primary surface.
inline constexpr DWORD DDPCAPS_4BIT = 0x00000001;
inline constexpr DWORD DDPCAPS_8BITENTRIES = 0x00000002;
inline constexpr DWORD DDPCAPS_8BIT = 0x00000004;
inline constexpr DWORD DDPCAPS_PRIMARYSURFACE = 0x00000010;
inline constexpr DWORD DDPCAPS_ALLOW256 = 0x00000040;
inline constexpr DWORD DDPCAPS_1BIT = 0x00000100;
inline constexpr DWORD DDPCAPS_2BIT = 0x00000200;

/// @}

/// \name Vertical blank waits
/// @{

/// Flags of IDirectDraw7::WaitForVerticalBlank: return at the start or the end of the vertical blank.
inline constexpr DWORD DDWAITVB_BLOCKBEGIN = 0x00000001;
inline constexpr DWORD DDWAITVB_BLOCKBEGINEVENT = 0x00000002;
inline constexpr DWORD DDWAITVB_BLOCKEND = 0x00000004;

/// @}

/// \name Display mode enumeration
/// @{

/// Flag of IDirectDraw7::EnumDisplayModes: list each mode once per refresh rate.
inline constexpr DWORD DDEDM_REFRESHRATES = 0x00000001;

/// @}

/// \name Driver capabilities
/// @{

/// Bits of DDCAPS::dwCaps, dwCKeyCaps and dwFXCaps that a driver reports: 3D, blits, stretching,
/// colour keys, fills, clipping and mirroring.
inline constexpr DWORD DDCAPS_3D = 0x00000001;
inline constexpr DWORD DDCAPS_BLT = 0x00000040;
inline constexpr DWORD DDCAPS_BLTSTRETCH = 0x00000200;
inline constexpr DWORD DDCAPS_PALETTE = 0x00008000;
inline constexpr DWORD DDCAPS_COLORKEY = 0x00400000;
inline constexpr DWORD DDCAPS_BLTCOLORFILL = 0x04000000;
inline constexpr DWORD DDCAPS_CANCLIP = 0x20000000;
inline constexpr DWORD DDCAPS_CANCLIPSTRETCHED = 0x40000000;
inline constexpr DWORD DDCKEYCAPS_SRCBLT = 0x00000200;
inline constexpr DWORD DDFXCAPS_BLTMIRRORLEFTRIGHT = 0x00000010;
inline constexpr DWORD DDFXCAPS_BLTMIRRORUPDOWN = 0x00000020;
inline constexpr DWORD DDFXCAPS_BLTSTRETCHX = 0x00200000;
inline constexpr DWORD DDFXCAPS_BLTSTRETCHY = 0x00800000;

/// @}

/// \name Enumeration callback answers
/// @{

/// What an enumeration callback returns: ..._OK to go on with the next item, ..._CANCEL to stop.
inline constexpr HRESULT DDENUMRET_CANCEL = 0;
inline constexpr HRESULT DDENUMRET_OK = 1;
inline constexpr HRESULT D3DENUMRET_CANCEL = 0;
inline constexpr HRESULT D3DENUMRET_OK = 1;
/// @}

/// A colour key: a range of raw pixel values; the library sets both ends to the same value.
struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue;   ///< Lowest raw pixel value of the key.
  DWORD dwColorSpaceHighValue;  ///< Highest raw pixel value of the key.
};

/// A pixel format: bits per pixel and the mask of each channel within a pixel. dwSize must be
/// kSizeDDPIXELFORMAT (32). Each union holds the member its dwFlags bits name.
struct DDPIXELFORMAT {
  DWORD dwSize;   ///< Must be kSizeDDPIXELFORMAT.
  DWORD dwFlags;  ///< DDPF_ bits: which of the fields below are valid.
  DWORD dwFourCC; ///< Code of a FourCC format (DDPF_FOURCC); unused by the software surfaces.
  union {
    DWORD dwRGBBitCount;  ///< Bits per pixel of an RGB or palettized format (8, 16, 24, 32).
    DWORD dwYUVBitCount;  ///< Bits per pixel of a YUV format.
    DWORD dwZBufferBitDepth;  ///< Bits per pixel of a depth format (DDPF_ZBUFFER).
    DWORD dwAlphaBitDepth;  ///< Bits of an alpha-only format.
    DWORD dwLuminanceBitCount;  ///< Bits of a luminance format.
    DWORD dwBumpBitCount;  ///< Bits of a bump-map format.
  };
  union {
    DWORD dwRBitMask;  ///< Mask of the red bits within a pixel.
    DWORD dwYBitMask;  ///< Mask of the Y bits (YUV).
    DWORD dwStencilBitDepth;  ///< Bits of stencil in a depth format.
    DWORD dwLuminanceBitMask;  ///< Mask of the luminance bits.
    DWORD dwBumpDuBitMask;  ///< Mask of the bump-map DU bits.
  };
  union {
    DWORD dwGBitMask;  ///< Mask of the green bits within a pixel.
    DWORD dwUBitMask;  ///< Mask of the U bits (YUV).
    DWORD dwZBitMask;  ///< Mask of the depth bits of a depth format.
    DWORD dwBumpDvBitMask;  ///< Mask of the bump-map DV bits.
  };
  union {
    DWORD dwBBitMask;  ///< Mask of the blue bits within a pixel.
    DWORD dwVBitMask;  ///< Mask of the V bits (YUV).
    DWORD dwStencilBitMask;  ///< Mask of the stencil bits of a depth format.
    DWORD dwBumpLuminanceBitMask;  ///< Mask of the bump-map luminance bits.
  };
  union {
    DWORD dwRGBAlphaBitMask;  ///< Mask of the alpha bits of an RGB format (DDPF_ALPHAPIXELS).
    DWORD dwYUVAlphaBitMask;  ///< Mask of the alpha bits of a YUV format.
    DWORD dwLuminanceAlphaBitMask;  ///< Mask of the alpha bits of a luminance format.
    DWORD dwRGBZBitMask;  ///< Mask of per-pixel depth bits of an RGB format.
    DWORD dwYUVZBitMask;  ///< Mask of per-pixel depth bits of a YUV format.
  };
};

/// The older one-word capabilities record (only inside DDCAPS).
struct DDSCAPS {
  DWORD dwCaps;  ///< DDSCAPS_ bits.
};

/// Surface capabilities: the kind and memory of a surface.
struct DDSCAPS2 {
  DWORD dwCaps;   ///< DDSCAPS_ bits.
  DWORD dwCaps2;  ///< Further capability bits; none are used by the layer.
  DWORD dwCaps3;  ///< Further capability bits; none are used by the layer.
  union {
    DWORD dwCaps4;        ///< Further capability bits; none are used by the layer.
    DWORD dwVolumeDepth;  ///< Depth of a volume texture; not used by the layer.
  };
};

/// A surface description: what CreateSurface is asked for, and what GetSurfaceDesc and Lock
/// report. dwSize must be kSizeDDSURFACEDESC2 (124); dwFlags (DDSD_ bits) says which fields
/// are valid.
struct DDSURFACEDESC2 {
  DWORD dwSize;    ///< Must be kSizeDDSURFACEDESC2.
  DWORD dwFlags;   ///< DDSD_ bits: the valid fields.
  DWORD dwHeight;  ///< Height in pixels (DDSD_HEIGHT).
  DWORD dwWidth;   ///< Width in pixels (DDSD_WIDTH).
  union {
    LONG lPitch;          ///< Bytes from one row to the next (DDSD_PITCH); what Lock reports.
    DWORD dwLinearSize;   ///< Size of a compressed surface (DDSD_LINEARSIZE); not used by the layer.
  };
  union {
    DWORD dwBackBufferCount;  ///< Number of back buffers of a flipping chain (DDSD_BACKBUFFERCOUNT).
    DWORD dwDepth;            ///< Depth of a volume texture; not used by the layer.
  };
  union {
    DWORD dwMipMapCount;  ///< Number of mipmap levels (DDSD_MIPMAPCOUNT).
    DWORD dwRefreshRate;  ///< Refresh rate in Hz of a display mode (DDSD_REFRESHRATE); 0 for the default.
    DWORD dwSrcVBHandle;  ///< Vertex buffer handle; not used by the layer.
  };
  DWORD dwAlphaBitDepth;  ///< Bits of alpha (DDSD_ALPHABITDEPTH).
  DWORD dwReserved;       ///< Reserved, 0.
  LPVOID lpSurface;       ///< The first pixel while the surface is locked (DDSD_LPSURFACE).
  union {
    DDCOLORKEY ddckCKDestOverlay;  ///< Destination overlay key; overlays are not supported.
    DWORD dwEmptyFaceColor;        ///< Colour of empty cube-map faces; not used by the layer.
  };
  DDCOLORKEY ddckCKDestBlt;     ///< Destination blit key (DDSD_CKDESTBLT).
  DDCOLORKEY ddckCKSrcOverlay;  ///< Source overlay key; overlays are not supported.
  DDCOLORKEY ddckCKSrcBlt;      ///< Source blit key (DDSD_CKSRCBLT), the one DDBLT_KEYSRC uses.
  union {
    DDPIXELFORMAT ddpfPixelFormat;  ///< The pixel format (DDSD_PIXELFORMAT).
    DWORD dwFVF;                    ///< Vertex format of a vertex buffer; not used by the layer.
  };
  DDSCAPS2 ddsCaps;      ///< Capabilities: kind and memory (DDSD_CAPS).
  DWORD dwTextureStage;  ///< Texture stage (DDSD_TEXTURESTAGE).
};

/// Parameters of a blit: fill value, mirroring, override keys. dwSize must be kSizeDDBLTFX.
/// The surface pointers that the effects record can carry are not supported; their slots hold
/// the plain values only, which keeps the record at its published size.
struct DDBLTFX {
  DWORD dwSize;  ///< Must be kSizeDDBLTFX (100).
  DWORD dwDDFX;  ///< DDBLTFX_ effect bits, used with DDBLT_DDFX (mirroring).
  /// \name Unused effect fields
  /// @{

  /// Raster operations, rotation, depth and alpha settings in the published order; the software
  /// blits use only the two source-alpha constant fields.
  DWORD dwROP;
  DWORD dwDDROP;
  DWORD dwRotationAngle;
  DWORD dwZBufferOpCode;
  DWORD dwZBufferLow;
  DWORD dwZBufferHigh;
  DWORD dwZBufferBaseDest;
  DWORD dwZDestConstBitDepth;
  DWORD dwZDestConst;
  DWORD dwZSrcConstBitDepth;
  DWORD dwZSrcConst;
  DWORD dwAlphaEdgeBlendBitDepth;
  DWORD dwAlphaEdgeBlend;
  DWORD dwReserved;
  DWORD dwAlphaDestConstBitDepth;
  DWORD dwAlphaDestConst;
  DWORD dwAlphaSrcConstBitDepth;  ///< Bits of dwAlphaSrcConst, 1 to 8; 0 means 8.
  /// Opacity for DDBLT_ALPHASRCCONSTOVERRIDE: 0 transparent, 2^dwAlphaSrcConstBitDepth - 1 opaque.
  DWORD dwAlphaSrcConst;
  /// @}
  union {
    DWORD dwFillColor;  ///< Raw pixel value that DDBLT_COLORFILL fills with.
    DWORD dwFillDepth;  ///< Depth value that DDBLT_DEPTHFILL fills with.
    DWORD dwFillPixel;  ///< Same storage as dwFillColor.
  };
  DDCOLORKEY ddckDestColorkey;  ///< Destination key that DDBLT_KEYDESTOVERRIDE uses.
  DDCOLORKEY ddckSrcColorkey;   ///< Source key that DDBLT_KEYSRCOVERRIDE uses instead of the surface's.
};

/// Number of words of each raster-operation bit field in DDCAPS.
inline constexpr int DD_ROP_SPACE = 8;

/// Capabilities of a driver or of the emulation layer (IDirectDraw7::GetCaps); dwSize must be
/// kSizeDDCAPS (380). The layer fills dwCaps, dwCKeyCaps, dwFXCaps, dwPalCaps and ddsCaps, and
/// for a driver dwVidMemTotal and dwVidMemFree (bytes of the video-memory budget); every other
/// field is 0.
struct DDCAPS {
  DWORD dwSize;  ///< Must be kSizeDDCAPS.
  DWORD dwCaps;  ///< DDCAPS_ bits.
  /// \name Other capability fields
  /// @{

  /// In the published order and meaning; zero unless the record's description names them.
  DWORD dwCaps2;
  DWORD dwCKeyCaps;
  DWORD dwFXCaps;
  DWORD dwFXAlphaCaps;
  DWORD dwPalCaps;
  DWORD dwSVCaps;
  DWORD dwAlphaBltConstBitDepths;
  DWORD dwAlphaBltPixelBitDepths;
  DWORD dwAlphaBltSurfaceBitDepths;
  DWORD dwAlphaOverlayConstBitDepths;
  DWORD dwAlphaOverlayPixelBitDepths;
  DWORD dwAlphaOverlaySurfaceBitDepths;
  DWORD dwZBufferBitDepths;
  DWORD dwVidMemTotal;
  DWORD dwVidMemFree;
  DWORD dwMaxVisibleOverlays;
  DWORD dwCurrVisibleOverlays;
  DWORD dwNumFourCCCodes;
  DWORD dwAlignBoundarySrc;
  DWORD dwAlignSizeSrc;
  DWORD dwAlignBoundaryDest;
  DWORD dwAlignSizeDest;
  DWORD dwAlignStrideAlign;
  DWORD dwRops[DD_ROP_SPACE];
  DDSCAPS ddsOldCaps;
  DWORD dwMinOverlayStretch;
  DWORD dwMaxOverlayStretch;
  DWORD dwMinLiveVideoStretch;
  DWORD dwMaxLiveVideoStretch;
  DWORD dwMinHwCodecStretch;
  DWORD dwMaxHwCodecStretch;
  DWORD dwReserved1;
  DWORD dwReserved2;
  DWORD dwReserved3;
  DWORD dwSVBCaps;
  DWORD dwSVBCKeyCaps;
  DWORD dwSVBFXCaps;
  DWORD dwSVBRops[DD_ROP_SPACE];
  DWORD dwVSBCaps;
  DWORD dwVSBCKeyCaps;
  DWORD dwVSBFXCaps;
  DWORD dwVSBRops[DD_ROP_SPACE];
  DWORD dwSSBCaps;
  DWORD dwSSBCKeyCaps;
  DWORD dwSSBFXCaps;
  DWORD dwSSBRops[DD_ROP_SPACE];
  DWORD dwMaxVideoPorts;
  DWORD dwCurrVideoPorts;
  DWORD dwSVBCaps2;
  DWORD dwNLVBCaps;
  DWORD dwNLVBCaps2;
  DWORD dwNLVBCKeyCaps;
  DWORD dwNLVBFXCaps;
  DWORD dwNLVBRops[DD_ROP_SPACE];
  /// @}
  DDSCAPS2 ddsCaps;  ///< Surface kinds and memories the driver offers.
};
/// The same record under its versioned name.
using DDCAPS_DX7 = DDCAPS;

/// \name Published record sizes
/// @{

/// What the dwSize field of each record must carry; the layer refuses other values with DDERR_INVALIDPARAMS.
inline constexpr DWORD kSizeDDSURFACEDESC2 = 124;
inline constexpr DWORD kSizeDDPIXELFORMAT = 32;
inline constexpr DWORD kSizeDDBLTFX = 100;
inline constexpr DWORD kSizeDDCAPS = 380;
/// @}

// Records without pointers keep their published layout on every build.
static_assert(sizeof(DDPIXELFORMAT) == kSizeDDPIXELFORMAT);
static_assert(sizeof(DDBLTFX) == kSizeDDBLTFX);
static_assert(sizeof(DDCAPS) == kSizeDDCAPS && offsetof(DDCAPS, ddsCaps) == 364);
static_assert(sizeof(DDSCAPS2) == 16 && sizeof(DDCOLORKEY) == 8);
static_assert(offsetof(DDPIXELFORMAT, dwRGBAlphaBitMask) == 28);

/// A 3D scalar value.
using D3DVALUE = float;

/// @}
