/// \file
/// The contract between the platform objects and what shows their pictures: windows on a desktop
/// and, in full screen, the whole display. Each backend lives in its own folder (headless, sdl).
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <cstdint>
#include <functional>
#include <span>

#include "platform/pixel_buffer.h"

namespace vorn::plat {

struct DisplayMode;

/// Where a window's client area lies on the desktop.
struct WindowPlacement {
  RECT client{};         ///< the client area on the desktop
  bool visible = false;  ///< shown and not minimised
};

/// What a desktop present is known to change, so that a backend may show only that. Each present
/// has an id; a later one may say which pixels can differ from what an earlier one showed.
///
/// The promise is exact: a backend whose window shows what present `since` left (it showed that
/// present, has shown no other since and nothing drew over the window) and that then copies only
/// `rects`, cut to the dirty rectangle, shows every pixel the present's picture holds. Any other
/// backend shows the whole dirty rectangle.
struct PresentChanges {
  std::uint64_t id = 0;  ///< this present's id (never 0), unique in the process
  /// An earlier present's id (not always the one before), or 0 when anything inside the dirty
  /// rectangle may have changed.
  std::uint64_t since = 0;
  /// With `since`: inside the dirty rectangle and outside these (desktop coordinates; they may
  /// reach outside it), the desktop holds what it held when present `since` was made.
  std::span<const RECT> rects;
  /// The most rectangles a present names.
  static constexpr std::size_t kMostRects = 24;
};

/// What shows the platform's pictures: the headless backend keeps them in memory, the SDL
/// backend shows them in real windows. Implement it to show pictures elsewhere.
class Backend {
 public:
  virtual ~Backend() = default;

  /// Where a window's client area lies; false for a window the backend does not know.
  virtual bool Placement(HWND window, WindowPlacement& placement) const = 0;

  /// In a window: the desktop changed inside `dirty` (desktop coordinates), where it now holds
  /// `picture`, whose top-left pixel lies at `origin` on the desktop (the whole desktop at (0, 0),
  /// or a frame presented onto it); the window shows the part of the desktop under its client area.
  /// `changes` may narrow what changed; a backend that showed present `changes.since` in full may
  /// then update only those rectangles.
  virtual void PresentDesktop(HWND window, const PixelBuffer& picture, POINT origin, const RECT& dirty,
                              const PresentChanges& changes) = 0;

  /// Something other than the backend drew into the window (a form erasing its client area): a
  /// backend that shows presents partly must show the next one whole.
  virtual void WindowDrawnOver(HWND window) { (void)window; }

  /// Full screen: the window takes the whole display in a mode of the given size.
  virtual HRESULT EnterFullScreen(HWND window, const DisplayMode& mode) = 0;
  /// Full screen ends: the window goes back to the desktop.
  virtual void LeaveFullScreen(HWND window) = 0;
  /// Full screen: shows the front buffer (8-bit pictures through the buffer's palette).
  virtual void PresentFullScreen(HWND window, const PixelBuffer& front) = 0;

  /// The backend calls this when the display is taken away from a full-screen program (focus lost,
  /// window minimised); the adapter then marks its video-memory surfaces lost. A backend serves
  /// one adapter: the adapter it was given to sets this.
  void OnDisplayLost(std::function<void()> handler) { displayLost_ = std::move(handler); }

 protected:
  /// For implementations: the display was taken away; calls the handler set with OnDisplayLost.
  void ReportDisplayLost() {
    if (displayLost_) displayLost_();
  }

 private:
  std::function<void()> displayLost_;
};

}  // namespace vorn::plat

/// @}
