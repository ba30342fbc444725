// The 3D set-up of a display initialisation: the device candidates from T&L HAL down to the
// reference rasterizer with their depth buffers, the Retained Mode objects, the release order,
// and every platform call of the set-up failing, read back from the log line by line.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/display/d3d_fixture.h"

namespace vorn::test {
namespace {

const std::string kAccelerated = "ハードウェアアクセラレーション可";
const std::string kNotAccelerated = "ハードウェアアクセラレーション不可";

using D3DSetUpTest = D3DTest;

TEST_F(D3DSetUpTest, TheDefaultMachineGetsTheTnLHalDeviceAndNoRetainedModeDevice) {
  Start();
  EXPECT_EQ(SetUpLines(false), Cp932(Concat({DepthLines(16, 0), {"T&L HALデバイスを使用します", kAccelerated}})));
  TVorn& v = Vorn();
  EXPECT_TRUE(v.D3D && v.D3DDevice && v.D3DRM && v.DepthBuffer);
  EXPECT_EQ(v.DeviceKind, 0);
  EXPECT_TRUE(v.HardwareAccelerated);
  EXPECT_FALSE(v.D3DRMDevice);  // kind 0 makes none
  EXPECT_EQ(v.DepthBuffer->FWidth, 320);
  DDSCAPS2 caps{};
  ASSERT_EQ(v.DepthBuffer->FSurface->GetCaps(&caps), DD_OK);
  EXPECT_TRUE(caps.dwCaps & DDSCAPS_VIDEOMEMORY);
}

TEST_F(D3DSetUpTest, HalIsFoundAfterAFailedTnLHalDeviceWithADepthBufferForEach) {
  Start();
  adapter_->Faults().FailCall("CreateDevice", 1, DDERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(SetUpLines(false),
            Cp932(Concat({DepthLines(16, 0),
                          {"T&L HALデバイスが作れません" + Hex16(DDERR_OUTOFVIDEOMEMORY)},
                          DepthLines(16, 0),
                          {"HALデバイスを使用します", kAccelerated}})));
  TVorn& v = Vorn();
  EXPECT_EQ(v.DeviceKind, 1);
  EXPECT_TRUE(v.D3DRMDevice);  // kind 1 in a window
  EXPECT_FALSE(v.D3DRMViewport);  // no camera
  EXPECT_EQ(v.D3DRMDevice->GetWidth(), 320u);
}

struct CandidateCase {
  const char* name;
  bool hardware;
  TD3DOptions options;
  const char* device;
  int kind;
};

class CandidateTest : public D3DTest, public ::testing::WithParamInterface<CandidateCase> {
 protected:
  CandidateTest() : D3DTest(Machine(GetParam().hardware, GetParam().hardware)) {}
};

// Skipped candidates write nothing; the first one made is used and its depth buffer comes from
// system memory for a software device, from video memory for a hardware one.
TEST_P(CandidateTest, TheFirstCandidateNotSkippedIsUsed) {
  const CandidateCase& c = GetParam();
  Start([&](TVorn& v) { v.D3DOptions = c.options; });
  const std::string accelerated = c.kind <= 1 ? kAccelerated : kNotAccelerated;
  EXPECT_EQ(SetUpLines(false), Cp932(Concat({DepthLines(16, 0), {c.device, accelerated}})));
  TVorn& v = Vorn();
  EXPECT_EQ(v.DeviceKind, c.kind);
  EXPECT_EQ(v.HardwareAccelerated, c.kind <= 1);
  EXPECT_EQ(bool(v.D3DRMDevice), c.kind != 0);
  DDSCAPS2 back{}, depth{};
  ASSERT_EQ(v.BackBuffer->FSurface->GetCaps(&back), DD_OK);
  ASSERT_EQ(v.DepthBuffer->FSurface->GetCaps(&depth), DD_OK);
  EXPECT_EQ(bool(back.dwCaps & DDSCAPS_VIDEOMEMORY), c.kind <= 1);
  EXPECT_EQ(bool(depth.dwCaps & DDSCAPS_VIDEOMEMORY), c.kind <= 1);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, CandidateTest,
    ::testing::Values(
        CandidateCase{"NoHardware", false, {MakeZBuffer}, "MMXエミュレーションデバイスを使用します", 2},
        CandidateCase{"HardwareKindsExcluded", true, {MakeZBuffer, DontUseTnLHAL, DontUseHAL}, "MMXエミュレーションデバイスを使用します", 2},
        CandidateCase{"TnLHalExcluded", true, {MakeZBuffer, DontUseTnLHAL}, "HALデバイスを使用します", 1},
        CandidateCase{"MmxExcluded", false, {MakeZBuffer, DontUseMMX}, "RGBエミュレーションデバイスを使用します", 3},
        CandidateCase{"MmxAndRgbExcluded", false, {MakeZBuffer, DontUseMMX, DontUseRGBEmulation}, "Rampエミュレーションデバイスを使用します", 4}),
    [](const ::testing::TestParamInfo<CandidateCase>& info) { return std::string(info.param.name); });

class SoftwareTest : public D3DTest {
 protected:
  SoftwareTest() : D3DTest(Machine(false, false)) {}
};

TEST_F(SoftwareTest, EveryEmulationRefusedLeavesTheReferenceRasterizer) {
  Start();
  for (int i = 0; i < 3; ++i) adapter_->Faults().FailCall("CreateDevice", 1, DDERR_GENERIC);
  // Software candidates log no failures: only their depth buffers show that they were tried.
  EXPECT_EQ(SetUpLines(false), Cp932(Concat({DepthLines(16, 0), DepthLines(16, 0), DepthLines(16, 0), DepthLines(16, 0),
                                             {"リファレンスラスタライザを使用します", kNotAccelerated}})));
  EXPECT_EQ(Vorn().DeviceKind, 5);
  // Each attempt replaced the depth buffer of the one before: one is attached now.
  DDSCAPS2 want{DDSCAPS_ZBUFFER, 0, 0, {0}};
  vorn::plat::ComPtr<IDirectDrawSurface7> attached;
  ASSERT_EQ(Vorn().BackBuffer->FSurface->GetAttachedSurface(&want, attached.Put()), DD_OK);
  EXPECT_EQ(attached.Get(), Vorn().DepthBuffer->FSurface.Get());
}

TEST_F(SoftwareTest, NoDeviceAtAllKeepsTheEarlierKindAndTheDisplayUsable) {
  Start([](TVorn& v) { v.D3DOptions = {MakeZBuffer, DontUseMMX}; });  // the start-up chose RGB: kind 3
  for (int i = 0; i < 3; ++i) adapter_->Faults().FailCall("CreateDevice", 1, DDERR_GENERIC);
  EXPECT_EQ(SetUpLines(false), Cp932(Concat({DepthLines(16, 0), DepthLines(16, 0), DepthLines(16, 0), {kNotAccelerated}})));
  TVorn& v = Vorn();
  EXPECT_FALSE(v.D3DDevice);
  EXPECT_EQ(v.DeviceKind, 3);
  EXPECT_TRUE(v.DepthBuffer);        // the last attempt's buffer stays attached
  EXPECT_TRUE(v.D3DRMDevice);        // made for the earlier kind, with no device type named
  EXPECT_EQ(v.Clear(), DD_OK);       // 2D work goes on
}

TEST_F(D3DSetUpTest, FullScreenMakesNoRetainedModeDeviceNorViewport) {
  Start([](TVorn& v) {
    v.D3DOptions = {MakeZBuffer, DontUseTnLHAL};  // HAL: kind 1, which in a window has an RM device
    v.Camera = NewCamera();
  });
  ASSERT_TRUE(Vorn().D3DRMViewport);  // the windowed start-up made one
  ClearLog();
  Vorn().ChangeDisplayMode(true, 640, 480, 32, 0);
  const Lines expected = Concat({{ModeLine(640, 480, 32)},
                                 ReleaseLines3D({.viewport = true, .rmDevice = true}),
                                 {"フルスクリーンで初期化を開始します", "デフォルトのドライバを使用します",
                                  "Enumerated DDraw Driver ... Primary Display Driver", "DirectDrawオブジェクトを作成しました",
                                  CapsLine(), kXrgbMasks, kXrgbMasks},
                                 DepthLines(16, 0),
                                 {"HALデバイスを使用します", kAccelerated}});
  EXPECT_EQ(LogMessages(), Cp932(expected));
  EXPECT_FALSE(Vorn().D3DRMDevice);
  EXPECT_FALSE(Vorn().D3DRMViewport);
  EXPECT_TRUE(Vorn().D3DDevice);
}

TEST_F(D3DSetUpTest, ACameraGivesAViewportOverTheWholeDeviceWithItsBackPlane) {
  Start([](TVorn& v) {
    v.D3DOptions = {MakeZBuffer, DontUseTnLHAL};
    v.Camera = NewCamera();
  });
  SetUpLines(false, 200, 100);
  ASSERT_TRUE(Vorn().D3DRMViewport);
  EXPECT_EQ(Vorn().D3DRMViewport->GetBack(), 5000.0f);
}

TEST_F(D3DSetUpTest, ASecondChangeKeepsTheRetainedModeObjectWhichOnlyDestructionReleases) {
  Start([](TVorn& v) { v.D3DOptions = {MakeZBuffer, DontUseTnLHAL}; });
  IDirect3DRM3* rm = Vorn().D3DRM.Get();
  ASSERT_TRUE(rm);
  // A creation would fail now, and would say so.
  adapter_->Faults().FailCall("Direct3DRMCreate", 1, DDERR_GENERIC);
  ClearLog();
  Vorn().ChangeDisplayMode(false, 320, 240, 0, 0);
  const Lines expected = Concat({{ModeLine(320, 240, 0)},
                                 ReleaseLines3D({.rmDevice = true}),
                                 {"ウィンドウモードで初期化を開始します", "DirectDrawオブジェクトを作成しました", CapsLine(),
                                  "バックバッファをビデオメモリに配置します", kXrgbMasks, kXrgbMasks},
                                 DepthLines(16, 0),
                                 {"HALデバイスを使用します", kAccelerated}});
  EXPECT_EQ(LogMessages(), Cp932(expected));
  EXPECT_EQ(Vorn().D3DRM.Get(), rm);

  ClearLog();
  form_->Free();
  form_ = nullptr;
  EXPECT_EQ(LogMessages(), Cp932(ReleaseLines3D({.rmDevice = true, .rm = true})));
  // Everything went back: the whole video memory is free again.
  EXPECT_EQ(adapter_->VideoMemoryFree(0), adapter_->Config().drivers[0].videoMemory);
}

TEST_F(D3DSetUpTest, WithoutUse3DNoThreeDObjectIsMadeOrReleased) {
  Configure(nullptr);
  MakeForm();
  EXPECT_FALSE(Vorn().D3D || Vorn().D3DDevice || Vorn().D3DRM || Vorn().DepthBuffer);
  ClearLog();
  Vorn().ChangeDisplayMode(false, 320, 240, 0, 0);
  EXPECT_EQ(LogMessages(), Cp932(WindowSetUpLines(320, 240, 0, "バックバッファをビデオメモリに配置します", ReleaseLines(true))));
}

// Every platform call of the set-up failing: a line says which, the display carries on
// without the halt option and stops at that line with it, and nothing is left behind.
struct FaultCase {
  const char* name;
  const char* operation;
  int n;                    // counted from the start-up's first set-up (a 128 x 128 window)
  Lines lines;              // what the failure writes, in this order, within the first set-up
  bool halts;               // reported through the result check, so the halt option stops there
};

class FaultTest : public D3DTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  // Starts with the HAL device (kind 1, which in a window has a Retained Mode device) and a
  // camera, so that every call of the set-up is made.
  void StartWithFault(TVornDebugOption options) {
    vorn::plat::ComPtr<IDirect3DRMFrame3> camera = NewCamera();  // before the fault, which it would meet
    adapter_->Faults().FailCall(GetParam().operation, GetParam().n, DDERR_GENERIC);
    Configure([options, camera](TVorn& v) {
      v.Use3D = true;
      v.SetDebugOption(options);
      v.D3DOptions = {MakeZBuffer, DontUseTnLHAL};
      v.Camera = camera;
    });
    MakeForm();
  }
};

TEST_P(FaultTest, WithoutHaltTheFailureIsLoggedAndTheDisplayCarriesOn) {
  StartWithFault({ddoDebugMessage, ddoDetailedLog});
  const Lines log = LogMessages();
  const Lines wanted = Cp932(GetParam().lines);
  EXPECT_NE(std::search(log.begin(), log.end(), wanted.begin(), wanted.end()), log.end());
  // The second set-up of the start-up met no fault.
  TVorn& v = Vorn();
  EXPECT_TRUE(v.D3DDevice && v.D3DRMDevice && v.D3DRMViewport && v.DepthBuffer);
  EXPECT_EQ(v.DeviceKind, 1);
  EXPECT_EQ(v.Clear(), DD_OK);
  form_->Free();
  form_ = nullptr;
  EXPECT_EQ(adapter_->VideoMemoryFree(0), adapter_->Config().drivers[0].videoMemory);
}

using FaultDeathTest = FaultTest;

TEST_P(FaultDeathTest, WithHaltAReportedFailureEndsTheProgramAtItsLineAndOthersNever) {
  const TVornDebugOption halt{ddoHaltOnError, ddoDebugMessage, ddoDetailedLog};
  if (!GetParam().halts) {
    StartWithFault(halt);  // a failed candidate is no error: the next one is tried
    EXPECT_TRUE(Vorn().D3DDevice);
    return;
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StartWithFault(halt);
        std::fprintf(stderr, "the start-up went on\n");
      },
      ::testing::ExitedWithCode(VornHaltExitCode), "");
  const Lines log = LogMessages();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), Cp932(GetParam().lines)[0]);
}

const std::string kHalDepth = "HALデバイス用Zバッファが作れません";
const std::string kMmx = "MMXエミュレーションデバイスを使用します";

const FaultCase kFaults[] = {
    {"Direct3D", "QueryInterface", 1, {ErrorLine("Direct3Dオブジェクトの作成に失敗しました", DDERR_GENERIC), kNotAccelerated}, true},
    {"RetainedMode", "Direct3DRMCreate", 1, {ErrorLine("Direct3DRMオブジェクトの作成に失敗しました", DDERR_GENERIC)}, true},
    {"RetainedMode3", "QueryInterface", 2, {ErrorLine("Direct3DRM3オブジェクトの作成に失敗しました", DDERR_GENERIC)}, true},
    {"DepthFormats", "EnumZBufferFormats", 1, Concat({{"Zバッファの作成に失敗しました", kHalDepth}, DepthLines(16, 0), {kMmx}}), false},
    {"DepthSurface", "CreateSurface", 3, Concat({{"Zバッファの作成に失敗しました", kHalDepth}, DepthLines(16, 0), {kMmx}}), false},
    {"DepthAttach", "AddAttachedSurface", 1,
     Concat({{DepthLines(16, 0)[0], "Zバッファのアタッチに失敗しました", kHalDepth}, DepthLines(16, 0), {kMmx}}),
     false},
    {"Device", "CreateDevice", 1, Concat({{"HALデバイスが作れません" + Hex16(DDERR_GENERIC)}, DepthLines(16, 0), {kMmx}}), false},
    {"RetainedModeDevice", "CreateDeviceFromClipper", 1,
     {ErrorLine("Diret3DRMデバイスの作成に失敗しました", DDERR_GENERIC), kAccelerated}, true},
    {"Viewport", "CreateViewport", 1, {ErrorLine("Viewportの作成に失敗しました", DDERR_GENERIC), kAccelerated}, true},
    // The back plane's result is not checked: the set-up ends as usual.
    {"BackPlane", "SetBack", 1, {"HALデバイスを使用します", kAccelerated}, false},
};

std::string FaultName(const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Calls, FaultTest, ::testing::ValuesIn(kFaults), FaultName);
INSTANTIATE_TEST_SUITE_P(Calls, FaultDeathTest, ::testing::ValuesIn(kFaults), FaultName);

}  // namespace
}  // namespace vorn::test
