/*
 * Owns the life of the input devices and turns keyboard and mouse readings into FState, the one
 * state the device reads share. Initialize releases what is held, creates DirectInput, then the
 * keyboard, mouse and joysticks, and acquires them. ReadDevice brings the joystick list up to
 * date, clears FState unless it merges, and hands over to the reader for the device number.
 * GetAxisState works from FState and KeyDown from FKeys, so both show the last read and need one
 * first. Without Initialize every read returns false.
 */
#include "input/vnidex.h"

#include "framework/class_registry.h"
#include "framework/exceptions.h"
#include "framework/form.h"
#include "input/device_layer.h"
#include "input/detail/vnidex_logic.h"

namespace {

const bool registered = [] {
  RegisterComponentClass<TVNIDEX>("TVNIDEX", "TComponent")
      .Set<TVNIDDebugOptionItem>("DebugOption", &TVNIDEX::SetDebugOption,
                                 {{"dioHaltOnError", dioHaltOnError},
                                  {"dioDebugMessage", dioDebugMessage},
                                  {"dioExceptOnError", dioExceptOnError}})
      .Integer("DeadZone", &TVNIDEX::SetDeadZone)
      .Boolean("AutoInitialize", &TVNIDEX::SetAutoInitialize)
      .Boolean("BackGround", &TVNIDEX::SetBackGround);
  return true;
}();

constexpr const char* kCooperativeLevelFailed = "DirectInputDeviceの協調レベルの設定に失敗しました";

}  // namespace

TVNIDEX::TVNIDEX(TComponent* AOwner) : TComponent(AOwner) {
  if (IsDesigning() && Owner() != nullptr) {
    int count = 0;
    for (int i = 0; i < Owner()->ComponentCount(); ++i)
      if (dynamic_cast<TVNIDEX*>(Owner()->Components(i)) != nullptr) ++count;
    // The component being built is in the owner's list too, so one already on the form makes the
    // count 2.
    if (count >= 2) throw Exception("VNIDEXコンポーネントを、同一フォームに2つ以上貼る事はできません");
  }
  SetDeadZone(5);
  SetAutoInitialize(true);
  SetBackGround(false);
  // The setter also applies the switches process-wide, so building another component puts this
  // default back for all of them.
  SetDebugOption({dioHaltOnError});
}

TVNIDEX::~TVNIDEX() { ReleaseDevices(); }

void TVNIDEX::Loaded() {
  TComponent::Loaded();
  if (IsDesigning()) return;
  // Another component may have changed the process-wide switches since; applying them before
  // Initialize makes its failures follow this component's DebugOption.
  SetDebugOption(FDebugOption);
  if (FAutoInitialize) Initialize();
}

void TVNIDEX::SetDebugOption(TVNIDDebugOption Value) {
  FDebugOption = Value;
  ApplyVNIDDebugOption(Value);
}

bool TVNIDEX::JoystickForceFeedback(std::int32_t DeviceNumber) const {
  // Entries 0 and 1 belong to keyboard and mouse and stay false. With 2 + 16 entries, 17 is the
  // last number looked up and 18 gives false.
  return DeviceNumber >= 0 && DeviceNumber < static_cast<std::int32_t>(FJoystickForceFeedback.size()) &&
         FJoystickForceFeedback[static_cast<std::size_t>(DeviceNumber)];
}

void TVNIDEX::ReleaseDevices() {
  for (TDirectInputDevice* device : {&FKeyboard, &FMouse}) {
    if (*device) (*device)->Unacquire();
    device->reset();
  }
  // Every slot, not only the first FJoystickCount: an enumeration cut short by an exception
  // can leave a device in the next slot.
  for (TDirectInputDevice& joystick : FJoysticks) {
    if (joystick) joystick->Unacquire();
    joystick.reset();
  }
  // Goes after the devices made from it. While it is null, FollowPlugging returns at once and
  // leaves the emptied joystick list alone.
  FDirectInput.reset();
  // No joystick is held any more, whatever step of an Initialize fails next.
  FJoystickForceFeedback.fill(false);
  FJoystickNames.Clear();
  FJoystickCount = 0;
}

HWND TVNIDEX::OwnerWindow() const {
  auto* form = dynamic_cast<TForm*>(Owner());
  return form != nullptr ? form->Handle() : NullHWND;
}

void TVNIDEX::Initialize() {
  ReleaseDevices();
  vorn::vnidex::SetDefaultKeyTables(FPrimaryKeys, FSecondaryKeys);

  // A step that made no object is followed by none that would use it; the others go on.
  if (InputCheckResult(DirectInputCreate(DIRECTINPUT_VERSION, FDirectInput), "DirectInputの作成に失敗しました",
                       "Cannot create the DirectInput object") != 0 ||
      !FDirectInput)
    return;
  const HWND window = OwnerWindow();

  if (InputCheckResult(FDirectInput->CreateDevice(GUID_SysKeyboard, FKeyboard),
                       "DirectInputDevice(キーボード)の作成に失敗しました", "Cannot create the keyboard device") == 0 &&
      FKeyboard) {
    // Format and cooperative level come before the Acquire at the end, since DirectInput refuses
    // to change them on an acquired device.
    InputCheckResult(FKeyboard->SetDataFormat(&c_dfDIKeyboard),
                     "DirectInputDeviceのデータフォーマット(キーボード)の指定に失敗しました",
                     "Cannot set the keyboard's data format");
    InputCheckResult(FKeyboard->SetCooperativeLevel(
                         window, DISCL_NONEXCLUSIVE | (FBackGround ? DISCL_BACKGROUND : DISCL_FOREGROUND)),
                     kCooperativeLevelFailed, "Cannot set the keyboard's cooperative level");
  }

  if (InputCheckResult(FDirectInput->CreateDevice(GUID_SysMouse, FMouse),
                       "DirectInputDevice(マウス)の作成に失敗しました", "Cannot create the mouse device") == 0 &&
      FMouse) {
    InputCheckResult(FMouse->SetDataFormat(&c_dfDIMouse),
                     "DirectInputDeviceのデータフォーマット(マウス)の指定に失敗しました",
                     "Cannot set the mouse's data format");
    // The mouse follows the window whatever BackGround says.
    InputCheckResult(FMouse->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
                     kCooperativeLevelFailed, "Cannot set the mouse's cooperative level");
  }

  // Taken before the enumeration: a joystick plugged in meanwhile makes the layer's version differ
  // from this one, and the next read enumerates again.
  FDeviceListVersion = FDirectInput->DeviceListVersion();
  EnumerateJoysticks();

  if (FKeyboard) FKeyboard->Acquire();
  if (FMouse) FMouse->Acquire();
}

bool TVNIDEX::ReadDevice(bool Merge, std::int32_t Index) {
  // Comes before the index is used, since a joystick that leaves shifts the numbers of those after
  // it. It runs for keyboard and mouse reads too.
  FollowPlugging();
  if (!Merge) FState = TVNIDState{};
  if (Index == 0) return ReadKeyboard();
  if (Index == 1) return ReadMouse();
  return ReadJoystick(Merge, Index);
}

bool TVNIDEX::ReadKeyboard() {
  // Keys reads as no key held unless this read succeeds.
  FKeys.fill(0);
  if (!FKeyboard) return false;
  if (FKeyboard->GetDeviceState(DIKEYBOARDSTATE_SIZE, FKeys.data()) != DI_OK) {
    // A second try follows at once, so a keyboard that can be acquired again still gives its keys
    // in this call. ReadMouse only acquires and leaves the reading to the next call.
    FKeyboard->Acquire();
    if (FKeyboard->GetDeviceState(DIKEYBOARDSTATE_SIZE, FKeys.data()) != DI_OK) {
      FKeys.fill(0);
      return false;
    }
  }
  vorn::vnidex::MergeKeyboard(FState, FKeys, FPrimaryKeys, FSecondaryKeys);
  return true;
}

bool TVNIDEX::ReadMouse() {
  if (!FMouse) return false;
  DIMOUSESTATE mouse{};
  if (FMouse->GetDeviceState(sizeof mouse, &mouse) != DI_OK) {
    FMouse->Acquire();
    return false;
  }
  vorn::vnidex::MergeMouse(FState, mouse);
  return true;
}

void TVNIDEX::GetAxisState(TVNIDAxisState& AxisState) const { AxisState = vorn::vnidex::AxisSigns(FState); }

bool TVNIDEX::KeyDown(std::int32_t Code) const {
  return Code >= 0 && Code < static_cast<std::int32_t>(FKeys.size()) && (FKeys[static_cast<std::size_t>(Code)] & 0x80);
}

TVNIDKeyTable TVNIDEX::DefaultPrimaryKeys() {
  TVNIDKeyTable primary{}, secondary{};
  vorn::vnidex::SetDefaultKeyTables(primary, secondary);
  return primary;
}

TVNIDKeyTable TVNIDEX::DefaultSecondaryKeys() {
  TVNIDKeyTable primary{}, secondary{};
  vorn::vnidex::SetDefaultKeyTables(primary, secondary);
  return secondary;
}

bool TVNIDEX::SetKey(TVNIDKeyTable& table, std::int32_t Slot, std::int32_t Code) {
  // Slot 39 with code 255 is the last pair accepted; slot 40 or code 256 changes nothing. Code 0
  // passes and empties the slot.
  if (Slot < 0 || Slot >= static_cast<std::int32_t>(table.size()) || Code < 0 || Code >= 256) return false;
  table[static_cast<std::size_t>(Slot)] = Code;
  return true;
}

bool TVNIDEX::SetPrimaryKey(std::int32_t Slot, std::int32_t Code) { return SetKey(FPrimaryKeys, Slot, Code); }
bool TVNIDEX::SetSecondaryKey(std::int32_t Slot, std::int32_t Code) { return SetKey(FSecondaryKeys, Slot, Code); }
