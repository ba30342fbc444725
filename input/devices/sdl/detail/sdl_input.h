// The SDL2 device layer: the system keyboard and mouse, and every joystick SDL reports.
//
// Implemented: keyboard state from the X server's key map on X (also in the background and at
// once after a refocus), elsewhere from SDL's scancodes; mouse motion and wheel since the last
// read (counted from SDL's events) and four buttons; a joystick SDL knows as a game controller
// through SDL's mapping (sticks, triggers, 17 buttons and the pad as hat 0, sdl_devices.cpp),
// any other by its raw axes (the first eight, as X, Y, Z, RX, RY, RZ and the two sliders), four
// hats and 32 buttons; force feedback for joysticks that rumble or have SDL's haptic support,
// and rumble itself; joysticks plugged in or out since the last enumeration (DeviceListVersion).
// Not implemented: exclusive access (SDL shares every device; exclusive levels are accepted
// and behave as non-exclusive); keyboard reads in background mode while another window has
// the focus on displays other than X (SDL forgets the keys then, so they read as released).
//
// The layer never pumps SDL's event queue: the program's message loop does, and a read sees
// the state of the last pump. Poll on a joystick asks SDL for fresh joystick readings.
#pragma once

#include <string>
#include <string_view>

#include "input/devices/dinput.h"

namespace vorn::devices {

// Brings up SDL's video and joystick subsystems (haptics when available) for as long as the
// object or any device made from it lives. DIERR_GENERIC when SDL cannot start.
HRESULT DirectInputCreateSDL(DWORD version, TDirectInput& directInput);

// Adds gamepad mappings in SDL's database format (one "GUID,name,mapping" per line; lines for
// other platforms and comments are skipped), also for every later start of the layer. The
// number of mappings added or updated, or -1 with SDL's reason in error (the text is then not
// kept).
int AddSdlGamepadMappings(std::string_view text, std::string& error);

}  // namespace vorn::devices
