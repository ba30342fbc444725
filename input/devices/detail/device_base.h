// The rules every device of the layer keeps, whichever backend reads it: data formats,
// cooperative levels (and their foreground rule), axis ranges, acquisition and the results of
// each call. A backend supplies the focus test and the raw readings only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "input/devices/dinput.h"

namespace vorn::devices {

// The device calls, as a backend sees them in TDeviceBase::Intercept.
enum class TDeviceCall {
  SetDataFormat,
  SetCooperativeLevel,
  SetProperty,
  Acquire,
  Unacquire,
  Poll,
  GetDeviceState,
  Rumble
};

class TDeviceBase : public IDirectInputDevice2A {
 public:
  HRESULT SetDataFormat(const DIDATAFORMAT* format) final;
  HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) final;
  HRESULT SetProperty(DIPROPID property, const DIPROPHEADER* header) final;
  HRESULT Acquire() final;
  HRESULT Unacquire() final;
  HRESULT Poll() final;
  HRESULT GetDeviceState(DWORD cbData, void* data) final;
  HRESULT Rumble(DWORD Strength, DWORD DurationMs) final;

  DWORD DevType() const { return devType_; }
  DWORD CooperativeLevel() const { return level_; }
  bool Acquired() const { return acquired_; }

 protected:
  explicit TDeviceBase(DWORD devType) : devType_(devType) {}
  // The window given to SetCooperativeLevel (NullHWND before).
  HWND Window() const { return hwnd_; }

  // Whether hwnd has the keyboard focus now; devices in foreground mode read only then.
  virtual bool HasFocus(HWND hwnd) const = 0;
  // False once the device has gone (an unplugged joystick).
  virtual bool Attached() const { return true; }
  // Fills the record of the device's kind; joystick axes in -32768..32767, which the base
  // then maps onto the ranges set with DIPROP_RANGE.
  virtual void ReadRaw(void* data) = 0;
  // Starts (or, at strength 0, stops) a joystick's rumble, strength checked; DIERR_UNSUPPORTED
  // where the device has none.
  virtual HRESULT StartRumble(DWORD /*strength*/, DWORD /*durationMs*/) { return DIERR_UNSUPPORTED; }
  // Fetches fresh readings for a polled device.
  virtual void Refresh() {}
  // Called when the device becomes acquired (motion counts start from here).
  virtual void OnAcquired() {}
  // Runs first in every call; a result other than DI_OK refuses the call with that result.
  // arg: the flags of SetCooperativeLevel, the object of SetProperty, the strength of Rumble,
  // else 0.
  virtual HRESULT Intercept(TDeviceCall /*call*/, DWORD /*arg*/) { return DI_OK; }

 private:
  struct TRange {
    LONG Min = 0;
    LONG Max = 65535;  // the platform's range before any is set
  };
  static constexpr std::size_t kAxisCount = 8;  // X, Y, Z, RX, RY, RZ, two sliders

  bool InForeground() const { return (level_ & DISCL_FOREGROUND) != 0; }
  void ScaleAxes(DIJOYSTATE& state) const;

  DWORD devType_;
  const DIDATAFORMAT* format_ = nullptr;
  DWORD level_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
  HWND hwnd_ = NullHWND;
  bool acquired_ = false;
  std::array<TRange, kAxisCount> ranges_{};
};

// Joystick instance GUIDs carry the backend's instance id, so a device is found again by it
// even when device indexes shift after an unplug.
GUID JoystickInstanceGuid(std::uint32_t instanceId);
std::optional<std::uint32_t> JoystickInstanceId(const GUID& guid);

// The record EnumDevices reports for a joystick; the name is cut to fit and NUL-terminated.
DIDEVICEINSTANCEA JoystickInstance(std::uint32_t instanceId, std::string_view productName);

}  // namespace vorn::devices
