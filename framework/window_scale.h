// Windows shown at a whole-number scale. The program keeps its own pixels: a window's client
// size, its messages and mouse positions are in them; only the window on the desktop, and what
// it shows, are N times larger, each program pixel an N x N block.
#pragma once

#include <string>
#include <string_view>

#include "platform/wintypes.h"

namespace vorn::ws {

// The scale the desktop states: GDK_SCALE, else X's Xft.dpi over 96, rounded down; 1 where it
// states none (also on a 96-DPI desktop).
int DesktopScale();
// Xft.dpi of a resource string (as X's RESOURCE_MANAGER holds them) over 96, rounded down; 0
// when the string does not state it.
int ScaleFromResources(std::string_view resources);
// The largest scale not above `asked` at which a client area of `program` size fits in `desktop`;
// at least 1.
int FittingScale(int asked, SIZE program, SIZE desktop);
// The X server's resources (RESOURCE_MANAGER) as SDL's connection read them when it opened;
// empty off X or before a window of ours is open (x11_display.cpp).
std::string X11Resources();

// Shows the window at `scale` program pixels to a side (0: the desktop's scale), the largest
// that fits on the desktop, and sizes the window for its present client size.
void SetWindowScale(HWND hwnd, int scale);
// The scale the window is shown at now: 1 in full screen and for a window never given one.
int WindowScale(HWND hwnd);
// Sizes the window for a client area of width x height program pixels.
void SetClientSize(HWND hwnd, int width, int height);
// From now on SDL's mouse events of scaled windows carry program pixels (sdl_events.cpp); once
// SDL's video has started.
void ReportMouseInProgramPixels();

}  // namespace vorn::ws
