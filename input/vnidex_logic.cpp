/*
 * Fills one joystick-shaped state from raw device readings and reduces it to axis signs. The key
 * tables tell MergeKeyboard which keys feed which slot, and AxisSigns reads the finished record.
 * Call order matters: MergeMouse assigns X, Y and Z, and an unmerged joystick replaces the whole
 * record, while the other steps OR their values in.
 */
#include "input/detail/vnidex_logic.h"

#include <bit>

#include "input/devices/dinput_keys.h"

namespace vorn::vnidex {

namespace {

constexpr std::int32_t kFull = 32767;

// A key code outside the 256-byte state reads as a key that is up.
BYTE KeyByte(const TVNIDKeyboardState& keys, std::int32_t code) {
  return code >= 0 && code < static_cast<std::int32_t>(keys.size()) ? keys[static_cast<std::size_t>(code)] : 0;
}

// 32-bit signed arithmetic that wraps instead of overflowing.
constexpr std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// The pointers lead into s, not into the local array, so they stay valid as long as s does; i must
// be below kAxisCount.
std::int32_t* Axes(TVNIDState& s, std::size_t i) {
  std::int32_t* axes[] = {&s.X, &s.Y, &s.Z, &s.RX, &s.RY, &s.RZ, &s.Slider[0], &s.Slider[1]};
  return axes[i];
}
constexpr std::size_t kAxisCount = 8;

}  // namespace

void SetDefaultKeyTables(TVNIDKeyTable& primary, TVNIDKeyTable& secondary) {
  // Clearing first leaves slots without a default at 0, such as buttons 16 to 31 in both tables.
  primary.fill(0);
  secondary.fill(0);
  constexpr std::uint8_t buttons[16] = {DIK_Z, DIK_X, DIK_C, DIK_A, DIK_S, DIK_D, DIK_1, DIK_2,
                                        DIK_3, DIK_4, DIK_5, DIK_6, DIK_7, DIK_8, DIK_9, DIK_0};
  for (std::size_t b = 0; b < std::size(buttons); ++b) primary[b] = buttons[b];
  secondary[0] = DIK_SPACE;
  secondary[1] = DIK_ESCAPE;
  primary[vdsUp] = DIK_UP;
  primary[vdsDown] = DIK_DOWN;
  primary[vdsLeft] = DIK_LEFT;
  primary[vdsRight] = DIK_RIGHT;
  secondary[vdsUp] = DIK_NUMPAD8;
  secondary[vdsDown] = DIK_NUMPAD2;
  secondary[vdsLeft] = DIK_NUMPAD4;
  secondary[vdsRight] = DIK_NUMPAD6;
  secondary[vdsUpLeft] = DIK_NUMPAD7;
  secondary[vdsUpRight] = DIK_NUMPAD9;
  secondary[vdsDownLeft] = DIK_NUMPAD1;
  secondary[vdsDownRight] = DIK_NUMPAD3;
}

void MergeKeyboard(TVNIDState& state, const TVNIDKeyboardState& keys, const TVNIDKeyTable& primary,
                   const TVNIDKeyTable& secondary) {
  for (std::size_t b = 0; b < std::size(state.Buttons); ++b)
    state.Buttons[b] |= KeyByte(keys, primary[b]) | KeyByte(keys, secondary[b]);
  auto pressed = [&](std::size_t slot) {
    return ((KeyByte(keys, primary[slot]) | KeyByte(keys, secondary[slot])) & 0x80) != 0;
  };
  std::int32_t dy = 0;
  std::int32_t dx = 0;
  // Each direction counts once however many of its keys are down: Up with Up-Left gives -32767 on
  // both axes, and adding Down brings dy back to 0.
  if (pressed(vdsUp) || pressed(vdsUpLeft) || pressed(vdsUpRight)) dy -= kFull;
  if (pressed(vdsDown) || pressed(vdsDownLeft) || pressed(vdsDownRight)) dy += kFull;
  if (pressed(vdsLeft) || pressed(vdsUpLeft) || pressed(vdsDownLeft)) dx -= kFull;
  if (pressed(vdsRight) || pressed(vdsUpRight) || pressed(vdsDownRight)) dx += kFull;
  state.X |= dx;
  state.Y |= dy;
}

void MergeMouse(TVNIDState& state, const DIMOUSESTATE& mouse) {
  state.X = mouse.lX;
  state.Y = mouse.lY;
  state.Z = mouse.lZ;
  for (std::size_t b = 0; b < std::size(mouse.rgbButtons); ++b) state.Buttons[b] |= mouse.rgbButtons[b];
}

// Values inside the zone become 0 and the rest are stretched so that full deflection is still
// reached. With deadZone 10 the zone is -3276 to 3276: 20000 gives (20000 - 3276) * 100 / 90 =
// 18582, and 32767 stays 32767.
std::int32_t ApplyDeadZone(std::int32_t value, std::int32_t deadZone) {
  if (deadZone == 0) return value;
  const std::int32_t lo = Wrap(std::int64_t{deadZone} * -32768) / 100;
  const std::int32_t hi = Wrap(std::int64_t{deadZone} * 32767) / 100;
  if (lo <= value && value <= hi) return 0;
  // Must precede the division, as 100 would make the divisor 0.
  if (deadZone >= 100) return 0;
  // deadZone < 100 and not 0 here, so the divisor is neither 0 nor -1 even after wrapping.
  const std::int32_t divisor = Wrap(std::int64_t{100} - deadZone);
  const std::int32_t offset = Wrap(std::int64_t{value} - (value < 0 ? lo : hi));
  return Wrap(std::int64_t{offset} * 100) / divisor;
}

void MergeJoystick(TVNIDState& state, const DIJOYSTATE& reading, std::int32_t deadZone, bool merge) {
  TVNIDState r = std::bit_cast<TVNIDState>(reading);
  for (std::size_t i = 0; i < kAxisCount; ++i) *Axes(r, i) = ApplyDeadZone(*Axes(r, i), deadZone);
  if (!merge) {
    state = r;
    return;
  }
  // OR takes a value over exactly when the other side is 0; two nonzero values mix bit by bit.
  for (std::size_t i = 0; i < kAxisCount; ++i) *Axes(state, i) |= *Axes(r, i);
  for (std::size_t i = 0; i < std::size(state.POV); ++i) state.POV[i] |= r.POV[i];
  for (std::size_t i = 0; i < std::size(state.Buttons); ++i) state.Buttons[i] |= r.Buttons[i];
}

TVNIDAxisState AxisSigns(const TVNIDState& s) {
  // No threshold applies here: -5 gives 0 - 1 = -1.
  auto sign = [](std::int32_t v) { return static_cast<std::int32_t>((v > 0) - (v < 0)); };
  return {sign(s.X),         sign(s.Y),         sign(s.Z), sign(s.RX), sign(s.RY), sign(s.RZ),
          sign(s.Slider[0]), sign(s.Slider[1]), s.POV[0],  s.POV[1],   s.POV[2],   s.POV[3]};
}

}  // namespace vorn::vnidex
