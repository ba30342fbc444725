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
#include <string>

#include "framework/component.h"
#include "framework/string_list.h"
#include "input/devices/dinput.h"
#include "input/devices/dinput_keys.h"
#include "input/vnidex_log.h"
#include "input/vnidex_state.h"

/// The input component: keyboard, mouse and joysticks read into one joystick-shaped state.
/// Keys map through PrimaryKeys and SecondaryKeys onto Buttons and the X/Y directions, joystick
/// axes pass a software dead zone. Device numbers: 0 keyboard, 1 mouse, 2 + k joystick k.
///
/// The default key tables (slots 0..31 are Buttons[0..31], 32..39 the directions; "-" none):
/// \verbatim
///   slot              primary          secondary
///   0  (button 0)     Z                Space
///   1  (button 1)     X                Escape
///   2..5              C, A, S, D       -
///   6..14             digits 1..9      -
///   15                digit 0          -
///   32..35 up/down/left/right   arrow keys   numeric pad 8, 2, 4, 6
///   36..39 up-left/up-right/down-left/down-right   -   numeric pad 7, 9, 1, 3
/// \endverbatim
/// Any other key is read with KeyDown (codes in input/devices/dinput_keys.h), and a program may
/// put its own keys in the tables (SetPrimaryKey, SetSecondaryKey) after Initialize, which puts
/// the defaults back.
///
/// A joystick SDL knows as a game controller reads in one layout whatever its make:
/// \verbatim
///   X, Y    left stick (left and up negative)      RX, RY  right stick
///   Z, RZ   left and right trigger (0 at rest, 32767 pressed)    Slider  0
///   POV[0]  the pad (hundredths of a degree clockwise from up; 0xFFFFFFFF centred)
///   Buttons 0 south (A on an Xbox pad), 1 east (B), 2 west (X), 3 north (Y) - by position,
///           4 left shoulder, 5 right shoulder, 6 back/select, 7 start, 8 guide/home,
///           9 left stick press, 10 right stick press, 11 misc (share/capture/mic),
///           12..15 paddles 1..4, 16 touchpad press
/// \endverbatim
/// Other joysticks read their raw axes (the first eight, in the order above), four hats and 32
/// buttons as the system numbers them. More layouts come from a file in SDL's database format
/// (AddGamepadMappingsFromFile). Joysticks plugged in or out while the program runs join or leave
/// JoystickCount and JoystickNames at the next read; one that leaves moves the joysticks after
/// it down by one device number.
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

  /// Releases what is held (JoystickCount 0, no names, no force-feedback flags, also when a later
  /// step fails), puts the default key tables back, then creates DirectInput, the keyboard, the
  /// mouse and the attached joysticks (force-feedback ones first) and acquires them. Failures go
  /// to InputCheckResult.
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

  /// Whether the key with this code (DIK_ constants, dinput_keys.h) was down in the last read of
  /// the keyboard (Update(0) or ReadDevice(..., 0)); false for a code outside 0..255, before any
  /// read and after a failed one.
  bool KeyDown(std::int32_t Code) const;
  /// The whole keyboard as last read: one byte per key code, bit 7 set while the key is down.
  const TVNIDKeyboardState& Keys() const { return FKeys; }

  /// Makes joystick device Index (2 + k) rumble at Strength, from 0 (stops it) to DI_FFNOMINALMAX
  /// (full), for DurationMs milliseconds, replacing a rumble still running.
  /// \return DI_OK when it rumbles; DIERR_UNSUPPORTED, with nothing done, for a joystick without
  /// force feedback (JoystickForceFeedback false); DIERR_NOTFOUND for an index that holds no
  /// joystick; DIERR_INVALIDPARAM for a strength outside 0..DI_FFNOMINALMAX; DIERR_INPUTLOST
  /// for a joystick just unplugged. Nothing is logged.
  HRESULT Rumble(std::int32_t Index, std::int32_t Strength, std::uint32_t DurationMs);

  /// Adds gamepad layouts from a file in SDL's database format (lines "GUID,name,mapping";
  /// other platforms' lines and comments are skipped) for every input component of the program,
  /// for joysticks opened from then on: call it before Initialize (a pad held already takes its
  /// new layout when it is plugged in again or at the next Initialize).
  /// \return the number of layouts added or updated; -1 when the file cannot be read or holds
  /// no valid text, reported through InputDebugLog (logged, EVNID with dioExceptOnError).
  static int AddGamepadMappingsFromFile(const std::string& FileName);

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
  /// Number of joysticks held (at most kMaxJoysticks), as of Initialize or the last read.
  std::int32_t JoystickCount() const { return FJoystickCount; }
  /// Product names of the joysticks held, joystick k at index k.
  const TStringList& JoystickNames() const { return FJoystickNames; }
  /// Whether the device was found in the force-feedback pass: it can rumble (false for numbers
  /// out of range).
  bool JoystickForceFeedback(std::int32_t DeviceNumber) const;

  /// First key table: the key code of each slot (0 none).
  const TVNIDKeyTable& PrimaryKeys() const { return FPrimaryKeys; }
  /// Second key table, same slots.
  const TVNIDKeyTable& SecondaryKeys() const { return FSecondaryKeys; }
  /// The first key table as Initialize sets it.
  static TVNIDKeyTable DefaultPrimaryKeys();
  /// The second key table as Initialize sets it.
  static TVNIDKeyTable DefaultSecondaryKeys();
  /// Puts key Code (0: none) in Slot of the first table until the next Initialize.
  /// \return false, with the table unchanged, for a slot outside 0..39 or a code outside 0..255.
  bool SetPrimaryKey(std::int32_t Slot, std::int32_t Code);
  /// Same for the second table.
  bool SetSecondaryKey(std::int32_t Slot, std::int32_t Code);

 private:
  static BOOL EnumJoystickCallback(const DIDEVICEINSTANCEA* instance, void* self);
  static BOOL MarkAttachedCallback(const DIDEVICEINSTANCEA* instance, void* self);
  void EnumerateJoysticks();
  void AddJoystick(const DIDEVICEINSTANCEA& instance);
  void RemoveJoystick(std::int32_t k);
  void FollowPlugging();
  std::int32_t HeldJoystick(const GUID& instance) const;
  bool HeldWithForceFeedback(const char* productName) const;
  static bool SetKey(TVNIDKeyTable& table, std::int32_t Slot, std::int32_t Code);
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
  TVNIDKeyboardState FKeys{};
  std::array<GUID, kMaxJoysticks> FJoystickGuids{};     // instance of each joystick held
  std::array<bool, kMaxJoysticks> FJoystickAttached{};  // marks of a re-enumeration
  DWORD FDeviceListVersion = 0;                         // the layer's, as last enumerated
};

/// @}
