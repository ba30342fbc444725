#include "input/devices/sdl/detail/sdl_input.h"

#include <string>
#include <utility>

#include "input/devices/sdl/detail/sdl_devices.h"

namespace vorn::devices {

namespace {

// Whether the joystick at this device index can rumble (what TVNIDEX::Rumble asks for) or
// offers SDL's haptic effects.
bool HasForceFeedback(int index, bool haptics) {
  TSdlJoystickHandle joystick(SDL_JoystickOpen(index));
  return joystick &&
         (SDL_JoystickHasRumble(joystick.get()) == SDL_TRUE || (haptics && SDL_JoystickIsHaptic(joystick.get()) == 1));
}

class TSdlDirectInput final : public IDirectInputA {
 public:
  explicit TSdlDirectInput(TSdlSubsystemsRef sdl) : sdl_(std::move(sdl)) {}

  HRESULT CreateDevice(const GUID& guid, TDirectInputDevice& device) override {
    if (guid == GUID_SysKeyboard) {
      device = std::make_unique<TSdlKeyboard>(sdl_);
      return DI_OK;
    }
    if (guid == GUID_SysMouse) {
      device = std::make_unique<TSdlMouse>(sdl_);
      return DI_OK;
    }
    const auto id = JoystickInstanceId(guid);
    if (!id) return DIERR_DEVICENOTREG;
    // Device indexes shift when a joystick is unplugged; the instance id does not.
    for (int index = 0, count = SDL_NumJoysticks(); index < count; ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) != static_cast<SDL_JoystickID>(*id)) continue;
      auto joystick = TSdlJoystick::Open(sdl_, index);
      if (!joystick) return DIERR_DEVICENOTREG;
      device = std::move(joystick);
      return DI_OK;
    }
    return DIERR_DEVICENOTREG;
  }

  HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, void* ref, DWORD flags) override {
    if (callback == nullptr) return DIERR_INVALIDPARAM;
    if (devType != DIDEVTYPE_JOYSTICK) return DI_OK;
    // Finds joysticks plugged in since the last look.
    SDL_JoystickUpdate();
    for (int index = 0, count = SDL_NumJoysticks(); index < count; ++index) {
      if ((flags & DIEDFL_FORCEFEEDBACK) && !HasForceFeedback(index, sdl_->Haptics())) continue;
      const char* name = SDL_JoystickNameForIndex(index);
      const DIDEVICEINSTANCEA instance =
          JoystickInstance(static_cast<std::uint32_t>(SDL_JoystickGetDeviceInstanceID(index)), name ? name : "");
      if (callback(&instance, ref) == DIENUM_STOP) break;
    }
    return DI_OK;
  }

  // SDL never gives an instance id twice, so the count and the sum of the ids plugged in
  // change with every plug and unplug: a pad that replaces another has a larger id.
  DWORD DeviceListVersion() const override {
    DWORD sum = 0;
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) sum += static_cast<DWORD>(SDL_JoystickGetDeviceInstanceID(index));
    return (static_cast<DWORD>(count) << 24) ^ sum;
  }

 private:
  TSdlSubsystemsRef sdl_;
};

}  // namespace

HRESULT DirectInputCreateSDL(DWORD /*version*/, TDirectInput& directInput) {
  auto sdl = std::make_shared<const TSdlSubsystems>();
  // On failure directInput keeps what it held before the call.
  if (!sdl->Started()) return DIERR_GENERIC;
  directInput = std::make_unique<TSdlDirectInput>(std::move(sdl));
  return DI_OK;
}

}  // namespace vorn::devices
