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
/// The screen. Forms and components reach it as plain `Screen` (TComponent::Screen).
extern TScreen Screen;
}  // namespace vorn

// Xlib declares a global type named Screen, before or after this header, so the object cannot
// be a global name of its own: it is vorn::Screen, and a member of every component.

/// @}
