/// \file
/// The SDL2 backend: the platform objects shown in real windows.
/// Implements: window placement from SDL (client area position and size, shown or minimised),
/// in program pixels for a window shown at a whole scale (window_scale.h); in a window, the part
/// of the desktop under the client area shown in the window, each pixel an N x N block at scale
/// N: on X through memory shared with the server (X11Presenter), synced to the server's
/// vertical blank through the Present extension where asked and offered, otherwise without
/// waiting; elsewhere through SDL's window surface, which where SDL makes it from a renderer's
/// texture (Wayland) is synced by that renderer's vsync; of a present that names its changes, only
/// the rows that changed; full screen in a real display mode of the asked size where the
/// display offers one, otherwise at the desktop size with the picture fitted (FullScreenFit),
/// synced where the server offers it; 8-bit pictures shown through their palette;
/// the display taken away (video-memory surfaces lost) when the full-screen window loses the
/// focus or is minimised, and given back by the repaint that follows its return; a windowed
/// display keeps its memory whatever its window does (minimised, covered, unfocused), since the
/// desktop keeps its mode and SDL reports no other program taking the display; a full-screen
/// window put over the display before SDL's full-screen call, so that it covers the display
/// also where no window manager resizes it; an adapter filled from the real display.
/// Does not implement: waiting for the vertical blank where SDL's window surface is plain memory
/// off X (the offscreen driver; the layer times it there), several
/// displays, 3D hardware, windows that draw through an SDL renderer (they have no window surface).
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/adapter.h"

struct SDL_Surface;
struct SDL_Window;

namespace vorn::plat::sdl {

class X11Presenter;

/// How full screen shows a picture on a display without a mode of its size.
enum class FullScreenFit {
  WholeScale,  ///< the largest whole scale that fits (else the largest size keeping the aspect), centred
  Filtered,    ///< the largest size keeping the aspect, filtered, centred
  Stretch,     ///< the whole display, the aspect not kept
};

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
  void PresentDesktop(HWND window, const PixelBuffer& picture, POINT origin, const RECT& dirty,
                      const PresentChanges& changes) override;
  void WindowDrawnOver(HWND window) override;
  HRESULT EnterFullScreen(HWND window, const DisplayMode& mode) override;
  void LeaveFullScreen(HWND window) override;
  void PresentFullScreen(HWND window, const PixelBuffer& front) override;

  /// Called for every SDL event (an event watch): notices the full-screen window losing the display.
  void Watch(const void* event);

  /// How full screen shows a picture on a display without a mode of its size (default: the
  /// largest whole scale, centred, with black borders).
  void SetFullScreenFit(FullScreenFit fit) { fit_ = fit; }
  /// Whether windowed presents wait for the vertical blank where the window system gives one
  /// (full-screen presents always do).
  void SetWindowedVsync(bool on) { windowedVsync_ = on; }
  /// Whether the window's presents can wait for the display's real vertical blank (on X, through
  /// the Present extension; elsewhere, once the window's surface is made, through the vsync of
  /// the renderer SDL made it from), so that a flip needs no timed wait of its own.
  bool WaitsForVerticalBlank(HWND window);

 private:
  // What the pixels a windowed present writes hold: present `id`, shown in full.
  struct WindowImage {
    HWND window = NullHWND;
    const BYTE* bits = nullptr;
    int width = 0, height = 0;
    RECT client{};
    std::uint64_t id = 0;
    bool SameWindowAs(const WindowImage& o) const {
      return window == o.window && bits == o.bits && width == o.width && height == o.height && client == o.client;
    }
  };

  // PresentDesktop but for the wait of a synced flip: false where it sent nothing.
  bool ShowOnDesktop(HWND window, const PixelBuffer& picture, POINT origin, const RECT& dirty,
                     const PresentChanges& changes);
  // The window's presenter on X, made at its first present; null where there is none.
  X11Presenter* PresenterFor(HWND window, SDL_Window* w);
  // The pixels a present of the window writes, of its client size: the presenter's picture on
  // X, otherwise SDL's window surface.
  std::optional<PixelBuffer> WindowPixels(HWND window, SDL_Window* w, int width, int height);
  // Sends the rectangles written: through the presenter, or else SDL's window surface.
  // Sends the rectangles written: through the presenter, or else SDL's window surface; `synced`:
  // shown at the next vertical blank, returning once they are, where the presenter can.
  void Show(SDL_Window* w, std::span<const RECT> rects, bool synced);

  HWND fullScreenWindow_ = NullHWND;
  WindowImage shown_;
  std::unique_ptr<X11Presenter> x11_;
  HWND x11Window_ = NullHWND;  // the window x11_ was made for (or tried for)
  FullScreenFit fit_ = FullScreenFit::WholeScale;
  bool windowedVsync_ = false;
};

/// The machine as SDL's video subsystem (already initialised) reports its first display: desktop
/// size, depth and refresh rate; the display's sizes, and the common smaller ones that full screen
/// can scale, each at 8, 16 and 32 bits; one display driver without 3D hardware.
AdapterConfig ConfigFromDisplay();

/// Makes an adapter on an SDL backend from the real display and installs it as the current one.
std::shared_ptr<VirtualAdapter> InstallDisplayAdapter();

}  // namespace vorn::plat::sdl

/// @}
