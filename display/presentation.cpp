// Per-frame presentation and clearing, restoring after a loss, and the release of every
// display object in its fixed order.
#include "display/vorn.h"
#include "framework/window_api.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// The real window's backend, told how to present; null on another (tests' in-memory one).
vorn::plat::sdl::SdlBackend* PresentingBackend(const TVorn& display) {
  const auto adapter = vorn::plat::CurrentAdapter();
  auto* sdl = adapter ? dynamic_cast<vorn::plat::sdl::SdlBackend*>(&adapter->GetBackend()) : nullptr;
  if (!sdl) return nullptr;
  sdl->SetWindowedVsync(display.VsyncAtWindowed);
  using Fit = vorn::plat::sdl::FullScreenFit;
  sdl->SetFullScreenFit(display.FullScreenFit == ffFiltered  ? Fit::Filtered
                        : display.FullScreenFit == ffStretch ? Fit::Stretch
                                                             : Fit::WholeScale);
  return sdl;
}

}  // namespace

void TVorn::Flip() {
  if (!Primary || !BackBuffer) return;  // no display (released, or its set-up failed)
  IDirectDrawSurface7* primary = Primary->FSurface.Get();
  IDirectDrawSurface7* back = BackBuffer->FSurface.Get();
  if (!primary || !back) return;
  vorn::plat::sdl::SdlBackend* sdl = PresentingBackend(*this);
  if (FullScreen && primary->Flip(nullptr, DDFLIP_WAIT) == DD_OK) return;

  // In a window (or when the flip failed): the whole back buffer stretched onto the client area.
  DDSURFACEDESC2 desc{};
  desc.dwSize = kSizeDDSURFACEDESC2;
  back->GetSurfaceDesc(&desc);
  RECT source = Rect(0, 0, LONG(desc.dwWidth), LONG(desc.dwHeight));
  POINT origin{0, 0};
  ClientToScreen(WindowHandle, &origin);
  const TRect client = OwnerForm().ClientRect();
  RECT dest = Rect(client.Left + origin.x, client.Top + origin.y, client.Right + origin.x, client.Bottom + origin.y);
  // Where the present itself waits for the real vertical blank, a timed wait first would only
  // make a late frame later.
  if (VsyncAtWindowed && !(sdl && sdl->WaitsForVerticalBlank(WindowHandle)))
    DDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
  DDBLTFX fx{};
  primary->Blt(&dest, back, &source, DDBLT_WAIT, &fx);  // the clipper keeps it inside the window
}

HRESULT TVorn::Clear() {
  if (!BackBuffer || !BackBuffer->FSurface) return DDERR_SURFACELOST;
  RECT area = Rect(0, 0, ScreenWidth, ScreenHeight);
  DDBLTFX fx{};
  fx.dwSize = kSizeDDBLTFX;
  fx.dwFillColor = BackColor;  // a raw pixel value: no colour conversion
  return BackBuffer->FSurface->Blt(&area, nullptr, &area, DDBLT_WAIT | DDBLT_COLORFILL, &fx);
}

void TVorn::OwnerFormPaint(TObject* Sender) {
  if (!OwnerForm().Active()) return;
  FSavedFormPaint(Sender);
  if (FBusy) return;
  RestoreAll();
  UpdatePalette();
  OnRestore(this);
}

void TVorn::RestoreAll() {
  if (Primary) Primary->Restore();
  if (!FullScreen && BackBuffer) BackBuffer->Restore();  // in full screen it is part of the flip chain
  if (Use3D && DepthBuffer) DepthBuffer->Restore();
  RestoreSurfaces();
}

void TVorn::ReleaseAll() {
  // Each step runs only when its object is set; a release that leaves references held
  // elsewhere is reported with the count that remains.
  auto release = [](auto& object, const char* failure) {
    if (object) CheckResult(static_cast<std::int32_t>(object.Release()), failure, "display: an object is still referenced after its release");
  };
  FBusy = true;
  if (FFirstInitPending) return;  // nothing was made yet
  DetailedLog("…DirectDraw/3D関連オブジェクトを全て解放します…");
  if (FInitialized) {
    ReleaseSurfaces();
    DetailedLog("オフスクリーンサーフェスを全て解放しました");
    OnCleanUp(this);
  }
  if (Use3D) {
    if (D3DRMViewport) {
      release(D3DRMViewport, "RM用ビューポートの解放に失敗しました");
      DetailedLog("RM用ViewPortを解放しました");
    }
    if (D3DRMDevice) {
      release(D3DRMDevice, "Direct3DRMDeviceの解放に失敗しました");
      DetailedLog("Direct3DRMDeviceを解放しました");
    }
  }
  if (Palette) {
    release(Palette, "パレットの解放に失敗しました");
    DetailedLog("パレットを解放しました");
  }
  if (Use3D) {
    if (FDestroying && D3DRM) {
      release(D3DRM, "Direct3DRM3の解放に失敗しました");
      DetailedLog("Direct3DRM3を解放しました");
    }
    if (DepthBuffer) {
      const HRESULT detached = BackBuffer && BackBuffer->FSurface
                                   ? BackBuffer->FSurface->DeleteAttachedSurface(0, DepthBuffer->FSurface.Get())
                                   : DDERR_SURFACENOTATTACHED;
      CheckResult(detached, "Zバッファのバックバッファからの切断に失敗しました", "3D: cannot detach the depth buffer from the back buffer");
      release(DepthBuffer->FSurface, "Zバッファの解放に失敗しました");
      DetailedLog("Zバッファを解放しました");
      DepthBuffer.reset();
    }
    FDepthSurface = nullptr;  // made for a device but never attached: nothing to detach or report
    if (D3D) {
      D3D.Release();  // untested
      DetailedLog("Direct3Dを解放しました");
    }
  }
  if (BackBuffer) {
    BackBuffer->FSurface.Release();  // untested: a 3D device may still hold it
    BackBuffer.reset();
    DetailedLog("バックバッファを解放しました");
  }
  if (Primary) {
    release(Primary->FSurface, "プライマリサーフェスの解放に失敗しました");
    Primary.reset();
    DetailedLog("プライマリサーフェスを解放しました");
  }
  if (Clipper) {
    release(Clipper, "Clipperの解放に失敗しました");
    DetailedLog("クリッパーを解放しました");
  }
  if (Use3D && D3DDevice) {
    release(D3DDevice, "Direct3DDeviceの解放に失敗しました");
    DetailedLog("Direct3DDeviceを解放しました");
  }
  if (DDraw && FullScreen) DDraw->RestoreDisplayMode();  // untested
  if (DDraw) {
    release(DDraw, "DirectDrawの解放に失敗しました");
    DetailedLog("DirectDrawを解放しました");
  }
  DetailedLog("…DirectDraw/3D関連オブジェクト、解放終了しました…");
}
