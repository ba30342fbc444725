// See headless_backend.h for what this backend implements and what it does not.
#include "platform/headless/headless_backend.h"

#include "platform/adapter.h"

namespace vorn::plat {

// An unknown window returns false and leaves placement as it was.
bool HeadlessBackend::Placement(HWND window, WindowPlacement& placement) const {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return false;
  placement = it->second;
  return true;
}

// Only the call is recorded: the picture, origin and changes are ignored, and no pixels are kept.
void HeadlessBackend::PresentDesktop(HWND window, const PixelBuffer&, POINT, const RECT& dirty, const PresentChanges&) {
  ++desktopPresents_;
  lastWindow_ = window;
  lastDirty_ = dirty;
}

// Accepts any mode and succeeds; a second call replaces the window held before.
HRESULT HeadlessBackend::EnterFullScreen(HWND window, const DisplayMode&) {
  fullScreenWindow_ = window;
  return S_OK;
}

void HeadlessBackend::LeaveFullScreen(HWND) { fullScreenWindow_.reset(); }

void HeadlessBackend::PresentFullScreen(HWND window, const PixelBuffer&) {
  ++fullScreenPresents_;
  lastWindow_ = window;
}

}  // namespace vorn::plat
