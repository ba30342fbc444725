/// \file
/// The in-memory backend for tests, benchmarks and CI.
/// Implements: a table of windows (client rectangle on the desktop, visibility) that tests fill;
/// counts of what was presented and where; full-screen state; a call that takes the display
/// away as another program would.
/// Does not implement: any picture output; windows are only their placement.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <map>
#include <optional>

#include "platform/backend.h"

namespace vorn::plat {

/// The in-memory backend; a VirtualAdapter made without a backend gets one.
class HeadlessBackend final : public Backend {
 public:
  /// Adds or moves a window: its client area on the desktop and whether it is shown.
  void SetWindow(HWND window, RECT client, bool visible = true) { windows_[window] = {client, visible}; }
  /// Forgets a window.
  void RemoveWindow(HWND window) { windows_.erase(window); }

  bool Placement(HWND window, WindowPlacement& placement) const override;
  void PresentDesktop(HWND window, const PixelBuffer& picture, POINT origin, const RECT& dirty,
                      const PresentChanges& changes) override;
  HRESULT EnterFullScreen(HWND window, const DisplayMode& mode) override;
  void LeaveFullScreen(HWND window) override;
  void PresentFullScreen(HWND window, const PixelBuffer& front) override;

  /// As when the full-screen window loses the focus.
  void TakeDisplayAway() { ReportDisplayLost(); }

  /// Number of PresentDesktop calls.
  int DesktopPresents() const { return desktopPresents_; }
  /// Number of PresentFullScreen calls.
  int FullScreenPresents() const { return fullScreenPresents_; }
  /// The window of the last PresentDesktop.
  HWND LastPresentedWindow() const { return lastWindow_; }
  /// The dirty rectangle of the last PresentDesktop.
  const RECT& LastDirty() const { return lastDirty_; }
  /// The window in full screen, if any.
  std::optional<HWND> FullScreenWindow() const { return fullScreenWindow_; }

 private:
  std::map<HWND, WindowPlacement> windows_;
  int desktopPresents_ = 0;
  int fullScreenPresents_ = 0;
  HWND lastWindow_ = NullHWND;
  RECT lastDirty_{};
  std::optional<HWND> fullScreenWindow_;
};

}  // namespace vorn::plat

/// @}
