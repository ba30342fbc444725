// The SDL2 device layer: the system keyboard and mouse, and every joystick SDL reports.
//
// Implemented: keyboard state from the X server's key map on X (also in the background and at
// once after a refocus), elsewhere from SDL's scancodes; mouse motion and wheel since the last
// read (counted from SDL's events) and four buttons; joystick axes (the first eight, as X, Y,
// Z, RX, RY, RZ and the two sliders), four hats and 32 buttons; force feedback as SDL's haptic
// support reports it; joysticks plugged in since the last enumeration.
// Not implemented: exclusive access (SDL shares every device; exclusive levels are accepted
// and behave as non-exclusive); keyboard reads in background mode while another window has
// the focus on displays other than X (SDL forgets the keys then, so they read as released).
//
// The layer never pumps SDL's event queue: the program's message loop does, and a read sees
// the state of the last pump. Poll on a joystick asks SDL for fresh joystick readings.
#pragma once

#include "input/devices/dinput.h"

// Brings up SDL's video and joystick subsystems (haptics when available) for as long as the
// object or any device made from it lives. DIERR_GENERIC when SDL cannot start.
HRESULT DirectInputCreateSDL(DWORD version, TDirectInput& directInput);
