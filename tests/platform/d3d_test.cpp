// Direct3D and Retained Mode: device types by hardware, depth-buffer rules, format enumerations
// in the adapter's order, devices and viewports on a clipper's window.
#include "platform/d3drm.h"
#include "tests/platform/platform_fixture.h"

namespace vorn::plat::test {
namespace {

// Each fixture configures an adapter, gets IDirect3D7 from its display object and checks which
// devices, depth buffers and formats that adapter admits. Direct3DTest has no 3D hardware by
// default, HardwareTest has hardware without transform and lighting, and DefaultMachineTest uses
// the standard configuration. Creatable tries this array in order, so the vector<bool>
// expectations read: T&L HAL, HAL, MMX, RGB, Ramp, reference. Collect and FormatLog record what
// the enumerations deliver.
const GUID* const kDevices[] = {&IID_IDirect3DTnLHalDevice, &IID_IDirect3DHALDevice, &IID_IDirect3DMMXDevice,
                                &IID_IDirect3DRGBDevice,    &IID_IDirect3DRampDevice, &IID_IDirect3DRefDevice};

// Changes driver 0 only, so the standard configuration must have at least one driver. The caps are
// replaced rather than extended: without hardware none are left.
AdapterConfig WithHardware(bool hardware, bool tnl) {
  AdapterConfig c = StandardAdapterConfig();
  c.drivers[0].hardware3D = hardware;
  c.drivers[0].transformAndLighting = tnl;
  c.drivers[0].caps = hardware ? DDCAPS_3D : 0;
  return c;
}

class Direct3DTest : public PlatformTest {
 protected:
  // The base class is built first, so dd_ can already be queried in the body. The check is an
  // EXPECT because ASSERT macros return from the function, which a constructor does not allow.
  explicit Direct3DTest(AdapterConfig c = WithHardware(false, false)) : PlatformTest(std::move(c)) {
    EXPECT_EQ(dd_->QueryInterface(IID_IDirect3D7, d3d_.PutVoid()), DD_OK);
  }
  // memory is the placement flag, system or video. DDSCAPS_3DDEVICE is what makes the surface
  // acceptable to CreateDevice. No pixel format is requested.
  ComPtr<IDirectDrawSurface7> Target(DWORD memory) {
    DDSURFACEDESC2 d = Desc();
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = 64;
    d.dwHeight = 48;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | memory;
    ComPtr<IDirectDrawSurface7> s;
    EXPECT_EQ(dd_->CreateSurface(&d, s.Put(), nullptr), DD_OK);
    return s;
  }
  // Sized like Target, so the two can be attached to each other. A memory of 0 leaves the
  // placement to the driver.
  ComPtr<IDirectDrawSurface7> Depth(const DDPIXELFORMAT& format, DWORD memory) {
    DDSURFACEDESC2 d = Desc();
    d.dwFlags = 0x1007;
    d.dwWidth = 64;
    d.dwHeight = 48;
    d.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | memory;
    d.ddpfPixelFormat = format;
    ComPtr<IDirectDrawSurface7> s;
    EXPECT_EQ(dd_->CreateSurface(&d, s.Put(), nullptr), DD_OK);
    return s;
  }
  // Which of the six device types a target accepts.
  std::vector<bool> Creatable(IDirectDrawSurface7* target) {
    std::vector<bool> ok;
    for (const GUID* g : kDevices) {
      // Declared inside the loop, so each device is gone before the next type is tried on the same
      // target.
      ComPtr<IDirect3DDevice7> device;
      ok.push_back(d3d_->CreateDevice(*g, target, device.Put()) == DD_OK);
      // Success and a filled pointer must go together: a refused creation leaves the pointer
      // empty.
      EXPECT_EQ(ok.back(), bool(device));
    }
    return ok;
  }

  // Derived members are destroyed before the base class, so this is released while dd_ is still
  // held.
  ComPtr<IDirect3D7> d3d_;
};

using std::vector;

TEST_F(Direct3DTest, WithoutHardwareOnlySoftwareDevicesAreMade) {
  auto target = Target(DDSCAPS_SYSTEMMEMORY);
  // The two leading false entries are the hardware devices; the four software ones need no 3D
  // hardware.
  EXPECT_EQ(Creatable(target.Get()), (vector<bool>{false, false, true, true, true, true}));
  auto plain = Offscreen(64, 48);
  EXPECT_EQ(Creatable(plain.Get()), vector<bool>(6, false));  // not made for 3D
  ComPtr<IDirect3DDevice7> device;
  // An identifier that is none of the six gives a different error from a known device on an
  // unsuitable target.
  GUID unknown{9, 9, 9, {}};
  EXPECT_EQ(d3d_->CreateDevice(unknown, target.Get(), device.Put()), DDERR_INVALIDPARAMS);
}

// Transform and lighting is off, so the first entry of kDevices is refused even where the plain
// HAL device is accepted.
class HardwareTest : public Direct3DTest {
 protected:
  HardwareTest() : Direct3DTest(WithHardware(true, false)) {}
};

TEST_F(HardwareTest, HardwareDevicesNeedVideoMemoryAndTheirOwnDepthMemory) {
  auto video = Target(DDSCAPS_VIDEOMEMORY);
  EXPECT_EQ(Creatable(video.Get()), (vector<bool>{false, true, true, true, true, true}));  // no T&L
  // The same surface in system memory loses the HAL device, while the software devices accept
  // either placement.
  auto system = Target(DDSCAPS_SYSTEMMEMORY);
  EXPECT_EQ(Creatable(system.Get()), (vector<bool>{false, false, true, true, true, true}));

  // A depth buffer in system memory serves software devices only, and one in video memory the
  // hardware ones.
  auto systemZ = Depth(DepthFormat(16, 0), DDSCAPS_SYSTEMMEMORY);
  // The target is still in video memory here, so the attached depth buffer alone turns the HAL
  // device away.
  ASSERT_EQ(video->AddAttachedSurface(systemZ.Get()), DD_OK);
  EXPECT_EQ(Creatable(video.Get()), (vector<bool>{false, false, true, true, true, true}));
  // Detached before the next one is attached, so that a single depth buffer decides each result.
  ASSERT_EQ(video->DeleteAttachedSurface(0, systemZ.Get()), DD_OK);
  auto videoZ = Depth(DepthFormat(16, 0), DDSCAPS_VIDEOMEMORY);
  ASSERT_EQ(video->AddAttachedSurface(videoZ.Get()), DD_OK);
  EXPECT_EQ(Creatable(video.Get()), (vector<bool>{false, true, false, false, false, false}));
  ASSERT_EQ(video->DeleteAttachedSurface(0, videoZ.Get()), DD_OK);

  // A depth format the devices do not list is refused.
  auto odd = Depth(DepthFormat(24, 8), DDSCAPS_VIDEOMEMORY);
  // Attaching succeeds; the format is judged when a device is created.
  ASSERT_EQ(video->AddAttachedSurface(odd.Get()), DD_OK);
  ComPtr<IDirect3DDevice7> device;
  EXPECT_EQ(d3d_->CreateDevice(IID_IDirect3DHALDevice, video.Get(), device.Put()), DDERR_INVALIDPIXELFORMAT);
}

// Releases the target and the Direct3D object while the device still uses them, and the device
// last. Each release must report 0: a 1 from the target would mean the device had added to its
// public count.
TEST_F(HardwareTest, ADeviceKeepsItsTargetAliveWithoutCountingIt) {
  auto target = Target(DDSCAPS_VIDEOMEMORY);
  ComPtr<IDirect3DDevice7> device;
  ASSERT_EQ(d3d_->CreateDevice(IID_IDirect3DHALDevice, target.Get(), device.Put()), DD_OK);
  EXPECT_EQ(target.Release(), 0u);
  EXPECT_EQ(d3d_.Release(), 0u);
  EXPECT_EQ(device.Release(), 0u);
}

struct FormatLog {
  vector<DDPIXELFORMAT> seen;
  // Entries to accept before cancelling. With 99, a list of up to 99 formats is seen whole.
  std::size_t stopAfter = 99;
};

// The entry is recorded before the limit is tested, so the one that stops the enumeration is
// counted too: with stopAfter 2, two formats are seen. Recording also comes before the flags are
// cleared, so seen keeps the format as delivered.
HRESULT Collect(DDPIXELFORMAT* f, LPVOID context) {
  auto& log = *static_cast<FormatLog*>(context);
  log.seen.push_back(*f);
  f->dwFlags = 0;  // writing the copy must not change the adapter's list
  return log.seen.size() < log.stopAfter ? D3DENUMRET_OK : D3DENUMRET_CANCEL;
}

TEST_F(Direct3DTest, FormatsAreEnumeratedInTheAdaptersOrderUntilStopped) {
  const AdapterConfig& c = adapter_->Config();
  FormatLog depth;
  // The RGB device is a software one, so its depth formats are listed even without 3D hardware.
  ASSERT_EQ(d3d_->EnumZBufferFormats(IID_IDirect3DRGBDevice, Collect, &depth), DD_OK);
  ASSERT_EQ(depth.seen.size(), c.depthFormats.size());
  for (std::size_t i = 0; i < depth.seen.size(); ++i) {
    EXPECT_EQ(depth.seen[i].dwFlags, c.depthFormats[i].dwFlags);
    EXPECT_EQ(depth.seen[i].dwZBufferBitDepth, c.depthFormats[i].dwZBufferBitDepth);
  }
  EXPECT_EQ(depth.seen[0].dwFlags, DDPF_ZBUFFER | DDPF_STENCILBUFFER);
  FormatLog none;
  // For a device type the adapter cannot offer, the call fails before the callback runs even once.
  EXPECT_EQ(d3d_->EnumZBufferFormats(IID_IDirect3DHALDevice, Collect, &none), DDERR_UNSUPPORTED);
  EXPECT_TRUE(none.seen.empty());

  auto target = Target(DDSCAPS_SYSTEMMEMORY);
  ComPtr<IDirect3DDevice7> device;
  ASSERT_EQ(d3d_->CreateDevice(IID_IDirect3DRGBDevice, target.Get(), device.Put()), DD_OK);
  FormatLog textures;
  ASSERT_EQ(device->EnumTextureFormats(Collect, &textures), DD_OK);
  ASSERT_EQ(textures.seen.size(), c.textureFormats.size());
  for (std::size_t i = 0; i < textures.seen.size(); ++i)
    EXPECT_EQ(LayoutOf(textures.seen[i]), LayoutOf(c.textureFormats[i]));
  FormatLog two;
  two.stopAfter = 2;
  // Stopping early through D3DENUMRET_CANCEL is not an error; the call still returns DD_OK.
  ASSERT_EQ(device->EnumTextureFormats(Collect, &two), DD_OK);
  EXPECT_EQ(two.seen.size(), 2u);
}

TEST_F(Direct3DTest, RetainedModeMakesDevicesOnAClippersWindow) {
  ComPtr<IDirect3DRM> first;
  ASSERT_EQ(Direct3DRMCreate(first.Put()), DD_OK);
  ComPtr<IDirect3DRM3> rm;
  ASSERT_EQ(first->QueryInterface(IID_IDirect3DRM3, rm.PutVoid()), DD_OK);
  // QueryInterface added a reference to the one from Direct3DRMCreate, so releasing first leaves
  // 1.
  EXPECT_EQ(first.Release(), 1u);  // the same object, now held through rm

  ComPtr<IDirectDrawClipper> clipper;
  ASSERT_EQ(dd_->CreateClipper(0, clipper.Put(), nullptr), DD_OK);
  ComPtr<IDirect3DRMDevice3> device;
  GUID rgb = IID_IDirect3DRGBDevice, hal = IID_IDirect3DHALDevice;
  // Each refusal has its own cause: no window on the clipper, then a hardware device on an adapter
  // without hardware, then a width of 0. With all three put right, the same call succeeds.
  EXPECT_EQ(rm->CreateDeviceFromClipper(clipper.Get(), &rgb, 640, 480, device.Put()), DDERR_NOHWND);
  ASSERT_EQ(clipper->SetHWnd(0, kWindow), DD_OK);
  EXPECT_EQ(rm->CreateDeviceFromClipper(clipper.Get(), &hal, 640, 480, device.Put()), DDERR_UNSUPPORTED);
  EXPECT_EQ(rm->CreateDeviceFromClipper(clipper.Get(), &rgb, 0, 480, device.Put()), DDERR_INVALIDPARAMS);
  ASSERT_EQ(rm->CreateDeviceFromClipper(clipper.Get(), &rgb, 640, 480, device.Put()), DD_OK);
  EXPECT_EQ(device->GetWidth(), 640u);
  EXPECT_EQ(device->GetHeight(), 480u);

  ComPtr<IDirect3DRMViewport2> viewport;
  EXPECT_EQ(rm->CreateViewport(device.Get(), nullptr, 0, 0, 640, 480, viewport.Put()), D3DRMERR_BADOBJECT);
  ComPtr<IDirect3DRMFrame3> camera;
  ASSERT_EQ(rm->CreateFrame(nullptr, camera.Put()), DD_OK);
  // One pixel wider than the 640 of the device: a viewport may fill the device but not reach
  // beyond it.
  EXPECT_EQ(rm->CreateViewport(device.Get(), camera.Get(), 0, 0, 641, 480, viewport.Put()), D3DRMERR_BADVALUE);
  ASSERT_EQ(rm->CreateViewport(device.Get(), camera.Get(), 0, 0, device->GetWidth(), device->GetHeight(),
                               viewport.Put()),
            DD_OK);
  // A refused distance gives an error, an accepted one reads back unchanged.
  EXPECT_EQ(viewport->SetBack(0.5f), D3DRMERR_BADVALUE);
  ASSERT_EQ(viewport->SetBack(5000.0f), DD_OK);
  EXPECT_EQ(viewport->GetBack(), 5000.0f);

  // Released in the display's order, each count is 0 although the objects still link up.
  EXPECT_EQ(viewport.Release(), 0u);
  EXPECT_EQ(device.Release(), 0u);
  EXPECT_EQ(camera.Release(), 0u);
  EXPECT_EQ(clipper.Release(), 0u);
  EXPECT_EQ(rm.Release(), 0u);
}


// Inspects the configuration alone, without creating an adapter. The order of the depth formats is
// part of what is checked, since enumeration hands them out in list order.
TEST(StandardMachineTest, OffersHardware3DDepthAndTextureFormatsAsUsersHaveThem) {
  const AdapterConfig c = StandardAdapterConfig();
  ASSERT_EQ(c.drivers.size(), 1u);
  const DriverDesc& primary = c.drivers[0];
  EXPECT_FALSE(primary.guid);
  EXPECT_TRUE(primary.hardware3D && primary.transformAndLighting);
  EXPECT_TRUE((primary.caps & DDCAPS_3D) && (primary.surfaceCaps & DDSCAPS_TEXTURE));
  // Z+stencil first, then 16-, 24- and 32-bit Z.
  ASSERT_EQ(c.depthFormats.size(), 4u);
  EXPECT_EQ(c.depthFormats[0].dwFlags, DDPF_ZBUFFER | DDPF_STENCILBUFFER);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(c.depthFormats[i].dwFlags, DDPF_ZBUFFER);
    // For i = 1, 2, 3 this gives 16, 24 and 32 bits.
    EXPECT_EQ(c.depthFormats[i].dwZBufferBitDepth, 8u + 8u * i);
  }
  // Every RGB and palettized texture format is one a surface can be made in; the others are not.
  int surfaces = 0;
  // Collects the flags of the formats that have no pixel layout. The exact comparison below fails
  // if one of the three kinds is missing or another appears.
  DWORD others = 0;
  for (const DDPIXELFORMAT& f : c.textureFormats) {
    if (LayoutOf(f)) ++surfaces;
    else others |= f.dwFlags;
  }
  EXPECT_EQ(surfaces, 7);
  EXPECT_EQ(others, DDPF_LUMINANCE | DDPF_BUMPDUDV | DDPF_FOURCC);
}

class DefaultMachineTest : public Direct3DTest {
 protected:
  DefaultMachineTest() : Direct3DTest(StandardAdapterConfig()) {}
};

TEST_F(DefaultMachineTest, DepthBuffersTakeVideoMemoryWhileTheyLive) {
  const DWORD before = adapter_->VideoMemoryFree(0);
  {
    // 64 * 48 pixels at 4 bytes take 12288 bytes. The enclosing block releases the surface, and
    // the free amount must then be back at its old value.
    auto z = Depth(DepthFormat(32, 8), 0);  // the driver's choice: video memory while it lasts
    EXPECT_EQ(adapter_->VideoMemoryFree(0), before - 64 * 48 * 4);
  }
  EXPECT_EQ(adapter_->VideoMemoryFree(0), before);
}

// FailCall with 1 makes the next call of that name return the given code. Faults go by method
// name, not by object: "QueryInterface" serves both the display object and the Retained Mode
// object. After several of the faults the same call is repeated and must succeed, so a fault is
// used up by one hit.
TEST_F(DefaultMachineTest, FaultsReachEveryDirect3DAndRetainedModeCall) {
  const HRESULT code = DDERR_GENERIC;
  auto target = Target(DDSCAPS_VIDEOMEMORY);
  FormatLog log;
  ComPtr<IDirect3DDevice7> device;
  ComPtr<IDirect3D7> another;
  adapter_->Faults().FailCall("QueryInterface", 1, code);
  EXPECT_EQ(dd_->QueryInterface(IID_IDirect3D7, another.PutVoid()), code);
  adapter_->Faults().FailCall("EnumZBufferFormats", 1, code);
  EXPECT_EQ(d3d_->EnumZBufferFormats(IID_IDirect3DHALDevice, Collect, &log), code);
  adapter_->Faults().FailCall("CreateDevice", 1, code);
  EXPECT_EQ(d3d_->CreateDevice(IID_IDirect3DHALDevice, target.Get(), device.Put()), code);
  ASSERT_EQ(d3d_->CreateDevice(IID_IDirect3DTnLHalDevice, target.Get(), device.Put()), DD_OK);
  adapter_->Faults().FailCall("EnumTextureFormats", 1, code);
  EXPECT_EQ(device->EnumTextureFormats(Collect, &log), code);
  // log was passed to both faulted enumerations, so its being empty shows that neither reached the
  // callback.
  EXPECT_TRUE(log.seen.empty());

  ComPtr<IDirect3DRM> first;
  adapter_->Faults().FailCall("Direct3DRMCreate", 1, code);
  EXPECT_EQ(Direct3DRMCreate(first.Put()), code);
  ASSERT_EQ(Direct3DRMCreate(first.Put()), DD_OK);
  ComPtr<IDirect3DRM3> rm;
  adapter_->Faults().FailCall("QueryInterface", 1, code);
  EXPECT_EQ(first->QueryInterface(IID_IDirect3DRM3, rm.PutVoid()), code);
  ASSERT_EQ(first->QueryInterface(IID_IDirect3DRM3, rm.PutVoid()), DD_OK);
  ComPtr<IDirectDrawClipper> clipper;
  ASSERT_EQ(dd_->CreateClipper(0, clipper.Put(), nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, kWindow), DD_OK);
  ComPtr<IDirect3DRMDevice3> rmDevice;
  adapter_->Faults().FailCall("CreateDeviceFromClipper", 1, code);
  // A null device identifier is accepted: the same call without the fault succeeds on the next
  // line.
  EXPECT_EQ(rm->CreateDeviceFromClipper(clipper.Get(), nullptr, 64, 48, rmDevice.Put()), code);
  ASSERT_EQ(rm->CreateDeviceFromClipper(clipper.Get(), nullptr, 64, 48, rmDevice.Put()), DD_OK);
  ComPtr<IDirect3DRMFrame3> camera;
  ASSERT_EQ(rm->CreateFrame(nullptr, camera.Put()), DD_OK);
  ComPtr<IDirect3DRMViewport2> viewport;
  adapter_->Faults().FailCall("CreateViewport", 1, code);
  EXPECT_EQ(rm->CreateViewport(rmDevice.Get(), camera.Get(), 0, 0, 64, 48, viewport.Put()), code);
  EXPECT_FALSE(viewport);
  ASSERT_EQ(rm->CreateViewport(rmDevice.Get(), camera.Get(), 0, 0, 64, 48, viewport.Put()), DD_OK);
  adapter_->Faults().FailCall("SetBack", 1, code);
  EXPECT_EQ(viewport->SetBack(5000.0f), code);
  // The failed SetBack must not store 5000; the viewport keeps the 100 it was created with.
  EXPECT_EQ(viewport->GetBack(), 100.0f);
}

}  // namespace
}  // namespace vorn::plat::test
