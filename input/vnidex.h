// TVNIDEX: the input component. A form carries one; it reads the keyboard, the mouse and up to
// 16 joysticks through the device layer and turns them into one joystick-shaped state: keys
// through two key tables onto 32 buttons and the X/Y directions, joystick axes through a
// software dead zone. A frame calls Update(0) (the keyboard), then GetAxisState.
//
// Device numbers: 0 keyboard, 1 mouse, 2 + k joystick k.
#pragma once

#include <array>
#include <cstdint>

#include "framework/component.h"
#include "framework/string_list.h"
#include "input/devices/dinput.h"
#include "input/vnidex_log.h"
#include "input/vnidex_state.h"

class TVNIDEX : public TComponent {
 public:
  static constexpr int kMaxJoysticks = 16;

  // In the form designer, a second input component on one form is refused with Exception.
  explicit TVNIDEX(TComponent* AOwner);
  // Unacquires and releases every device, then DirectInput.
  ~TVNIDEX() override;
  // Applies DebugOption to the unit's switches again; Initialize when AutoInitialize.
  void Loaded() override;

  // Releases what is held, then creates DirectInput, the keyboard, the mouse and the attached
  // joysticks (force-feedback ones first) and acquires them. Failures go to InputCheckResult.
  void Initialize();
  // Reads one device into the state, replacing it (Merge false) or combining with it. False
  // when there is no such device or the read failed; without Merge the state is then zero.
  bool ReadDevice(bool Merge, std::int32_t Index);
  bool Update(std::int32_t Index) { return ReadDevice(false, Index); }
  void GetAxisState(TVNIDAxisState& AxisState) const;

  // Published properties.
  TVNIDDebugOption DebugOption() const { return FDebugOption; }
  void SetDebugOption(TVNIDDebugOption Value);
  std::int32_t DeadZone() const { return FDeadZone; }
  void SetDeadZone(std::int32_t Value) { FDeadZone = Value; }
  bool AutoInitialize() const { return FAutoInitialize; }
  void SetAutoInitialize(bool Value) { FAutoInitialize = Value; }
  // Takes effect at the next Initialize.
  bool BackGround() const { return FBackGround; }
  void SetBackGround(bool Value) { FBackGround = Value; }

  const TVNIDState& State() const { return FState; }
  std::int32_t JoystickCount() const { return FJoystickCount; }
  // Product names of the joysticks held, joystick k at index k.
  const TStringList& JoystickNames() const { return FJoystickNames; }
  // Whether the device was found in the force-feedback pass (false for numbers out of range).
  bool JoystickForceFeedback(std::int32_t DeviceNumber) const;
  const TVNIDKeyTable& PrimaryKeys() const { return FPrimaryKeys; }
  const TVNIDKeyTable& SecondaryKeys() const { return FSecondaryKeys; }

 private:
  static BOOL EnumJoystickCallback(const DIDEVICEINSTANCEA* instance, void* self);
  void AddJoystick(const DIDEVICEINSTANCEA& instance);
  bool HeldWithForceFeedback(const char* productName) const;
  void ReleaseDevices();
  HWND OwnerWindow() const;
  bool ReadKeyboard();
  bool ReadMouse();
  bool ReadJoystick(bool Merge, std::int32_t Index);

  bool FAutoInitialize = true;
  TDirectInput FDirectInput;
  TDirectInputDevice FKeyboard;
  TDirectInputDevice FMouse;
  TStringList FJoystickNames;
  std::array<TDirectInputDevice, kMaxJoysticks> FJoysticks;
  TVNIDKeyTable FPrimaryKeys{};
  TVNIDKeyTable FSecondaryKeys{};
  TVNIDState FState{};
  std::int32_t FJoystickCount = 0;
  std::array<bool, 2 + kMaxJoysticks> FJoystickForceFeedback{};
  bool FBackGround = false;
  bool FEnumForceFeedback = false;
  std::int32_t FDeadZone = 5;
  TVNIDDebugOption FDebugOption;
};
