// The SDL layer's devices and the SDL subsystems they need (internal to devices/sdl).
#pragma once

#include <SDL.h>

#include <memory>

#include "input/devices/detail/device_base.h"

namespace vorn::devices {

// SDL's video, joystick and game-controller subsystems (and haptics when they start), held
// while alive. Each start applies the gamepad mappings added so far (AddSdlGamepadMappings),
// which SDL forgets whenever its game-controller subsystem ends.
class TSdlSubsystems {
 public:
  TSdlSubsystems();
  ~TSdlSubsystems();
  TSdlSubsystems(const TSdlSubsystems&) = delete;
  TSdlSubsystems& operator=(const TSdlSubsystems&) = delete;

  bool Started() const { return started_; }
  bool Haptics() const { return haptics_; }

 private:
  bool started_ = false;
  bool haptics_ = false;
};
using TSdlSubsystemsRef = std::shared_ptr<const TSdlSubsystems>;

// The foreground rule on SDL: hwnd names the SDL window by its ID.
class TSdlDevice : public TDeviceBase {
 protected:
  TSdlDevice(DWORD devType, TSdlSubsystemsRef sdl) : TDeviceBase(devType), sdl_(std::move(sdl)) {}
  bool HasFocus(HWND hwnd) const override;

 private:
  TSdlSubsystemsRef sdl_;  // SDL stays up while any device lives, even past its DirectInput object
};

class TSdlKeyboard final : public TSdlDevice {
 public:
  explicit TSdlKeyboard(TSdlSubsystemsRef sdl) : TSdlDevice(DIDEVTYPE_KEYBOARD, std::move(sdl)) {}

 protected:
  void ReadRaw(void* data) override;

 private:
  // SDL's key state, kept from key events, is exact while the window has the focus, except for
  // keys held across a refocus; once the server's key map matched it after the focus came,
  // reads are spared the round trip to the server until the focus goes again.
  bool sdlStateExact_ = false;
};

// Motion and wheel are summed from SDL's events as they are queued, from acquisition on.
class TSdlMouse final : public TSdlDevice {
 public:
  explicit TSdlMouse(TSdlSubsystemsRef sdl);
  ~TSdlMouse() override;

 protected:
  void ReadRaw(void* data) override;
  void OnAcquired() override { x_ = y_ = z_ = 0; }

 private:
  static int Watch(void* self, SDL_Event* event);
  LONG x_ = 0;
  LONG y_ = 0;
  LONG z_ = 0;
};

struct TSdlJoystickCloser {
  void operator()(SDL_Joystick* joystick) const { SDL_JoystickClose(joystick); }
  void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};
using TSdlJoystickHandle = std::unique_ptr<SDL_Joystick, TSdlJoystickCloser>;
using TSdlControllerHandle = std::unique_ptr<SDL_GameController, TSdlJoystickCloser>;

// A joystick SDL knows as a game controller reads through SDL's mapping (GamepadLayout());
// any other reads its raw axes, hats and buttons in SDL's order.
class TSdlJoystick final : public TSdlDevice {
 public:
  // Opens the joystick at a device index, as a game controller where SDL has a mapping for it;
  // nullptr when SDL cannot open it.
  static std::unique_ptr<TSdlJoystick> Open(TSdlSubsystemsRef sdl, int index);
  // Exactly one of raw and controller is set.
  TSdlJoystick(TSdlSubsystemsRef sdl, TSdlJoystickHandle raw, TSdlControllerHandle controller);

 protected:
  bool Attached() const override { return SDL_JoystickGetAttached(joystick_) == SDL_TRUE; }
  void ReadRaw(void* data) override;
  void Refresh() override { SDL_JoystickUpdate(); }
  HRESULT StartRumble(DWORD strength, DWORD durationMs) override;
  HRESULT Intercept(TDeviceCall call, DWORD arg) override;

 private:
  void ReadMapped(DIJOYSTATE& state) const;
  void ReadUnmapped(DIJOYSTATE& state) const;

  TSdlJoystickHandle raw_;            // set for a joystick without a mapping
  TSdlControllerHandle controller_;   // set for a game controller
  SDL_Joystick* joystick_;            // the joystick either way
};

// Hundredths of a degree clockwise from north for an SDL hat position; centred for none.
DWORD PovFromHat(Uint8 hat);

}  // namespace vorn::devices
