// The display object and the entry points: drivers, cooperative levels, display modes, the
// full-screen flip chain, capabilities, vertical blank, fault injection and the display's
// information context.
#include "platform/d3d.h"
#include "platform/detail/info_context.h"
#include "tests/platform/platform_fixture.h"

namespace vorn::plat::test {
namespace {

// The two identifiers differ only in the order of their last eight bytes, so a lookup that
// compared just the leading fields would confuse the drivers.
constexpr GUID kSecondDriver{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kThirdDriver{0x11111111, 0x2222, 0x3333, {8, 7, 6, 5, 4, 3, 2, 1}};

// A 2D display card with two 3D accelerators beside it.
AdapterConfig ThreeDrivers() {
  AdapterConfig c = StandardAdapterConfig();
  // Driver 0 loses its 3D abilities, which lets the capability test tell an accelerator's answer
  // from the primary's: DDCAPS_3D must be set for one and clear for the other.
  c.drivers[0].caps = c.drivers[0].surfaceCaps = 0;
  c.drivers[0].hardware3D = c.drivers[0].transformAndLighting = false;
  DriverDesc second;
  second.guid = kSecondDriver;
  second.description = "Second Accelerator";
  second.name = "accel2";
  second.caps = DDCAPS_3D;
  second.surfaceCaps = DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_ZBUFFER;
  second.hardware3D = true;
  // 1,048,576 bytes. The flip chain test relies on this being too small for its back buffer, so
  // raising it can make that creation succeed.
  second.videoMemory = 1u << 20;
  // The copy takes over the capabilities and the memory size; only the identifier and the two
  // strings are replaced below.
  DriverDesc third = second;
  third.guid = kThirdDriver;
  third.description = "Third Accelerator";
  third.name = "accel3";
  c.drivers.push_back(second);
  c.drivers.push_back(third);
  return c;
}

class DisplayTest : public PlatformTest {
 protected:
  DisplayTest() : PlatformTest(ThreeDrivers()) {}
};

// One callback call, copied by value so that the checks after the enumeration don't depend on how
// long the callback's pointers stay valid. A null identifier is kept as hasGuid false with a
// zeroed guid.
struct SeenDriver {
  bool hasGuid;
  GUID guid;
  std::string text;
};

TEST_F(DisplayTest, DriversAreListedInOrderUntilTheCallbackStops) {
  struct Context {
    std::vector<SeenDriver> seen;
    // The limit is compared with the number of drivers seen so far; 99 is far above the three
    // configured, so the first run is never cut short.
    std::size_t stopAfter;
  } ctx{{}, 99};
  // The lambda captures nothing, because only then does it convert to the plain function pointer
  // the enumeration takes; its state travels through the context pointer.
  auto callback = [](GUID* guid, const char* description, const char* name, LPVOID context) -> BOOL {
    auto& c = *static_cast<Context*>(context);
    c.seen.push_back({guid != nullptr, guid ? *guid : GUID{}, std::string(description) + " (" + name + ")"});
    // With stopAfter 2, the first call compares 1 < 2 and goes on, the second compares 2 < 2 and
    // stops, leaving two entries.
    return c.seen.size() < c.stopAfter;
  };
  ASSERT_EQ(DirectDrawEnumerateA(callback, &ctx), DD_OK);
  ASSERT_EQ(ctx.seen.size(), 3u);
  EXPECT_FALSE(ctx.seen[0].hasGuid);
  EXPECT_EQ(ctx.seen[0].text, "Primary Display Driver (display)");
  EXPECT_TRUE(ctx.seen[1].hasGuid);
  EXPECT_EQ(ctx.seen[1].guid, kSecondDriver);
  EXPECT_EQ(ctx.seen[2].text, "Third Accelerator (accel3)");

  // Clears the list as well as lowering the limit, since both runs append to the same context.
  // Stopping early still counts as success, so DD_OK is expected again.
  ctx = {{}, 2};
  ASSERT_EQ(DirectDrawEnumerateA(callback, &ctx), DD_OK);
  EXPECT_EQ(ctx.seen.size(), 2u);
}

TEST_F(DisplayTest, DriversAreCreatedByIdentifierWithTheirOwnCapabilities) {
  GUID second = kSecondDriver;
  ComPtr<IDirectDraw7> accel;
  ASSERT_EQ(DirectDrawCreateEx(&second, accel.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
  DDCAPS hw{}, hel{};
  hw.dwSize = hel.dwSize = kSizeDDCAPS;
  ASSERT_EQ(accel->GetCaps(&hw, &hel), DD_OK);
  EXPECT_TRUE(hw.dwCaps & DDCAPS_3D);
  EXPECT_TRUE(hw.ddsCaps.dwCaps & DDSCAPS_TEXTURE);
  EXPECT_EQ(hw.dwVidMemTotal, 1u << 20);
  EXPECT_FALSE(hel.dwCaps & DDCAPS_3D);
  // hw still holds the accelerator's answer with DDCAPS_3D set, so the check below also proves
  // that the call overwrites old bits. A null second pointer is accepted.
  ASSERT_EQ(dd_->GetCaps(&hw, nullptr), DD_OK);
  EXPECT_FALSE(hw.dwCaps & DDCAPS_3D);

  GUID unknown{1, 2, 3, {}};
  ComPtr<IDirectDraw7> none;
  EXPECT_EQ(DirectDrawCreateEx(&unknown, none.PutVoid(), IID_IDirectDraw7, nullptr), DDERR_INVALIDDIRECTDRAWGUID);
  // The driver is valid here and only the interface is wrong, which gives a different error from
  // the unknown identifier above.
  EXPECT_EQ(DirectDrawCreateEx(nullptr, none.PutVoid(), IID_IDirect3D7, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_FALSE(none);
}

TEST_F(DisplayTest, ModesAreListedInOrderOncePerSizeAndDepthUnlessRatesAreAsked) {
  AdapterConfig c = StandardAdapterConfig();
  // The two 800x600x32 entries are not neighbours, so dropping duplicates by comparing with the
  // previous mode alone would let the second one through. Five entries shrink to three sizes and
  // depths.
  c.modes = {{640, 480, 16, 60}, {640, 480, 16, 75}, {800, 600, 32, 60}, {640, 480, 8, 60}, {800, 600, 32, 85}};
  auto backend = std::make_shared<HeadlessBackend>();
  // dd is declared after this, so it is released before the scoped adapter is destroyed.
  ScopedAdapter scoped(std::make_shared<VirtualAdapter>(c, backend));
  ComPtr<IDirectDraw7> dd;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);

  struct Context {
    std::vector<DisplayMode> seen;
    std::size_t stopAfter = 99;
  };
  auto callback = [](DDSURFACEDESC2* d, LPVOID context) -> HRESULT {
    auto& c = *static_cast<Context*>(context);
    EXPECT_EQ(d->dwSize, kSizeDDSURFACEDESC2);
    c.seen.push_back({d->dwWidth, d->dwHeight, d->ddpfPixelFormat.dwRGBBitCount, d->dwRefreshRate});
    return c.seen.size() < c.stopAfter ? DDENUMRET_OK : DDENUMRET_CANCEL;
  };
  DDSURFACEDESC2 ask = Desc();
  Context all;
  ASSERT_EQ(dd->EnumDisplayModes(0, &ask, &all, callback), DD_OK);
  // Without DDEDM_REFRESHRATES the rate is reported as 0, and each size and depth keeps the place
  // of its first appearance.
  EXPECT_EQ(all.seen, (std::vector<DisplayMode>{{640, 480, 16, 0}, {800, 600, 32, 0}, {640, 480, 8, 0}}));

  Context rates;
  ASSERT_EQ(dd->EnumDisplayModes(DDEDM_REFRESHRATES, nullptr, &rates, callback), DD_OK);
  EXPECT_EQ(rates.seen, c.modes);

  Context filtered;
  // Only the width is flagged, so depth and rate don't filter: the 60 and 85 Hz entries at 800x600
  // both match.
  ask.dwFlags = DDSD_WIDTH;
  ask.dwWidth = 800;
  ASSERT_EQ(dd->EnumDisplayModes(DDEDM_REFRESHRATES, &ask, &filtered, callback), DD_OK);
  EXPECT_EQ(filtered.seen.size(), 2u);

  Context stopped;
  stopped.stopAfter = 1;
  ASSERT_EQ(dd->EnumDisplayModes(0, nullptr, &stopped, callback), DD_OK);
  EXPECT_EQ(stopped.seen.size(), 1u);

  ask.dwSize = 108;
  EXPECT_EQ(dd->EnumDisplayModes(0, &ask, &stopped, callback), DDERR_INVALIDPARAMS);
}

TEST_F(DisplayTest, CooperativeLevelsAreCheckedAndExclusiveIsHeldByOne) {
  // Full screen without exclusive, normal combined with exclusive, and an unknown window are each
  // refused.
  EXPECT_EQ(dd_->SetCooperativeLevel(kWindow, DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dd_->SetCooperativeLevel(kWindow, DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dd_->SetCooperativeLevel(HWND{99}, DDSCL_NORMAL), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dd_->SetDisplayMode(640, 480, 16, 0, 0), DDERR_NOEXCLUSIVEMODE);

  DDSURFACEDESC2 d = Desc();
  d.dwFlags = DDSD_CAPS;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  ComPtr<IDirectDrawSurface7> primary;
  // This error also shows that the three refused calls above left no cooperative level behind.
  EXPECT_EQ(dd_->CreateSurface(&d, primary.Put(), nullptr), DDERR_NOCOOPERATIVELEVELSET);

  ASSERT_EQ(dd_->SetCooperativeLevel(kWindow, 0x53), DD_OK);
  ComPtr<IDirectDraw7> other;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, other.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
  // Level 0x53 claims exclusive access, so a second object is refused it while dd_ holds it, yet
  // may still take the normal level on the same window.
  EXPECT_EQ(other->SetCooperativeLevel(kWindow, 0x53), DDERR_EXCLUSIVEMODEALREADYSET);
  EXPECT_EQ(other->SetCooperativeLevel(kWindow, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(dd_.Release(), 0u);  // releasing the holder frees exclusive access
  EXPECT_EQ(other->SetCooperativeLevel(kWindow, 0x53), DD_OK);
}

TEST_F(DisplayTest, FullScreenModeChainFlipsAndTheDesktopComesBack) {
  ASSERT_EQ(dd_->SetCooperativeLevel(kWindow, 0x53), DD_OK);
  EXPECT_EQ(dd_->SetDisplayMode(1000, 700, 16, 0, 0), DDERR_INVALIDMODE);
  ASSERT_EQ(dd_->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
  EXPECT_EQ(backend_->FullScreenWindow(), kWindow);
  // The context is kept across the mode changes: it reports 16 bits now and 32 after the desktop
  // returns, so it must read the current mode and not a copy made at creation.
  HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(ic, BITSPIXEL), 16);
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 640);

  auto [front, back] = MakeFlipChain(dd_.Get(), 0x218 | DDSCAPS_3DDEVICE);
  // An assertion, because the calls below would go through a null pointer if the chain had not
  // been made.
  ASSERT_TRUE(back);
  DDSURFACEDESC2 bd = Desc();
  ASSERT_EQ(back->GetSurfaceDesc(&bd), DD_OK);
  EXPECT_EQ(bd.dwWidth, 640u);
  EXPECT_EQ(bd.ddpfPixelFormat.dwRGBBitCount, 16u);
  EXPECT_TRUE(bd.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY);
  EXPECT_TRUE(bd.ddsCaps.dwCaps & DDSCAPS_3DDEVICE);

  ASSERT_EQ(Fill(back.Get(), nullptr, 0x07E0), DD_OK);
  // Read after the fill so that only flips can add to it. The refused flip on the back buffer must
  // not present, or the count would rise by more than one.
  const int presents = backend_->FullScreenPresents();
  EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // The same front pointer now reads what was drawn through back: a flip exchanges the contents,
  // while the surface objects keep their roles.
  EXPECT_EQ(Pixel(front.Get(), 5, 5), 0x07E0u);
  EXPECT_EQ(backend_->FullScreenPresents(), presents + 1);
  ASSERT_EQ(dd_->FlipToGDISurface(), DD_OK);
  EXPECT_NE(Pixel(front.Get(), 5, 5), 0x07E0u);

  // The display taken away loses the chain; it comes back through the front buffer.
  backend_->TakeDisplayAway();
  EXPECT_EQ(front->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(back->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
  ASSERT_EQ(front->Restore(), DD_OK);
  EXPECT_EQ(back->IsLost(), DD_OK);

  // The back buffer obtained from the chain is given back with a clean count.
  EXPECT_EQ(back.Release(), 0u);
  EXPECT_EQ(front.Release(), 0u);
  ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
  EXPECT_FALSE(backend_->FullScreenWindow());
  // The context created in the 16-bit mode follows the restored desktop.
  EXPECT_EQ(GetDeviceCaps(ic, BITSPIXEL), 32);
}

TEST_F(DisplayTest, AFlipChainNeedsExclusiveModeAndVideoMemory) {
  DDSURFACEDESC2 d = Desc();
  d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  d.ddsCaps.dwCaps = 0x218;
  d.dwBackBufferCount = 1;
  ComPtr<IDirectDrawSurface7> front;
  ASSERT_EQ(dd_->SetCooperativeLevel(kWindow, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(dd_->CreateSurface(&d, front.Put(), nullptr), DDERR_NOEXCLUSIVEMODE);

  GUID small = kSecondDriver;  // 1 MiB of video memory: too little for a 1024 x 768 x 32 back buffer
  ComPtr<IDirectDraw7> accel;
  ASSERT_EQ(DirectDrawCreateEx(&small, accel.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
  ASSERT_EQ(accel->SetCooperativeLevel(kWindow, 0x53), DD_OK);
  // The mode has to be set first because the description gives no size: the back buffer takes it
  // from the mode, here 1024 * 768 * 4 = 3,145,728 bytes against 1,048,576 available.
  ASSERT_EQ(accel->SetDisplayMode(1024, 768, 32, 0, 0), DD_OK);
  EXPECT_EQ(accel->CreateSurface(&d, front.Put(), nullptr), DDERR_OUTOFVIDEOMEMORY);
  // Releasing the display object puts the desktop back.
  EXPECT_EQ(accel.Release(), 0u);
  EXPECT_EQ(adapter_->CurrentMode(), adapter_->Config().desktop);
}

TEST_F(DisplayTest, ModeDepthZeroPrefersTheDesktopDepth) {
  ASSERT_EQ(dd_->SetCooperativeLevel(kWindow, 0x53), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(800, 600, 0, 0, 0), DD_OK);
  EXPECT_EQ(adapter_->CurrentMode().bitsPerPixel, 32u);
}

TEST_F(DisplayTest, InjectedFaultsHitTheNthCallOnly) {
  // The number counts calls from here on: the first CreateClipper succeeds, the second fails and
  // the third succeeds again. A count of 1, as used further down, hits the very next call.
  adapter_->Faults().FailCall("CreateClipper", 2, DDERR_OUTOFMEMORY);
  ComPtr<IDirectDrawClipper> c;
  EXPECT_EQ(dd_->CreateClipper(0, c.Put(), nullptr), DD_OK);
  EXPECT_EQ(dd_->CreateClipper(0, c.Put(), nullptr), DDERR_OUTOFMEMORY);
  // c held the first clipper before the failing call, so it must end up empty and not keep the old
  // pointer.
  EXPECT_FALSE(c);
  EXPECT_EQ(dd_->CreateClipper(0, c.Put(), nullptr), DD_OK);

  adapter_->Faults().FailCall("DirectDrawCreateEx", 1, DDERR_GENERIC);
  ComPtr<IDirectDraw7> dd;
  EXPECT_EQ(DirectDrawCreateEx(nullptr, dd.PutVoid(), IID_IDirectDraw7, nullptr), DDERR_GENERIC);
  EXPECT_EQ(DirectDrawCreateEx(nullptr, dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
}

TEST_F(DisplayTest, VerticalBlanksFallOnWholePeriods) {
  using namespace std::chrono;
  const steady_clock::time_point t0{milliseconds(1000)};  // a blank of both 50 and 100 Hz
  // A time exactly on a blank yields the following one, a whole period later, never the time
  // itself. At 50 Hz the period is 20 ms, so both 1000 and 1005 ms give 1020; at 100 Hz 1005 gives
  // 1010.
  EXPECT_EQ(NextVerticalBlank(t0, 50), t0 + milliseconds(20));
  EXPECT_EQ(NextVerticalBlank(t0 + milliseconds(5), 50), t0 + milliseconds(20));
  EXPECT_EQ(NextVerticalBlank(t0 + milliseconds(5), 100), t0 + milliseconds(10));
  EXPECT_EQ(dd_->WaitForVerticalBlank(DDWAITVB_BLOCKBEGINEVENT, nullptr), DDERR_UNSUPPORTED);
  EXPECT_EQ(dd_->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr), DD_OK);
}

TEST_F(DisplayTest, TheInformationContextAnswersOnlyForTheDisplay) {
  // The mixed case differs from the "DISPLAY" used in the full-screen test; both must be accepted.
  HDC ic = CreateICA("Display", nullptr, nullptr, nullptr);
  ASSERT_NE(ic, nullptr);
  EXPECT_TRUE(IsInformationContext(ic));
  EXPECT_EQ(GetDeviceCaps(ic, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(ic, VERTRES), 1024);
  EXPECT_EQ(GetDeviceCaps(ic, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_EQ(CreateICA("PRINTER", nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
}

TEST_F(DisplayTest, QueryInterfaceGivesDirect3DAndRefusesTheRest) {
  ComPtr<IDirect3D7> d3d;
  ASSERT_EQ(dd_->QueryInterface(IID_IDirect3D7, d3d.PutVoid()), DD_OK);
  ComPtr<IDirectDraw7> same;
  ASSERT_EQ(dd_->QueryInterface(IID_IDirectDraw7, same.PutVoid()), DD_OK);
  EXPECT_EQ(same.Get(), dd_.Get());
  // Starts out non-null, so the null check below proves that a refused query clears the output
  // pointer.
  void* nothing = &nothing;
  EXPECT_EQ(dd_->QueryInterface(IID_IDirectDrawClipper, &nothing), E_NOINTERFACE);
  EXPECT_EQ(nothing, nullptr);
  // dd_ holds the one remaining reference. d3d is still alive at this point, so its reference is
  // counted apart from the display object's.
  EXPECT_EQ(same.Release(), 1u);
  EXPECT_EQ(d3d.Release(), 0u);
}

}  // namespace
}  // namespace vorn::plat::test
