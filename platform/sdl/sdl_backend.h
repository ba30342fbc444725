/// \file
/// The SDL2 backend: the platform objects shown in real windows.
/// Implements: window placement from SDL (client area position and size, shown or minimised);
/// in a window, the part of the desktop under the client area copied into the window surface;
/// full screen in a real display mode of the asked size where the display offers one, otherwise
/// at the desktop size with the picture scaled; 8-bit pictures shown through their palette;
/// the display taken away (video-memory surfaces lost) when the full-screen window loses the
/// focus or is minimised, and given back by the repaint that follows its return; a windowed
/// display keeps its memory whatever its window does (minimised, covered, unfocused), since the
/// desktop keeps its mode and SDL reports no other program taking the display; a full-screen
/// window put over the display before SDL's full-screen call, so that it covers the display
/// also where no window manager resizes it; an adapter filled from the real display.
/// Does not implement: waiting for the display's vertical blank (the layer times it), several
/// displays, 3D hardware, windows that draw through an SDL renderer (they have no window surface).
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <memory>

#include "platform/adapter.h"

namespace vorn::plat::sdl {

/// The backend of real windows. InstallDisplayAdapter makes and installs it; the display
/// component does that itself when no adapter is installed.
class SdlBackend final : public Backend {
 public:
  /// Registers the event watch; SDL's video must be started.
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool Placement(HWND window, WindowPlacement& placement) const override;
  void PresentDesktop(HWND window, const PixelBuffer& picture, POINT origin, const RECT& dirty) override;
  HRESULT EnterFullScreen(HWND window, const DisplayMode& mode) override;
  void LeaveFullScreen(HWND window) override;
  void PresentFullScreen(HWND window, const PixelBuffer& front) override;

  /// Called for every SDL event (an event watch): notices the full-screen window losing the display.
  void Watch(const void* event);

 private:
  HWND fullScreenWindow_ = NullHWND;
};

/// The machine as SDL's video subsystem (already initialised) reports its first display: desktop
/// size, depth and refresh rate; the display's sizes, and the common smaller ones that full screen
/// can scale, each at 8, 16 and 32 bits; one display driver without 3D hardware.
AdapterConfig ConfigFromDisplay();

/// Makes an adapter on an SDL backend from the real display and installs it as the current one.
std::shared_ptr<VirtualAdapter> InstallDisplayAdapter();

}  // namespace vorn::plat::sdl

/// @}
