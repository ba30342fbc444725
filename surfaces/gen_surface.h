/// \file
/// The library's surface objects. TVornGenSurface wraps one platform surface with its size,
/// description, colour key, clip rectangle, lock state and channel descriptors; TVornSurface is
/// the off-screen kind a program creates, which registers with its display and remembers where
/// its picture was loaded from so the display can load it again after a rebuild or restore.
///
/// The fields are public on purpose: the display's registry, the loader, the blits and the
/// surface canvas all work on them directly.
/// \ingroup surfaces
#pragma once

/// \addtogroup surfaces
/// @{

#include <cstdint>
#include <memory>
#include <string>

#include "framework/graphics.h"
#include "framework/object.h"
#include "framework/streams.h"
#include "platform/com.h"
#include "platform/ddraw.h"
#include "surfaces/pixel_format.h"
#include "surfaces/vorn_display.h"

/// A surface object: one platform surface with its size, description, colour key and clip
/// rectangle. The display wraps its primary surface, back buffer and depth buffer in it; programs
/// make TVornSurface objects. Colour values (keys, fills) are raw pixel values of the surface's
/// own format: get them with ColorMatch or ReadPixel.
/// \note Not thread-safe: use it on the thread that runs the form. The fields are public for the
/// library's own parts; programs read them and leave writing to the member functions.
class TVornGenSurface : public TObject {
 public:
  /// Wraps ASurface (may be nil), taking over the caller's reference. The wrapper reads the
  /// surface's description and channel layout; it leaves releasing to whoever made the surface.
  TVornGenSurface(TVornDisplay* AOwner, vorn::plat::ComPtr<IDirectDrawSurface7> ASurface, std::int32_t AWidth,
                  std::int32_t AHeight);
  ~TVornGenSurface() override;

  /// \name Loading pictures
  /// A BMP (1, 2, 4, 8, 16, 24 or 32 bits per pixel; uncompressed, run-length encoded or with
  /// bit-field masks; any of the info header's sizes; bottom-up or top-down) or a PNG (every
  /// colour type and depth, interlaced or not; at most 1,000,000 pixels either way) is converted
  /// into the surface's pixel format. The surface keeps its size: the picture's bottom row lands
  /// on the surface's bottom row and its left column on the left (on a palettized surface, a
  /// picture that is not 8-bit indices is drawn through a device context from the top-left
  /// corner instead, its colours mapped to the palette); what does not fit is cut. To make a
  /// surface of a picture's own size, use TVornSurface::FromFile or TVornSurface::FromArchive.
  ///
  /// Nothing is thrown. A failure (a missing file or entry, a damaged picture, a read error)
  /// returns false and is reported: the Japanese line to the display's log ("vorn.debug", with
  /// ddoDebugMessage), the English one to VornGetError() and, unless VornSetLoadErrorOutput(false),
  /// to standard error. The load stops there, leaving the rows not yet reached as they were; a
  /// lost surface loads nothing. A bit depth no BMP has goes through CheckResult, which halts
  /// with ddoHaltOnError.
  /// @{

  /// Loads the picture file FileName (either path separator). True when the whole picture was
  /// loaded.
  virtual bool LoadFromFile(const std::string& FileName);
  /// Loads the picture stored as EntryName in the picture archive ArchiveName. True when the
  /// whole picture was loaded.
  virtual bool LoadFromArchive(const std::string& ArchiveName, const std::string& EntryName);
  /// Loads a picture from Stream, which must hold it from position 0 and stand at position 0.
  /// True when the whole picture was loaded.
  bool LoadFromStream(TStream& Stream);

  /// With this set, a picture that carries transparency (a PNG with an alpha channel or a
  /// transparent colour, a BMP with an alpha mask) loaded into a surface without alpha stores
  /// FColorKey in its fully transparent pixels (alpha 0), so blits with DDBLT_KEYSRC leave them
  /// out. Off by default: such pixels then get their colour as stored.
  bool FTransparentToColorKey = false;

  /// @}
  /// Copies (or, with DDBLT_COLORFILL and no Source, fills) SrcRect of Source onto DestRect of
  /// this surface, stretching when the sizes differ. Both rectangles are half-open and may be
  /// given with reversed edges; they are clipped to this surface's clip rectangle (FClipRect
  /// with FUseClip, else the whole surface), the source shrinking in proportion. With
  /// DDBLT_DDFX and Fx->dwDDFX mirroring, SrcRect is in the coordinates of the mirror image.
  /// Blits onto the primary surface go to the platform unclipped.
  /// \param Source the surface to copy from; nil for fills.
  /// \param DestRect where to draw on this surface.
  /// \param SrcRect what to copy from Source.
  /// \param Flags DDBLT_ flags, passed on unchanged (DDBLT_WAIT, DDBLT_KEYSRC, ...).
  /// \param Fx effects record (dwSize = kSizeDDBLTFX), or nil.
  /// \return the platform's result; DD_OK when clipping leaves nothing to draw.
  /// DDERR_SURFACELOST when either surface was lost, DDERR_INVALIDRECT for a source rectangle
  /// outside the source surface.
  HRESULT Blt(TVornGenSurface* Source, const TRect& DestRect, const TRect& SrcRect, DWORD Flags, DDBLTFX* Fx);
  /// Fills Rect (clipped like a blit) with Color, a raw pixel value of this surface's format.
  void FillRect(const TRect& Rect, DWORD Color);
  /// Blt of this surface onto the display's back buffer, clipped to the whole back buffer.
  HRESULT BltToBackBuffer(const TRect& DestRect, const TRect& SrcRect, DWORD Flags, DDBLTFX* Fx);

  /// Sets FColorKey and the platform's source colour key; returns the platform's result.
  HRESULT SetColorKey(DWORD Value);
  /// The raw pixel value at (X, Y); outside the surface it logs and returns 0.
  DWORD ReadPixel(std::int32_t X, std::int32_t Y);
  /// Reads the platform's description into FDesc.
  void RefreshDesc();
  /// Reads the platform's description into FDesc and a copy into Desc.
  void RefreshDesc(DDSURFACEDESC2& Desc);
  /// True when the platform took the surface's memory away (after a mode change by another
  /// program, for instance); Restore gives it back, the display does this on the next repaint.
  bool IsLost();
  /// Gives a lost surface its memory back (without its picture); DD_OK when it was not lost.
  HRESULT Restore();

  /// Makes the platform surface a texture of the display's 3D device, in the
  /// format of the first wish in AFormats (names separated by ";") that the device offers, else
  /// in the recommended one. Without a 3D device, or when the platform refuses the texture and
  /// the program goes on, the surface is left without a platform surface (it reads as lost).
  void CreateTexture(std::int32_t AWidth, std::int32_t AHeight, DWORD AColorKey, const std::string& AFormats);

  /// Fills the channel descriptors from Format and logs their masks.
  void SetupPixelFormat(const DDPIXELFORMAT& Format);
  /// The raw pixel value of 8-bit components in this surface's format (each component loses its
  /// low bits to fit its channel; channels the format lacks are dropped).
  DWORD ARGBToPixel(BYTE A, BYTE R, BYTE G, BYTE B) const;
  /// The raw value that Color becomes when drawn on this surface; 0 on a lost surface.
  DWORD ColorMatch(TColor Color);

  /// \name State
  /// Read freely; the member functions keep it consistent.
  /// @{
  /// The platform surface; nil after a failed rebuild or texture creation.
  vorn::plat::ComPtr<IDirectDrawSurface7> FSurface;
  std::int32_t FWidth = 0;  ///< Width in pixels.
  std::int32_t FHeight = 0;  ///< Height in pixels.
  DDSURFACEDESC2 FDesc{};  ///< The platform's description, as last read (RefreshDesc).
  TVornDisplay* FOwner = nullptr;  ///< The display the surface belongs to.
  DWORD FColorKey = 0;  ///< The source colour key (raw pixel value), used by blits with DDBLT_KEYSRC.
  TRect FClipRect{};  ///< Clip rectangle of blits onto this surface, when FUseClip is set.
  bool FUseClip = false;  ///< Clip blits to FClipRect instead of the whole surface.
  DDSURFACEDESC2 FLockDesc{};  ///< Description returned by the current lock.
  bool FLocked = false;  ///< The surface is locked.
  TVornChannelFormat FAlpha;  ///< Alpha channel of the pixel format.
  TVornChannelFormat FRed;  ///< Red channel.
  TVornChannelFormat FGreen;  ///< Green channel.
  TVornChannelFormat FBlue;  ///< Blue channel.

  /// @}
 protected:
  /// For TVornSurface, which makes its own platform surface.
  explicit TVornGenSurface(TVornDisplay* AOwner);
  /// LoadFromStream with the name of the picture's source for the English failure texts.
  bool LoadPicture(TStream& Stream, const std::string& Source);
};

/// The size of the picture (BMP or PNG) that Stream holds from position 0, the stream left
/// anywhere; false when it holds none (nothing is reported).
bool VornPictureSize(TStream& Stream, std::int32_t& Width, std::int32_t& Height);

/// An off-screen surface made by a program. It registers with its display, which releases,
/// rebuilds and reloads it when the display is re-created (ChangeDisplayMode) and restores and
/// reloads it when its memory was lost; it remembers the file or archive entry it was loaded from.
/// \code
/// Sprite = std::make_unique<TVornSurface>(Vorn1, 48, 16, 0);
/// Sprite->LoadFromFile("data/char01.bmp");
/// Sprite->SetColorKey(Sprite->ReadPixel(1, 1));
/// \endcode
/// \note Create it in TVorn::OnInit and free it in TVorn::OnDestroy at the latest: it must not
/// outlive its display.
class TVornSurface : public TVornGenSurface {
 public:
  /// An off-screen surface in the memory the display's SurfaceLocation names, keyed with
  /// AColorKey and registered with the display.
  TVornSurface(TVornDisplay* AOwner, std::int32_t AWidth, std::int32_t AHeight, DWORD AColorKey);
  /// Releases the platform surface and leaves the display's registry.
  ~TVornSurface() override;

  /// A surface of the picture's own size, keyed with AColorKey, with the picture file FileName
  /// loaded (and remembered, as LoadFromFile does); null, with the failure reported as a load's,
  /// when the file holds no picture it can read.
  static std::unique_ptr<TVornSurface> FromFile(TVornDisplay* AOwner, const std::string& FileName, DWORD AColorKey);
  /// FromFile for the entry EntryName of the picture archive ArchiveName.
  static std::unique_ptr<TVornSurface> FromArchive(TVornDisplay* AOwner, const std::string& ArchiveName,
                                                   const std::string& EntryName, DWORD AColorKey);

  /// Remembers the file (even when the load fails, so a rebuild tries it again), then loads it.
  bool LoadFromFile(const std::string& FileName) override;
  /// Remembers the archive entry, then loads it.
  bool LoadFromArchive(const std::string& ArchiveName, const std::string& EntryName) override;

  /// Makes the platform surface (the constructor calls this): AWidth x AHeight in the memory
  /// MemoryType names, keyed with AColorKey; system memory when that fails. Failures go through the
  /// display's CheckResult.
  void CreateSurface(TVornDisplay* AOwner, std::int32_t AWidth, std::int32_t AHeight, DWORD AColorKey,
                     TVornSurfaceMemoryType MemoryType);
  /// A new platform surface from FDesc on the owner's current display object, keyed with
  /// FColorKey, its description read back; system memory when the first attempt fails (with
  /// its log line). False when both attempts fail and the program goes on: the surface then
  /// has no platform surface and reads as lost.
  bool Rebuild();
  /// Loads the picture again from the remembered archive entry or file, if any.
  void ReloadPicture();

  bool FFromArchive = false;  ///< The picture came from an archive entry rather than a file.
  std::string FFileName;      ///< The file last loaded; empty when none.
  std::string FArchiveName;   ///< The archive last loaded from.
  std::string FEntryName;     ///< The archive entry last loaded.

 private:
  /// Creation steps shared by CreateSurface and Rebuild; FallbackLine (may be nil) is logged
  /// before the second attempt.
  bool MakePlatformSurface(const char* FallbackLine);
};

/// @}
