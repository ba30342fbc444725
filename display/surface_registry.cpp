// The registry of off-screen surfaces made on the display. Releasing, restoring and rebuilding
// the registered surfaces along with the display is not part of the display yet; registration
// numbers every surface and drops its record when it goes.
#include <algorithm>

#include "display/vorn.h"

void TVorn::RegisterSurface(TVornSurface* Surface) {
  // A surface registered again keeps one record, with a new number.
  const auto old = std::ranges::find(FSurfaceKeepers, Surface, &TVornSurfaceKeeper::surface);
  if (old != FSurfaceKeepers.end()) FSurfaceKeepers.erase(old);
  const std::int32_t id = FNextID;
  FSurfaceKeepers.push_back({this, Surface, id});
  ++FNextID;
  DetailedLog("サーフェス ID:" + std::to_string(id) + "を追加しました");
}

void TVorn::UnregisterSurface(TVornSurface* Surface) {
  const auto keeper = std::ranges::find(FSurfaceKeepers, Surface, &TVornSurfaceKeeper::surface);
  if (keeper == FSurfaceKeepers.end()) return;
  DetailedLog("サーフェス、ID:" + std::to_string(keeper->ID) + "を解放します");
  Surface->FSurface = nullptr;  // its owner released it already
  FSurfaceKeepers.erase(keeper);
}
