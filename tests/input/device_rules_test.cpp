// The rules every device keeps whatever backend reads it: cooperative levels, formats,
// acquisition and the foreground rule, axis ranges. Exercised through the scripted layer.
#include <gtest/gtest.h>

#include "input/devices/detail/device_base.h"
#include "input/devices/scripted/detail/scripted_input.h"

using namespace vorn::devices;

namespace {

// The tests play both sides: they set the script's focus, joysticks and axis values, then call a
// device made by the script's factory and compare the exact result codes. A device goes through a
// fixed sequence: data format, cooperative level, Acquire, then GetDeviceState. Changes to the
// script reach devices that already exist at their next call, which is how a lost focus or an
// unplugged pad is acted out.
constexpr HWND kWindow{7};

class DeviceRules : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests can use directInput
  // without checking it.
  void SetUp() override { ASSERT_EQ(script.Factory()(DIRECTINPUT_VERSION, directInput), DI_OK); }
  // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions that
  // return void.
  TDirectInputDevice Make(const GUID& guid) {
    TDirectInputDevice device;
    EXPECT_EQ(directInput->CreateDevice(guid, device), DI_OK);
    return device;
  }
  // Needs an entry in script.Joysticks first, as it opens joystick 0. The device comes back with
  // format and level set but not acquired, so a test can still change the script before acquiring.
  TDirectInputDevice ReadyJoystick(DWORD level = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND) {
    TDirectInputDevice joystick = Make(JoystickInstanceGuid(0));
    EXPECT_EQ(joystick->SetDataFormat(&c_dfDIJoystick), DI_OK);
    EXPECT_EQ(joystick->SetCooperativeLevel(kWindow, level), DI_OK);
    return joystick;
  }

  // Declared before directInput and so destroyed after it: the script outlives the interface made
  // from it.
  TScriptedInput script;
  TDirectInput directInput;
};

TEST_F(DeviceRules, CooperativeLevelsMustNameOneOfEachPairAndSuitTheDevice) {
  TDirectInputDevice keyboard = Make(GUID_SysKeyboard);
  struct Case {
    HWND Window;
    DWORD Flags;
    HRESULT Keyboard;
  };
  // A valid level has exactly one of exclusive and non-exclusive, exactly one of foreground and
  // background, and no other bit. A null window passes only with background, since the foreground
  // rule needs a window whose focus can be asked for.
  const Case cases[] = {
      {kWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
      {kWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
      {kWindow, DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
      {kWindow, DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED},
      {kWindow, 0, DIERR_INVALIDPARAM},
      {kWindow, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
      {kWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
      {kWindow, DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
      {kWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | 0x10, DIERR_INVALIDPARAM},
      {NullHWND, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
      {NullHWND, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
  };
  // One keyboard serves all the cases, because the level may be set again and again as long as the
  // device is not acquired.
  for (const Case& c : cases)
    EXPECT_EQ(keyboard->SetCooperativeLevel(c.Window, c.Flags), c.Keyboard) << "flags " << c.Flags;
  script.Joysticks.push_back({.Name = "Pad"});
  // The combination refused to the keyboard above is accepted for a joystick, so that refusal
  // belongs to the device and not to the flags.
  EXPECT_EQ(Make(JoystickInstanceGuid(0))->SetCooperativeLevel(kWindow, DISCL_EXCLUSIVE | DISCL_BACKGROUND), DI_OK);
}

TEST_F(DeviceRules, FormatsSizesAndAcquisitionAreChecked) {
  TDirectInputDevice mouse = Make(GUID_SysMouse);
  DIMOUSESTATE state{};
  EXPECT_EQ(mouse->Acquire(), DIERR_INVALIDPARAM);  // no format yet
  EXPECT_EQ(mouse->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
  EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
  EXPECT_EQ(mouse->Acquire(), DI_OK);
  // DI_NOEFFECT is a success code too, so the exact value is compared; a test for success alone
  // could not tell it from DI_OK.
  EXPECT_EQ(mouse->Acquire(), DI_NOEFFECT);
  EXPECT_EQ(mouse->SetCooperativeLevel(kWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DIERR_ACQUIRED);
  // The size must match the format exactly. The device is acquired by now, so the size is the only
  // reason left to refuse.
  EXPECT_EQ(mouse->GetDeviceState(sizeof state + 4, &state), DIERR_INVALIDPARAM);
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(mouse->Unacquire(), DI_OK);
  EXPECT_EQ(mouse->Unacquire(), DI_NOEFFECT);
  EXPECT_EQ(mouse->Poll(), DIERR_NOTACQUIRED);
  TDirectInputDevice none;
  // No joystick is in the script, so index 3 names nothing, and the caller's pointer stays null.
  EXPECT_EQ(directInput->CreateDevice(JoystickInstanceGuid(3), none), DIERR_DEVICENOTREG);
  EXPECT_EQ(none, nullptr);
}

TEST_F(DeviceRules, LosingTheFocusEndsAForegroundAcquisition) {
  TDirectInputDevice keyboard = Make(GUID_SysKeyboard);
  BYTE keys[DIKEYBOARDSTATE_SIZE];
  ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  ASSERT_EQ(keyboard->SetCooperativeLevel(kWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  script.Focus = false;
  // The loss is reported once, by the first read after it, which also ends the acquisition; the
  // second read therefore finds a device that is not acquired.
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
  script.Focus = true;
  // Format and level outlast the loss, so acquiring again is all that is needed once the focus is
  // back.
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);

  // In the background the focus does not matter; an unplugged device is lost all the same.
  script.Joysticks.push_back({.Name = "Pad"});
  TDirectInputDevice joystick = ReadyJoystick();
  DIJOYSTATE state{};
  script.Focus = false;
  ASSERT_EQ(joystick->Acquire(), DI_OK);
  EXPECT_EQ(joystick->GetDeviceState(sizeof state, &state), DI_OK);
  script.Joysticks[0].Attached = false;
  EXPECT_EQ(joystick->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
  // With the pad still unplugged, acquiring fails with the same code as the read, not with the one
  // for a missing focus.
  EXPECT_EQ(joystick->Acquire(), DIERR_INPUTLOST);
}

TEST_F(DeviceRules, JoystickAxesAreMappedOntoTheirRanges) {
  script.Joysticks.push_back({.Name = "Pad"});
  // Raw values run from -32768 to 32767, and the default range adds 32768 to them: -32768 becomes
  // 0, 0 becomes 32768 and -1 becomes 32767. The pair in inner braces is the two sliders.
  script.Joysticks[0].State = {-32768, 32767, 0, -1, 1, 0, {-32768, 32767}, {}, {}};
  TDirectInputDevice joystick = ReadyJoystick();
  DIJOYSTATE state{};
  ASSERT_EQ(joystick->Acquire(), DI_OK);
  ASSERT_EQ(joystick->GetDeviceState(sizeof state, &state), DI_OK);
  // Before any range is set, 0..65535.
  EXPECT_EQ(std::make_tuple(state.lX, state.lY, state.lZ, state.lRx), std::make_tuple(0, 65535, 32768, 32767));

  // Addressed by offset, and offset 0 is lX, so this range applies to the x axis alone.
  const DIPROPRANGE wide{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), 0, DIPH_BYOFFSET}, -32768, 32767};
  const DIPROPRANGE all{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, -100, 100};
  // The range for the whole device goes first; set second, it would replace the x axis's own
  // range.
  EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &all.diph), DI_OK);
  EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &wide.diph), DI_OK);
  ASSERT_EQ(joystick->GetDeviceState(sizeof state, &state), DI_OK);
  // Raw -1 lies just below the middle: 32767 * 200 / 65535 is 99 in whole numbers, and -100 + 99
  // gives -1. The ends map exactly, 32767 to 100.
  EXPECT_EQ(std::make_tuple(state.lX, state.lY, state.lRx, state.rglSlider[0], state.rglSlider[1]),
            std::make_tuple(-32768, 100, -1, -100, 100));

  // Each bad property starts as a copy of the good one with one field changed, so the code
  // returned belongs to that field. Here the range is empty.
  DIPROPRANGE bad = wide;
  bad.lMin = bad.lMax;
  EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &bad.diph), DIERR_INVALIDPARAM);
  bad = wide;
  bad.diph.dwObj = 32;  // a hat, not an axis
  EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &bad.diph), DIERR_NOTFOUND);
  bad = wide;
  // 16 is the size of the header alone, without the two limits.
  bad.diph.dwSize = 16;
  EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &bad.diph), DIERR_INVALIDPARAM);
  // The property itself is valid, so the refusal comes from the keyboard, which has no axes.
  EXPECT_EQ(Make(GUID_SysKeyboard)->SetProperty(DIPROP_RANGE, &wide.diph), DIERR_UNSUPPORTED);
}

}  // namespace
