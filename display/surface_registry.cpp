// The registry of off-screen surfaces made on the display. Through it the display releases the
// surfaces' platform surfaces before its display object goes, creates them anew on the next
// one, restores the ones whose memory was taken away, and loads their pictures again from the
// file or archive entry each surface remembers. The records point at the application's
// surfaces and never own them.
#include <algorithm>

#include "display/detail/text_format.h"
#include "display/vorn.h"

using vorn::detail::Format;

void TVorn::RegisterSurface(TVornSurface* Surface) {
  // A surface registered again keeps one record, with a new number.
  const auto old = std::ranges::find(FSurfaceKeepers, Surface, &TVornSurfaceKeeper::surface);
  if (old != FSurfaceKeepers.end()) FSurfaceKeepers.erase(old);
  const std::int32_t id = FNextID;
  FSurfaceKeepers.push_back({this, Surface, id});
  ++FNextID;
  DetailedLog(Format("サーフェス ID:%dを追加しました", id));
}

void TVorn::UnregisterSurface(TVornSurface* Surface) {
  const auto keeper = std::ranges::find(FSurfaceKeepers, Surface, &TVornSurfaceKeeper::surface);
  if (keeper == FSurfaceKeepers.end()) return;
  DetailedLog(Format("サーフェス、ID:%dを解放します", keeper->ID));
  Surface->FSurface = nullptr;  // its owner released it already
  FSurfaceKeepers.erase(keeper);
}

void TVorn::ReleaseSurfaces() {
  // Releasing through the handle leaves it nil, so a surface destroyed before the rebuild does
  // not release its platform surface a second time. The results are not tested.
  for (const TextureKeeper& k : FTextureKeepers) {
    DetailedLog(Format("DirectDrawオブジェクトの解放に伴い、ID:%dのテクスチャを解放します", k.ID));
    k.texture->FSurface.Release();
  }
  for (const TVornSurfaceKeeper& k : FSurfaceKeepers) {
    DetailedLog(Format("DirectDrawオブジェクトの解放に伴い、ID:%dのサーフェスを解放します", k.ID));
    k.surface->FSurface.Release();
  }
}

void TVorn::RebuildSurfaces() {
  for (const TextureKeeper& k : FTextureKeepers) {
    DetailedLog(Format("ID:%dのテクスチャを再構築します", k.ID));
    // Textures are made anew through CreateTexture with their format wish list once the
    // display makes textures; nothing registers one yet.
    k.texture->ReloadPicture();
  }
  for (const TVornSurfaceKeeper& k : FSurfaceKeepers) {
    TVornSurface& s = *k.surface;
    s.FDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;  // width, height and capabilities stay
    DetailedLog(Format("ID:%dのサーフェスを再構築します", k.ID));
    // Without a platform surface (both attempts failed, halting off) the surface stays lost:
    // the rest of its rebuild needs one.
    if (s.Rebuild()) s.ReloadPicture();
  }
}

void TVorn::RestoreSurfaces() {
  for (const TVornSurfaceKeeper& k : FSurfaceKeepers) {
    TVornSurface& s = *k.surface;
    // A surface whose rebuild failed has nothing to restore; the next rebuild makes it again.
    if (!s.FSurface || !s.IsLost()) continue;
    s.Restore();
    DetailedLog("サーフェスを復元します");
    s.ReloadPicture();
  }
  for (const TextureKeeper& k : FTextureKeepers) {
    if (k.texture->FSurface) k.texture->Restore();
    k.texture->ReloadPicture();
  }
}

void TVorn::FreeKeepers() {
  // Surfaces still registered when the display goes outlive it: they lose their platform
  // surface and their owner, so their own destruction later touches neither.
  for (const TVornSurfaceKeeper& k : FSurfaceKeepers) {
    k.surface->FSurface.Release();
    k.surface->FOwner = nullptr;
  }
  for (const TextureKeeper& k : FTextureKeepers) {
    k.texture->FSurface.Release();
    k.texture->FOwner = nullptr;
  }
  FTextureKeepers.clear();
  FSurfaceKeepers.clear();
}
