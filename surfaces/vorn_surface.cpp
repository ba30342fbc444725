// The off-screen surface that programs create: placement, creation with its fall-back to
// system memory, registration with the display, release, and the remembered picture source.
#include <string>

#include "surfaces/gen_surface.h"
#include "surfaces/vorn_log.h"

namespace {

constexpr DWORD kSystemOffscreen = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;

bool BackBufferInVideoMemory(const TVornDisplay& display) {
  if (!display.BackBuffer || !display.BackBuffer->FSurface) return false;
  DDSCAPS2 caps{};
  return display.BackBuffer->FSurface->GetCaps(&caps) == DD_OK && (caps.dwCaps & DDSCAPS_VIDEOMEMORY);
}

DWORD PlacementCaps(const TVornDisplay& display, TVornSurfaceMemoryType memory) {
  switch (memory) {
    case smtDefault:
      return DDSCAPS_OFFSCREENPLAIN | (BackBufferInVideoMemory(display) ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    case smtCompatible:
      return display.FullScreen ? DDSCAPS_OFFSCREENPLAIN : kSystemOffscreen;
    case smtSystemMemory:
      return kSystemOffscreen;
    case smtVideoMemory:
      return DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    case smtNonLocalVideoMemory:
      return DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY | DDSCAPS_NONLOCALVIDMEM;
  }
  return kSystemOffscreen;
}

const char* PlacementLine(DWORD caps) {
  if ((caps & DDSCAPS_VIDEOMEMORY) && (caps & DDSCAPS_NONLOCALVIDMEM)) return "サーフェスをノンローカルビデオメモリに配置します";
  if (caps & DDSCAPS_VIDEOMEMORY) return "サーフェスをビデオメモリに配置します";
  if (caps & DDSCAPS_SYSTEMMEMORY) return "サーフェスをシステムメモリに配置します";
  return "サーフェスをドライバのデフォルトの位置(おそらくビデオメモリ)に配置します";
}

HRESULT Create(const TVornDisplay* display, DDSURFACEDESC2& desc, vorn::plat::ComPtr<IDirectDrawSurface7>& surface) {
  if (!display || !display->DDraw) return DDERR_INVALIDOBJECT;
  return display->DDraw->CreateSurface(&desc, surface.Put(), nullptr);
}

}  // namespace

TVornSurface::TVornSurface(TVornDisplay* AOwner, std::int32_t AWidth, std::int32_t AHeight, DWORD AColorKey)
    : TVornGenSurface(AOwner) {
  CreateSurface(AOwner, AWidth, AHeight, AColorKey, AOwner->SurfaceLocation);
}

void TVornSurface::CreateSurface(TVornDisplay* AOwner, std::int32_t AWidth, std::int32_t AHeight, DWORD AColorKey,
                                 TVornSurfaceMemoryType MemoryType) {
  FOwner = AOwner;
  FSurface = nullptr;
  FFileName.clear();
  FDesc = DDSURFACEDESC2{};
  FDesc.dwSize = kSizeDDSURFACEDESC2;
  FDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  FDesc.dwWidth = static_cast<DWORD>(AWidth);
  FDesc.dwHeight = static_cast<DWORD>(AHeight);
  FDesc.ddsCaps.dwCaps = PlacementCaps(*FOwner, MemoryType);
  DetailedLog(PlacementLine(FDesc.ddsCaps.dwCaps));

  FWidth = AWidth;
  FHeight = AHeight;
  FColorKey = AColorKey;
  FUseClip = false;
  FClipRect = Rect(0, 0, AWidth, AHeight);
  // Without a surface (the program goes on when halting is off) nothing below may run: the
  // surface stays unregistered and reads as lost.
  if (!MakePlatformSurface(nullptr)) return;
  FOwner->RegisterSurface(this);
  SetupPixelFormat(FDesc.ddpfPixelFormat);
}

bool TVornSurface::Rebuild() {
  if (!MakePlatformSurface("システムメモリにサーフェスを再構築します")) return false;
  // The new display may store pixels in another format; pictures loaded from now on are
  // converted into that one.
  const TVornPixelChannels channels = ChannelsOf(FDesc.ddpfPixelFormat);
  FAlpha = channels.FAlpha;
  FRed = channels.FRed;
  FGreen = channels.FGreen;
  FBlue = channels.FBlue;
  return true;
}

bool TVornSurface::MakePlatformSurface(const char* FallbackLine) {
  if (Create(FOwner, FDesc, FSurface) != DD_OK) {
    if (FallbackLine) DetailedLog(FallbackLine);
    FDesc.ddsCaps.dwCaps = kSystemOffscreen;
    if (CheckResult(Create(FOwner, FDesc, FSurface), "サーフェスを作れませんでした",
                    "a " + std::to_string(FDesc.dwWidth) + " x " + std::to_string(FDesc.dwHeight) +
                        " surface cannot be created, not even in system memory") != DD_OK)
      return false;
  }
  DDCOLORKEY key{FColorKey, FColorKey};
  FSurface->SetColorKey(DDCKEY_SRCBLT, &key);  // untested
  RefreshDesc();
  return true;
}

void TVornSurface::ReloadPicture() {
  // The loads remember the same source again; a surface never loaded keeps what it holds.
  if (FFromArchive) {
    if (!FArchiveName.empty()) LoadFromArchive(FArchiveName, FEntryName);
  } else if (!FFileName.empty()) {
    LoadFromFile(FFileName);
  }
}

TVornSurface::~TVornSurface() {
  FUseClip = false;
  if (FSurface)
    CheckResult(static_cast<std::int32_t>(FSurface.Release()), "サーフェスの解放に失敗しました",
                "the surface is still referenced after its release (references left as the code)");
  if (FOwner) FOwner->UnregisterSurface(this);  // nil once the display has gone before it
}

bool TVornSurface::LoadFromFile(const std::string& FileName) {
  FFileName = FileName;
  FFromArchive = false;
  return TVornGenSurface::LoadFromFile(FileName);
}

bool TVornSurface::LoadFromArchive(const std::string& ArchiveName, const std::string& EntryName) {
  FArchiveName = ArchiveName;
  FEntryName = EntryName;
  FFromArchive = true;
  return TVornGenSurface::LoadFromArchive(ArchiveName, EntryName);
}
