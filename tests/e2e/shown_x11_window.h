// A test window's X side: its X window, and a second connection that reads it back once the
// server shows it. Include it after the library's headers, as Xlib's macros (None, Bool,
// Status, ...) must not meet them.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "tests/e2e/within_5s.h"

namespace vorn::test {

// Sets `xwindow` to the X window of `window` and opens `reader` on the same display; false unless
// the server maps the window within 5 s. The caller closes `reader` when it is set.
inline bool OpenShownX11Window(SDL_Window* window, Window& xwindow, Display*& reader) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return false;
  xwindow = info.info.x11.window;
  reader = XOpenDisplay(nullptr);
  return reader && Within5s([&] {
           XWindowAttributes a;
           return XGetWindowAttributes(reader, xwindow, &a) && a.map_state == IsViewable;
         });
}

}  // namespace vorn::test
