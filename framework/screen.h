/// \file
/// Screen: the display as it is now, in the current display mode. With a display adapter
/// installed (platform/adapter.h) that is the adapter's mode, so a program in full screen sees
/// the size of the mode it set; without one, SDL's current mode of display 0 (SDL's video is
/// started on first use).
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

/// The size of the display in its current mode.
class TScreen {
 public:
  /// Width in pixels.
  int Width() const;
  /// Height in pixels.
  int Height() const;
};

namespace vorn {
/// The screen; plain `Screen` outside code that includes Xlib.
extern TScreen Screen;
}  // namespace vorn

// Xlib declares a type named Screen. After <X11/Xlib.h> the object is reached as vorn::Screen;
// everywhere else it is plain Screen, as forms expect.
#ifndef _X11_XLIB_H_
using vorn::Screen;
#endif

/// @}
