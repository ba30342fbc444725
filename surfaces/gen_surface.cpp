// The generic surface: wrapping, colour key, pixel reads, the description refresh and the
// lost/restore tests.
#include "surfaces/gen_surface.h"

#include <string>

#include "surfaces/detail/pixel_read.h"
#include "surfaces/vorn_log.h"

namespace {

DDSURFACEDESC2 EmptyDesc() {
  DDSURFACEDESC2 desc{};
  desc.dwSize = kSizeDDSURFACEDESC2;
  return desc;
}

}  // namespace

TVornGenSurface::TVornGenSurface(TVornDisplay* AOwner) : FOwner(AOwner) {}

TVornGenSurface::TVornGenSurface(TVornDisplay* AOwner, vorn::plat::ComPtr<IDirectDrawSurface7> ASurface,
                                 std::int32_t AWidth, std::int32_t AHeight)
    : FSurface(std::move(ASurface)), FWidth(AWidth), FHeight(AHeight), FOwner(AOwner) {
  FDesc = EmptyDesc();
  if (FSurface)
    FSurface->GetSurfaceDesc(&FDesc);  // a wrapper takes what the platform says, untested
  else
    FDesc.dwFlags = DDSD_ALL;
  SetupPixelFormat(FDesc.ddpfPixelFormat);
}

TVornGenSurface::~TVornGenSurface() = default;

HRESULT TVornGenSurface::SetColorKey(DWORD Value) {
  FColorKey = Value;
  if (!FSurface) return DDERR_SURFACELOST;
  DDCOLORKEY key{Value, Value};
  return FSurface->SetColorKey(DDCKEY_SRCBLT, &key);
}

DWORD TVornGenSurface::ReadPixel(std::int32_t X, std::int32_t Y) {
  if (X < 0 || X > FWidth - 1 || Y < 0 || Y > FHeight - 1) {
    DebugLog("サーフェス外のピクセルを参照しようとしました", "ReadPixel(" + std::to_string(X) + ", " + std::to_string(Y) +
                                                         ") lies outside the " + std::to_string(FWidth) + " x " +
                                                         std::to_string(FHeight) + " surface");
    return 0;
  }
  // A lock that a caller holds is read as it stands; otherwise this call locks for itself.
  const bool ownLock = !FLocked;
  DDSURFACEDESC2 lockDesc = EmptyDesc();
  if (ownLock) {
    if (!FSurface || FSurface->Lock(nullptr, &lockDesc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK)
      return 0;
  }
  const DDSURFACEDESC2& desc = ownLock ? lockDesc : FLockDesc;
  const DWORD bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
  const BYTE* p = static_cast<const BYTE*>(desc.lpSurface) + std::intptr_t(desc.lPitch) * Y +
                  std::intptr_t(X) * bytes;
  const DWORD value = vorn::ReadLittleEndian(p, bytes);
  if (ownLock) FSurface->Unlock(nullptr);
  return value;
}

void TVornGenSurface::RefreshDesc() {
  FDesc = EmptyDesc();
  const HRESULT hr = FSurface ? FSurface->GetSurfaceDesc(&FDesc) : DDERR_SURFACELOST;
  CheckResult(hr, "サーフェス情報の取得に失敗しました", "the surface's description cannot be read");
}

void TVornGenSurface::RefreshDesc(DDSURFACEDESC2& Desc) {
  RefreshDesc();
  Desc = FDesc;
}

// A surface without platform memory behind it counts as lost: nothing may draw on it.
bool TVornGenSurface::IsLost() { return !FSurface || FSurface->IsLost() != DD_OK; }

HRESULT TVornGenSurface::Restore() {
  if (!FSurface) return DDERR_SURFACELOST;
  return FSurface->IsLost() != DD_OK ? FSurface->Restore() : DD_OK;
}
