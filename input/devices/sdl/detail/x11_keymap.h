// The keyboard as the X server holds it, whichever window has the focus (internal to
// devices/sdl). SDL's own key state is empty while another window has the focus and learns of
// a key held across a refocus only at its next key event; the server's key map has neither gap.
#pragma once

#include "platform/wintypes.h"

namespace vorn::devices {

// Marks with 0x80, in the 256-byte keyboard state, every key down in the key map of the X
// server that shows the SDL window `window`. False, and nothing marked, when the window is not
// on X or the server does not number its keys as Linux input codes plus 8.
bool ReadX11Keyboard(HWND window, BYTE* keys);

// Whether the X server gives the keyboard focus to the SDL window `window` now: false when it
// does not or the window is not on X. SDL learns of a focus change only when its events are
// pumped; the server knows at once.
bool X11WindowHasFocus(HWND window);

}  // namespace vorn::devices
