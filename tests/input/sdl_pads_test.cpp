// The input component on the SDL layer with SDL's virtual joysticks: a pad SDL knows as a game
// controller reads in the one layout, an unknown joystick raw, layouts come from a file in
// SDL's database format, pads join and leave while running, and rumble reaches the pad or is
// refused where it has none.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "input/vnidex.h"

namespace {

// What the rumble callback of a virtual pad received.
struct TRumbleSeen {
  int Calls = 0;
  Uint16 Low = 0;
  Uint16 High = 0;
};

int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  auto& seen = *static_cast<TRumbleSeen*>(userdata);
  ++seen.Calls;
  seen.Low = low;
  seen.High = high;
  return 0;
}

class SdlPads : public ::testing::Test {
 protected:
  // Holds the joystick subsystem for the whole test, so that its virtual pads outlive an
  // Initialize; the input component starts SDL on top of it.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Device numbers below count the virtual pads only.
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
  }
  void TearDown() override {
    if (input_) input_->Free();
    for (SDL_Joystick* j : opened_) SDL_JoystickClose(j);
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  }

  // Attaches a virtual joystick and opens it, so that the test can move its controls.
  SDL_Joystick* Attach(SDL_VirtualJoystickDesc desc) {
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    EXPECT_NE(j, nullptr) << SDL_GetError();
    opened_.push_back(j);
    return j;
  }
  static SDL_VirtualJoystickDesc Pad(const char* name, Uint16 type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
    SDL_VirtualJoystickDesc d{};
    d.type = type;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = name;
    return d;
  }
  static SDL_VirtualJoystickDesc Raw(const char* name) {
    SDL_VirtualJoystickDesc d{};
    d.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    d.naxes = 4;
    d.nbuttons = 6;
    d.nhats = 1;
    d.name = name;
    return d;
  }

  TVNIDEX& Input() {
    if (!input_) {
      input_ = CreateComponent<TVNIDEX>(nullptr);
      input_->SetDebugOption({});
      input_->SetBackGround(true);  // no window: only the background level can be had
      input_->SetDeadZone(0);
      input_->Initialize();
    }
    return *input_;
  }

  TVNIDEX* input_ = nullptr;
  std::vector<SDL_Joystick*> opened_;
};

TEST_F(SdlPads, AGameControllerReadsInTheOneLayout) {
  SDL_Joystick* pad = Attach(Pad("Virtual Pad"));
  ASSERT_TRUE(SDL_IsGameController(0)) << "SDL has no layout for its own virtual pad";
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -20000);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, 12000);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  for (int b : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_START,
                SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
    SDL_JoystickSetVirtualButton(pad, b, SDL_PRESSED);

  ASSERT_EQ(Input().JoystickCount(), 1);
  EXPECT_EQ(Input().JoystickNames()[0], "Virtual Pad");
  ASSERT_TRUE(Input().Update(2));
  const TVNIDState& s = Input().State();
  EXPECT_EQ(s.X, -20000);
  EXPECT_EQ(s.Y, 0);
  EXPECT_EQ(s.RY, 12000);
  EXPECT_EQ(s.Z, 0) << "a trigger at rest";
  EXPECT_EQ(s.RZ, 32767);
  EXPECT_EQ(s.POV[0], 4500u) << "up and right on the pad";
  std::string pressed;
  for (int b = 0; b < 32; ++b)
    if (s.Buttons[b] & 0x80) pressed += std::to_string(b) + " ";
  EXPECT_EQ(pressed, "1 5 7 ") << "east, right shoulder, start";
}

TEST_F(SdlPads, AnUnknownJoystickReadsRawUntilAMappingFileNamesIt) {
  SDL_Joystick* stick = Attach(Raw("Odd Stick"));
  ASSERT_FALSE(SDL_IsGameController(0));
  SDL_JoystickSetVirtualAxis(stick, 2, 20000);
  SDL_JoystickSetVirtualButton(stick, 3, SDL_PRESSED);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFT);
  ASSERT_TRUE(Input().Update(2));
  EXPECT_EQ(Input().State().Z, 20000);
  EXPECT_EQ(Input().State().Buttons[3], 0x80);
  EXPECT_EQ(Input().State().POV[0], 27000u);

  // A file as SDL's database has them: comments, other platforms' lines, this one's.
  char guid[33];
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick), guid, sizeof guid);
  // The database's GUIDs carry no name checksum (the second 16-bit word); SDL matches them so.
  for (int i = 4; i < 8; ++i) guid[i] = '0';
  const std::string path = std::string(::testing::TempDir()) + "vorn-mappings.txt";
  {
    std::ofstream file(path);
    file << "# Game controller mappings\n"
         << guid << ",Odd Stick,a:b3,b:b2,leftx:a2,lefty:a1,dpleft:h0.8,platform:Windows,\n"
         << guid << ",Odd Stick,a:b3,b:b2,leftx:a2,lefty:a1,righttrigger:a0,dpleft:h0.8,platform:Linux,\n";
  }
  EXPECT_EQ(TVNIDEX::AddGamepadMappingsFromFile(path), 1);
  std::remove(path.c_str());
  Input().Initialize();
  ASSERT_TRUE(Input().Update(2));
  EXPECT_EQ(Input().State().X, 20000) << "raw axis 2 is the left stick's X";
  EXPECT_EQ(Input().State().Z, 0);
  EXPECT_EQ(Input().State().Buttons[0], 0x80) << "raw button 3 is south";
  EXPECT_EQ(Input().State().Buttons[3], 0);
  EXPECT_EQ(Input().State().POV[0], 27000u);
}

TEST_F(SdlPads, PadsPluggedInAndOutJoinAndLeaveAtTheNextRead) {
  EXPECT_EQ(Input().JoystickCount(), 0);
  Attach(Pad("Late Pad"));
  Input().Update(0);
  ASSERT_EQ(Input().JoystickCount(), 1);
  EXPECT_EQ(Input().JoystickNames().Text(), "Late Pad\r\n");
  Attach(Raw("Later Stick"));
  Input().Update(0);
  EXPECT_EQ(Input().JoystickNames().Text(), "Late Pad\r\nLater Stick\r\n");

  // The first one goes: the other is device 2 now, by its instance, not its old index.
  SDL_JoystickClose(opened_[0]);
  opened_.erase(opened_.begin());
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
  SDL_JoystickSetVirtualButton(opened_[0], 4, SDL_PRESSED);
  ASSERT_TRUE(Input().Update(2));
  EXPECT_EQ(Input().JoystickCount(), 1);
  EXPECT_EQ(Input().JoystickNames().Text(), "Later Stick\r\n");
  EXPECT_EQ(Input().State().Buttons[4], 0x80);
  EXPECT_FALSE(Input().Update(3));
}

TEST_F(SdlPads, RumbleReachesAPadThatHasItAndIsRefusedWhereThereIsNone) {
  TRumbleSeen seen;
  SDL_VirtualJoystickDesc rumbler = Pad("Rumbler");
  rumbler.Rumble = RecordRumble;
  rumbler.userdata = &seen;
  Attach(rumbler);
  Attach(Pad("Still"));
  ASSERT_EQ(Input().JoystickCount(), 2);
  EXPECT_EQ(Input().JoystickNames().Text(), "Rumbler\r\nStill\r\n");
  EXPECT_TRUE(Input().JoystickForceFeedback(2));
  EXPECT_FALSE(Input().JoystickForceFeedback(3));

  EXPECT_EQ(Input().Rumble(2, DI_FFNOMINALMAX, 200), DI_OK);
  EXPECT_EQ(seen.Calls, 1);
  EXPECT_EQ(seen.Low, 0xFFFF);
  EXPECT_EQ(seen.High, 0xFFFF);
  EXPECT_EQ(Input().Rumble(2, DI_FFNOMINALMAX / 2, 200), DI_OK);
  EXPECT_EQ(seen.Low, 0x7FFF);
  EXPECT_EQ(Input().Rumble(3, DI_FFNOMINALMAX, 200), DIERR_UNSUPPORTED);
  EXPECT_EQ(seen.Calls, 2);
}

}  // namespace
