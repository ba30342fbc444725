// The display drivers and depth buffers: the driver list that applications choose from, a
// driver's display object found by its text, the search for a secondary driver with 3D
// hardware, and the Z or stencil buffer attached to the back buffer for each device tried.
#include <cinttypes>
#include <cstdint>
#include <string>

#include "display/detail/text_format.h"
#include "display/vorn.h"

using vorn::detail::Format;

namespace {

// The longest driver text a search compares: a wanted text is cut to this many bytes.
constexpr std::size_t kMaxDriverText = 255;

std::string DriverText(const char* Description, const char* Name) {
  return std::string(Description ? Description : "") + " (" + (Name ? Name : "") + ")";
}

// Cut at a character boundary, so a UTF-8 sequence is never split.
std::string CutDriverText(const std::string& Text) {
  if (Text.size() <= kMaxDriverText) return Text;
  std::size_t end = kMaxDriverText;
  while (end > 0 && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80) --end;
  return Text.substr(0, end);
}

struct NamedDriverSearch {
  std::string wanted;
  vorn::plat::ComPtr<IDirectDraw7> result;
};

BOOL MatchNamedDriver(GUID* Guid, const char* Description, const char* Name, LPVOID Context) {
  auto& search = *static_cast<NamedDriverSearch*>(Context);
  const std::string text = DriverText(Description, Name);
  if (text != search.wanted) return TRUE;
  vorn::plat::ComPtr<IDirectDraw7> dd;
  if (DirectDrawCreateEx(Guid, dd.PutVoid(), IID_IDirectDraw7, nullptr) != DD_OK) return TRUE;
  DetailedLog("DirectDrawオブジェクトを作成しました");
  // A 64-bit reference does not fit eight digits: it is written in full, eight at least.
  DetailedLog("Created DDraw Driver ... " + text + Format(" %.8" PRIXPTR, reinterpret_cast<std::uintptr_t>(dd.Get())));
  search.result = std::move(dd);
  return FALSE;
}

// The depth-format searches: the first format whose flags equal Wanted, as a whole word, is
// copied into the context and ends the enumeration.
HRESULT TakeDepthFormat(const DDPIXELFORMAT& Found, LPVOID Context, DWORD Wanted, const char* Kind) {
  if (Found.dwFlags != Wanted) return D3DENUMRET_OK;
  DetailedLog(Format("列挙された%sのフォーマット...ZDepth=%u SDepth=%u Mask=(Z:%.8X S:%.8X L:%.8X)", Kind,
                     Found.dwZBufferBitDepth, Found.dwStencilBitDepth, Found.dwZBitMask, Found.dwStencilBitMask,
                     Found.dwRGBZBitMask));
  *static_cast<DDPIXELFORMAT*>(Context) = Found;
  return D3DENUMRET_CANCEL;
}

}  // namespace

BOOL EnumDriverNames(GUID*, const char* Description, const char* Name, LPVOID Context) {
  const std::string text = DriverText(Description, Name);
  DetailedLog("Enumerated DDraw Driver ... " + text);
  static_cast<TStringList*>(Context)->Add(text);
  return TRUE;
}

vorn::plat::ComPtr<IDirectDraw7> TVorn::CreateNamedDriver(const std::string& DriverText) {
  NamedDriverSearch search{CutDriverText(DriverText), nullptr};
  DirectDrawEnumerateA(MatchNamedDriver, &search);
  return std::move(search.result);
}

BOOL FindHardware3DDriver(GUID* Guid, const char* Description, const char*, LPVOID Context) {
  DetailedLog(std::string("Enumerated DDraw Driver ... ") + (Description ? Description : ""));
  if (!Guid) return TRUE;  // the primary display driver
  vorn::plat::ComPtr<IDirectDraw7> dd;
  // Without the halt option a driver whose object cannot be made is skipped: the capability
  // test needs the object.
  if (CheckResult(DirectDrawCreateEx(Guid, dd.PutVoid(), IID_IDirectDraw7, nullptr),
                  "DirectDrawオブジェクトの作成に失敗しました", "display: cannot create a DirectDraw object to test a driver") != DD_OK)
    return TRUE;
  DetailedLog("DirectDrawオブジェクトをテスト作成しました");
  if (HasHardware3D(dd.Get())) {
    DetailedLog("テスト作成されたDirectDrawオブジェクトを採用します");
    *static_cast<vorn::plat::ComPtr<IDirectDraw7>*>(Context) = std::move(dd);
    return FALSE;
  }
  dd.Release();
  DetailedLog("テスト用DirectDrawオブジェクトを解放しました");
  return TRUE;
}

bool HasHardware3D(IDirectDraw7* DD) {
  DDCAPS driver{};
  DDCAPS emulation{};
  driver.dwSize = emulation.dwSize = kSizeDDCAPS;
  if (DD->GetCaps(&driver, &emulation) != DD_OK) return false;
  return (driver.dwCaps & DDCAPS_3D) && (driver.ddsCaps.dwCaps & DDSCAPS_TEXTURE);
}

HRESULT EnumZBufferFormat(DDPIXELFORMAT* Format, LPVOID Context) {
  return TakeDepthFormat(*Format, Context, DDPF_ZBUFFER, "Zバッファ");
}

HRESULT EnumStencilFormat(DDPIXELFORMAT* Format, LPVOID Context) {
  return TakeDepthFormat(*Format, Context, DDPF_ZBUFFER | DDPF_STENCILBUFFER, "ステンシルバッファ");
}

bool TVorn::CreateDepthBuffer(const GUID& DeviceGUID, bool InVideoMemory) {
  IDirectDrawSurface7* back = BackBuffer->FSurface.Get();
  const std::int32_t width = BackBuffer->FWidth;
  const std::int32_t height = BackBuffer->FHeight;
  // The buffer of an earlier attempt goes first, so at most one is attached to the back buffer.
  vorn::plat::ComPtr<IDirectDrawSurface7> earlier = DepthBuffer ? std::move(DepthBuffer->FSurface) : std::move(FDepthSurface);
  DepthBuffer.reset();
  FDepthSurface = nullptr;
  if (earlier) {
    back->DeleteAttachedSurface(0, earlier.Get());  // untested, as the release is
    earlier.Release();
  }

  DDSURFACEDESC2 desc{};
  desc.dwSize = kSizeDDSURFACEDESC2;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
  desc.dwWidth = DWORD(width);
  desc.dwHeight = DWORD(height);
  desc.ddsCaps.dwCaps = InVideoMemory ? DDSCAPS_ZBUFFER : DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
  const bool stencil = D3DOptions.Contains(MakeStencilBuffer);
  if (stencil)
    D3D->EnumZBufferFormats(DeviceGUID, EnumStencilFormat, &desc.ddpfPixelFormat);  // result untested
  else if (D3DOptions.Contains(MakeZBuffer))
    D3D->EnumZBufferFormats(DeviceGUID, EnumZBufferFormat, &desc.ddpfPixelFormat);
  else
    return true;  // no depth buffer asked for

  if (DDraw->CreateSurface(&desc, FDepthSurface.Put(), nullptr) != DD_OK) {
    DetailedLog(stencil ? "ステンシルバッファの作成に失敗しました" : "Zバッファの作成に失敗しました");
    return false;
  }
  // A surface that does not attach stays held until the next attempt or the release.
  if (back->AddAttachedSurface(FDepthSurface.Get()) != DD_OK) {
    DetailedLog(stencil ? "ステンシルバッファのアタッチに失敗しました" : "Zバッファのアタッチに失敗しました");
    return false;
  }
  DepthBuffer = std::make_unique<TVornGenSurface>(this, std::move(FDepthSurface), width, height);
  DetailedLog(stencil ? "ステンシルバッファを作成しました" : "Zバッファを作成しました");
  return true;
}
