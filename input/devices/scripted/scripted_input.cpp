// The scripted layer's DirectInput object and devices. Implemented: everything the input
// component calls, with faults and records. Not implemented: any device beyond the lists.
#include "input/devices/scripted/detail/scripted_input.h"

#include <cstring>
#include <string_view>

#include "input/devices/detail/device_base.h"

namespace vorn::devices {

namespace {

// A device whose hooks look into the script at the moment of the call, so a change the test makes
// shows at the next read without making the device anew. TDeviceBase calls the hooks; Intercept
// reports each call to the script, which decides whether it fails.
class TScriptedDevice final : public TDeviceBase {
 public:
  TScriptedDevice(TScriptedInput& script, DWORD devType, std::string name, std::size_t joystick)
      : TDeviceBase(devType), script_(script), name_(std::move(name)), joystick_(joystick) {
    script_.DeviceMade();
  }
  // The body runs before name_ is destroyed, so the release record can still carry the name. It
  // balances the DeviceMade of the constructor.
  ~TScriptedDevice() override { script_.DeviceReleased(name_); }

 protected:
  bool HasFocus(HWND hwnd) const override { return script_.Focus && hwnd != NullHWND; }
  // The type is tested first because joystick_ is a mere 0 for keyboard and mouse, and at() would
  // throw on an empty list.
  bool Attached() const override { return DevType() != DIDEVTYPE_JOYSTICK || Joystick().Attached; }

  void ReadRaw(void* data) override {
    switch (DevType()) {
      case DIDEVTYPE_KEYBOARD:
        std::memcpy(data, script_.Keys.data(), script_.Keys.size());
        break;
      case DIDEVTYPE_MOUSE:
        std::memcpy(data, &script_.Mouse, sizeof(DIMOUSESTATE));
        // The motion belongs to the script, not to the device: with lX = 5, the first read by any
        // mouse gets 5 and the next gets 0, even from another mouse device.
        script_.Mouse.lX = script_.Mouse.lY = script_.Mouse.lZ = 0;
        break;
      default:
        std::memcpy(data, &Joystick().State, sizeof(DIJOYSTATE));
    }
  }

  HRESULT StartRumble(DWORD strength, DWORD durationMs) override {
    TScriptedJoystick& joystick = script_.Joysticks.at(joystick_);
    // An unsupported joystick returns before the fields are written, so they stay as they were.
    if (!joystick.ForceFeedback) return DIERR_UNSUPPORTED;
    joystick.RumbleStrength = strength;
    joystick.RumbleMs = durationMs;
    return DI_OK;
  }

  HRESULT Intercept(TDeviceCall call, DWORD arg) override {
    return script_.Observe(ToScripted(call), DevType(), name_, arg);
  }

 private:
  static TScriptedCall ToScripted(TDeviceCall call) {
    switch (call) {
      case TDeviceCall::SetDataFormat:
        return TScriptedCall::SetDataFormat;
      case TDeviceCall::SetCooperativeLevel:
        return TScriptedCall::SetCooperativeLevel;
      case TDeviceCall::SetProperty:
        return TScriptedCall::SetProperty;
      case TDeviceCall::Acquire:
        return TScriptedCall::Acquire;
      case TDeviceCall::Unacquire:
        return TScriptedCall::Unacquire;
      case TDeviceCall::Poll:
        return TScriptedCall::Poll;
      case TDeviceCall::Rumble:
        return TScriptedCall::Rumble;
      // Shares the return after the switch, which gives the function a value on every path.
      case TDeviceCall::GetDeviceState:
        break;
    }
    return TScriptedCall::GetDeviceState;
  }
  const TScriptedJoystick& Joystick() const { return script_.Joysticks.at(joystick_); }

  TScriptedInput& script_;
  std::string name_;
  // An index rather than a pointer, since a push_back to Joysticks may move its elements.
  std::size_t joystick_;
};

class TScriptedDirectInput final : public IDirectInputA {
 public:
  explicit TScriptedDirectInput(TScriptedInput& script) : script_(script) {}

  HRESULT CreateDevice(const GUID& guid, TDirectInputDevice& device) override {
    DWORD type = 0;
    std::string name;
    std::size_t joystick = 0;
    if (guid == GUID_SysKeyboard) {
      type = DIDEVTYPE_KEYBOARD;
      name = "keyboard";
    } else if (guid == GUID_SysMouse) {
      type = DIDEVTYPE_MOUSE;
      // An id past the end of the list leaves type at 0 and is refused below like an unknown GUID.
      name = "mouse";
    } else if (auto id = JoystickInstanceId(guid); id && *id < script_.Joysticks.size()) {
      type = DIDEVTYPE_JOYSTICK;
      joystick = *id;
      name = "joystick" + std::to_string(joystick);
    }
    HRESULT r = script_.Observe(TScriptedCall::CreateDevice, type, name, 0);
    // A scripted fault wins over these refusals. Joysticks is indexed only for type joystick,
    // whose index was checked above.
    if (r == DI_OK && (type == 0 || (type == DIDEVTYPE_JOYSTICK && script_.Joysticks[joystick].FailCreate)))
      r = DIERR_DEVICENOTREG;
    if (r != DI_OK) return r;
    device = std::make_unique<TScriptedDevice>(script_, type, std::move(name), joystick);
    return DI_OK;
  }

  HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, void* ref, DWORD flags) override {
    if (HRESULT r = script_.Observe(TScriptedCall::EnumDevices, devType, "", flags); r != DI_OK) return r;
    if (callback == nullptr) return DIERR_INVALIDPARAM;
    if (devType != DIDEVTYPE_JOYSTICK) return DI_OK;
    // Skipped entries still count: with joystick 0 detached and DIEDFL_ATTACHEDONLY set, joystick
    // 1 is reported with id 1, which CreateDevice then finds.
    for (std::size_t k = 0; k < script_.Joysticks.size(); ++k) {
      const TScriptedJoystick& j = script_.Joysticks[k];
      if ((flags & DIEDFL_ATTACHEDONLY) && !j.Attached) continue;
      if ((flags & DIEDFL_FORCEFEEDBACK) && !j.ForceFeedback) continue;
      // Lives for one pass only, so the callback must copy what it wants to keep.
      const DIDEVICEINSTANCEA instance = JoystickInstance(static_cast<std::uint32_t>(k), j.Name);
      if (callback(&instance, ref) == DIENUM_STOP) break;
    }
    return DI_OK;
  }

  DWORD DeviceListVersion() const override { return script_.DeviceChanges; }

 private:
  TScriptedInput& script_;
};

}  // namespace

TDirectInputFactory TScriptedInput::Factory() {
  // Captures the script's address: a copy of the script is not what this factory drives.
  return [this](DWORD version, TDirectInput& directInput) {
    if (HRESULT r = Observe(TScriptedCall::DirectInputCreate, 0, "", version); r != DI_OK) return r;
    directInput = std::make_unique<TScriptedDirectInput>(*this);
    return DI_OK;
  };
}

std::vector<TScriptedCallRecord> TScriptedInput::CallsOf(TScriptedCall call) const {
  std::vector<TScriptedCallRecord> out;
  for (const auto& c : Calls)
    if (c.Call == call) out.push_back(c);
  return out;
}

// The first matching fault in list order decides, and later ones are left untouched. With two
// faults for one call, Count 1 then -1, the first call gets the first result and all later ones
// the second.
HRESULT TScriptedInput::Observe(TScriptedCall call, DWORD devType, const std::string& device, DWORD arg) {
  HRESULT result = DI_OK;
  for (TScriptedFault& f : Faults) {
    // Flags 0 passes for any arg; otherwise every bit must be present, so Flags 5 matches arg 7
    // but not arg 4.
    if (f.Call != call || f.Count == 0 || (f.DevType != 0 && f.DevType != devType) || (arg & f.Flags) != f.Flags)
      continue;
    // A negative count is never lowered, which keeps -1 unlimited.
    if (f.Count > 0) --f.Count;
    result = f.Result;
    break;
  }
  if (RecordCalls) Calls.push_back({call, device, arg, result});
  return result;
}

void TScriptedInput::DeviceReleased(const std::string& device) {
  --liveDevices_;
  // Recorded directly, not through Observe, so faults play no part in a release.
  if (RecordCalls) Calls.push_back({TScriptedCall::Release, device, 0, DI_OK});
}

}  // namespace vorn::devices
