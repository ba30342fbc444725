/// \file
/// The input component's state: keyboard, mouse and joysticks read into one joystick-shaped
/// record, and the signs of its axes.
/// \ingroup input
#pragma once

/// \addtogroup input
/// @{

#include <array>
#include <cstddef>
#include <cstdint>

#include "input/devices/dinput.h"

/// The joystick-shaped input state: axes in -32768..32767 (keys give -32767, 0 or +32767 on X
/// and Y; the mouse gives its motion since the last read), hats as the platform reports them.
/// Laid out as DIJOYSTATE, so a joystick reading is taken over as it is.
struct TVNIDState {
  std::int32_t X;  ///< Left (-) / right (+).
  std::int32_t Y;  ///< Up (-) / down (+).
  std::int32_t Z;  ///< Z axis (mouse: wheel motion).
  std::int32_t RX;  ///< Rotation about X.
  std::int32_t RY;  ///< Rotation about Y.
  std::int32_t RZ;  ///< Rotation about Z.
  std::int32_t Slider[2];  ///< Sliders.
  std::uint32_t POV[4];  ///< Point-of-view hats, platform values unchanged.
  std::uint8_t Buttons[32];  ///< bit 7 set = pressed
};
static_assert(sizeof(TVNIDState) == sizeof(DIJOYSTATE) &&
              offsetof(TVNIDState, Slider) == offsetof(DIJOYSTATE, rglSlider) &&
              offsetof(TVNIDState, POV) == offsetof(DIJOYSTATE, rgdwPOV) &&
              offsetof(TVNIDState, Buttons) == offsetof(DIJOYSTATE, rgbButtons));

/// Filled by TVNIDEX::GetAxisState.
/// Each axis as -1, 0 or +1; the hats as they are.
struct TVNIDAxisState {
  std::int32_t X;  ///< Sign of TVNIDState::X.
  std::int32_t Y;  ///< Sign of TVNIDState::Y.
  std::int32_t Z;  ///< Sign of TVNIDState::Z.
  std::int32_t RX;  ///< Sign of TVNIDState::RX.
  std::int32_t RY;  ///< Sign of TVNIDState::RY.
  std::int32_t RZ;  ///< Sign of TVNIDState::RZ.
  std::int32_t Slider0;  ///< Sign of TVNIDState::Slider[0].
  std::int32_t Slider1;  ///< Sign of TVNIDState::Slider[1].
  std::uint32_t POV0;  ///< TVNIDState::POV[0].
  std::uint32_t POV1;  ///< TVNIDState::POV[1].
  std::uint32_t POV2;  ///< TVNIDState::POV[2].
  std::uint32_t POV3;  ///< TVNIDState::POV[3].
  /// Member-wise comparison.
  friend bool operator==(const TVNIDAxisState&, const TVNIDAxisState&) = default;
};
static_assert(sizeof(TVNIDAxisState) == 48);

/// Key tables: slots 0..31 feed Buttons[0..31], slots 32..39 are directions. Entries are key
/// codes of the 256-byte keyboard state; 0 is no key.
inline constexpr std::size_t kVNIDKeySlots = 40;
/// A key table, indexed by slot.
using TVNIDKeyTable = std::array<std::int32_t, kVNIDKeySlots>;
/// Slots of the direction keys; diagonals move both axes, opposite directions cancel.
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

/// The 256-byte keyboard state a read fills: bit 7 of a key's byte set while it is down.
using TVNIDKeyboardState = std::array<BYTE, DIKEYBOARDSTATE_SIZE>;

/// @}
