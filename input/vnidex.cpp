/*
 * Holds a set of input devices and reads them, one per call, into the single state FState.
 * Initialize releases what was held, fills the key tables, then creates, configures and acquires
 * the devices; joysticks arrive through the enumeration callback, which hands them to AddJoystick.
 * ReadDevice picks a reader by device number, and the reader fetches raw data and passes it to a
 * merge function. Device numbers run two ahead of the joystick slots: slot 0 is device 2.
 */
#include "input/vnidex.h"

#include "framework/class_registry.h"
#include "framework/exceptions.h"
#include "framework/form.h"
#include "input/device_layer.h"
#include "input/vnidex_logic.h"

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
    // The component under construction is in the count too, so two means that the form already has
    // one.
    if (count >= 2) throw Exception("VNIDEXコンポーネントを、同一フォームに2つ以上貼る事はできません");
  }
  SetDeadZone(5);
  SetAutoInitialize(true);
  SetBackGround(false);
  SetDebugOption({dioHaltOnError});
}

TVNIDEX::~TVNIDEX() { ReleaseDevices(); }

void TVNIDEX::Loaded() {
  TComponent::Loaded();
  if (IsDesigning()) return;
  // Constructing any TVNIDEX puts the process-wide switches back to the default set, so this
  // component's own choice is applied again here.
  SetDebugOption(FDebugOption);
  if (FAutoInitialize) Initialize();
}

void TVNIDEX::SetDebugOption(TVNIDDebugOption Value) {
  FDebugOption = Value;
  ApplyVNIDDebugOption(Value);
}

// Entries 0 and 1, the keyboard and the mouse, stay false: only AddJoystick sets entries, from 2
// up.
bool TVNIDEX::JoystickForceFeedback(std::int32_t DeviceNumber) const {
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
  // DirectInput goes last, after the devices that were made from it.
  FDirectInput.reset();
}

HWND TVNIDEX::OwnerWindow() const {
  auto* form = dynamic_cast<TForm*>(Owner());
  return form != nullptr ? form->Handle() : NullHWND;
}

void TVNIDEX::Initialize() {
  ReleaseDevices();
  SetDefaultKeyTables(FPrimaryKeys, FSecondaryKeys);

  // A step that made no object is followed by none that would use it; the others go on.
  if (InputCheckResult(DirectInputCreate(DIRECTINPUT_VERSION, FDirectInput), "DirectInputの作成に失敗しました") != 0 ||
      !FDirectInput)
    return;
  const HWND window = OwnerWindow();

  if (InputCheckResult(FDirectInput->CreateDevice(GUID_SysKeyboard, FKeyboard),
                       "DirectInputDevice(キーボード)の作成に失敗しました") == 0 &&
      FKeyboard) {
    InputCheckResult(FKeyboard->SetDataFormat(&c_dfDIKeyboard),
                     "DirectInputDeviceのデータフォーマット(キーボード)の指定に失敗しました");
    InputCheckResult(FKeyboard->SetCooperativeLevel(
                         window, DISCL_NONEXCLUSIVE | (FBackGround ? DISCL_BACKGROUND : DISCL_FOREGROUND)),
                     kCooperativeLevelFailed);
  }

  if (InputCheckResult(FDirectInput->CreateDevice(GUID_SysMouse, FMouse),
                       "DirectInputDevice(マウス)の作成に失敗しました") == 0 &&
      FMouse) {
    InputCheckResult(FMouse->SetDataFormat(&c_dfDIMouse),
                     "DirectInputDeviceのデータフォーマット(マウス)の指定に失敗しました");
    // The mouse follows the window whatever BackGround says.
    InputCheckResult(FMouse->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
                     kCooperativeLevelFailed);
  }

  FJoystickForceFeedback.fill(false);
  FJoystickNames.Clear();
  FJoystickCount = 0;
  // The callback is not told which pass is running, so AddJoystick learns it from this flag.
  FEnumForceFeedback = true;
  FDirectInput->EnumDevices(DIDEVTYPE_JOYSTICK, &TVNIDEX::EnumJoystickCallback, this,
                            DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK);
  FEnumForceFeedback = false;
  FDirectInput->EnumDevices(DIDEVTYPE_JOYSTICK, &TVNIDEX::EnumJoystickCallback, this, DIEDFL_ATTACHEDONLY);

  if (FKeyboard) FKeyboard->Acquire();
  if (FMouse) FMouse->Acquire();
}

BOOL TVNIDEX::EnumJoystickCallback(const DIDEVICEINSTANCEA* instance, void* self) {
  static_cast<TVNIDEX*>(self)->AddJoystick(*instance);
  return DIENUM_CONTINUE;
}

bool TVNIDEX::HeldWithForceFeedback(const char* productName) const {
  for (int k = 0; k < FJoystickCount; ++k)
    if (FJoystickForceFeedback[static_cast<std::size_t>(2 + k)] && FJoystickNames[k] == productName) return true;
  return false;
}

void TVNIDEX::AddJoystick(const DIDEVICEINSTANCEA& instance) {
  // Sixteen slots: joysticks reported after they are full are left out, so force-feedback
  // ones, reported first, are kept.
  if (FJoystickCount >= kMaxJoysticks) return;
  // A force-feedback joystick is reported again by the general pass.
  if (!FEnumForceFeedback && HeldWithForceFeedback(instance.tszProductName)) return;

  // The count goes up only at the end, so when creation fails the next joystick reported gets this
  // same slot.
  TDirectInputDevice& joystick = FJoysticks[static_cast<std::size_t>(FJoystickCount)];
  if (FDirectInput->CreateDevice(instance.guidInstance, joystick) != DI_OK || !joystick) return;

  InputCheckResult(joystick->SetDataFormat(&c_dfDIJoystick),
                   "DirectInputDeviceのデータフォーマット(ジョイスティック)の指定に失敗しました");
  const HWND window = OwnerWindow();
  const DWORD mode = FBackGround ? DISCL_BACKGROUND : DISCL_FOREGROUND;
  // A refusal of exclusive access is not reported; only a failure of the shared fallback goes to
  // InputCheckResult, where it could halt the program.
  if (joystick->SetCooperativeLevel(window, DISCL_EXCLUSIVE | mode) != DI_OK)
    InputCheckResult(joystick->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | mode), kCooperativeLevelFailed);

  // Offsets 0, 4, ... 28 cover the eight LONG values at the start of DIJOYSTATE: six axes and two
  // sliders. The range is the one ApplyDeadZone computes with. Results are not checked, so a
  // joystick that refuses the range for some axis is still kept.
  for (DWORD offset = 0; offset < 32; offset += sizeof(LONG)) {
    const DIPROPRANGE range{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), offset, DIPH_BYOFFSET}, -32768, 32767};
    joystick->SetProperty(DIPROP_RANGE, &range.diph);
  }
  joystick->Acquire();

  FJoystickNames.Add(instance.tszProductName);
  FJoystickForceFeedback[static_cast<std::size_t>(2 + FJoystickCount)] = FEnumForceFeedback;
  ++FJoystickCount;
}

bool TVNIDEX::ReadDevice(bool Merge, std::int32_t Index) {
  // Cleared before the read, so that a failed read leaves zeros and not the previous input. With
  // Merge the earlier reading stays: ReadDevice(false, 0) followed by ReadDevice(true, 2) combines
  // the keyboard with the first joystick.
  if (!Merge) FState = TVNIDState{};
  if (Index == 0) return ReadKeyboard();
  if (Index == 1) return ReadMouse();
  return ReadJoystick(Merge, Index);
}

bool TVNIDEX::ReadKeyboard() {
  if (!FKeyboard) return false;
  TVNIDKeyboardState keys{};
  if (FKeyboard->GetDeviceState(DIKEYBOARDSTATE_SIZE, keys.data()) != DI_OK) {
    // A read fails when the device is no longer acquired, as after a foreground window lost the
    // focus. The keyboard is acquired and read again within the same call, so a successful retry
    // costs no frame of input.
    FKeyboard->Acquire();
    if (FKeyboard->GetDeviceState(DIKEYBOARDSTATE_SIZE, keys.data()) != DI_OK) return false;
  }
  MergeKeyboard(FState, keys, FPrimaryKeys, FSecondaryKeys);
  return true;
}

bool TVNIDEX::ReadMouse() {
  if (!FMouse) return false;
  DIMOUSESTATE mouse{};
  if (FMouse->GetDeviceState(sizeof mouse, &mouse) != DI_OK) {
    // Unlike the keyboard, the mouse is not read again here; the acquisition serves the next call.
    FMouse->Acquire();
    return false;
  }
  MergeMouse(FState, mouse);
  return true;
}

bool TVNIDEX::ReadJoystick(bool Merge, std::int32_t Index) {
  // With three joysticks held, numbers 2 to 4 are valid and map to slots 0 to 2.
  if (Index < 2 || Index > FJoystickCount + 1) return false;
  TDirectInputDevice& joystick = FJoysticks[static_cast<std::size_t>(Index - 2)];
  // ReleaseDevices empties the slots but leaves the count, so after an Initialize that stopped
  // early a counted slot can be empty.
  if (!joystick) return false;
  // Some joysticks renew their readings only when polled, so this comes before GetDeviceState.
  joystick->Poll();
  DIJOYSTATE reading{};
  if (joystick->GetDeviceState(sizeof reading, &reading) != DI_OK) {
    joystick->Acquire();
    return false;
  }
  MergeJoystick(FState, reading, FDeadZone, Merge);
  return true;
}

void TVNIDEX::GetAxisState(TVNIDAxisState& AxisState) const { AxisState = AxisSigns(FState); }
