// Reading the devices into the state: key tables, directions, mouse, joystick dead zone,
// merging, failed reads and the sign query.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "input/devices/dinput_keys.h"
#include "input/detail/vnidex_logic.h"
#include "tests/input/vnidex_fixture.h"

using namespace vorn::devices;
using namespace vorn::vnidex;

namespace {

// One row pairs a slot with up to two key codes, where 0 means no key. The rows serve both as the
// expected tables and as the list of keys to press.
struct TSlotKeys {
  std::size_t Slot;
  std::int32_t Primary;
  std::int32_t Secondary;
};

// The tables as Initialize leaves them; every slot not listed is 0 in both.
const std::vector<TSlotKeys> kTables = {
    {0, DIK_Z, DIK_SPACE},
    {1, DIK_X, DIK_ESCAPE},
    {2, DIK_C, 0},
    {3, DIK_A, 0},
    {4, DIK_S, 0},
    {5, DIK_D, 0},
    {6, DIK_1, 0},
    {7, DIK_2, 0},
    {8, DIK_3, 0},
    {9, DIK_4, 0},
    {10, DIK_5, 0},
    {11, DIK_6, 0},
    {12, DIK_7, 0},
    {13, DIK_8, 0},
    {14, DIK_9, 0},
    {15, DIK_0, 0},
    {32, DIK_UP, DIK_NUMPAD8},
    {33, DIK_DOWN, DIK_NUMPAD2},
    {34, DIK_LEFT, DIK_NUMPAD4},
    {35, DIK_RIGHT, DIK_NUMPAD6},
    {36, 0, DIK_NUMPAD7},
    {37, 0, DIK_NUMPAD9},
    {38, 0, DIK_NUMPAD1},
    {39, 0, DIK_NUMPAD3},
};

// X and Y of a direction slot held alone.
std::pair<std::int32_t, std::int32_t> DirectionOf(std::size_t slot) {
  // Full deflection. Y grows downwards, so up is negative, and a diagonal gets the full value on
  // both axes instead of a shortened one.
  constexpr std::int32_t F = 32767;
  switch (slot) {
    case vdsUp:
      return {0, -F};
    case vdsDown:
      return {0, F};
    case vdsLeft:
      return {-F, 0};
    case vdsRight:
      return {F, 0};
    case vdsUpLeft:
      return {-F, -F};
    case vdsUpRight:
      return {F, -F};
    case vdsDownLeft:
      return {-F, F};
    // Stands for down-right, but any other slot lands here too, so callers must pass direction
    // slots, which start at 32.
    default:
      return {F, F};
  }
}

using VnidexRead = VnidexFixture;

TEST_F(VnidexRead, InitializeSetsBothKeyTablesSlotBySlot) {
  TVNIDEX* input = MakeInput();
  // Zeroed first, so the comparison of whole tables also fails if Initialize puts a key into a
  // slot that kTables does not list.
  TVNIDKeyTable primary{}, secondary{};
  for (const TSlotKeys& s : kTables) {
    primary[s.Slot] = s.Primary;
    secondary[s.Slot] = s.Secondary;
  }
  EXPECT_EQ(input->PrimaryKeys(), primary);
  EXPECT_EQ(input->SecondaryKeys(), secondary);
}

TEST_F(VnidexRead, EachTableKeyAloneDrivesItsSlotOnly) {
  TVNIDEX* input = MakeInput();
  for (const TSlotKeys& s : kTables) {
    for (std::int32_t key : {s.Primary, s.Secondary}) {
      // 0 marks an empty column, as in the primary column of slots 36 to 39, and is not a key to
      // press.
      if (key == 0) continue;
      SCOPED_TRACE(::testing::Message() << "slot " << s.Slot << " key 0x" << std::hex << key);
      Hold({static_cast<std::uint8_t>(key)});
      ASSERT_TRUE(input->Update(0));
      const TVNIDState& st = input->State();
      // All 32 buttons are compared, so a key that also reaches a second slot fails. For slot 36,
      // NUMPAD7 must leave every button 0 and give X and Y of -32767.
      std::uint8_t buttons[32] = {};
      std::pair<std::int32_t, std::int32_t> xy{0, 0};
      if (s.Slot < 32)
        buttons[s.Slot] = 0x80;
      else
        xy = DirectionOf(s.Slot);
      EXPECT_EQ(std::memcmp(st.Buttons, buttons, sizeof buttons), 0);
      EXPECT_EQ(std::make_pair(st.X, st.Y), xy);
    }
  }
}

// Directions act as flags per side: two keys for one side count once, and opposite sides cancel.
// RIGHT, LEFT and DOWN together leave X at 0 and Y at 32767.
TEST_F(VnidexRead, HeldKeyCombinationsGiveTheirAxesAndSigns) {
  struct Case {
    std::vector<std::uint8_t> Keys;
    std::int32_t X, Y;  // raw state
    // What GetAxisState reports for the same read: -1, 0 or 1 per axis.
    std::int32_t SignX, SignY;
  };
  constexpr std::int32_t F = 32767;
  const Case cases[] = {
      {{}, 0, 0, 0, 0},
      {{DIK_UP, DIK_NUMPAD8}, 0, -F, 0, -1},  // the same direction twice is not doubled
      {{DIK_UP, DIK_DOWN}, 0, 0, 0, 0},
      {{DIK_NUMPAD7}, -F, -F, -1, -1},
      {{DIK_NUMPAD9}, F, -F, 1, -1},  // the game reads this as east before north
      {{DIK_NUMPAD1}, -F, F, -1, 1},
      {{DIK_NUMPAD3}, F, F, 1, 1},
      {{DIK_RIGHT}, F, 0, 1, 0},
      {{DIK_LEFT}, -F, 0, -1, 0},
      {{DIK_RIGHT, DIK_LEFT}, 0, 0, 0, 0},
      {{DIK_RIGHT, DIK_LEFT, DIK_DOWN}, 0, F, 0, 1},
      {{DIK_RIGHT, DIK_NUMPAD4}, 0, 0, 0, 0},
      {{DIK_NUMPAD6, DIK_NUMPAD3}, F, F, 1, 1},
      {{DIK_NUMPAD7, DIK_NUMPAD3}, 0, 0, 0, 0},
  };
  TVNIDEX* input = MakeInput();
  for (const Case& c : cases) {
    // Without this, keys of the previous case would stay down and mix into this one.
    script.Keys.fill(0);
    for (std::uint8_t k : c.Keys) script.Keys[k] = 0x80;
    ASSERT_TRUE(input->Update(0));
    TVNIDAxisState axes{};
    input->GetAxisState(axes);
    // Comparing one tuple shows the raw values and the signs together when a case fails.
    EXPECT_EQ(std::make_tuple(input->State().X, input->State().Y, axes.X, axes.Y),
              std::make_tuple(c.X, c.Y, c.SignX, c.SignY))
        << "case with " << c.Keys.size() << " keys, first 0x" << std::hex << (c.Keys.empty() ? 0 : c.Keys[0]);
  }
}

TEST_F(VnidexRead, KeyBytesAreOredRawIntoButtons) {
  TVNIDEX* input = MakeInput();
  script.Keys[DIK_Z] = 0x80;
  script.Keys[DIK_SPACE] = 0x01;  // a byte without bit 7 still reaches the button
  script.Keys[DIK_UP] = 0x7F;     // ... but does not count as a held direction
  ASSERT_TRUE(input->Update(0));
  // 0x80 | 0x01 = 0x81: the two key bytes are combined as they are, not turned into a plain
  // pressed value. A test for a held button therefore cannot compare with 0x80 exactly.
  EXPECT_EQ(input->State().Buttons[0], 0x81);
  EXPECT_EQ(input->State().Y, 0);
}

// The zone is a percentage of the full range, and what lies beyond it is stretched back over that
// range. With 50, inputs up to 16383 give 0, then 16384 is one step out and gives 1 * 32767 /
// 16384, about 2, while with 5 the end value 32767 stays 32767.
TEST(DeadZone, ValuesAroundTheZoneAndItsLimits) {
  struct Case {
    std::int32_t DeadZone, In, Out;
  };
  const Case cases[] = {
      {5, 1638, 0}, {5, -1638, 0},   {5, 1639, 1},     {5, -1639, -1},   {5, 32767, 32767}, {5, -32768, -32768},
      {5, 0, 0},    {50, 16383, 0},  {50, 16384, 2},   {50, -16385, -2}, {0, 17, 17},       {0, -32768, -32768},
      {0, 1, 1},    {100, 32767, 0}, {100, -32768, 0}, {150, 32767, 0},  {100000, 5, 0},  // the zone's bounds wrap in
                                                                                          // 32 bits; still all 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(ApplyDeadZone(c.In, c.DeadZone), c.Out) << "DeadZone " << c.DeadZone << " value " << c.In;
}

TEST_F(VnidexRead, JoystickAxesGoThroughTheDeadZoneAndHatsAndButtonsDoNot) {
  TScriptedJoystick pad{.Name = "Pad"};
  // The axes sit on both sides of the edge for a zone of 5, which is in force before SetDeadZone
  // is called: 1638 falls to 0 and 1639 becomes 1. The sliders at 100 and -100 lie well inside.
  pad.State = {1638, 1639, -1639, 32767, -32768, -1638, {100, -100}, {9000, 0xFFFFFFFF, 0, 18000}, {0x80, 0, 0x80}};
  script.Joysticks.push_back(pad);
  TVNIDEX* input = MakeInput();
  // Index 0 is the keyboard, 1 the mouse, and joysticks start at 2.
  ASSERT_TRUE(input->Update(2));
  const TVNIDState& st = input->State();
  EXPECT_EQ(std::vector<std::int32_t>({st.X, st.Y, st.Z, st.RX, st.RY, st.RZ, st.Slider[0], st.Slider[1]}),
            std::vector<std::int32_t>({0, 1, -1, 32767, -32768, 0, 0, 0}));
  EXPECT_EQ(std::vector<std::uint32_t>(std::begin(st.POV), std::end(st.POV)),
            std::vector<std::uint32_t>({9000, 0xFFFFFFFF, 0, 18000}));
  EXPECT_EQ(st.Buttons[0], 0x80);
  EXPECT_EQ(st.Buttons[2], 0x80);

  // A new zone shows in the state after the next read, hence the Update before the checks. At 0
  // the raw values pass unchanged.
  input->SetDeadZone(0);
  ASSERT_TRUE(input->Update(2));
  EXPECT_EQ(input->State().X, 1638);
  EXPECT_EQ(input->State().Slider[1], -100);

  // At 100 even the end values 32767 and -32768 become 0, while the hat and button below keep
  // their readings.
  input->SetDeadZone(100);
  ASSERT_TRUE(input->Update(2));
  EXPECT_EQ(std::vector<std::int32_t>({input->State().RX, input->State().RY, input->State().Slider[0]}),
            std::vector<std::int32_t>({0, 0, 0}));
  EXPECT_EQ(input->State().POV[0], 9000u);
  EXPECT_EQ(input->State().Buttons[2], 0x80);
}

TEST_F(VnidexRead, MergingTheKeyboardOntoAJoystickOrsTheBitPatterns) {
  TScriptedJoystick pad{.Name = "Pad"};
  pad.State.lX = -32767;
  pad.State.rgbButtons[1] = 0x80;
  script.Joysticks.push_back(pad);
  TVNIDEX* input = MakeInput();
  Hold({DIK_RIGHT, DIK_Z});
  // The first argument chooses between starting afresh (false) and merging into the state already
  // there (true).
  ASSERT_TRUE(input->ReadDevice(false, 2));
  ASSERT_TRUE(input->ReadDevice(true, 0));
  // In 32 bits, 0xFFFF8001 | 0x00007FFF = 0xFFFFFFFF. Left on the pad and right on the keyboard
  // thus do not cancel, as two keys would, but come out as a slight left whose sign is still -1.
  EXPECT_EQ(input->State().X, -1);  // -32767 OR 32767
  TVNIDAxisState axes{};
  input->GetAxisState(axes);
  EXPECT_EQ(axes.X, -1);
  EXPECT_EQ(input->State().Buttons[0], 0x80);
  EXPECT_EQ(input->State().Buttons[1], 0x80);

  // And a joystick merged onto the keyboard ORs axes, hats and buttons alike.
  script.Joysticks[0].State = {};
  script.Joysticks[0].State.rgdwPOV[0] = 4500;
  script.Joysticks[0].State.lY = 32767;
  Hold({DIK_UP});
  ASSERT_TRUE(input->ReadDevice(false, 0));
  ASSERT_TRUE(input->ReadDevice(true, 2));
  // The keyboard's up and the pad's down also give -1, so the order of the two devices does not
  // matter to the OR.
  EXPECT_EQ(input->State().Y, -32767 | 32767);
  EXPECT_EQ(input->State().POV[0], 4500u);
}

TEST_F(VnidexRead, MouseMotionIsAssignedEvenWhenMergingAndButtonsAreOred) {
  TVNIDEX* input = MakeInput();
  Hold({DIK_LEFT, DIK_C});
  // Motion in X, Y and the wheel, then buttons 1 and 3 down. Key C holds button 2, so the merged
  // buttons show where each one came from.
  script.Mouse = {5, -3, 120, {0, 0x80, 0, 0x80}};
  ASSERT_TRUE(input->ReadDevice(false, 0));
  ASSERT_TRUE(input->ReadDevice(true, 1));
  const TVNIDState& st = input->State();
  // An OR with the keyboard's left would have given -32767 | 5 = -32763 for X, so 5 proves that
  // the motion replaced it.
  EXPECT_EQ(std::make_tuple(st.X, st.Y, st.Z), std::make_tuple(5, -3, 120));
  EXPECT_EQ(std::vector<int>({st.Buttons[0], st.Buttons[1], st.Buttons[2], st.Buttons[3]}),
            std::vector<int>({0, 0x80, 0x80, 0x80}));
  // st refers to the live state, so the checks after this call see the new read.
  ASSERT_TRUE(input->Update(1));  // motion was used up by the first read, buttons stay
  EXPECT_EQ(std::make_tuple(st.X, st.Y, st.Z, st.Buttons[1]), std::make_tuple(0, 0, 0, 0x80));
}

TEST_F(VnidexRead, UpdateOnAnIndexWithoutADeviceFailsAndLeavesTheStateZero) {
  // Not initialized yet, so even the keyboard at index 0 cannot be read.
  TVNIDEX* idle = MakeInput(false);
  for (std::int32_t index : {0, 1, 2}) EXPECT_FALSE(idle->Update(index)) << index;

  script.Joysticks.push_back({.Name = "Pad"});
  TVNIDEX* input = MakeInput();
  // With one pad at index 2, index 3 is the first without a device. The others lie further out on
  // both sides.
  for (std::int32_t index : {3, 17, 18, -1, 1000}) {
    Hold({DIK_NUMPAD3, DIK_Z});
    // A good read first fills X and button 0, so the zeros after the failed call show that it
    // cleared them.
    ASSERT_TRUE(input->Update(0));
    EXPECT_FALSE(input->Update(index)) << index;
    EXPECT_EQ(input->State().X, 0) << index;
    EXPECT_EQ(input->State().Buttons[0], 0) << index;
  }
}

TEST_F(VnidexRead, AFailedKeyboardReadIsRetriedOnceAfterReacquiring) {
  TVNIDEX* input = MakeInput();
  Hold({DIK_DOWN});
  // The last field is how many calls fail: with 1, the read fails once and the retry gets through.
  script.Faults.push_back({TScriptedCall::GetDeviceState, DIDEVTYPE_KEYBOARD, DIERR_INPUTLOST, 1});
  // Drops the calls made while setting up, so the list below holds those of this Update alone.
  script.Calls.clear();
  EXPECT_TRUE(input->Update(0));
  EXPECT_EQ(input->State().Y, 32767);
  std::vector<TScriptedCall> calls;
  for (const auto& c : script.Calls) calls.push_back(c.Call);
  EXPECT_EQ(calls, (std::vector<TScriptedCall>{TScriptedCall::GetDeviceState, TScriptedCall::Acquire,
                                               TScriptedCall::GetDeviceState}));

  // Two failures use up the retry as well. Update then returns false, and Y drops from 32767 to 0
  // although the key is still held.
  script.Faults.push_back({TScriptedCall::GetDeviceState, DIDEVTYPE_KEYBOARD, DIERR_INPUTLOST, 2});
  EXPECT_FALSE(input->Update(0));
  EXPECT_EQ(input->State().Y, 0);
  EXPECT_TRUE(LogLines().empty());  // reads are never reported
}

TEST_F(VnidexRead, MouseAndJoystickReadFailuresReacquireWithoutASecondRead) {
  script.Joysticks.push_back({.Name = "Pad"});
  TVNIDEX* input = MakeInput();
  for (DWORD type : {DIDEVTYPE_MOUSE, DIDEVTYPE_JOYSTICK}) {
    // A single failure would let a second read succeed, so a retry would show up both in the
    // result and in the count of reads. The device is acquired again for the next Update to use.
    script.Faults.push_back({TScriptedCall::GetDeviceState, type, DIERR_INPUTLOST, 1});
    script.Calls.clear();
    EXPECT_FALSE(input->Update(type == DIDEVTYPE_MOUSE ? 1 : 2));
    EXPECT_EQ(script.CallsOf(TScriptedCall::GetDeviceState).size(), 1u);
    EXPECT_EQ(script.CallsOf(TScriptedCall::Acquire).size(), 1u);
  }
}

TEST_F(VnidexRead, InTheForegroundModeAWindowWithoutFocusReadsAsNoInput) {
  TVNIDEX* input = MakeInput();
  Hold({DIK_RIGHT});
  ASSERT_TRUE(input->Update(0));
  script.Focus = false;
  EXPECT_FALSE(input->Update(0));
  EXPECT_EQ(input->State().X, 0);
  // A second try without focus fails as well. Once focus returns, the next Update works without
  // another Initialize.
  EXPECT_FALSE(input->Update(0));
  script.Focus = true;
  EXPECT_TRUE(input->Update(0));
  EXPECT_EQ(input->State().X, 32767);
}

TEST_F(VnidexRead, InTheBackgroundModeTheKeyboardIsReadWithoutFocusButTheMouseIsNot) {
  // Left uninitialized so that the mode can be set before Initialize sets up the devices.
  TVNIDEX* input = MakeInput(false);
  input->SetBackGround(true);
  input->Initialize();
  script.Focus = false;
  Hold({DIK_LEFT});
  EXPECT_TRUE(input->Update(0));
  EXPECT_EQ(input->State().X, -32767);
  // The background mode does not extend to the mouse, which still needs the focus.
  EXPECT_FALSE(input->Update(1));
}

TEST_F(VnidexRead, InitializeKeepsTheStateOfTheLastRead) {
  TVNIDEX* input = MakeInput();
  Hold({DIK_NUMPAD9});
  ASSERT_TRUE(input->Update(0));
  // A second Initialize does not clear the state, so the old X remains until another read replaces
  // it.
  input->Initialize();
  EXPECT_EQ(input->State().X, 32767);
}

}  // namespace
