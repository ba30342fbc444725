/// \file
/// Screen: the display as it is now, in the current display mode. With a display adapter
/// installed (platform/adapter.h) that is the adapter's mode, so a program in full screen sees
/// the size of the mode it set; without one, SDL's current mode of display 0 (SDL's video is
/// started on first use).
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

class TScreen {
 public:
  int Width() const;
  int Height() const;
};

namespace vorn {
extern TScreen Screen;
}  // namespace vorn

// Xlib declares a type named Screen. After <X11/Xlib.h> the object is reached as vorn::Screen;
// everywhere else it is plain Screen, as forms expect.
#ifndef _X11_XLIB_H_
using vorn::Screen;
#endif

/// @}
