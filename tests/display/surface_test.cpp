// Surfaces on a running display: creation and its log lines, registration numbers, release,
// colour keys, pixel reads, colour matching, loss and restore.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/detail/system_palette.h"
#include "platform/gdi/gdi.h"
#include "tests/display/display_fixture.h"

namespace vorn::test {
namespace {

using Lines = std::vector<std::string>;

// Writes the value with its low byte first, as many bytes as the format has: at 24 bits 0x112233
// becomes 33 22 11. Rows are lPitch bytes apart, which may exceed the width in bytes. The
// coordinates are not checked. A failed lock fails the test and leaves this function alone, not
// the caller.
void Put(IDirectDrawSurface7* s, LONG x, LONG y, DWORD value) {
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  const DWORD bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
  BYTE* p = static_cast<BYTE*>(d.lpSurface) + y * d.lPitch + x * bytes;
  for (DWORD b = 0; b < bytes; ++b) p[b] = BYTE(value >> (8 * b));
  s->Unlock(nullptr);
}

class SurfaceTest : public DisplayTest {
 protected:
  explicit SurfaceTest(vorn::plat::AdapterConfig config = vorn::plat::StandardAdapterConfig()) : DisplayTest(std::move(config)) {}
  // The start-up lines are dropped here, so that the first line a test sees comes from its own
  // surface.
  void Start(std::function<void(TVorn&)> configure = nullptr) {
    Configure(std::move(configure));
    MakeForm();
    ClearLog();
  }
  // The test owns the result. A local surface is destroyed when the test body ends, before the
  // fixture takes the display down.
  std::unique_ptr<TVornSurface> Make(int w, int h, DWORD key = 0) {
    return std::make_unique<TVornSurface>(&Vorn(), w, h, key);
  }
  DWORD Caps(TVornGenSurface& s) {
    DDSCAPS2 caps{};
    s.FSurface->GetCaps(&caps);
    return caps.dwCaps;
  }
};

// The loop reuses one display: a surface goes at the end of its pass, its release line is dropped
// by the next ClearLog, and the number still moves on, so the five cases expect ID 0 to 4.
TEST_F(SurfaceTest, PlacementFollowsTheDisplaysSurfaceLocation) {
  Start();
  const struct {
    TVornSurfaceMemoryType location;
    const char* line;
    DWORD memory;
  } cases[] = {
      {smtDefault, "サーフェスをビデオメモリに配置します", DDSCAPS_VIDEOMEMORY},  // the back buffer is in video memory
      {smtCompatible, "サーフェスをシステムメモリに配置します", DDSCAPS_SYSTEMMEMORY},  // windowed
      {smtSystemMemory, "サーフェスをシステムメモリに配置します", DDSCAPS_SYSTEMMEMORY},
      {smtVideoMemory, "サーフェスをビデオメモリに配置します", DDSCAPS_VIDEOMEMORY},
      {smtNonLocalVideoMemory, "サーフェスをノンローカルビデオメモリに配置します", DDSCAPS_NONLOCALVIDMEM},
  };
  int id = 0;
  for (const auto& c : cases) {
    ClearLog();
    Vorn().SurfaceLocation = c.location;
    auto s = Make(48, 16, 5);
    EXPECT_EQ(LogMessages(), Cp932({c.line, "サーフェス ID:" + std::to_string(id++) + "を追加しました", kXrgbMasks}))
        << int(c.location);
    EXPECT_TRUE(Caps(*s) & c.memory) << int(c.location);
    // The caller asked for 48 x 16; checking the description shows it was read from the platform
    // surface after creation.
    EXPECT_EQ(s->FDesc.dwWidth, 48u);  // the platform's description, read back
    EXPECT_EQ(s->FDesc.ddpfPixelFormat.dwRGBBitCount, 32u);
    EXPECT_EQ(s->FClipRect, Rect(0, 0, 48, 16));
    DDCOLORKEY key{};
    ASSERT_EQ(s->FSurface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 5u);
    EXPECT_EQ(key.dwColorSpaceHighValue, 5u);
  }
}

TEST_F(SurfaceTest, CompatibleSurfacesInFullScreenAreLeftToTheDriver) {
  // Both settings are made before the form exists. Under a window the same location gives system
  // memory, as the table above shows.
  Start([](TVorn& v) {
    v.InitializeFullScreen = true;
    v.SurfaceLocation = smtCompatible;
  });
  auto s = Make(16, 16);
  ASSERT_FALSE(LogMessages().empty());
  EXPECT_EQ(LogMessages()[0], Cp932({"サーフェスをドライバのデフォルトの位置(おそらくビデオメモリ)に配置します"})[0]);
}

class NoVideoMemoryTest : public SurfaceTest {
 protected:
  // Static, because it is called for the base constructor's argument, before there is an object.
  static vorn::plat::AdapterConfig Config() {
    vorn::plat::AdapterConfig c = vorn::plat::StandardAdapterConfig();
    // Less than the surface below needs: 200 x 200 pixels of 4 bytes are 160000 bytes.
    c.drivers[0].videoMemory = 100000;
    return c;
  }
  NoVideoMemoryTest() : SurfaceTest(Config()) {}
};

TEST_F(NoVideoMemoryTest, SurfaceThatVideoMemoryCannotHoldEndsInSystemMemoryWithOnlyTheFirstPlacementLine) {
  Start([](TVorn& v) { v.SurfaceLocation = smtVideoMemory; });
  auto s = Make(200, 200);
  EXPECT_EQ(LogMessages(), Cp932({"サーフェスをビデオメモリに配置します", "サーフェス ID:0を追加しました", kXrgbMasks}));
  // The log names video memory, as that line is written before the attempt; the caps tell where
  // the surface ended up.
  EXPECT_TRUE(Caps(*s) & DDSCAPS_SYSTEMMEMORY);
}

// The first rule refuses the first attempt and the second the retry, so no memory is left to try.
// The log then has no registration line: a number is given after creation has succeeded.
TEST_F(SurfaceTest, FailedCreationWithoutHaltLeavesAnUnregisteredLostSurfaceThatReadsNothing) {
  Start([](TVorn& v) { v.SetDebugOption({ddoDebugMessage, ddoDetailedLog}); });
  adapter_->Faults().FailCall("CreateSurface", 1, DDERR_OUTOFMEMORY);
  adapter_->Faults().FailCall("CreateSurface", 1, DDERR_OUTOFMEMORY);  // and the next
  auto s = Make(8, 8);
  EXPECT_EQ(LogMessages(), Cp932({"サーフェスをビデオメモリに配置します", "サーフェスを作れませんでした(Error Code(8007000E))"}));
  EXPECT_FALSE(s->FSurface);
  EXPECT_TRUE(s->IsLost());
  EXPECT_EQ(s->ReadPixel(0, 0), 0u);
  EXPECT_EQ(s->ColorMatch(0xFFFFFF), 0u);
  ClearLog();
  s.reset();
  EXPECT_TRUE(LogMessages().empty());  // nothing to release, no record to drop
}

using SurfaceDeathTest = SurfaceTest;

// Here the halt option of the default set-up applies. Should Make return, the statement ends
// normally, which EXPECT_EXIT counts as a failure.
TEST_F(SurfaceDeathTest, FailedCreationHaltsTheProgramUnderTheHaltOption) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Start();
        adapter_->Faults().FailCall("CreateSurface", 1, DDERR_OUTOFMEMORY);
        adapter_->Faults().FailCall("CreateSurface", 1, DDERR_OUTOFMEMORY);  // and the next
        Make(8, 8);
        std::fprintf(stderr, "creation returned\n");
      },
      ::testing::ExitedWithCode(VornHaltExitCode), "");
}

// Numbers: a 0, b 1, c 2. Destroying b does not free 1, so d gets 3, and registering d again moves
// it to 4.
TEST_F(SurfaceTest, RegistrationNumbersAreNeverReusedAndReleaseIsChecked) {
  Start([](TVorn& v) { v.SetDebugOption({ddoDebugMessage, ddoDetailedLog}); });
  auto a = Make(4, 4), b = Make(4, 4), c = Make(4, 4);
  b.reset();
  auto d = Make(4, 4);
  ClearLog();
  Vorn().RegisterSurface(d.get());  // again: one record, a new number
  // The extra reference makes the final release leave a count of 1, which is the code in the
  // failure line. The surface still leaves the registry, as its ID:2 line shows.
  adapter_->Faults().KeepReference(c->FSurface.Get());
  c.reset();
  adapter_->Faults().Clear();  // the kept reference would keep the adapter alive through the surface
  d.reset();
  EXPECT_EQ(LogMessages(), Cp932({"サーフェス ID:4を追加しました", "サーフェスの解放に失敗しました(Error Code(1))",
                                  "サーフェス、ID:2を解放します", "サーフェス、ID:4を解放します"}));
  ClearLog();
  Vorn().UnregisterSurface(d.get());  // no record left: nothing happens
  EXPECT_TRUE(LogMessages().empty());
}

TEST_F(SurfaceTest, WrapperOfNoSurfaceHasEmptyChannels) {
  Start();
  TVornGenSurface wrapper(&Vorn(), nullptr, 3, 4);
  EXPECT_EQ(LogMessages(), Cp932({"PixelFormat: AMask=00000000 RMask=00000000 GMask=00000000 BMask=00000000"}));
  EXPECT_EQ(wrapper.FDesc.dwFlags, DDSD_ALL);
  EXPECT_EQ(wrapper.FDesc.dwSize, kSizeDDSURFACEDESC2);
  // 32 is the shift kept for an empty mask. C++ does not define shifting a 32-bit value by 32, so
  // a change to ARGBToPixel has to keep such a channel at 0 by other means.
  EXPECT_EQ(wrapper.FRed.Shift, 32);
  EXPECT_EQ(wrapper.ARGBToPixel(255, 255, 255, 255), 0u);
}

TEST_F(SurfaceTest, ReadPixelReadsTheEdgesAndRefusesOutside) {
  Start();
  auto s = Make(5, 3);
  // The corners of a 5 x 3 surface, with four different bytes in each value: a wrong byte order,
  // pitch or lost top byte would show.
  Put(s->FSurface.Get(), 0, 0, 0x01020304);
  Put(s->FSurface.Get(), 4, 2, 0xA1B2C3D4);
  ClearLog();
  EXPECT_EQ(s->ReadPixel(0, 0), 0x01020304u);
  EXPECT_EQ(s->ReadPixel(4, 2), 0xA1B2C3D4u);
  EXPECT_TRUE(LogMessages().empty());
  // One step beyond the right, left, bottom and top edge; each read gives 0 and writes one line.
  for (auto [x, y] : {std::pair{5, 0}, {-1, 0}, {0, 3}, {0, -1}}) EXPECT_EQ(s->ReadPixel(x, y), 0u);
  EXPECT_EQ(LogMessages(), Cp932(Lines(4, "サーフェス外のピクセルを参照しようとしました")));
}

TEST_F(SurfaceTest, ReadPixelUsesAHeldLockWithoutLockingOrUnlocking) {
  Start();
  auto s = Make(4, 4);
  Put(s->FSurface.Get(), 2, 1, 0x00BEEF00);
  s->FLockDesc = DDSURFACEDESC2{};
  s->FLockDesc.dwSize = kSizeDDSURFACEDESC2;
  ASSERT_EQ(s->FSurface->Lock(nullptr, &s->FLockDesc, DDLOCK_WAIT, nullptr), DD_OK);
  // Flag and description belong together: with FLocked set, ReadPixel takes the address and pitch
  // from FLockDesc, so the flag may be set after a successful lock and no earlier.
  s->FLocked = true;
  EXPECT_EQ(s->ReadPixel(2, 1), 0x00BEEF00u);
  EXPECT_EQ(s->FSurface->Unlock(nullptr), DD_OK);  // still locked: ReadPixel left the lock alone
  // Reset so that the next read locks for itself; after the unlock the address in FLockDesc is no
  // longer valid.
  s->FLocked = false;
  // A failed lock reads nothing and says nothing.
  ClearLog();
  adapter_->Faults().FailCall("Lock", 1, DDERR_SURFACEBUSY);
  EXPECT_EQ(s->ReadPixel(2, 1), 0u);
  EXPECT_TRUE(LogMessages().empty());
}

TEST_F(SurfaceTest, LostSurfaceIsRestoredWithoutTouchingOneThatIsNot) {
  Start();
  auto s = Make(4, 4);
  adapter_->Faults().FailCall("Restore", 1, DDERR_GENERIC);
  EXPECT_EQ(s->Restore(), DD_OK);  // not lost: the platform's restore is not called
  // The armed failure is still there, which proves that the call above did not reach the platform.
  // Checking also uses it up, so that the real restore below can succeed.
  EXPECT_EQ(adapter_->Faults().Check("Restore"), DDERR_GENERIC);
  vorn::plat::VirtualAdapter::LoseSurface(s->FSurface.Get());
  EXPECT_TRUE(s->IsLost());
  ClearLog();
  // Matching needs to write a pixel, so a lost surface gives 0, without a log line.
  EXPECT_EQ(s->ColorMatch(0xFFFFFF), 0u);
  EXPECT_TRUE(LogMessages().empty());
  EXPECT_EQ(s->Restore(), DD_OK);
  EXPECT_FALSE(s->IsLost());
}

TEST_F(SurfaceTest, DescriptionRefreshFailureIsReportedAndColorKeyCanBeChanged) {
  Start([](TVorn& v) { v.SetDebugOption({ddoDebugMessage}); });
  auto s = Make(4, 4);
  // The new key must reach both the field and the platform surface; the two checks below look at
  // one each.
  EXPECT_EQ(s->SetColorKey(0x77), DD_OK);
  EXPECT_EQ(s->FColorKey, 0x77u);
  DDCOLORKEY key{};
  s->FSurface->GetColorKey(DDCKEY_SRCBLT, &key);
  EXPECT_EQ(key.dwColorSpaceLowValue, 0x77u);
  ClearLog();
  adapter_->Faults().FailCall("GetSurfaceDesc", 1, DDERR_GENERIC);
  DDSURFACEDESC2 out{};
  s->RefreshDesc(out);
  ASSERT_EQ(LogMessages().size(), 1u);
  // rfind with position 0 tests the beginning of the line, leaving the code after the bracket
  // open.
  EXPECT_EQ(LogMessages()[0].rfind(Cp932({"サーフェス情報の取得に失敗しました(Error Code("})[0], 0), 0u);
  // The failure was armed for one call, so the second refresh fills the description.
  s->RefreshDesc(out);
  EXPECT_EQ(out.dwWidth, 4u);
}

TEST_F(SurfaceTest, LoadsRememberTheirSourceEvenWhenTheyFail) {
  Start([](TVorn& v) { v.SetDebugOption({}); });
  auto s = Make(4, 4);
  s->LoadFromFile("no-such-picture.bmp");
  EXPECT_EQ(s->FFileName, "no-such-picture.bmp");
  EXPECT_FALSE(s->FFromArchive);
  s->LoadFromArchive("no-such-archive.hca", "chip.bmp");
  EXPECT_EQ(s->FArchiveName, "no-such-archive.hca");
  EXPECT_EQ(s->FEntryName, "chip.bmp");
  // An archive load leaves the older file name standing. FFromArchive tells which of the two
  // sources counts, so both must be read together.
  EXPECT_EQ(s->FFileName, "no-such-picture.bmp");
  EXPECT_TRUE(s->FFromArchive);
}

// ColorMatch on each desktop depth: what the drawing interface stores, and the pixel underneath
// put back.
class ColorMatchTest : public SurfaceTest, public ::testing::WithParamInterface<int> {
 protected:
  static vorn::plat::AdapterConfig Config(int depth) {
    vorn::plat::AdapterConfig c = vorn::plat::StandardAdapterConfig();
    c.desktop.bitsPerPixel = DWORD(depth);
    return c;
  }
  // GetParam is a static function, so it can be used for the base's argument before the parameter
  // base is constructed.
  ColorMatchTest() : SurfaceTest(Config(GetParam())) {}
};

TEST_P(ColorMatchTest, GivesTheStoredValueAndKeepsThePicture) {
  Start();
  auto s = Make(3, 2);
  const int depth = GetParam();
  ASSERT_EQ(s->FDesc.ddpfPixelFormat.dwRGBBitCount, DWORD(depth));
  // Red as the drawing interface stores it, and a green pixel that must survive the match.
  DWORD red = 0xFF0000, green = 0x00FF00;
  if (depth == 16) {
    // In 5-6-5 full red is 31 << 11 and full green 63 << 5.
    red = 0xF800;
    green = 0x07E0;
  } else if (depth == 8) {
    // Only entry 37 is near red and only entry 90 is green: the drawing interface picks them.
    std::array<PALETTEENTRY, 256> pal;
    // The other entries are blue, far from both colours, so the nearest match has one answer.
    pal.fill(PALETTEENTRY{0, 0, 255, 0});
    pal[37] = PALETTEENTRY{250, 0, 0, 0};
    pal[90] = PALETTEENTRY{0, 250, 0, 0};
    vorn::plat::SetSystemPaletteEntries(0, 256, pal.data());
    red = 37;
    green = 90;
  }
  Put(s->FSurface.Get(), 0, 0, green);
  // A neighbour of the corner pixel, to show that the match does not spill over.
  Put(s->FSurface.Get(), 1, 0, 0x33);
  EXPECT_EQ(s->ColorMatch(RGB(255, 0, 0)), red);
  EXPECT_EQ(s->ReadPixel(0, 0), green);
  EXPECT_EQ(s->ReadPixel(1, 0), 0x33u);
  // At 8 bits the result is an index into the palette, where black has no entry, so 0 cannot be
  // expected there.
  if (depth != 8) {
    EXPECT_EQ(s->ColorMatch(RGB(0, 0, 0)), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, ColorMatchTest, ::testing::Values(8, 16, 24, 32));

}  // namespace
}  // namespace vorn::test
