// A backend for the benchmarks that does a window's work without a window system: each present
// writes the window's picture in memory, as the SDL backend writes the picture it hands to the
// server, so that our side pays for the pixels it shows as the SDL2 side pays for its copy.
// Implements: one window (its client area on the desktop, always shown); in it, of a present that
// names its changes since the present shown last, only the rows that differ are copied (the SDL
// backend's own routine), otherwise the whole part of the desktop under the client area.
// Does not implement: full screen (refused), sending the picture anywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace bench {

class WindowBackend final : public vorn::plat::Backend {
 public:
  // A window picture of the client area's size, in the desktop's layout.
  WindowBackend(vorn::plat::PixelLayout layout, LONG width, LONG height);

  // The window and where its client area lies on the desktop.
  void SetWindow(HWND window, RECT client);
  // What the window shows.
  const vorn::plat::PixelBuffer& Picture() const { return picture_; }

  bool Placement(HWND window, vorn::plat::WindowPlacement& placement) const override;
  void PresentDesktop(HWND window, const vorn::plat::PixelBuffer& picture, POINT origin, const RECT& dirty,
                      const vorn::plat::PresentChanges& changes) override;
  void WindowDrawnOver(HWND window) override;
  HRESULT EnterFullScreen(HWND window, const vorn::plat::DisplayMode& mode) override;
  void LeaveFullScreen(HWND window) override;
  void PresentFullScreen(HWND window, const vorn::plat::PixelBuffer& front) override;

 private:
  // Plain heap memory, as SDL's window surface has: the library's pool is the library's.
  std::vector<BYTE> memory_;
  vorn::plat::PixelBuffer picture_;
  HWND window_ = NullHWND;
  RECT client_{};
  std::uint64_t shown_ = 0;  // the present the picture holds in full, 0 when none
};

}  // namespace bench
