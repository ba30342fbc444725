/// \file
/// TVNIDEX: the input component. A form carries one; it reads the keyboard, the mouse and up to
/// 16 joysticks through the device layer and turns them into one joystick-shaped state: keys
/// through two key tables onto 32 buttons and the X/Y directions, joystick axes through a
/// software dead zone. A frame calls Update(0) (the keyboard), then GetAxisState.
///
/// Device numbers: 0 keyboard, 1 mouse, 2 + k joystick k.
/// \ingroup input
#pragma once

/// \addtogroup input
/// @{

#include <array>
#include <cstdint>

#include "framework/component.h"
#include "framework/string_list.h"
#include "input/devices/dinput.h"
#include "input/vnidex_log.h"
#include "input/vnidex_state.h"

/// The input component: keyboard, mouse and joysticks read into one joystick-shaped state.
/// Keys map through PrimaryKeys and SecondaryKeys onto Buttons and the X/Y directions (Z and X
/// are buttons 0 and 1, space and Escape too; the arrow keys and the numeric pad move), joystick
/// axes pass a software dead zone. Device numbers: 0 keyboard, 1 mouse, 2 + k joystick k.
/// \code
/// VNIDEX1->Update(0);             // the keyboard
/// TVNIDAxisState axes{};
/// VNIDEX1->GetAxisState(axes);    // axes.X, axes.Y: -1, 0 or +1
/// \endcode
/// Device failures during Initialize go to InputCheckResult as DebugOption says: logged to
/// "vnid.debug", the program halted (dioHaltOnError, the default) or EVNID thrown
/// (dioExceptOnError). A failed read in a frame is not reported: the read returns false.
/// \note Use it on the thread that runs the form. DebugOption switches are process-wide.
class TVNIDEX : public TComponent {
 public:
  /// Most joysticks held; later ones are ignored.
  static constexpr int kMaxJoysticks = 16;

  /// In the form designer, a second input component on one form is refused with Exception.
  explicit TVNIDEX(TComponent* AOwner);
  /// Unacquires and releases every device, then DirectInput.
  ~TVNIDEX() override;
  /// Applies DebugOption to the unit's switches again; Initialize when AutoInitialize.
  void Loaded() override;

  /// Releases what is held, then creates DirectInput, the keyboard, the mouse and the attached
  /// joysticks (force-feedback ones first) and acquires them. Failures go to InputCheckResult.
  void Initialize();
  /// Reads one device into the state, replacing it (Merge false) or combining with it. False
  /// when there is no such device or the read failed; without Merge the state is then zero.
  bool ReadDevice(bool Merge, std::int32_t Index);
  /// Reads device Index (0 keyboard, 1 mouse, 2 + k joystick k) into State, replacing it.
  /// \return false when there is no such device or the read failed; State is then all zero.
  bool Update(std::int32_t Index) { return ReadDevice(false, Index); }
  /// Fills AxisState with the signs (-1, 0, +1) of State's eight axes and sliders and its four hat
  /// values unchanged.
  void GetAxisState(TVNIDAxisState& AxisState) const;

  /// \name Published properties
  /// @{

  /// Log, halt and exception switches of the input unit; the default is {dioHaltOnError}.
  TVNIDDebugOption DebugOption() const { return FDebugOption; }
  /// Stores the switches and applies them at once to the input unit (process-wide).
  void SetDebugOption(TVNIDDebugOption Value);
  /// Joystick dead zone in percent of the half range (default 5): readings within it become 0 and
  /// the rest is stretched back onto the full range; 0 passes readings unchanged, 100 or more
  /// makes every joystick axis 0. Read at each joystick read.
  std::int32_t DeadZone() const { return FDeadZone; }
  /// Any value is accepted.
  void SetDeadZone(std::int32_t Value) { FDeadZone = Value; }
  /// Whether Loaded calls Initialize (default true); when false, the program calls it.
  bool AutoInitialize() const { return FAutoInitialize; }
  /// Stores the value; it matters only before Loaded.
  void SetAutoInitialize(bool Value) { FAutoInitialize = Value; }
  /// Whether keyboard and joysticks are read also while the form's window is not in front (default
  /// false).
  bool BackGround() const { return FBackGround; }
  /// Stores the value; it takes effect at the next Initialize.
  void SetBackGround(bool Value) { FBackGround = Value; }

  /// @}

  /// The state as last read.
  const TVNIDState& State() const { return FState; }
  /// Number of joysticks held after Initialize (at most kMaxJoysticks).
  std::int32_t JoystickCount() const { return FJoystickCount; }
  /// Product names of the joysticks held, joystick k at index k.
  const TStringList& JoystickNames() const { return FJoystickNames; }
  /// Whether the device was found in the force-feedback pass (false for numbers out of range).
  bool JoystickForceFeedback(std::int32_t DeviceNumber) const;
  /// First key table: the key code of each slot (0 none), as Initialize sets it.
  const TVNIDKeyTable& PrimaryKeys() const { return FPrimaryKeys; }
  /// Second key table, same slots.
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

/// @}
