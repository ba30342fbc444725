/*
 * Checks each device call against the state kept here (format, level, window, acquired flag, axis
 * ranges) before the backend's hooks do the device work. A device needs a data format before
 * Acquire, and format and level can change only while it is not acquired. GetDeviceState then has
 * the backend fill the caller's record and, for joysticks, maps the axes onto their ranges. The
 * free functions at the end turn a joystick's instance id into a GUID and back.
 */
#include "input/devices/detail/device_base.h"

#include <algorithm>
#include <cstring>

namespace vorn::devices {

namespace {

// Compares the two tests as booleans, so both flags set fails just as neither does.
constexpr bool ExactlyOne(DWORD flags, DWORD a, DWORD b) { return ((flags & a) != 0) != ((flags & b) != 0); }

constexpr GUID kJoystickGuidBase{0, 0x564E, 0x4944, {'J', 'O', 'Y', 'S', 'T', 'I', 'C', 'K'}};

}  // namespace

HRESULT TDeviceBase::SetDataFormat(const DIDATAFORMAT* format) {
  if (HRESULT r = Intercept(TDeviceCall::SetDataFormat, 0); r != DI_OK) return r;
  if (acquired_) return DIERR_ACQUIRED;
  if (format == nullptr || format->dwDevType != devType_) return DIERR_INVALIDPARAM;
  // Only the pointer is kept, so the format must outlive the device's use of it; the c_dfDI
  // constants do.
  format_ = format;
  return DI_OK;
}

HRESULT TDeviceBase::SetCooperativeLevel(HWND hwnd, DWORD flags) {
  if (HRESULT r = Intercept(TDeviceCall::SetCooperativeLevel, flags); r != DI_OK) return r;
  if (acquired_) return DIERR_ACQUIRED;
  constexpr DWORD known = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND;
  if ((flags & ~known) != 0 || !ExactlyOne(flags, DISCL_EXCLUSIVE, DISCL_NONEXCLUSIVE) ||
      !ExactlyOne(flags, DISCL_FOREGROUND, DISCL_BACKGROUND))
    return DIERR_INVALIDPARAM;
  // Without a window only the level that needs none is possible.
  if (hwnd == NullHWND && flags != (DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)) return DIERR_INVALIDPARAM;
  // The system keyboard and mouse cannot be held exclusively by a window in the background.
  if (devType_ != DIDEVTYPE_JOYSTICK && flags == (DISCL_EXCLUSIVE | DISCL_BACKGROUND)) return DIERR_UNSUPPORTED;
  level_ = flags;
  hwnd_ = hwnd;
  return DI_OK;
}

HRESULT TDeviceBase::SetProperty(DIPROPID property, const DIPROPHEADER* header) {
  if (HRESULT r = Intercept(TDeviceCall::SetProperty, header ? header->dwObj : 0); r != DI_OK) return r;
  if (header == nullptr) return DIERR_INVALIDPARAM;
  if (property != DIPROP_RANGE || devType_ != DIDEVTYPE_JOYSTICK) return DIERR_UNSUPPORTED;
  if (header->dwSize != sizeof(DIPROPRANGE) || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
  // Reading past the header is allowed only because the size check above has established a
  // DIPROPRANGE.
  const auto& range = *reinterpret_cast<const DIPROPRANGE*>(header);
  if (range.lMin >= range.lMax) return DIERR_INVALIDPARAM;
  const TRange value{range.lMin, range.lMax};
  if (header->dwHow == DIPH_DEVICE && header->dwObj == 0) {
    ranges_.fill(value);
    return DI_OK;
  }
  // DIPH_DEVICE with a nonzero object also ends up here and is refused.
  if (header->dwHow != DIPH_BYOFFSET) return DIERR_INVALIDPARAM;
  // Offset 24 gives index 6, the first slider; 32, the first hat, gives 8 and is refused, as is an
  // unaligned 26.
  if (header->dwObj % sizeof(LONG) != 0 || header->dwObj / sizeof(LONG) >= kAxisCount) return DIERR_NOTFOUND;
  ranges_[header->dwObj / sizeof(LONG)] = value;
  return DI_OK;
}

HRESULT TDeviceBase::Acquire() {
  if (HRESULT r = Intercept(TDeviceCall::Acquire, 0); r != DI_OK) return r;
  if (format_ == nullptr) return DIERR_INVALIDPARAM;
  // Tested before the focus, so a device whose window has lost it still answers DI_NOEFFECT until
  // GetDeviceState notices the loss.
  if (acquired_) return DI_NOEFFECT;
  if (!Attached()) return DIERR_INPUTLOST;
  if (InForeground() && !HasFocus(hwnd_)) return DIERR_OTHERAPPHASPRIO;
  acquired_ = true;
  OnAcquired();
  return DI_OK;
}

HRESULT TDeviceBase::Unacquire() {
  if (HRESULT r = Intercept(TDeviceCall::Unacquire, 0); r != DI_OK) return r;
  if (!acquired_) return DI_NOEFFECT;
  acquired_ = false;
  return DI_OK;
}

HRESULT TDeviceBase::Poll() {
  if (HRESULT r = Intercept(TDeviceCall::Poll, 0); r != DI_OK) return r;
  if (!acquired_) return DIERR_NOTACQUIRED;
  Refresh();
  return DI_OK;
}

HRESULT TDeviceBase::GetDeviceState(DWORD cbData, void* data) {
  if (HRESULT r = Intercept(TDeviceCall::GetDeviceState, 0); r != DI_OK) return r;
  // Checked ahead of the loss test, so a call with a wrong size does not use up the single
  // DIERR_INPUTLOST report.
  if (data == nullptr || format_ == nullptr || cbData != format_->dwDataSize) return DIERR_INVALIDPARAM;
  // Losing the focus (foreground mode) or the device itself ends the acquisition: the first
  // read after it reports the loss, later ones that the device is not acquired.
  if (acquired_ && (!Attached() || (InForeground() && !HasFocus(hwnd_)))) {
    acquired_ = false;
    return DIERR_INPUTLOST;
  }
  if (!acquired_) return DIERR_NOTACQUIRED;
  ReadRaw(data);
  if (devType_ == DIDEVTYPE_JOYSTICK) ScaleAxes(*static_cast<DIJOYSTATE*>(data));
  return DI_OK;
}

HRESULT TDeviceBase::Rumble(DWORD Strength, DWORD DurationMs) {
  if (HRESULT r = Intercept(TDeviceCall::Rumble, Strength); r != DI_OK) return r;
  // Unlike Poll, rumble does not require the device to be acquired.
  if (devType_ != DIDEVTYPE_JOYSTICK) return DIERR_UNSUPPORTED;
  if (Strength > DI_FFNOMINALMAX) return DIERR_INVALIDPARAM;
  if (!Attached()) return DIERR_INPUTLOST;
  return StartRumble(Strength, DurationMs);
}

// Maps -32768..32767 linearly onto Min..Max, both ends exact. With -1000..1000, raw 0 gives -1000
// + 32768 * 2000 / 65535 = 0.
void TDeviceBase::ScaleAxes(DIJOYSTATE& state) const {
  LONG* axes[kAxisCount] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                            &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    const std::int64_t raw = std::clamp<std::int64_t>(*axes[i], -32768, 32767);
    // The widest range spans nearly 2^32, so the span and its product with the raw value need 64
    // bits.
    const std::int64_t span = std::int64_t{ranges_[i].Max} - ranges_[i].Min;
    *axes[i] = static_cast<LONG>(ranges_[i].Min + (raw + 32768) * span / 65535);
  }
}

GUID JoystickInstanceGuid(std::uint32_t instanceId) {
  GUID guid = kJoystickGuidBase;
  guid.Data1 = instanceId;
  return guid;
}

std::optional<std::uint32_t> JoystickInstanceId(const GUID& guid) {
  GUID base = guid;
  base.Data1 = 0;
  // With Data1 cleared, the rest must match the base; GUIDs of other devices, such as the system
  // mouse, yield nullopt.
  if (base != kJoystickGuidBase) return std::nullopt;
  return guid.Data1;
}

DIDEVICEINSTANCEA JoystickInstance(std::uint32_t instanceId, std::string_view productName) {
  DIDEVICEINSTANCEA instance{};
  instance.dwSize = sizeof(DIDEVICEINSTANCEA);
  instance.guidInstance = JoystickInstanceGuid(instanceId);
  instance.guidProduct = instance.guidInstance;
  instance.dwDevType = DIDEVTYPE_JOYSTICK;
  // At most 259 bytes are copied into the zeroed record, so the last byte remains the terminator.
  const std::size_t n = std::min(productName.size(), MAX_PATH - 1);
  std::memcpy(instance.tszProductName, productName.data(), n);
  std::memcpy(instance.tszInstanceName, productName.data(), n);
  return instance;
}

}  // namespace vorn::devices
