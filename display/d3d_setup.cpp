// The 3D set-up that ends a display initialisation with Use3D: Direct3D from the display
// object, the Retained Mode object kept for the component's life, the fastest device type that
// can be made on the back buffer (each with its own depth buffer), and in a window the Retained
// Mode device and, with a camera, its viewport.
#include <array>
#include <optional>

#include "display/detail/text_format.h"
#include "display/vorn.h"

using vorn::detail::Format;

namespace {

struct DeviceCandidate {
  const GUID* id;
  bool hardware;  // needs Hardware3D; its depth buffer goes to video memory, its failures are logged
  std::optional<TD3DOption> exclusion;
  const char* success;
  const char* depthFailure;
  const char* deviceFailure;
};

// From the fastest to the slowest; DeviceKind is the position in this table.
constexpr std::array<DeviceCandidate, 6> kCandidates{{
    {&IID_IDirect3DTnLHalDevice, true, DontUseTnLHAL, "T&L HALデバイスを使用します",
     "T&L HALデバイス用Zバッファが作れません", "T&L HALデバイスが作れません"},
    {&IID_IDirect3DHALDevice, true, DontUseHAL, "HALデバイスを使用します", "HALデバイス用Zバッファが作れません",
     "HALデバイスが作れません"},
    {&IID_IDirect3DMMXDevice, false, DontUseMMX, "MMXエミュレーションデバイスを使用します", nullptr, nullptr},
    {&IID_IDirect3DRGBDevice, false, DontUseRGBEmulation, "RGBエミュレーションデバイスを使用します", nullptr,
     nullptr},
    {&IID_IDirect3DRampDevice, false, std::nullopt, "Rampエミュレーションデバイスを使用します", nullptr, nullptr},
    {&IID_IDirect3DRefDevice, false, std::nullopt, "リファレンスラスタライザを使用します", nullptr, nullptr},
}};

}  // namespace

void TVorn::SetUp3D(std::int32_t Width, std::int32_t Height, bool AFullScreen) {
  CheckResult(DDraw->QueryInterface(IID_IDirect3D7, D3D.PutVoid()), "Direct3Dオブジェクトの作成に失敗しました",
              "3D: cannot create the Direct3D object");
  if (!D3DRM) {
    vorn::plat::ComPtr<IDirect3DRM> first;
    if (CheckResult(Direct3DRMCreate(first.Put()), "Direct3DRMオブジェクトの作成に失敗しました",
                    "3D: cannot create the retained-mode object") == DD_OK)
      CheckResult(first->QueryInterface(IID_IDirect3DRM3, D3DRM.PutVoid()), "Direct3DRM3オブジェクトの作成に失敗しました",
                  "3D: cannot get the retained-mode object's third interface");
  }

  const GUID* chosen = nullptr;
  HardwareAccelerated = false;
  FDepthSurface = nullptr;
  // Without Direct3D (its failure is reported above) no device can be tried.
  for (std::size_t kind = 0; D3D && !chosen && kind < kCandidates.size(); ++kind) {
    const DeviceCandidate& c = kCandidates[kind];
    if ((c.exclusion && D3DOptions.Contains(*c.exclusion)) || (c.hardware && !Hardware3D)) continue;
    if (!CreateDepthBuffer(*c.id, c.hardware)) {
      if (c.depthFailure) DetailedLog(c.depthFailure);
      continue;
    }
    const HRESULT hr = D3D->CreateDevice(*c.id, BackBuffer->FSurface.Get(), D3DDevice.Put());
    if (hr != DD_OK) {
      if (c.deviceFailure) DetailedLog(Format("%s%.16X", c.deviceFailure, static_cast<unsigned>(hr)));
      continue;
    }
    DeviceKind = std::int32_t(kind);
    DetailedLog(c.success);
    chosen = c.id;
    HardwareAccelerated = c.hardware;
  }

  // A set-up without a device follows the kind of the last one made (DeviceKind is not reset).
  if (!AFullScreen && DeviceKind != 0 && D3DRM) {
    GUID id = chosen ? *chosen : GUID{};
    if (CheckResult(D3DRM->CreateDeviceFromClipper(Clipper.Get(), chosen ? &id : nullptr, Width, Height,
                                                   D3DRMDevice.Put()),
                    "Diret3DRMデバイスの作成に失敗しました", "3D: cannot create the retained-mode device") == DD_OK &&
        Camera &&
        CheckResult(D3DRM->CreateViewport(D3DRMDevice.Get(), Camera.Get(), 0, 0, D3DRMDevice->GetWidth(),
                                          D3DRMDevice->GetHeight(), D3DRMViewport.Put()),
                    "Viewportの作成に失敗しました", "3D: cannot create the viewport") == DD_OK)
      D3DRMViewport->SetBack(5000.0f);  // the back clipping plane; untested
  }
  DetailedLog(HardwareAccelerated ? "ハードウェアアクセラレーション可" : "ハードウェアアクセラレーション不可");
}
