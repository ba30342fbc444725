// A device layer driven by a test: the test lists the devices, sets what they read, says
// whether the window has the keyboard focus and which calls fail, and reads back the calls
// made. Devices keep the rules of TDeviceBase like real ones. A joystick's index in Joysticks is
// its instance id.
//
//   TScriptedInput script;
//   script.Joysticks.push_back({.Name = "Pad", .ForceFeedback = true});
//   auto previous = SetDirectInputFactory(script.Factory());
//   script.Keys[DIK_UP] = 0x80;
//   script.Faults.push_back({TScriptedCall::GetDeviceState, DIDEVTYPE_KEYBOARD, DIERR_INPUTLOST, 1});
//
// The script must outlive every object made through its factory.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "input/devices/dinput.h"

namespace vorn::devices {

struct TScriptedJoystick {
  std::string Name;
  bool ForceFeedback = false;
  bool Attached = true;
  bool FailCreate = false;  // CreateDevice for it fails with DIERR_DEVICENOTREG
  DIJOYSTATE State{};       // axes in -32768..32767, before the device's ranges apply
  // The last rumble started on it (ForceFeedback ones only rumble).
  DWORD RumbleStrength = 0;
  DWORD RumbleMs = 0;
};

enum class TScriptedCall {
  DirectInputCreate,
  CreateDevice,
  EnumDevices,
  SetDataFormat,
  SetCooperativeLevel,
  SetProperty,
  Acquire,
  Unacquire,
  Poll,
  GetDeviceState,
  Rumble,
  Release,
};

// Makes matching calls fail with Result. DevType 0 matches any device; Flags, when not 0,
// matches only cooperative levels that contain all of them; Count calls fail, then the fault
// is spent (-1: never spent).
struct TScriptedFault {
  TScriptedCall Call;
  DWORD DevType = 0;
  HRESULT Result = DIERR_GENERIC;
  int Count = -1;
  DWORD Flags = 0;
};

// One call as the layer saw it. Device: "keyboard", "mouse", "joystick<k>" (k: index in
// Joysticks) or "" for the DirectInput object. Arg: the cooperative level, the axis offset of
// SetProperty, the strength of Rumble, the flags of EnumDevices, the version of
// DirectInputCreate, else 0.
struct TScriptedCallRecord {
  TScriptedCall Call;
  std::string Device;
  DWORD Arg;
  HRESULT Result;
  friend bool operator==(const TScriptedCallRecord&, const TScriptedCallRecord&) = default;
};

class TScriptedInput {
 public:
  std::array<BYTE, DIKEYBOARDSTATE_SIZE> Keys{};
  DIMOUSESTATE Mouse{};  // motion is consumed by each read, buttons stay
  std::vector<TScriptedJoystick> Joysticks;
  bool Focus = true;  // the window has the keyboard focus
  std::vector<TScriptedFault> Faults;
  std::vector<TScriptedCallRecord> Calls;
  bool RecordCalls = true;  // off: Calls stays as it is, so reads allocate nothing
  // What DeviceListVersion reports: a test that plugs a joystick in (push_back) or out
  // (Attached = false; entries are never removed, their index is their instance id) bumps it.
  DWORD DeviceChanges = 0;

  TDirectInputFactory Factory();
  // Devices made and not yet released.
  int LiveDevices() const { return liveDevices_; }
  // The calls of one kind, in order.
  std::vector<TScriptedCallRecord> CallsOf(TScriptedCall call) const;

  // For the layer's objects: the fault result for a call (DI_OK when none) and the record.
  HRESULT Observe(TScriptedCall call, DWORD devType, const std::string& device, DWORD arg);
  void DeviceMade() { ++liveDevices_; }
  void DeviceReleased(const std::string& device);

 private:
  int liveDevices_ = 0;
};

}  // namespace vorn::devices
