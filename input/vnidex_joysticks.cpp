// The input component's joysticks: the two enumeration passes, following pads plugged in and
// out, reading one, rumble and gamepad layouts.
#include <fstream>
#include <string>
#include <utility>

#include "input/device_layer.h"
#include "input/vnidex.h"
#include "input/detail/vnidex_logic.h"

namespace {

// A mapping file larger than this is refused unread: SDL's whole database is about 1 MiB.
constexpr std::streamoff kMostMappingBytes = 16 << 20;

}  // namespace

// Lists the joysticks twice, with FEnumForceFeedback telling AddJoystick which pass it is in. New
// rumbling pads thus take the lower free slots: at Initialize, a plain pad reported before a
// rumbling one becomes device 3 and the other device 2. Pads already held keep their places.
void TVNIDEX::EnumerateJoysticks() {
  FEnumForceFeedback = true;
  FDirectInput->EnumDevices(DIDEVTYPE_JOYSTICK, &TVNIDEX::EnumJoystickCallback, this,
                            DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK);
  FEnumForceFeedback = false;
  FDirectInput->EnumDevices(DIDEVTYPE_JOYSTICK, &TVNIDEX::EnumJoystickCallback, this, DIEDFL_ATTACHEDONLY);
}

BOOL TVNIDEX::EnumJoystickCallback(const DIDEVICEINSTANCEA* instance, void* self) {
  static_cast<TVNIDEX*>(self)->AddJoystick(*instance);
  return DIENUM_CONTINUE;
}

BOOL TVNIDEX::MarkAttachedCallback(const DIDEVICEINSTANCEA* instance, void* self) {
  auto& input = *static_cast<TVNIDEX*>(self);
  if (const std::int32_t k = input.HeldJoystick(instance->guidInstance); k >= 0)
    input.FJoystickAttached[static_cast<std::size_t>(k)] = true;
  return DIENUM_CONTINUE;
}

std::int32_t TVNIDEX::HeldJoystick(const GUID& instance) const {
  // Stops at FJoystickCount, since ReleaseDevices leaves old GUIDs in the slots beyond it.
  for (std::int32_t k = 0; k < FJoystickCount; ++k)
    if (FJoystickGuids[static_cast<std::size_t>(k)] == instance) return k;
  return -1;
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
  // Held already: a force-feedback joystick is reported again by the general pass, and every
  // joystick by the passes that follow a plug.
  if (HeldJoystick(instance.guidInstance) >= 0) return;
  if (!FEnumForceFeedback && HeldWithForceFeedback(instance.tszProductName)) return;

  const auto k = static_cast<std::size_t>(FJoystickCount);
  TDirectInputDevice& joystick = FJoysticks[k];
  // A failure goes unreported, for instance when the joystick is unplugged after it was listed;
  // the slot stays uncounted and the next joystick takes it.
  if (FDirectInput->CreateDevice(instance.guidInstance, joystick) != DI_OK || !joystick) return;

  const std::string name = instance.tszProductName;
  InputCheckResult(joystick->SetDataFormat(&c_dfDIJoystick),
                   "DirectInputDeviceのデータフォーマット(ジョイスティック)の指定に失敗しました",
                   "Cannot set the data format of joystick \"" + name + "\"");
  const HWND window = OwnerWindow();
  const DWORD mode = FBackGround ? DISCL_BACKGROUND : DISCL_FOREGROUND;
  // Exclusive comes first because DirectInput plays force feedback only on a device held
  // exclusively. Its refusal is not reported; only a failure of the shared fallback goes to
  // InputCheckResult.
  if (joystick->SetCooperativeLevel(window, DISCL_EXCLUSIVE | mode) != DI_OK)
    InputCheckResult(joystick->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | mode),
                     "DirectInputDeviceの協調レベルの設定に失敗しました",
                     "Cannot set the cooperative level of joystick \"" + name + "\"");

  // Offsets 0, 4 and so on to 28 are the eight LONGs at the start of DIJOYSTATE, six axes and two
  // sliders. Results are ignored, as a joystick may lack some of them. This must precede Acquire,
  // since DirectInput refuses a new range on an acquired device.
  for (DWORD offset = 0; offset < 32; offset += sizeof(LONG)) {
    const DIPROPRANGE range{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), offset, DIPH_BYOFFSET}, -32768, 32767};
    joystick->SetProperty(DIPROP_RANGE, &range.diph);
  }
  joystick->Acquire();

  FJoystickNames.Add(name);
  FJoystickGuids[k] = instance.guidInstance;
  FJoystickForceFeedback[2 + k] = FEnumForceFeedback;
  // Counted last: if a check above throws, ReadJoystick and Rumble still refuse this slot's device
  // number.
  ++FJoystickCount;
}

// Needs k from 0 to FJoystickCount - 1. With three held, removing k = 1 moves slot 2 to slot 1, so
// device 4 becomes 3; then GUID slot 2 and flag 1 + 3 = 4, the old last device, are cleared.
void TVNIDEX::RemoveJoystick(std::int32_t k) {
  const auto first = static_cast<std::size_t>(k);
  const auto count = static_cast<std::size_t>(FJoystickCount);
  if (FJoysticks[first]) FJoysticks[first]->Unacquire();
  FJoysticks[first].reset();
  // The joysticks after it move down one slot, so that slot k stays device 2 + k.
  for (std::size_t j = first; j + 1 < count; ++j) {
    FJoysticks[j] = std::move(FJoysticks[j + 1]);
    FJoystickGuids[j] = FJoystickGuids[j + 1];
    FJoystickForceFeedback[2 + j] = FJoystickForceFeedback[3 + j];
  }
  FJoystickGuids[count - 1] = GUID{};
  FJoystickForceFeedback[1 + count] = false;
  FJoystickNames.Delete(k);
  --FJoystickCount;
}

void TVNIDEX::FollowPlugging() {
  if (!FDirectInput) return;
  // In the SDL layer, pads with ids 0 and 1 give (2 << 24) ^ 1; when id 2 replaces id 1 the result
  // is (2 << 24) ^ 2, and the difference starts a new enumeration.
  const DWORD version = FDirectInput->DeviceListVersion();
  if (version == FDeviceListVersion) return;
  FDeviceListVersion = version;
  FJoystickAttached.fill(false);
  FDirectInput->EnumDevices(DIDEVTYPE_JOYSTICK, &TVNIDEX::MarkAttachedCallback, this, DIEDFL_ATTACHEDONLY);
  // Runs from the last slot down because RemoveJoystick shifts the devices but not the marks. With
  // 0 and 1 gone out of three, going upwards would remove 0, then find mark 1 false and remove the
  // former 2, now in slot 1.
  for (std::int32_t k = FJoystickCount - 1; k >= 0; --k)
    if (!FJoystickAttached[static_cast<std::size_t>(k)]) RemoveJoystick(k);
  EnumerateJoysticks();
}

bool TVNIDEX::ReadJoystick(bool Merge, std::int32_t Index) {
  if (Index < 2 || Index > FJoystickCount + 1) return false;
  TDirectInputDevice& joystick = FJoysticks[static_cast<std::size_t>(Index - 2)];
  if (!joystick) return false;
  joystick->Poll();
  DIJOYSTATE reading{};
  if (joystick->GetDeviceState(sizeof reading, &reading) != DI_OK) {
    joystick->Acquire();
    return false;
  }
  vorn::vnidex::MergeJoystick(FState, reading, FDeadZone, Merge);
  return true;
}

HRESULT TVNIDEX::Rumble(std::int32_t Index, std::int32_t Strength, std::uint32_t DurationMs) {
  if (Index < 2 || Index > FJoystickCount + 1 || !FJoysticks[static_cast<std::size_t>(Index - 2)])
    return DIERR_NOTFOUND;
  // Must come before the cast below, which would turn -1 into 4294967295. It also precedes the
  // force-feedback test, so a bad strength on a plain pad gives DIERR_INVALIDPARAM.
  if (Strength < 0 || Strength > static_cast<std::int32_t>(DI_FFNOMINALMAX)) return DIERR_INVALIDPARAM;
  if (!JoystickForceFeedback(Index)) return DIERR_UNSUPPORTED;
  return FJoysticks[static_cast<std::size_t>(Index - 2)]->Rumble(static_cast<DWORD>(Strength), DurationMs);
}

int TVNIDEX::AddGamepadMappingsFromFile(const std::string& FileName) {
  // Opened at its end so that tellg gives the size; binary mode keeps that equal to the bytes
  // read.
  std::ifstream file(FileName, std::ios::binary | std::ios::ate);
  const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
  if (size < 0 || size > kMostMappingBytes) {
    InputDebugLog("ゲームパッドの対応表を読めませんでした: " + FileName,
                  "Cannot read the gamepad mappings file \"" + FileName + "\"");
    return -1;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  file.seekg(0);
  file.read(text.data(), size);
  std::string error;
  // A short read puts the stream in its fail state, so incomplete text is not passed on.
  const int added = file ? AddGamepadMappings(text, error) : -1;
  if (added < 0)
    InputDebugLog("ゲームパッドの対応表が読み込めませんでした: " + FileName,
                  "The gamepad mappings file \"" + FileName + "\" was refused: " +
                      (file ? error : std::string("read error")));
  return added;
}
