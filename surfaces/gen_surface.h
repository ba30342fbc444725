// The library's surface objects. TVornGenSurface wraps one platform surface with its size,
// description, colour key, clip rectangle, lock state and channel descriptors; TVornSurface is
// the off-screen kind a program creates, which registers with its display and remembers where
// its picture was loaded from so the display can load it again after a rebuild or restore.
//
// The fields are public on purpose: the display's registry, the loader, the blits and the
// surface canvas all work on them directly.
#pragma once

#include <cstdint>
#include <string>

#include "framework/graphics.h"
#include "framework/object.h"
#include "framework/streams.h"
#include "platform/com.h"
#include "platform/ddraw.h"
#include "surfaces/pixel_format.h"
#include "surfaces/vorn_display.h"

class TVornGenSurface : public TObject {
 public:
  // Wraps ASurface (may be nil), taking over the caller's reference. The wrapper reads the
  // surface's description and channel layout; it leaves releasing to whoever made the surface.
  TVornGenSurface(TVornDisplay* AOwner, vorn::plat::ComPtr<IDirectDrawSurface7> ASurface, std::int32_t AWidth,
                  std::int32_t AHeight);
  ~TVornGenSurface() override;

  // Loading a BMP picture into the surface, converted into its pixel format (bitmap_loader.cpp).
  virtual void LoadFromFile(const std::string& FileName);
  virtual void LoadFromArchive(const std::string& ArchiveName, const std::string& EntryName);
  void LoadFromStream(TStream& Stream);

  // Clipped blits and fills (surface_blt.cpp).
  HRESULT Blt(TVornGenSurface* Source, const TRect& DestRect, const TRect& SrcRect, DWORD Flags, DDBLTFX* Fx);
  void FillRect(const TRect& Rect, DWORD Color);
  HRESULT BltToBackBuffer(const TRect& DestRect, const TRect& SrcRect, DWORD Flags, DDBLTFX* Fx);

  // Sets FColorKey and the platform's source colour key; returns the platform's result.
  HRESULT SetColorKey(DWORD Value);
  // The raw pixel value at (X, Y); outside the surface it logs and returns 0.
  DWORD ReadPixel(std::int32_t X, std::int32_t Y);
  // Reads the platform's description into FDesc (and a copy into Desc).
  void RefreshDesc();
  void RefreshDesc(DDSURFACEDESC2& Desc);
  bool IsLost();
  // Gives a lost surface its memory back (without its picture); DD_OK when it was not lost.
  HRESULT Restore();

  // Makes the platform surface a texture of the display's 3D device (texture.cpp), in the
  // format of the first wish in AFormats (names separated by ";") that the device offers, else
  // in the recommended one. Without a 3D device, or when the platform refuses the texture and
  // the program goes on, the surface is left without a platform surface (it reads as lost).
  void CreateTexture(std::int32_t AWidth, std::int32_t AHeight, DWORD AColorKey, const std::string& AFormats);

  // Fills the channel descriptors from Format and logs their masks.
  void SetupPixelFormat(const DDPIXELFORMAT& Format);
  DWORD ARGBToPixel(BYTE A, BYTE R, BYTE G, BYTE B) const;
  // The raw value that Color becomes when drawn on this surface; 0 on a lost surface.
  DWORD ColorMatch(TColor Color);

  vorn::plat::ComPtr<IDirectDrawSurface7> FSurface;
  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  DDSURFACEDESC2 FDesc{};
  TVornDisplay* FOwner = nullptr;
  DWORD FColorKey = 0;
  TRect FClipRect{};
  bool FUseClip = false;
  DDSURFACEDESC2 FLockDesc{};
  bool FLocked = false;
  TVornChannelFormat FAlpha;
  TVornChannelFormat FRed;
  TVornChannelFormat FGreen;
  TVornChannelFormat FBlue;

 protected:
  // For TVornSurface, which makes its own platform surface.
  explicit TVornGenSurface(TVornDisplay* AOwner);
};

class TVornSurface : public TVornGenSurface {
 public:
  // An off-screen surface in the memory the display's SurfaceLocation names, keyed with
  // AColorKey and registered with the display.
  TVornSurface(TVornDisplay* AOwner, std::int32_t AWidth, std::int32_t AHeight, DWORD AColorKey);
  // Releases the platform surface and leaves the display's registry.
  ~TVornSurface() override;

  // Remember the source first, so that it is known even when the load fails.
  void LoadFromFile(const std::string& FileName) override;
  void LoadFromArchive(const std::string& ArchiveName, const std::string& EntryName) override;

  void CreateSurface(TVornDisplay* AOwner, std::int32_t AWidth, std::int32_t AHeight, DWORD AColorKey,
                     TVornSurfaceMemoryType MemoryType);
  // A new platform surface from FDesc on the owner's current display object, keyed with
  // FColorKey, its description read back; system memory when the first attempt fails (with
  // its log line). False when both attempts fail and the program goes on: the surface then
  // has no platform surface and reads as lost.
  bool Rebuild();
  // Loads the picture again from the remembered archive entry or file, if any.
  void ReloadPicture();

  bool FFromArchive = false;
  std::string FFileName;
  std::string FArchiveName;
  std::string FEntryName;

 private:
  // Creation steps shared by CreateSurface and Rebuild; FallbackLine (may be nil) is logged
  // before the second attempt.
  bool MakePlatformSurface(const char* FallbackLine);
};
