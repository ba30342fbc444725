// The in-memory backend, with every window placed where the game form puts its client area
// (192, 107, 640 x 480): the form's window is made and used inside CreateForm, before a test
// could place it. For runs of the game form that show nothing (the long run, the map fuzzer).
#pragma once

#include "platform/headless/headless_backend.h"

namespace game_test {

class PlacedWindows final : public vorn::plat::Backend {
 public:
  bool Placement(HWND window, vorn::plat::WindowPlacement& placement) const override {
    if (!inner_.Placement(window, placement)) inner_.SetWindow(window, Rect(192, 107, 192 + 640, 107 + 480));
    return inner_.Placement(window, placement);
  }
  void PresentDesktop(HWND window, const vorn::plat::PixelBuffer& picture, POINT origin, const RECT& dirty,
                      const vorn::plat::PresentChanges& changes) override {
    inner_.PresentDesktop(window, picture, origin, dirty, changes);
  }
  HRESULT EnterFullScreen(HWND window, const vorn::plat::DisplayMode& mode) override {
    return inner_.EnterFullScreen(window, mode);
  }
  void LeaveFullScreen(HWND window) override { inner_.LeaveFullScreen(window); }
  void PresentFullScreen(HWND window, const vorn::plat::PixelBuffer& front) override {
    inner_.PresentFullScreen(window, front);
  }
  int DesktopPresents() const { return inner_.DesktopPresents(); }

 private:
  mutable vorn::plat::HeadlessBackend inner_;
};

}  // namespace game_test
