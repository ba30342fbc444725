// The display object of one driver, and the entry points that list drivers and create their
// display objects on the current adapter.
#include <thread>

#include "platform/d3d.h"
#include "platform/detail/objects.h"

namespace vorn::plat {

// Implements the display object of a driver: cooperative level, display modes, surfaces, palettes,
// clippers and capability queries. DirectDrawEnumerateA lists the current adapter's drivers and
// DirectDrawCreateEx binds a DirectDrawImpl to one of them through a new DeviceState, which the
// objects it creates then share. Exclusive mode is owned per adapter: SetCooperativeLevel must
// claim it before SetDisplayMode or a flipping primary surface is allowed. Leaving it, or
// destroying the display object, restores the desktop mode and gives up the ownership. Most calls
// check their arguments first and then ask the device for an injected fault before changing
// anything.
IDirect3D7* NewDirect3D(std::shared_ptr<DeviceState> device);  // d3d.cpp

namespace {

constexpr DWORD kMaxSurfaceEdge = 16384;  // keeps pitch × height far inside 32 bits

bool ValidSize(DWORD edge) { return edge > 0 && edge <= kMaxSurfaceEdge; }

class DirectDrawImpl final : public RefCounted<IDirectDraw7> {
 public:
  explicit DirectDrawImpl(std::shared_ptr<DeviceState> device) : device_(std::move(device)) {}
  ~DirectDrawImpl() override {
    // The mode goes back before exclusive ownership is given up, so no other display object can
    // claim the adapter while this one's mode is still set.
    LeaveMode();
    if (device_->adapter->ExclusiveOwner() == this) device_->adapter->SetExclusiveOwner(nullptr);
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    // The 3D object is a separate object with its own reference count, tied to this one only
    // through the shared DeviceState. A null object falls through to QueryOwn, which answers
    // E_POINTER.
    if (object && iid == IID_IDirect3D7) {
      *object = nullptr;
      if (HRESULT hr = device_->Fault("QueryInterface"); FAILED(hr)) return hr;
      *object = NewDirect3D(device_);
      return DD_OK;
    }
    return QueryOwn(iid, object, {&IID_IDirectDraw7});
  }

  HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, IUnknown* outer) override;
  HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) override {
    if (!clipper) return DDERR_INVALIDPARAMS;
    *clipper = nullptr;
    if (flags != 0 || outer) return DDERR_INVALIDPARAMS;
    if (HRESULT hr = device_->Fault("CreateClipper"); FAILED(hr)) return hr;
    *clipper = NewObject<ClipperImpl>(device_);
    return DD_OK;
  }
  HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** palette,
                        IUnknown* outer) override {
    if (!palette) return DDERR_INVALIDPARAMS;
    *palette = nullptr;
    if (!entries || outer) return DDERR_INVALIDPARAMS;
    // The smaller palette sizes are refused even when DDPCAPS_8BIT is set as well, so this test
    // has to come before the one for the 8-bit flag.
    if (flags & (DDPCAPS_1BIT | DDPCAPS_2BIT | DDPCAPS_4BIT)) return DDERR_UNSUPPORTED;
    if (!(flags & DDPCAPS_8BIT)) return DDERR_INVALIDPARAMS;
    if (HRESULT hr = device_->Fault("CreatePalette"); FAILED(hr)) return hr;
    *palette = NewObject<PaletteImpl>(device_, entries);
    return DD_OK;
  }
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags) override;
  HRESULT RestoreDisplayMode() override {
    if (HRESULT hr = device_->Fault("RestoreDisplayMode"); FAILED(hr)) return hr;
    LeaveMode();
    return DD_OK;
  }
  HRESULT GetCaps(DDCAPS* driver, DDCAPS* emulation) override;
  HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC2* filter, LPVOID context,
                           LPDDENUMMODESCALLBACK2 callback) override;
  HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) override {
    // Signalling an event is not offered; the call can only block the calling thread.
    if (event || (flags != DDWAITVB_BLOCKBEGIN && flags != DDWAITVB_BLOCKEND)) return DDERR_UNSUPPORTED;
    if (HRESULT hr = device_->Fault("WaitForVerticalBlank"); FAILED(hr)) return hr;
    const auto now = std::chrono::steady_clock::now();
    // The wait is computed from the current mode's refresh rate, so a mode change alters its
    // length.
    std::this_thread::sleep_until(NextVerticalBlank(now, device_->adapter->CurrentMode().refreshRate));
    return DD_OK;
  }
  HRESULT FlipToGDISurface() override {
    if (HRESULT hr = device_->Fault("FlipToGDISurface"); FAILED(hr)) return hr;
    if (!device_->primary) return DDERR_NOTFOUND;
    device_->primary->FlipToFront();
    return DD_OK;
  }

 private:
  HRESULT CreatePrimary(const DDSURFACEDESC2& desc, IDirectDrawSurface7** surface);
  // Puts the desktop's mode back if this object changed it.
  void LeaveMode() {
    // Makes repeated calls harmless: the destructor, RestoreDisplayMode and a return to the normal
    // level may each get here, but only the first after a mode change does the work.
    if (!modeSet_) return;
    modeSet_ = false;
    device_->adapter->GetBackend().LeaveFullScreen(device_->window);
    device_->adapter->SetMode(device_->adapter->Config().desktop, false);
  }
  // Places a surface of `bytes` in the memory its capabilities ask for; gives the final
  // memory capability bits and the video memory charged.
  HRESULT Place(DWORD caps, DWORD bytes, DWORD& memoryCaps, DWORD& charged);

  std::shared_ptr<DeviceState> device_;
  // The flags of the last successful SetCooperativeLevel. Zero means that none has succeeded yet,
  // and CreatePrimary then refuses to work.
  DWORD cooperation_ = 0;
  bool modeSet_ = false;
};

HRESULT DirectDrawImpl::SetCooperativeLevel(HWND window, DWORD flags) {
  const bool normal = flags & DDSCL_NORMAL;
  const bool exclusive = flags & DDSCL_EXCLUSIVE;
  const bool fullScreen = flags & DDSCL_FULLSCREEN;
  // Exactly one of normal and exclusive must be given, and exclusive and full-screen only
  // together. DDSCL_EXCLUSIVE without DDSCL_FULLSCREEN fails, and so does passing neither level.
  if (normal == exclusive || exclusive != fullScreen) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("SetCooperativeLevel"); FAILED(hr)) return hr;
  VirtualAdapter& adapter = *device_->adapter;
  WindowPlacement place;
  // The placement itself is not used; the query serves to refuse a window the backend does not
  // know. The normal level accepts NullHWND, the exclusive level does not.
  if (window != NullHWND && !adapter.GetBackend().Placement(window, place)) return DDERR_INVALIDPARAMS;
  if (exclusive) {
    if (window == NullHWND) return DDERR_INVALIDPARAMS;
    // The current owner may ask again, for example to change its window; only a different display
    // object is turned away.
    if (adapter.ExclusiveOwner() && adapter.ExclusiveOwner() != this) return DDERR_EXCLUSIVEMODEALREADYSET;
    adapter.SetExclusiveOwner(this);
  } else {
    // Must run before device_->window is replaced below, because LeaveMode hands the backend the
    // window that went full screen.
    LeaveMode();
    if (adapter.ExclusiveOwner() == this) adapter.SetExclusiveOwner(nullptr);
  }
  device_->window = window;
  device_->exclusive = exclusive;
  cooperation_ = flags;
  return DD_OK;
}

HRESULT DirectDrawImpl::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                       DWORD flags) {
  if (flags != 0) return DDERR_UNSUPPORTED;
  if (HRESULT hr = device_->Fault("SetDisplayMode"); FAILED(hr)) return hr;
  if (!device_->exclusive) return DDERR_NOEXCLUSIVEMODE;
  VirtualAdapter& adapter = *device_->adapter;
  // Depth 0 takes the desktop's depth where the size offers it, else the first listed depth.
  const DisplayMode* chosen = nullptr;
  for (const DisplayMode& m : adapter.Config().modes) {
    if (m.width != width || m.height != height) continue;
    if (refreshRate != 0 && m.refreshRate != refreshRate) continue;
    if (bitsPerPixel != 0 && m.bitsPerPixel != bitsPerPixel) continue;
    // The first match is kept unless the depth was left open and a later match has the desktop's
    // depth. With a 16-bit desktop and 640x480 listed at 8, 16 and 32 bits, the 8-bit mode is
    // taken first, the 16-bit one replaces it and the 32-bit one does not. A second 16-bit entry
    // would not replace the first, so list order settles the refresh rate.
    if (!chosen || (bitsPerPixel == 0 && m.bitsPerPixel == adapter.Config().desktop.bitsPerPixel &&
                    chosen->bitsPerPixel != m.bitsPerPixel))
      chosen = &m;
  }
  if (!chosen) return DDERR_INVALIDMODE;
  DisplayMode mode = *chosen;
  if (refreshRate != 0) mode.refreshRate = refreshRate;
  // The backend switches first: if it fails, surfaces, adapter mode and modeSet_ are all still
  // untouched.
  if (HRESULT hr = adapter.GetBackend().EnterFullScreen(device_->window, mode); FAILED(hr)) return hr;
  adapter.LoseSurfaces(true);  // a mode change takes video memory from every surface
  adapter.SetMode(mode, true);
  // From here on LeaveMode has a mode to undo.
  modeSet_ = true;
  return DD_OK;
}

HRESULT DirectDrawImpl::Place(DWORD caps, DWORD bytes, DWORD& memoryCaps, DWORD& charged) {
  const bool video = caps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_NONLOCALVIDMEM);
  const bool system = caps & DDSCAPS_SYSTEMMEMORY;
  // Asking for both kinds of memory is a contradiction. Asking for neither leaves the choice open:
  // video memory is tried first.
  if (video && system) return DDERR_INVALIDCAPS;
  // These defaults describe system memory, so both the explicit request and the fallback at the
  // end can return without setting them again.
  charged = 0;
  memoryCaps = DDSCAPS_SYSTEMMEMORY;
  if (system) return DD_OK;
  VirtualAdapter& adapter = *device_->adapter;
  // A successful reservation is recorded in charged, which CreateSurface stores in the surface's
  // shape as videoBytes.
  if (adapter.ReserveVideoMemory(device_->driver, bytes)) {
    charged = bytes;
    memoryCaps = DDSCAPS_VIDEOMEMORY | (caps & DDSCAPS_NONLOCALVIDMEM ? DDSCAPS_NONLOCALVIDMEM : DDSCAPS_LOCALVIDMEM);
    return DD_OK;
  }
  return video ? DDERR_OUTOFVIDEOMEMORY : DD_OK;  // the driver's choice falls back to system memory
}

HRESULT DirectDrawImpl::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, IUnknown* outer) {
  if (!surface) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (!desc || desc->dwSize != kSizeDDSURFACEDESC2 || outer) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("CreateSurface"); FAILED(hr)) return hr;
  // A description without DDSD_CAPS counts as a plain offscreen surface, whatever its ddsCaps
  // field contains.
  const DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : DDSCAPS_OFFSCREENPLAIN;
  if (caps & DDSCAPS_PRIMARYSURFACE) return CreatePrimary(*desc, surface);
  // Flipping chains are built only by CreatePrimary, so their parts cannot be asked for one by
  // one.
  if (caps & (DDSCAPS_FLIP | DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER)) return DDERR_INVALIDCAPS;
  if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) || !ValidSize(desc->dwWidth) ||
      !ValidSize(desc->dwHeight))
    return DDERR_INVALIDPARAMS;

  SurfaceImpl::Shape shape{};
  shape.width = desc->dwWidth;
  shape.height = desc->dwHeight;
  const bool hasFormat = desc->dwFlags & DDSD_PIXELFORMAT;
  // The nested format has a size field of its own, and it is checked only when the caller says the
  // format is present.
  if (hasFormat && desc->ddpfPixelFormat.dwSize != kSizeDDPIXELFORMAT) return DDERR_INVALIDPARAMS;
  if (caps & DDSCAPS_ZBUFFER) {
    const DDPIXELFORMAT& f = desc->ddpfPixelFormat;
    const DWORD bits = f.dwZBufferBitDepth;
    if (!hasFormat || !(f.dwFlags & DDPF_ZBUFFER) || (bits != 16 && bits != 24 && bits != 32))
      return DDERR_INVALIDPIXELFORMAT;
    shape.format = f;
    shape.format.dwSize = kSizeDDPIXELFORMAT;
  } else {
    // Without a format the surface takes the layout of the current display mode.
    shape.layout = hasFormat ? LayoutOf(desc->ddpfPixelFormat) : device_->adapter->CurrentLayout();
    if (!shape.layout) return DDERR_INVALIDPIXELFORMAT;
    shape.format = PixelFormatOf(*shape.layout);
  }
  const DWORD bytesPerPixel = std::max<DWORD>(1, shape.format.dwRGBBitCount / 8);
  // Rows are padded to a multiple of 4 bytes: 101 pixels at 2 bytes make 202, rounded up to 204.
  // At the largest edge and 4 bytes a pixel the total is 65536 × 16384 = 1073741824, which still
  // fits a DWORD.
  const DWORD bytes = ((shape.width * bytesPerPixel + 3) & ~DWORD{3}) * shape.height;
  DWORD memoryCaps = 0;
  if (HRESULT hr = Place(caps, bytes, memoryCaps, shape.videoBytes); FAILED(hr)) return hr;
  // The caller's memory bits are a request; they are replaced by what Place granted, so a surface
  // that fell back to system memory says so.
  shape.caps = (caps & ~(DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY | DDSCAPS_LOCALVIDMEM | DDSCAPS_NONLOCALVIDMEM)) |
               memoryCaps;
  *surface = NewObject<SurfaceImpl>(device_, shape);
  return DD_OK;
}

HRESULT DirectDrawImpl::CreatePrimary(const DDSURFACEDESC2& desc, IDirectDrawSurface7** surface) {
  if (cooperation_ == 0) return DDERR_NOCOOPERATIVELEVELSET;
  // Size and format come from the display mode, so a caller may not supply them.
  if (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) return DDERR_INVALIDPARAMS;
  const DWORD caps = desc.ddsCaps.dwCaps;
  const bool chain = caps & DDSCAPS_FLIP;
  if (chain) {
    // A chain must be declared complex and give a back buffer count of at least 1.
    if (!(caps & DDSCAPS_COMPLEX) || !(desc.dwFlags & DDSD_BACKBUFFERCOUNT) || desc.dwBackBufferCount == 0)
      return DDERR_INVALIDCAPS;
    if (desc.dwBackBufferCount > 1) return DDERR_UNSUPPORTED;  // one back buffer: double buffering
    if (!device_->exclusive) return DDERR_NOEXCLUSIVEMODE;
  }
  VirtualAdapter& adapter = *device_->adapter;
  const DisplayMode& mode = adapter.CurrentMode();
  SurfaceImpl::Shape shape{};
  shape.width = mode.width;
  shape.height = mode.height;
  shape.layout = adapter.CurrentLayout();
  shape.format = PixelFormatOf(*shape.layout);
  const DWORD common = DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM | (caps & (DDSCAPS_3DDEVICE | DDSCAPS_COMPLEX | DDSCAPS_FLIP));
  // The front buffer is the display's own memory; a back buffer takes video memory.
  shape.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE | (chain ? DDSCAPS_FRONTBUFFER : 0) | common;
  // The handle owns the new front buffer, so the early return below releases it if the back buffer
  // finds no memory.
  ComPtr<IDirectDrawSurface7> front = ComPtr<IDirectDrawSurface7>::Adopt(NewObject<SurfaceImpl>(device_, shape));
  if (chain) {
    // The front buffer's real pitch is used, so the reservation matches the row padding of a
    // surface of this shape.
    const DWORD bytes = DWORD(Impl(front.Get())->View().pitch) * mode.height;
    if (!adapter.ReserveVideoMemory(device_->driver, bytes)) return DDERR_OUTOFVIDEOMEMORY;
    SurfaceImpl::Shape back = shape;
    back.caps = DDSCAPS_BACKBUFFER | common;
    back.videoBytes = bytes;
    SurfaceImpl* backSurface = NewObject<SurfaceImpl>(device_, back);
    Impl(front.Get())->AttachBackBuffer(backSurface);
    // Must follow the attachment: this drops the only counted reference, and without the chain's
    // hold the surface would be destroyed here.
    backSurface->Release();  // the chain holds it; callers get it through GetAttachedSurface
  }
  *surface = front.Detach();
  return DD_OK;
}

HRESULT DirectDrawImpl::GetCaps(DDCAPS* driver, DDCAPS* emulation) {
  // Either structure may be left out but not both, and each one given must carry the right dwSize.
  // Both are checked before either is written.
  if ((!driver && !emulation) || (driver && driver->dwSize != kSizeDDCAPS) ||
      (emulation && emulation->dwSize != kSizeDDCAPS))
    return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("GetCaps"); FAILED(hr)) return hr;
  // What every software surface can do, hardware or not.
  auto common = [](DDCAPS& c) {
    // Clears the caller's structure completely, which is why dwSize has to be set again.
    c = DDCAPS{};
    c.dwSize = kSizeDDCAPS;
    c.dwCaps = DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_BLTCOLORFILL | DDCAPS_COLORKEY | DDCAPS_PALETTE |
               DDCAPS_CANCLIP | DDCAPS_CANCLIPSTRETCHED;
    c.dwCKeyCaps = DDCKEYCAPS_SRCBLT;
    c.dwFXCaps = DDFXCAPS_BLTMIRRORLEFTRIGHT | DDFXCAPS_BLTMIRRORUPDOWN | DDFXCAPS_BLTSTRETCHX | DDFXCAPS_BLTSTRETCHY;
    c.dwPalCaps = DDPCAPS_8BIT | DDPCAPS_PRIMARYSURFACE;
  };
  if (driver) {
    const DriverDesc& d = device_->Driver();
    common(*driver);
    // The driver's own capabilities are added to the common software ones.
    driver->dwCaps = (driver->dwCaps & ~DDCAPS_3D) | d.caps;
    driver->ddsCaps.dwCaps = d.surfaceCaps;
    driver->dwVidMemTotal = d.videoMemory;
    driver->dwVidMemFree = device_->adapter->VideoMemoryFree(device_->driver);
  }
  if (emulation) {
    common(*emulation);
    emulation->ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY |
                                DDSCAPS_PALETTE | DDSCAPS_FLIP | DDSCAPS_BACKBUFFER;
  }
  return DD_OK;
}

HRESULT DirectDrawImpl::EnumDisplayModes(DWORD flags, DDSURFACEDESC2* filter, LPVOID context,
                                         LPDDENUMMODESCALLBACK2 callback) {
  if (!callback || (flags & ~DDEDM_REFRESHRATES) || (filter && filter->dwSize != kSizeDDSURFACEDESC2))
    return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("EnumDisplayModes"); FAILED(hr)) return hr;
  const auto& modes = device_->adapter->Config().modes;
  const bool perRate = flags & DDEDM_REFRESHRATES;
  auto wanted = [&](const DisplayMode& m) {
    if (!filter) return true;
    const DWORD f = filter->dwFlags;
    return (!(f & DDSD_WIDTH) || filter->dwWidth == m.width) && (!(f & DDSD_HEIGHT) || filter->dwHeight == m.height) &&
           (!(f & DDSD_PIXELFORMAT) || filter->ddpfPixelFormat.dwRGBBitCount == m.bitsPerPixel) &&
           (!(f & DDSD_REFRESHRATE) || filter->dwRefreshRate == m.refreshRate);
  };
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const DisplayMode& m = modes[i];
    // Without refresh rates a size and depth is listed once, at the driver's default rate.
    bool repeat = false;
    // Looks back through the earlier modes for the same size and depth; with DDEDM_REFRESHRATES
    // the loop does not run, so each rate is reported.
    for (std::size_t j = 0; j < i && !perRate; ++j)
      repeat = repeat || (modes[j].width == m.width && modes[j].height == m.height &&
                          modes[j].bitsPerPixel == m.bitsPerPixel);
    const auto layout = LayoutForDepth(m.bitsPerPixel);
    // Modes whose depth has no layout are skipped, since no pixel format could be reported for
    // them.
    if (repeat || !layout || !wanted(m)) continue;
    DDSURFACEDESC2 d{};
    d.dwSize = kSizeDDSURFACEDESC2;
    d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    d.dwWidth = m.width;
    d.dwHeight = m.height;
    d.ddpfPixelFormat = PixelFormatOf(*layout);
    // The same 4-byte padding as in CreateSurface: 1366 pixels at 24 bits make 4098 bytes,
    // reported as 4100.
    d.lPitch = LONG((m.width * (m.bitsPerPixel / 8) + 3) & ~DWORD{3});
    d.dwRefreshRate = perRate ? m.refreshRate : 0;
    // The description is a fresh local on each pass, so a callback that writes to it does not
    // affect later modes.
    if (callback(&d, context) == DDENUMRET_CANCEL) break;
  }
  return DD_OK;
}

}  // namespace

}  // namespace vorn::plat

using namespace vorn::plat;

HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context) {
  if (!callback) return DDERR_INVALIDPARAMS;
  const auto adapter = CurrentAdapter();
  if (!adapter) return DDERR_GENERIC;
  if (HRESULT hr = adapter->Faults().Check("DirectDrawEnumerateA"); FAILED(hr)) return hr;
  for (const DriverDesc& d : adapter->Config().drivers) {
    // The callback gets a pointer to this copy, so writing through it cannot change the adapter's
    // configuration. A driver without an identifier is reported with a null pointer instead.
    GUID guid = d.guid.value_or(GUID{});
    if (!callback(d.guid ? &guid : nullptr, d.description.c_str(), d.name.c_str(), context)) break;
  }
  return DD_OK;
}

HRESULT DirectDrawCreateEx(GUID* guid, LPVOID* object, REFIID iid, IUnknown* outer) {
  if (!object) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  if (iid != IID_IDirectDraw7 || outer) return DDERR_INVALIDPARAMS;
  auto adapter = CurrentAdapter();
  if (!adapter) return DDERR_GENERIC;
  if (HRESULT hr = adapter->Faults().Check("DirectDrawCreateEx"); FAILED(hr)) return hr;
  const auto& drivers = adapter->Config().drivers;
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    // A null guid selects the first driver without an identifier. Otherwise the identifiers must
    // be equal, and a driver without one never matches.
    if (guid ? drivers[i].guid != *guid : drivers[i].guid.has_value()) continue;
    auto device = std::make_shared<DeviceState>();
    // Moving the adapter inside the loop is sound only because this pass always returns; a further
    // pass would find it empty.
    device->adapter = std::move(adapter);
    // The index into the configured drivers is what the video memory calls use to name this
    // driver.
    device->driver = i;
    *object = static_cast<IDirectDraw7*>(NewObject<DirectDrawImpl>(std::move(device)));
    return DD_OK;
  }
  return DDERR_INVALIDDIRECTDRAWGUID;
}
