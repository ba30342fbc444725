// The input component's state: keyboard, mouse and joysticks read into one joystick-shaped
// record, and the signs of its axes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "input/devices/dinput.h"

// Laid out as DIJOYSTATE, so a joystick reading is taken over as it is.
struct TVNIDState {
  std::int32_t X;
  std::int32_t Y;
  std::int32_t Z;
  std::int32_t RX;
  std::int32_t RY;
  std::int32_t RZ;
  std::int32_t Slider[2];
  std::uint32_t POV[4];
  std::uint8_t Buttons[32];  // bit 7 set = pressed
};
static_assert(sizeof(TVNIDState) == sizeof(DIJOYSTATE) &&
              offsetof(TVNIDState, Slider) == offsetof(DIJOYSTATE, rglSlider) &&
              offsetof(TVNIDState, POV) == offsetof(DIJOYSTATE, rgdwPOV) &&
              offsetof(TVNIDState, Buttons) == offsetof(DIJOYSTATE, rgbButtons));

// Each axis as -1, 0 or +1; the hats as they are.
struct TVNIDAxisState {
  std::int32_t X;
  std::int32_t Y;
  std::int32_t Z;
  std::int32_t RX;
  std::int32_t RY;
  std::int32_t RZ;
  std::int32_t Slider0;
  std::int32_t Slider1;
  std::uint32_t POV0;
  std::uint32_t POV1;
  std::uint32_t POV2;
  std::uint32_t POV3;
  friend bool operator==(const TVNIDAxisState&, const TVNIDAxisState&) = default;
};
static_assert(sizeof(TVNIDAxisState) == 48);

// Key tables: slots 0..31 feed Buttons[0..31], slots 32..39 are directions. Entries are key
// codes of the 256-byte keyboard state; 0 is no key.
inline constexpr std::size_t kVNIDKeySlots = 40;
using TVNIDKeyTable = std::array<std::int32_t, kVNIDKeySlots>;
enum TVNIDDirectionSlot : std::size_t {
  vdsUp = 32,
  vdsDown,
  vdsLeft,
  vdsRight,
  vdsUpLeft,
  vdsUpRight,
  vdsDownLeft,
  vdsDownRight,
};

using TVNIDKeyboardState = std::array<BYTE, DIKEYBOARDSTATE_SIZE>;
