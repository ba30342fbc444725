// The input component's logic on the raw records of the device layer: key tables, direction
// synthesis, the joystick dead zone, merging and the sign query. No device is touched here.
#pragma once

#include <cstdint>

#include "input/vnidex_state.h"

namespace vorn::vnidex {

// The tables as the component starts them: Z X C A S D 1..9 0 on buttons 0..15, space and
// escape beside Z and X, the arrows on the directions and the numeric pad beside them with
// 7 9 1 3 on the diagonals. Every other slot is 0.
void SetDefaultKeyTables(TVNIDKeyTable& primary, TVNIDKeyTable& secondary);

// ORs the keys of both tables into Buttons and the held directions into X and Y (full
// deflection 32767; opposite directions cancel).
void MergeKeyboard(TVNIDState& state, const TVNIDKeyboardState& keys, const TVNIDKeyTable& primary,
                   const TVNIDKeyTable& secondary);

// Motion replaces X, Y, Z; the four buttons are ORed into Buttons[0..3].
void MergeMouse(TVNIDState& state, const DIMOUSESTATE& mouse);

// One axis value through the dead zone of deadZone percent of the half range: values inside
// become 0 and the rest is stretched back onto the full range. 32-bit arithmetic that wraps
// as the stored formula does, division truncating toward zero.
std::int32_t ApplyDeadZone(std::int32_t value, std::int32_t deadZone);

// The reading with its axes and sliders through the dead zone, then either taken as the
// state (merge false) or ORed into it, axes, hats and buttons alike.
void MergeJoystick(TVNIDState& state, const DIJOYSTATE& reading, std::int32_t deadZone, bool merge);

TVNIDAxisState AxisSigns(const TVNIDState& state);

}  // namespace vorn::vnidex
