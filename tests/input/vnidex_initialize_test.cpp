// Making, configuring and releasing the devices: the order of Initialize, the joystick
// enumeration, the failures of each step under each option set, streaming and the design-time
// refusal.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "framework/detail/form_reader.h"
#include "framework/last_error.h"
#include "input/devices/dinput_keys.h"
#include "tests/input/vnidex_fixture.h"

using vorn::detail::ReadRootComponent;

using namespace vorn::devices;

namespace {

using VnidexInit = VnidexFixture;

// Collects the argument of each scripted call of one kind that went to one device, in call order,
// so a test can compare kind, count and order of the arguments in a single expectation.
std::vector<DWORD> ArgsOf(const TScriptedInput& script, TScriptedCall call, const std::string& device) {
  std::vector<DWORD> args;
  for (const auto& c : script.CallsOf(call))
    if (c.Device == device) args.push_back(c.Arg);
  return args;
}

// Runs Initialize once with the background switch off and once with it on, and reads the calls the
// scripted layer recorded. The call list is cleared at the start of each pass and the component
// freed at its end, so what is compared belongs to one component.
TEST_F(VnidexInit, SetsCooperativeLevelsRangesAndAcquiresByTheBackgroundSwitch) {
  script.Joysticks.push_back({.Name = "Pad"});
  for (bool background : {false, true}) {
    script.Calls.clear();
    TVNIDEX* input = MakeInput(false);
    input->SetBackGround(background);
    input->Initialize();
    const DWORD mode = background ? DISCL_BACKGROUND : DISCL_FOREGROUND;
    EXPECT_EQ(ArgsOf(script, TScriptedCall::SetCooperativeLevel, "keyboard"),
              std::vector<DWORD>{DISCL_NONEXCLUSIVE | mode});
    // The mouse stays at the foreground level in both passes; the switch moves the keyboard and
    // the joystick only.
    EXPECT_EQ(ArgsOf(script, TScriptedCall::SetCooperativeLevel, "mouse"),
              std::vector<DWORD>{DISCL_NONEXCLUSIVE | DISCL_FOREGROUND});
    EXPECT_EQ(ArgsOf(script, TScriptedCall::SetCooperativeLevel, "joystick0"),
              std::vector<DWORD>{DISCL_EXCLUSIVE | mode});
    // Eight property calls whose arguments step by 4, the size of one LONG in the joystick state:
    // an offset for each axis from lX at 0 to the second slider at 28. An axis left out would keep
    // the range its driver gives it.
    EXPECT_EQ(ArgsOf(script, TScriptedCall::SetProperty, "joystick0"),
              (std::vector<DWORD>{0, 4, 8, 12, 16, 20, 24, 28}));
    // The force-feedback pass has to come before the general one. It puts those joysticks at the
    // front of the list and lets them win over a plain one of the same name.
    EXPECT_EQ(ArgsOf(script, TScriptedCall::EnumDevices, ""),
              (std::vector<DWORD>{DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK, DIEDFL_ATTACHEDONLY}));
    // The joystick is acquired as it is found; the keyboard and then the mouse at the end.
    std::vector<std::string> acquired;
    for (const auto& c : script.CallsOf(TScriptedCall::Acquire)) acquired.push_back(c.Device);
    EXPECT_EQ(acquired, (std::vector<std::string>{"joystick0", "keyboard", "mouse"}));
    input->Free();
  }
}

// Three joysticks are scripted but two are held. The first pass finds the force-feedback "Pad";
// the second meets both pads and "Stick", and adds just "Stick" because the name "Pad" is taken.
// Different buttons are pressed on the two pads so that the reading shows which of them is held.
TEST_F(VnidexInit, ASameNamedJoystickWithForceFeedbackIsHeldInsteadOfTheOther) {
  script.Joysticks = {{.Name = "Pad"}, {.Name = "Pad", .ForceFeedback = true}, {.Name = "Stick"}};
  script.Joysticks[0].State.rgbButtons[0] = 0x80;
  script.Joysticks[1].State.rgbButtons[1] = 0x80;
  TVNIDEX* input = MakeInput();
  ASSERT_EQ(input->JoystickCount(), 2);
  EXPECT_EQ(input->JoystickNames().Text(), "Pad\r\nStick\r\n");
  EXPECT_TRUE(input->JoystickForceFeedback(2));
  EXPECT_FALSE(input->JoystickForceFeedback(3));
  // Joysticks are numbered from 2, so two of them answer to 2 and 3. The numbers here are those
  // below 2, the first one past the end, the last possible slot (17), the one behind it, and a
  // negative one; each must answer false rather than index the list.
  for (int n : {0, 1, 4, 17, 18, -1}) EXPECT_FALSE(input->JoystickForceFeedback(n)) << n;
  ASSERT_TRUE(input->Update(2));
  EXPECT_EQ(input->State().Buttons[1], 0x80);  // the force-feedback one
  EXPECT_EQ(input->State().Buttons[0], 0);
  EXPECT_EQ(script.LiveDevices(), 4);  // keyboard, mouse, two joysticks
}

// Eighteen joysticks for sixteen places. J17, the one with force feedback, is taken in the first
// pass, then J0 to J14 fill the other fifteen, so name 15 is J14 while J15 and J16 are left out.
TEST_F(VnidexInit, SixteenJoysticksAtMostWithTheForceFeedbackOnesFirst) {
  for (int k = 0; k < 18; ++k) script.Joysticks.push_back({.Name = "J" + std::to_string(k), .ForceFeedback = k == 17});
  TVNIDEX* input = MakeInput();
  ASSERT_EQ(input->JoystickCount(), 16);
  EXPECT_EQ(input->JoystickNames()[0], "J17");
  EXPECT_EQ(input->JoystickNames()[15], "J14");
  EXPECT_TRUE(input->JoystickForceFeedback(2));
  // Sixteen joysticks plus keyboard and mouse: the two left out must not stay alive as devices.
  EXPECT_EQ(script.LiveDevices(), 18);
  // The last joystick is number 17, which is 2 + 15.
  EXPECT_TRUE(input->Update(17));
  EXPECT_FALSE(input->Update(18));
}

// One joystick whose creation fails must not cost the program the next one, nor leave an empty
// place in the numbering: "Pad" takes index 0 of the names.
TEST_F(VnidexInit, AJoystickThatCannotBeMadeIsSkippedSilently) {
  ApplyVNIDDebugOption({dioDebugMessage});
  script.Joysticks = {{.Name = "Broken", .FailCreate = true}, {.Name = "Pad"}};
  TVNIDEX* input = MakeInput(false);
  // The constructor sets the switches back to its own defaults, so messages are turned on again
  // once the component exists. Without this the empty log below would prove nothing.
  input->SetDebugOption({dioDebugMessage});
  input->Initialize();
  EXPECT_EQ(input->JoystickCount(), 1);
  EXPECT_EQ(input->JoystickNames()[0], "Pad");
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(VnidexInit, ARefusedExclusiveLevelFallsBackWithoutAReport) {
  script.Joysticks.push_back({.Name = "Pad"});
  // The last field ties the fault to requests that carry DISCL_EXCLUSIVE. The first request is
  // refused and the second, with DISCL_NONEXCLUSIVE, goes through, which is why the joystick can
  // still be read afterwards.
  script.Faults.push_back(
      {TScriptedCall::SetCooperativeLevel, DIDEVTYPE_JOYSTICK, DIERR_OTHERAPPHASPRIO, -1, DISCL_EXCLUSIVE});
  TVNIDEX* input = MakeInput(false);
  input->SetDebugOption({dioDebugMessage});
  input->Initialize();
  EXPECT_EQ(ArgsOf(script, TScriptedCall::SetCooperativeLevel, "joystick0"),
            (std::vector<DWORD>{DISCL_EXCLUSIVE | DISCL_FOREGROUND, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND}));
  EXPECT_TRUE(LogLines().empty());
  EXPECT_TRUE(input->Update(2));
}

// The live count tells a release from a leak: three devices before, then keyboard, mouse and two
// joysticks make four. Had the old devices been kept, it would be seven.
TEST_F(VnidexInit, InitializeAgainReleasesEverythingFirstAndFindsNewJoysticks) {
  script.Joysticks.push_back({.Name = "Pad"});
  TVNIDEX* input = MakeInput();
  EXPECT_EQ(script.LiveDevices(), 3);
  script.Joysticks.push_back({.Name = "Plugged later"});
  input->Initialize();
  EXPECT_EQ(script.LiveDevices(), 4);
  EXPECT_EQ(input->JoystickNames().Text(), "Pad\r\nPlugged later\r\n");
}

// Each device is unacquired just before its own release, in the order keyboard, mouse, joysticks.
TEST_F(VnidexInit, DestroyUnacquiresAndReleasesEachDeviceInOrder) {
  script.Joysticks = {{.Name = "A"}, {.Name = "B"}};
  TVNIDEX* input = MakeInput();
  // Drops the calls of Initialize so that the list holds what Free does and nothing else.
  script.Calls.clear();
  input->Free();
  EXPECT_EQ(script.LiveDevices(), 0);
  std::vector<std::string> seen;
  // Whatever is not an Unacquire is written down as a release, so a stray call of another kind
  // would add an entry and fail the comparison too.
  for (const auto& c : script.Calls)
    seen.push_back((c.Call == TScriptedCall::Unacquire ? "unacquire " : "release ") + c.Device);
  EXPECT_EQ(seen, (std::vector<std::string>{"unacquire keyboard", "release keyboard", "unacquire mouse",
                                            "release mouse", "unacquire joystick0", "release joystick0",
                                            "unacquire joystick1", "release joystick1"}));
}

// One failing step of Initialize and the message it is reported with.
struct TFailingStep {
  // Fields a row leaves out take the defaults of the scripted layer; the error code the tests
  // expect from them is 80004005.
  TScriptedFault Fault;
  // The Japanese text as the log and the exception carry it, still without the error code, which
  // Reported appends.
  const char* Message;
  const char* English;  // the last error's text
};

// The three cooperative-level rows share one Japanese message, so just the English text tells
// which device failed. A new reported step in Initialize needs a row here to be covered by the
// three tests below.
const TFailingStep kSteps[] = {
    {{TScriptedCall::DirectInputCreate}, "DirectInputの作成に失敗しました", "Cannot create the DirectInput object"},
    {{TScriptedCall::CreateDevice, DIDEVTYPE_KEYBOARD}, "DirectInputDevice(キーボード)の作成に失敗しました",
     "Cannot create the keyboard device"},
    {{TScriptedCall::SetDataFormat, DIDEVTYPE_KEYBOARD},
     "DirectInputDeviceのデータフォーマット(キーボード)の指定に失敗しました", "Cannot set the keyboard's data format"},
    {{TScriptedCall::SetCooperativeLevel, DIDEVTYPE_KEYBOARD}, "DirectInputDeviceの協調レベルの設定に失敗しました",
     "Cannot set the keyboard's cooperative level"},
    {{TScriptedCall::CreateDevice, DIDEVTYPE_MOUSE}, "DirectInputDevice(マウス)の作成に失敗しました",
     "Cannot create the mouse device"},
    {{TScriptedCall::SetDataFormat, DIDEVTYPE_MOUSE},
     "DirectInputDeviceのデータフォーマット(マウス)の指定に失敗しました", "Cannot set the mouse's data format"},
    {{TScriptedCall::SetCooperativeLevel, DIDEVTYPE_MOUSE}, "DirectInputDeviceの協調レベルの設定に失敗しました",
     "Cannot set the mouse's cooperative level"},
    {{TScriptedCall::SetDataFormat, DIDEVTYPE_JOYSTICK},
     "DirectInputDeviceのデータフォーマット(ジョイスティック)の指定に失敗しました",
     "Cannot set the data format of joystick \"Pad\""},
    // Both the exclusive and the non-exclusive level refused.
    {{TScriptedCall::SetCooperativeLevel, DIDEVTYPE_JOYSTICK}, "DirectInputDeviceの協調レベルの設定に失敗しました",
     "Cannot set the cooperative level of joystick \"Pad\""},
};

// Runs its tests once for each row of kSteps, with one joystick attached and the row's fault armed
// before any component exists. The joystick has to be there, or the rows that fail on a joystick
// would never be reached.
class VnidexInitFailure : public VnidexFixture, public ::testing::WithParamInterface<TFailingStep> {
 protected:
  // The base goes first: it installs the scripted factory and makes the form that MakeInput needs.
  void SetUp() override {
    VnidexFixture::SetUp();
    script.Joysticks.push_back({.Name = "Pad"});
    script.Faults.push_back(GetParam().Fault);
  }
  std::string Reported() const { return std::string(GetParam().Message) + "(Error Code(80004005))"; }
};

// With messages as the sole switch, a failure is logged and Initialize carries on. One line is
// expected in total, so the later steps must not report the missing object a second time.
TEST_P(VnidexInitFailure, IsLoggedAndTheRestGoesOnWithoutTheMissingObjects) {
  TVNIDEX* input = MakeInput(false);
  input->SetDebugOption({dioDebugMessage});
  input->Initialize();
  EXPECT_EQ(LogLines(), std::vector<std::string>{LogLine(1, Reported())});
  EXPECT_STREQ(VornGetError(), (std::string(GetParam().English) + "(Error Code(80004005))").c_str());
  // Reads touch only what exists; a device without its format or level reads nothing.
  for (std::int32_t index : {0, 1, 2}) input->Update(index);
  const bool made = GetParam().Fault.Call != TScriptedCall::DirectInputCreate;
  // Without DirectInput there are no devices at all. A device that could not be created leaves the
  // two others; one that was created but refused its format or level is still held, so three
  // remain.
  EXPECT_EQ(script.LiveDevices(), made ? (GetParam().Fault.Call == TScriptedCall::CreateDevice ? 2 : 3) : 0);
}

// When halting and raising are both set, raising wins: the exception reaches the caller and the
// process lives on. Nothing is logged because dioDebugMessage is off.
TEST_P(VnidexInitFailure, RaisesEvnidWithExceptOnError) {
  TVNIDEX* input = MakeInput(false);
  input->SetDebugOption({dioHaltOnError, dioExceptOnError});
  try {
    input->Initialize();
    ADD_FAILURE() << "no EVNID";
  } catch (const EVNID& e) {
    EXPECT_EQ(e.Message(), Reported());
  }
  EXPECT_TRUE(LogLines().empty());
}

// The line must be in the log before the process ends, as nothing can write it afterwards.
TEST_P(VnidexInitFailure, EndsTheProgramWithExitCodeZeroWithHaltOnError) {
  // The threadsafe style starts the test program anew for the child instead of going on from a
  // bare fork, so the child runs SetUp itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TVNIDEX* input = MakeInput(false);
  input->SetDebugOption({dioHaltOnError, dioDebugMessage});
  EXPECT_EXIT(input->Initialize(), ::testing::ExitedWithCode(VornHaltExitCode), "");
  // The child wrote this line; the parent finds it because both derive the same file name from the
  // test's name.
  EXPECT_EQ(LogLines(), std::vector<std::string>{LogLine(1, Reported())});
}

// Nine rows and three tests make 27 runs.
INSTANTIATE_TEST_SUITE_P(EachStep, VnidexInitFailure, ::testing::ValuesIn(kSteps));

// A failed step ends Initialize early: for DirectInput itself with halting off, for any step
// when it raises.
TEST_F(VnidexInit, AFailedInitializeAgainLeavesNoJoystickCountedNamedOrFlagged) {
  script.Joysticks = {{.Name = "Wheel", .ForceFeedback = true}, {.Name = "Pad"}};
  TVNIDEX* input = MakeInput(false);
  // The 1 lets each fault strike a single time. That matters because the fault list is not emptied
  // between passes, and the first Initialize of the second pass has to succeed.
  const std::pair<TScriptedFault, TVNIDDebugOption> failures[] = {
      {{TScriptedCall::DirectInputCreate, 0, DIERR_GENERIC, 1}, {}},
      {{TScriptedCall::CreateDevice, DIDEVTYPE_KEYBOARD, DIERR_GENERIC, 1}, {dioExceptOnError}},
  };
  for (const auto& [fault, option] : failures) {
    // Clears the option of the previous pass, and in the first pass the default dioHaltOnError,
    // which would end the test program on a failure.
    input->SetDebugOption({});
    input->Initialize();
    ASSERT_EQ(input->JoystickCount(), 2);
    ASSERT_TRUE(input->JoystickForceFeedback(2));
    input->SetDebugOption(option);
    script.Faults = {fault};
    try {
      // The first pair returns normally and the second throws; the same state is expected after
      // both, so joysticks from the earlier Initialize must be gone before the failing step is
      // reached.
      input->Initialize();
    } catch (const EVNID&) {
    }
    EXPECT_EQ(input->JoystickCount(), 0);
    EXPECT_EQ(input->JoystickNames().Count(), 0);
    EXPECT_FALSE(input->JoystickForceFeedback(2));
    EXPECT_FALSE(input->Update(2));
  }
}

// The description says nothing of AutoInitialize, so its default of true applies and the devices
// are made while the form is being read, without a call from the test.
TEST_F(VnidexInit, AFormDescriptionCreatesItAndItsLoadedInitializes) {
  ReadRootComponent(*form, R"(object Form1: TForm
  object VNIDEX1: TVNIDEX
    DebugOption = [dioHaltOnError]
  end
end
)",
                    "unit1.dfm");
  auto* input = dynamic_cast<TVNIDEX*>(form->FindComponent("VNIDEX1"));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->DebugOption(), TVNIDDebugOption{dioHaltOnError});
  EXPECT_TRUE(vorn::vnidex::Switches.HaltOnError);
  EXPECT_FALSE(vorn::vnidex::Switches.DebugMessage);
  EXPECT_EQ(input->DeadZone(), 5);
  // Keyboard and mouse; no joystick is scripted here.
  EXPECT_EQ(script.LiveDevices(), 2);
  Hold({DIK_UP});
  EXPECT_TRUE(input->Update(0));
}

// Gives each property a value other than its default, so a property that was not streamed would
// show.
TEST_F(VnidexInit, EveryPublishedPropertyStreamsAndLoadedReappliesDebugOption) {
  ReadRootComponent(*form, R"(object Form1: TForm
  object In1: TVNIDEX
    DebugOption = [dioDebugMessage, dioExceptOnError]
    DeadZone = 20
    AutoInitialize = False
    BackGround = True
  end
end
)",
                    "other.dfm");
  auto* input = dynamic_cast<TVNIDEX*>(form->FindComponent("In1"));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->DebugOption(), (TVNIDDebugOption{dioDebugMessage, dioExceptOnError}));
  EXPECT_EQ(input->DeadZone(), 20);
  EXPECT_FALSE(input->AutoInitialize());
  EXPECT_TRUE(input->BackGround());
  EXPECT_TRUE(script.Calls.empty());  // not initialised
  EXPECT_TRUE(vorn::vnidex::Switches.ExceptOnError);

  // The unit's switches belong to whichever component set them last; Loaded sets them again.
  ApplyVNIDDebugOption({});
  input->Loaded();
  EXPECT_TRUE(vorn::vnidex::Switches.DebugMessage && vorn::vnidex::Switches.ExceptOnError && !vorn::vnidex::Switches.HaltOnError);
}

TEST_F(VnidexInit, TheConstructorAppliesTheDefaultsThroughTheSetter) {
  // Sets the switches to the opposite of the defaults first. A constructor that filled its own
  // field without going through the setter would leave them so and fail below.
  ApplyVNIDDebugOption({dioDebugMessage, dioExceptOnError});
  TVNIDEX* input = MakeInput(false);
  EXPECT_EQ(input->DebugOption(), TVNIDDebugOption{dioHaltOnError});
  EXPECT_TRUE(vorn::vnidex::Switches.HaltOnError && !vorn::vnidex::Switches.DebugMessage && !vorn::vnidex::Switches.ExceptOnError);
  EXPECT_EQ(input->DeadZone(), 5);
  EXPECT_TRUE(input->AutoInitialize());
  EXPECT_FALSE(input->BackGround());
}

TEST_F(VnidexInit, TheFormDesignerRefusesASecondInputComponentOnAForm) {
  form->SetDesigning(true);
  TVNIDEX* first = MakeInput(false);
  try {
    MakeInput(false);
    ADD_FAILURE() << "a second component was accepted";
  } catch (const Exception& e) {
    // typeid on the reference gives the type actually thrown, so a derived exception such as EVNID
    // would fail here although the handler catches it.
    EXPECT_EQ(typeid(e), typeid(Exception));
    EXPECT_EQ(e.Message(), "VNIDEXコンポーネントを、同一フォームに2つ以上貼る事はできません");
  }
  // The refused component must not stay behind in the form's list.
  EXPECT_EQ(form->ComponentCount(), 1);
  first->Loaded();  // in the designer no device is ever made
  EXPECT_TRUE(script.Calls.empty());

  form->SetDesigning(false);
  MakeInput(false);  // at run time a second one is allowed
  EXPECT_EQ(form->ComponentCount(), 2);
}

}  // namespace
