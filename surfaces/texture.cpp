// Texture creation: the pixel format chosen among the device's texture formats, the memory
// the display's device draws from, the colour key and the surface's fields.
#include "surfaces/gen_surface.h"
#include "surfaces/detail/texture_format_search.h"
#include "surfaces/vorn_log.h"

using vorn::EnumRecommendedFormat;
using vorn::EnumWishedFormat;
using vorn::SplitFormatList;
using vorn::TTextureFormatSearch;

namespace {

constexpr const char* kTextureFailed = "テクスチャ用サーフェスを作れませんでした";
constexpr const char* kTextureFailedEnglish = "texture: cannot create the texture's surface";

const char* TexturePlacementLine(DWORD caps) {
  if ((caps & DDSCAPS_VIDEOMEMORY) && (caps & DDSCAPS_NONLOCALVIDMEM)) return "テクスチャをノンローカルビデオメモリに配置します";
  if (caps & DDSCAPS_VIDEOMEMORY) return "テクスチャをビデオメモリに配置します";
  if (caps & DDSCAPS_SYSTEMMEMORY) return "テクスチャをシステムメモリに配置します";
  return "テクスチャをドライバのデフォルトの位置(おそらくビデオメモリ)に配置します";
}

void SearchRecommended(IDirect3DDevice7& Device, TTextureFormatSearch& Search, std::int32_t DesktopBits) {
  Search.TargetBitCount = DesktopBits;
  Search.BestFormat = DDPIXELFORMAT{};
  Search.BestFormat.dwSize = kSizeDDPIXELFORMAT;
  Device.EnumTextureFormats(EnumRecommendedFormat, &Search);  // the enumeration's result is not needed
}

}  // namespace

void TVornGenSurface::CreateTexture(std::int32_t AWidth, std::int32_t AHeight, DWORD AColorKey,
                                    const std::string& AFormats) {
  FDesc = DDSURFACEDESC2{};
  FDesc.dwSize = kSizeDDSURFACEDESC2;
  FDesc.dwWidth = DWORD(AWidth);
  FDesc.dwHeight = DWORD(AHeight);
  FDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
  FDesc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | (FOwner->HardwareAccelerated ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
  FWidth = AWidth;
  FHeight = AHeight;
  FColorKey = AColorKey;
  FUseClip = false;
  FClipRect = Rect(0, 0, AWidth, AHeight);
  FSurface = nullptr;

  // A display without a 3D device (Use3D off, or no device could be made) has no formats to
  // offer: that is reported as a failed creation and the surface stays empty.
  IDirect3DDevice7* device = FOwner->D3DDevice.Get();
  if (!device || !FOwner->DDraw) {
    CheckResult(DDERR_INVALIDOBJECT, kTextureFailed, kTextureFailedEnglish);
    return;
  }

  TTextureFormatSearch search;
  if (!AFormats.empty()) {
    DetailedLog("指定のテクスチャフォーマットを探索します…");
    SplitFormatList(AFormats, search.Wishes);
    search.BestIndex = -1;
    device->EnumTextureFormats(EnumWishedFormat, &search);
    if (search.BestIndex == -1) {
      DetailedLog("希望のテクスチャフォーマットが見つかりませんでした。Halcyra 推奨のフォーマットを列挙します");
      SearchRecommended(*device, search, FOwner->GetDesktopBitDepth());
    }
  } else {
    DetailedLog("Halcyra 推奨のテクスチャフォーマットを探索します…");
    SearchRecommended(*device, search, FOwner->GetDesktopBitDepth());
  }
  FDesc.ddpfPixelFormat = search.BestFormat;
  DetailedLog(TexturePlacementLine(FDesc.ddsCaps.dwCaps));

  if (CheckResult(FOwner->DDraw->CreateSurface(&FDesc, FSurface.Put(), nullptr), kTextureFailed, kTextureFailedEnglish) !=
      DD_OK)
    return;
  DDCOLORKEY key{AColorKey, AColorKey};
  FSurface->SetColorKey(DDCKEY_SRCBLT, &key);  // untested
  RefreshDesc();
  SetupPixelFormat(FDesc.ddpfPixelFormat);
}
