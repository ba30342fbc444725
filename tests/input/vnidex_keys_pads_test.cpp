// What a program reads beyond the key tables: every key, its own key tables, joysticks plugged
// in and out while it runs, rumble, and gamepad layouts from a file that cannot be read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "framework/last_error.h"
#include "input/devices/dinput_keys.h"
#include "tests/input/vnidex_fixture.h"

using namespace vorn::devices;

namespace {

using VnidexKeys = VnidexFixture;
using VnidexPads = VnidexFixture;

// The keys are held one at a time, and each Hold clears the one before, so a key still down from
// the previous read would be noticed.
TEST_F(VnidexKeys, EveryKeyIsReadAndOnlyWhileTheLastReadSawIt) {
  TVNIDEX* input = MakeInput();
  EXPECT_FALSE(input->KeyDown(DIK_RETURN)) << "before any read";
  for (std::uint8_t key : {DIK_RETURN, DIK_P, DIK_Q, DIK_F1, DIK_TAB, DIK_NUMPADENTER, DIK_RMENU, DIK_MEDIASELECT}) {
    Hold({key});
    ASSERT_TRUE(input->Update(0));
    EXPECT_TRUE(input->KeyDown(key)) << int(key);
    EXPECT_EQ(input->Keys()[key], 0x80) << int(key);
    // A second key that must read as up: P, or Q in the turn when P itself is held.
    EXPECT_FALSE(input->KeyDown(key == DIK_P ? DIK_Q : DIK_P)) << int(key);
  }
  // Codes that name no key answer false, among them 0 and 256, the first value past the 256-byte
  // key state.
  for (std::int32_t outside : {-1, 0, 256, 0x7FFFFFFF}) EXPECT_FALSE(input->KeyDown(outside)) << outside;

  // A failed read (the window lost the focus) reads as no key held.
  script.Focus = false;
  EXPECT_FALSE(input->Update(0));
  EXPECT_FALSE(input->KeyDown(DIK_MEDIASELECT));
}

// Buttons and directions share one table: low slots are buttons, and vdsUp and its like are the
// slots of the directions. A replaced key stops working at its old place, and Initialize brings
// the defaults back, so a program has to set its keys again after calling it.
TEST_F(VnidexKeys, AProgramPutsItsOwnKeysInTheTablesUntilTheNextInitialize) {
  TVNIDEX* input = MakeInput();
  EXPECT_EQ(input->PrimaryKeys(), TVNIDEX::DefaultPrimaryKeys());
  EXPECT_EQ(input->SecondaryKeys(), TVNIDEX::DefaultSecondaryKeys());
  EXPECT_EQ(TVNIDEX::DefaultPrimaryKeys()[0], DIK_Z);
  EXPECT_EQ(TVNIDEX::DefaultSecondaryKeys()[vdsUp], DIK_NUMPAD8);

  ASSERT_TRUE(input->SetPrimaryKey(0, DIK_RETURN));
  ASSERT_TRUE(input->SetSecondaryKey(vdsUp, DIK_W));
  ASSERT_TRUE(input->SetPrimaryKey(31, DIK_P));
  // One read covers three slots: Return as button 0 from the primary table, P as button 31, and W
  // as up from the secondary table, which gives Y = -32767.
  Hold({DIK_RETURN, DIK_W, DIK_P});
  input->Update(0);
  EXPECT_EQ(input->State().Buttons[0], 0x80);
  EXPECT_EQ(input->State().Buttons[31], 0x80);
  EXPECT_EQ(input->State().Y, -32767);
  Hold({DIK_Z, DIK_NUMPAD8});
  input->Update(0);
  EXPECT_EQ(input->State().Buttons[0], 0) << "Z was replaced";
  EXPECT_EQ(input->State().Y, 0) << "numeric pad 8 was replaced";

  const TVNIDKeyTable before = input->PrimaryKeys();
  // Two bad slots with a good code, then two bad codes with a good slot. Each must be refused with
  // the table left as it was.
  const std::pair<std::int32_t, std::int32_t> refused[] = {{-1, DIK_A}, {40, DIK_A}, {0, -1}, {0, 256}};
  for (const auto& [slot, code] : refused) {
    EXPECT_FALSE(input->SetPrimaryKey(slot, code)) << slot << " " << code;
    EXPECT_FALSE(input->SetSecondaryKey(slot, code)) << slot << " " << code;
  }
  EXPECT_EQ(input->PrimaryKeys(), before);

  input->Initialize();
  EXPECT_EQ(input->PrimaryKeys(), TVNIDEX::DefaultPrimaryKeys());
  EXPECT_EQ(input->SecondaryKeys(), TVNIDEX::DefaultSecondaryKeys());
}

// Follows one component through joining, leaving and coming back. Pads are told apart by instance,
// so when one goes, the flag, name and reading of the others must move down together with their
// number.
TEST_F(VnidexPads, PadsPluggedInAndOutJoinAndLeaveAtTheNextReadByInstance) {
  script.Joysticks = {{.Name = "First", .ForceFeedback = true}};
  script.Joysticks[0].State.rgbButtons[0] = 0x80;
  TVNIDEX* input = MakeInput();
  ASSERT_EQ(input->JoystickCount(), 1);

  // Nothing changed: a read enumerates nothing.
  input->Update(0);
  // These two are the force-feedback and the general pass of Initialize. Reads run each frame, so
  // they must not enumerate while the change counter stands still.
  EXPECT_EQ(script.CallsOf(TScriptedCall::EnumDevices).size(), 2u);

  script.Joysticks.push_back({.Name = "Second"});
  script.Joysticks[1].State.rgbButtons[1] = 0x80;
  // Raising the counter is how the script announces a change; the component compares it at the
  // next read, so the count stays at 1 until then.
  ++script.DeviceChanges;
  EXPECT_EQ(input->JoystickCount(), 1) << "before the next read";
  input->Update(0);
  EXPECT_EQ(input->JoystickCount(), 2);
  EXPECT_EQ(input->JoystickNames().Text(), "First\r\nSecond\r\n");
  EXPECT_TRUE(input->JoystickForceFeedback(2));
  EXPECT_FALSE(input->JoystickForceFeedback(3));

  // The first leaves: the second becomes device 2, with its own flag and reading.
  script.Joysticks[0].Attached = false;
  ++script.DeviceChanges;
  ASSERT_TRUE(input->Update(2));
  EXPECT_EQ(input->JoystickCount(), 1);
  EXPECT_EQ(input->JoystickNames().Text(), "Second\r\n");
  // Number 2 had force feedback while "First" held it. A flag left behind at the old position
  // would still answer true.
  EXPECT_FALSE(input->JoystickForceFeedback(2));
  EXPECT_FALSE(input->JoystickForceFeedback(3));
  EXPECT_EQ(input->State().Buttons[0], 0);
  EXPECT_EQ(input->State().Buttons[1], 0x80);
  EXPECT_FALSE(input->Update(3));
  // Keyboard, mouse and "Second".
  EXPECT_EQ(script.LiveDevices(), 3) << "the unplugged pad is released";

  // It comes back as a new instance and joins behind the one held.
  script.Joysticks.push_back({.Name = "First", .ForceFeedback = true});
  ++script.DeviceChanges;
  input->Update(0);
  // Force feedback decides the order at Initialize but not here: a pad that joins later goes to
  // the end, so the numbers of the pads in use stay the same.
  EXPECT_EQ(input->JoystickNames().Text(), "Second\r\nFirst\r\n");
  EXPECT_TRUE(input->JoystickForceFeedback(3));
  EXPECT_EQ(script.CallsOf(TScriptedCall::DirectInputCreate).size(), 1u) << "no new Initialize";
}

// Strength runs from 0 to 10000 (DI_FFNOMINALMAX), and a refused call must leave the pad as it
// was.
TEST_F(VnidexPads, RumbleStartsOnForceFeedbackPadsAndIsANoOpElsewhere) {
  script.Joysticks = {{.Name = "Rumbler", .ForceFeedback = true}, {.Name = "Plain"}};
  TVNIDEX* input = MakeInput();
  EXPECT_EQ(input->Rumble(2, 7500, 300), DI_OK);
  EXPECT_EQ(script.Joysticks[0].RumbleStrength, 7500u);
  EXPECT_EQ(script.Joysticks[0].RumbleMs, 300u);

  // Index, strength and expected result. Pad 3 is there but has no force feedback; 4 is past the
  // last pad and 1 is below the first; 10001 and -1 lie just outside the range of strengths.
  const std::int32_t refused[][3] = {
      {3, 5000, DIERR_UNSUPPORTED},  {4, 5000, DIERR_NOTFOUND},  {1, 5000, DIERR_NOTFOUND},
      {2, 10001, DIERR_INVALIDPARAM}, {2, -1, DIERR_INVALIDPARAM},
  };
  // Forgets the successful rumble above, so that the empty list below speaks for the refused ones.
  script.Calls.clear();
  for (const auto& [index, strength, result] : refused)
    EXPECT_EQ(input->Rumble(index, strength, 100), result) << index << " " << strength;
  EXPECT_TRUE(script.CallsOf(TScriptedCall::Rumble).empty()) << "nothing reached a device";
  EXPECT_EQ(script.Joysticks[0].RumbleStrength, 7500u);

  EXPECT_EQ(input->Rumble(2, 0, 0), DI_OK);
  EXPECT_EQ(script.Joysticks[0].RumbleStrength, 0u) << "strength 0 stops it";
}

// The loader is static, so it works without a component and follows the unit's switches, which the
// test sets directly. -1 stands for an unreadable file, as distinct from a count of mappings
// added.
TEST_F(VnidexPads, AMappingFileThatCannotBeReadIsReportedInBothLanguages) {
  const std::string missing = "no-such-dir/mappings.txt";
  vorn::vnidex::Switches.DebugMessage = true;
  EXPECT_EQ(TVNIDEX::AddGamepadMappingsFromFile(missing), -1);
  EXPECT_NE(std::string(VornGetError()).find(missing), std::string::npos) << VornGetError();
  EXPECT_EQ(LogLines(), std::vector<std::string>{LogLine(1, "ゲームパッドの対応表を読めませんでした: " + missing)});
  // Raising is turned on last because the calls above need the return value.
  vorn::vnidex::Switches.ExceptOnError = true;
  EXPECT_THROW(TVNIDEX::AddGamepadMappingsFromFile(missing), EVNID);
}

}  // namespace
