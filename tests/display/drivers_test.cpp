// Display drivers and depth buffers: the driver list, a driver chosen by its text, the search
// for a 3D accelerator in full screen, and the depth formats the set-up takes.
#include <gtest/gtest.h>

#include <regex>

#include "framework/detail/cp932.h"
#include "tests/display/d3d_fixture.h"

namespace vorn::test {
namespace {

// The two identifiers need only differ from each other; tests pass them to CapsLine to ask for a
// particular card's line.
constexpr GUID kPlainGuid{0x5A5A0001, 0x1, 0x2, {1, 1, 1, 1, 1, 1, 1, 1}};
constexpr GUID kAccelGuid{0x5A5A0002, 0x1, 0x2, {2, 2, 2, 2, 2, 2, 2, 2}};

// One flag sets the driver caps, the surface caps and hardware3D together, so the three cannot
// disagree. Video memory is 8 << 20, or 8388608 bytes.
vorn::plat::DriverDesc Driver(const GUID& guid, std::string description, std::string name, bool hardware3D) {
  vorn::plat::DriverDesc d;
  d.guid = guid;
  d.description = std::move(description);
  d.name = std::move(name);
  d.caps = hardware3D ? DDCAPS_3D : 0;
  d.surfaceCaps = hardware3D ? DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_ZBUFFER : 0;
  d.hardware3D = hardware3D;
  d.videoMemory = 8u << 20;
  return d;
}

// A 2D display card, a second 2D card and a 3D accelerator.
vorn::plat::AdapterConfig ThreeCards() {
  // The order matters to the search tests: the primary stays at index 0, and the plain card comes
  // before the accelerator, so the search has to reject one candidate before it finds the right
  // one.
  vorn::plat::AdapterConfig c = Machine(false, false);
  c.drivers.push_back(Driver(kPlainGuid, "Second Display", "display2", false));
  c.drivers.push_back(Driver(kAccelGuid, "3D Accelerator", "accel", true));
  return c;
}

class DriversTest : public D3DTest {
 protected:
  // The machine is a parameter so that derived suites can run the same helpers on other cards.
  explicit DriversTest(vorn::plat::AdapterConfig c = ThreeCards()) : D3DTest(std::move(c)) {}
  // The log without the lines of the set-up that follow the driver's "Caps:" line.
  Lines UpToCaps(const std::string& capsLine) {
    // The result ends with the caps line itself, which lets tests count back from the end. If the
    // line is missing, the test is marked failed and the whole log is returned, since stepping
    // past end() would be undefined.
    Lines log = LogMessages();
    auto at = std::find(log.begin(), log.end(), capsLine);
    EXPECT_NE(at, log.end()) << "no caps line";
    return Lines(log.begin(), at == log.end() ? at : at + 1);
  }
};

TEST_F(DriversTest, TheListHoldsEveryDriverTextInOrderAndIsLoggedAtCreation) {
  vorn::Switches.DetailedLog = true;  // the form's DebugOption applies only once it is loaded
  MakeForm();
  // The count is asserted first so that index 2 is known to exist. Entries read "description
  // (name)", and the primary is one of them.
  ASSERT_EQ(Vorn().Drivers->Count(), 3);
  EXPECT_EQ(Vorn().Drivers->Strings(2), "3D Accelerator (accel)");
  const Lines log = LogMessages();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(Lines(log.begin(), log.begin() + 3),
            Cp932({"Enumerated DDraw Driver ... Primary Display Driver (display)",
                   "Enumerated DDraw Driver ... Second Display (display2)", "Enumerated DDraw Driver ... 3D Accelerator (accel)"}));
}

// The rejected texts differ from the real one by letter case, by a missing name part, by one
// trailing space and by being empty, so neither a prefix match nor a case-blind one would pass.
TEST_F(DriversTest, ANamedDriverIsFoundOnlyByItsExactText) {
  MakeForm();
  const struct {
    const char* wanted;
    bool found;
  } cases[] = {{"3D Accelerator (accel)", true},  {"3d accelerator (accel)", false}, {"3D Accelerator", false},
               {"3D Accelerator (accel) ", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wanted);
    // Clearing per case leaves only that case's lines to look at: two for a driver that was found,
    // none for one that was not.
    ClearLog();
    vorn::plat::ComPtr<IDirectDraw7> dd = Vorn().CreateNamedDriver(c.wanted);
    ASSERT_EQ(bool(dd), c.found);
    const Lines log = LogMessages();
    if (!c.found) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], vorn::detail::Utf8ToCp932("DirectDrawオブジェクトを作成しました"));
    // The reference in upper-case hexadecimal, at least eight digits.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(log[1], m, std::regex(R"(Created DDraw Driver \.\.\. 3D Accelerator \(accel\) ([0-9A-F]{8,}))")))
        << log[1];
    // The logged number is read back and compared with the pointer returned, which shows that the
    // line describes this very object.
    EXPECT_EQ(std::stoull(m[1].str(), nullptr, 16), reinterpret_cast<std::uintptr_t>(dd.Get()));
    DDCAPS caps{};
    caps.dwSize = kSizeDDCAPS;
    ASSERT_EQ(dd->GetCaps(&caps, nullptr), DD_OK);
    EXPECT_TRUE(caps.dwCaps & DDCAPS_3D);  // the accelerator's object, not the primary's
  }
}

// "Long Driver (" is 13 bytes, so with 241 letters and the closing parenthesis the text is exactly
// 255 bytes.
const std::string kText255 = "Long Driver (" + std::string(241, 'x') + ")";

vorn::plat::AdapterConfig WithLongDriver(const std::string& name) {
  vorn::plat::AdapterConfig c = vorn::plat::StandardAdapterConfig();
  c.drivers.push_back(Driver(kAccelGuid, "Long Driver", name, true));
  return c;
}

class LongTextTest : public DriversTest {
 protected:
  LongTextTest() : DriversTest(WithLongDriver(std::string(241, 'x'))) {}
};

// Text after byte 255 of the wanted name is ignored, so the second lookup succeeds as well. Cut to
// 254 bytes, the name lacks its closing parenthesis and no longer equals the driver's text.
TEST_F(LongTextTest, AWantedTextIsComparedByItsFirst255Bytes) {
  ASSERT_EQ(kText255.size(), 255u);
  MakeForm();
  EXPECT_TRUE(Vorn().CreateNamedDriver(kText255));
  EXPECT_TRUE(Vorn().CreateNamedDriver(kText255 + "anything after the 255th byte"));
  EXPECT_FALSE(Vorn().CreateNamedDriver(kText255.substr(0, 254)));
  // A driver whose own text is longer than 255 bytes cannot be named.
  vorn::plat::ScopedAdapter longer(std::make_shared<vorn::plat::VirtualAdapter>(WithLongDriver(std::string(242, 'x'))));
  // This driver's text is 13 + 242 + 1 = 256 bytes. Cut to 255, the wanted name loses its
  // parenthesis and cannot equal the full text.
  EXPECT_FALSE(Vorn().CreateNamedDriver("Long Driver (" + std::string(242, 'x') + ")"));
}

TEST_F(DriversTest, ANamedDriverWhoseObjectCannotBeMadeIsNotFound) {
  MakeForm();
  ClearLog();
  // The text does match here; only the creation fails. The result is an empty pointer and, unlike
  // a failure during the full-screen search, nothing is logged.
  adapter_->Faults().FailCall("DirectDrawCreateEx", 1, DDERR_OUTOFMEMORY);
  EXPECT_FALSE(Vorn().CreateNamedDriver("3D Accelerator (accel)"));
  EXPECT_TRUE(LogMessages().empty());
}

TEST_F(DriversTest, FullScreenUsesTheNamedDriverOrFallsBackToTheDefault) {
  MakeForm();
  ClearLog();
  Vorn().ChangeDisplayMode(true, 640, 480, 32, 0, "Second Display (display2)");
  Lines log = UpToCaps(CapsLine(&kPlainGuid));
  ASSERT_GE(log.size(), 5u);
  // The "Created DDraw Driver" line ends in a reference that cannot be predicted, so the actual
  // line stands on both sides here and its fixed beginning is checked separately below. The range
  // stops before the caps line, which UpToCaps has already placed last.
  EXPECT_EQ(Lines(log.end() - 5, log.end() - 1),
            Cp932({"フルスクリーンで初期化を開始します", "指定されたドライバ Second Display (display2) を使用します",
                   "DirectDrawオブジェクトを作成しました", log[log.size() - 2]}));
  EXPECT_EQ(log[log.size() - 2].rfind("Created DDraw Driver ... Second Display (display2) ", 0), 0u);

  ClearLog();
  // Only the letter case differs from a real driver. The log first repeats the requested name,
  // then reports that it was not found, and the caps line is the primary's.
  Vorn().ChangeDisplayMode(true, 640, 480, 32, 0, "second display (display2)");
  log = UpToCaps(CapsLine());
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(Lines(log.end() - 5, log.end()),
            Cp932({"フルスクリーンで初期化を開始します", "指定されたドライバ second display (display2) を使用します",
                   "指定されたドライバが見つからなかったので、デフォルトのドライバを使用します",
                   "DirectDrawオブジェクトを作成しました", CapsLine()}));

  // In a window the name is not used.
  ClearLog();
  Vorn().ChangeDisplayMode(false, 320, 240, 0, 0, "3D Accelerator (accel)");
  log = UpToCaps(CapsLine());
  EXPECT_EQ(Lines(log.end() - 3, log.end()),
            Cp932({"ウィンドウモードで初期化を開始します", "DirectDrawオブジェクトを作成しました", CapsLine()}));
}

// The primary is enumerated but not test-created. The plain card is created, found to lack 3D and
// released; the accelerator's test object is kept as the display's own, so no ordinary creation
// line follows. Enumeration lines in this search carry the description without the name in
// parentheses.
TEST_F(DriversTest, FullScreenWith3DAdoptsTheFirstSecondaryDriverWithHardware3D) {
  Start();
  ClearLog();
  Vorn().ChangeDisplayMode(true, 640, 480, 32, 0);
  const std::string caps = CapsLine(&kAccelGuid);
  const Lines log = UpToCaps(caps);
  const Lines expected = Cp932({"フルスクリーンで初期化を開始します", "デフォルトのドライバを使用します",
                                "Enumerated DDraw Driver ... Primary Display Driver",
                                "Enumerated DDraw Driver ... Second Display", "DirectDrawオブジェクトをテスト作成しました",
                                "テスト用DirectDrawオブジェクトを解放しました", "Enumerated DDraw Driver ... 3D Accelerator",
                                "DirectDrawオブジェクトをテスト作成しました", "テスト作成されたDirectDrawオブジェクトを採用します", caps});
  ASSERT_GE(log.size(), expected.size());
  // Only the tail is compared, because the lines releasing the previous set-up come before it.
  EXPECT_EQ(Lines(log.end() - std::ptrdiff_t(expected.size()), log.end()), expected);
  EXPECT_TRUE(Vorn().Hardware3D);
  EXPECT_TRUE(Vorn().HardwareAccelerated);  // the accelerator's HAL device
}

TEST_F(DriversTest, AFailedTestCreationWithoutHaltSkipsThatDriver) {
  // Leaving out ddoHaltOnError is what lets the search go on after the failed creation.
  Start([](TVorn& v) { v.SetDebugOption({ddoDebugMessage, ddoDetailedLog}); });
  ClearLog();
  // The search makes no test object for the primary, so the first creation after this point
  // belongs to the second card.
  adapter_->Faults().FailCall("DirectDrawCreateEx", 1, DDERR_GENERIC);  // the second card's
  Vorn().ChangeDisplayMode(true, 640, 480, 32, 0);
  const Lines log = LogMessages();
  const Lines wanted = Cp932({"Enumerated DDraw Driver ... Second Display",
                              ErrorLine("DirectDrawオブジェクトの作成に失敗しました", DDERR_GENERIC),
                              "Enumerated DDraw Driver ... 3D Accelerator", "DirectDrawオブジェクトをテスト作成しました",
                              "テスト作成されたDirectDrawオブジェクトを採用します"});
  // The search looks for an unbroken run, so the accelerator's enumeration has to follow the
  // failure line directly.
  EXPECT_NE(std::search(log.begin(), log.end(), wanted.begin(), wanted.end()), log.end());
  EXPECT_TRUE(Vorn().D3DDevice);
}

using DriversDeathTest = DriversTest;

TEST_F(DriversDeathTest, AFailedTestCreationWithHaltEndsTheProgram) {
  // In this style the child process runs the test again from the start. It has the same test name,
  // so it writes to the log file that the parent reads afterwards.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs only in the child. If the search carried on, the block would end without
  // exiting and the death test would fail, showing the printed text; the empty pattern accepts
  // whatever the child writes to stderr.
  EXPECT_EXIT(
      {
        Start();
        adapter_->Faults().FailCall("DirectDrawCreateEx", 1, DDERR_GENERIC);
        Vorn().ChangeDisplayMode(true, 640, 480, 32, 0);
        std::fprintf(stderr, "the search went on\n");
      },
      ::testing::ExitedWithCode(VornHaltExitCode), "");
  // The search stopped at the failure; the orderly halt then released the display.
  const Lines log = LogMessages();
  const Lines wanted = Cp932({ErrorLine("DirectDrawオブジェクトの作成に失敗しました", DDERR_GENERIC),
                              "…DirectDraw/3D関連オブジェクトを全て解放します…"});
  EXPECT_NE(std::search(log.begin(), log.end(), wanted.begin(), wanted.end()), log.end());
}

class PrimaryOnlyTest : public DriversTest {
 protected:
  PrimaryOnlyTest() : DriversTest(Machine(true, true)) {}
};

TEST_F(PrimaryOnlyTest, TheSearchWithOnlyThePrimaryDriverCreatesAndAdoptsNothing) {
  Start();
  ClearLog();
  Vorn().ChangeDisplayMode(true, 640, 480, 32, 0);
  const Lines log = UpToCaps(CapsLine());
  ASSERT_GE(log.size(), 5u);
  // The primary appears in the enumeration, yet no test-creation line follows it; the ordinary
  // creation line shows that the default path was taken.
  EXPECT_EQ(Lines(log.end() - 5, log.end()),
            Cp932({"フルスクリーンで初期化を開始します", "デフォルトのドライバを使用します",
                   "Enumerated DDraw Driver ... Primary Display Driver", "DirectDrawオブジェクトを作成しました", CapsLine()}));
}

TEST_F(DriversTest, Hardware3DNeedsBoth3DAndTextureCapabilities) {
  // The second and third cases each lack one of the two needed bits, and a 3D device surface does
  // not stand in for textures. The last has both bits but its GetCaps fails, which counts as no
  // hardware 3D.
  const struct {
    DWORD caps, surfaceCaps;
    bool failCall;
    bool expected;
  } cases[] = {{DDCAPS_3D, DDSCAPS_TEXTURE, false, true},
               {DDCAPS_3D, DDSCAPS_3DDEVICE, false, false},
               {0, DDSCAPS_TEXTURE, false, false},
               {DDCAPS_3D, DDSCAPS_TEXTURE, true, false}};
  for (const auto& c : cases) {
    vorn::plat::AdapterConfig config = Machine(false, false);
    config.drivers[0].caps = c.caps;
    config.drivers[0].surfaceCaps = c.surfaceCaps;
    // A new machine replaces the fixture's for one pass of the loop. It is declared before dd, so
    // the driver object is released before the machine is taken away.
    vorn::plat::ScopedAdapter machine(std::make_shared<vorn::plat::VirtualAdapter>(config));
    vorn::plat::ComPtr<IDirectDraw7> dd;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    if (c.failCall) machine->Faults().FailCall("GetCaps", 1, DDERR_GENERIC);
    EXPECT_EQ(HasHardware3D(dd.Get()), c.expected) << c.caps << " " << c.surfaceCaps << " " << c.failCall;
  }
}

// Depth formats: the first whose flags are exactly the wanted word, in the platform's order.
struct DepthCase {
  const char* name;
  TD3DOptions options;
  // The depth lines expected in the log, as UTF-8; empty when the options ask for no depth buffer.
  Lines lines;
};

class DepthFormatTest : public D3DTest, public ::testing::WithParamInterface<DepthCase> {
 protected:
  DepthFormatTest() : D3DTest(Formats()) {}
  static vorn::plat::AdapterConfig Formats() {
    vorn::plat::AdapterConfig c = vorn::plat::StandardAdapterConfig();
    DDPIXELFORMAT extra = vorn::plat::DepthFormat(16, 0);
    extra.dwFlags |= DDPF_ZPIXELS;  // Z with an extra flag bit
    // The 16-bit Z format with the additional flag stands first and the stencil format second.
    // Code that only tested for the Z bit would take one of those instead of the plain 32-bit Z
    // format expected for MakeZBuffer alone.
    c.depthFormats = {extra, vorn::plat::DepthFormat(32, 8), vorn::plat::DepthFormat(32, 0)};
    return c;
  }
};

TEST_P(DepthFormatTest, TheSetUpTakesTheFirstFormatWithExactlyTheWantedFlags) {
  Start([](TVorn& v) { v.D3DOptions = GetParam().options; });
  EXPECT_EQ(SetUpLines(false), Cp932(Concat({GetParam().lines, {"T&L HALデバイスを使用します", "ハードウェアアクセラレーション可"}})));
}

// The case names become part of the test names and so of the log file names, which means they must
// be unique and alphanumeric. Asking for both buffers is expected to give the same format as
// asking for stencil alone.
INSTANTIATE_TEST_SUITE_P(
    Options, DepthFormatTest,
    ::testing::Values(DepthCase{"ZSkipsExtraFlagBits", {MakeZBuffer}, DepthLines(32, 0)},
                      DepthCase{"BothMeansStencilOnly", {MakeZBuffer, MakeStencilBuffer}, DepthLines(32, 8)},
                      DepthCase{"Stencil", {MakeStencilBuffer}, DepthLines(32, 8)},
                      DepthCase{"Neither", {}, {}}),
    [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

TEST_F(D3DTest, WithoutADepthRequestNoDepthFormatIsAskedFor) {
  Start([](TVorn& v) { v.D3DOptions = {}; });
  // The fault serves as a probe. A depth enumeration during the set-up would use it up, and the
  // direct call at the end would then no longer return the error.
  adapter_->Faults().FailCall("EnumZBufferFormats", 1, DDERR_GENERIC);
  SetUpLines(false);
  EXPECT_FALSE(Vorn().DepthBuffer);
  // The fault is still waiting: the set-up never enumerated.
  DDPIXELFORMAT f{};
  EXPECT_EQ(Vorn().D3D->EnumZBufferFormats(IID_IDirect3DHALDevice, EnumZBufferFormat, &f), DDERR_GENERIC);
}

class NoStencilTest : public D3DTest {
 protected:
  NoStencilTest() : D3DTest(ZOnly()) {}
  static vorn::plat::AdapterConfig ZOnly() {
    vorn::plat::AdapterConfig c = vorn::plat::StandardAdapterConfig();
    // The single format has no stencil bits, so a stencil request cannot be met on this machine.
    c.depthFormats = {vorn::plat::DepthFormat(16, 0)};
    return c;
  }
};

TEST_F(NoStencilTest, EveryCandidateFailsWithTheStencilLineAndNoDeviceIsMade) {
  Start([](TVorn& v) { v.D3DOptions = {MakeStencilBuffer}; });
  const std::string failed = "ステンシルバッファの作成に失敗しました";
  // The stencil failure is logged six times in all. Only the first two are followed by a line
  // naming the device that went without its buffer; the other four stand alone before the closing
  // line about acceleration.
  EXPECT_EQ(SetUpLines(false), Cp932({failed, "T&L HALデバイス用Zバッファが作れません", failed, "HALデバイス用Zバッファが作れません",
                                      failed, failed, failed, failed, "ハードウェアアクセラレーション不可"}));
  EXPECT_FALSE(Vorn().D3DDevice);
  EXPECT_FALSE(Vorn().DepthBuffer);
}

}  // namespace
}  // namespace vorn::test
