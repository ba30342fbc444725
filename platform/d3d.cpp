// Direct3D objects: device types, depth-buffer and texture format enumeration, device creation
// checks. Devices draw nothing; they hold their render target.
#include <array>

#include "platform/d3d.h"
#include "platform/detail/objects.h"

namespace vorn::plat {

namespace {

// Decides which 3D device types the driver offers, lists the adapter's depth and texture formats,
// and creates devices that only hold their target. Requests enter through Direct3DImpl: FindType
// turns an identifier into a table row and Available weighs that row against the driver.
// CreateDevice then checks the target surface and its depth buffer before it makes a
// Direct3DDeviceImpl. Both classes share the DeviceState of the display object, which gives them
// the driver, the format lists and the fault checks.
struct DeviceType {
  const GUID* id;
  bool hardware;
  bool transformAndLighting;
};

constexpr std::array<DeviceType, 6> kDeviceTypes{{
    {&IID_IDirect3DTnLHalDevice, true, true},
    {&IID_IDirect3DHALDevice, true, false},
    {&IID_IDirect3DMMXDevice, false, false},
    {&IID_IDirect3DRGBDevice, false, false},
    {&IID_IDirect3DRampDevice, false, false},
    {&IID_IDirect3DRefDevice, false, false},
}};

const DeviceType* FindType(const GUID& id) {
  for (const DeviceType& t : kDeviceTypes)
    if (*t.id == id) return &t;
  // An unlisted identifier gives nullptr, which Available turns into DDERR_INVALIDPARAMS, so
  // callers can pass the result straight on.
  return nullptr;
}

// DD_OK when the device type exists on this driver.
HRESULT Available(const DeviceType* type, const DriverDesc& driver) {
  if (!type) return DDERR_INVALIDPARAMS;
  // On a driver with hardware3D but no transformAndLighting, the HAL type passes and the TnL type
  // is refused; the four software types pass on any driver.
  if (type->hardware && (!driver.hardware3D || (type->transformAndLighting && !driver.transformAndLighting)))
    return DDERR_UNSUPPORTED;
  return DD_OK;
}

HRESULT Enumerate(const std::vector<DDPIXELFORMAT>& formats, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) {
  for (const DDPIXELFORMAT& f : formats) {
    DDPIXELFORMAT copy = f;  // the callback may write; the adapter's list stays as it is
    // A cancel only ends the loop early; the caller still gets DD_OK, as it does for an empty
    // list.
    if (callback(&copy, context) == D3DENUMRET_CANCEL) break;
  }
  return DD_OK;
}

class Direct3DDeviceImpl final : public RefCounted<IDirect3DDevice7> {
 public:
  Direct3DDeviceImpl(std::shared_ptr<DeviceState> device, SurfaceImpl* target)
      : device_(std::move(device)), target_(target) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    return QueryOwn(iid, object, {&IID_IDirect3DDevice7});
  }
  HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override {
    if (!callback) return DDERR_INVALIDPARAMS;
    if (HRESULT hr = device_->Fault("EnumTextureFormats"); FAILED(hr)) return hr;
    return Enumerate(device_->adapter->Config().textureFormats, callback, context);
  }

 private:
  std::shared_ptr<DeviceState> device_;
  // A hold, not a counted reference: the surface outlives its caller's last Release while the
  // device exists, yet that Release can still report 0.
  Held<SurfaceImpl> target_;
};

class Direct3DImpl final : public RefCounted<IDirect3D7> {
 public:
  explicit Direct3DImpl(std::shared_ptr<DeviceState> device) : device_(std::move(device)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override { return QueryOwn(iid, object, {&IID_IDirect3D7}); }

  HRESULT EnumZBufferFormats(REFCLSID id, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override {
    if (!callback) return DDERR_INVALIDPARAMS;
    if (HRESULT hr = Available(FindType(id), device_->Driver()); FAILED(hr)) return hr;
    if (HRESULT hr = device_->Fault("EnumZBufferFormats"); FAILED(hr)) return hr;
    // The type decides only whether the call succeeds; each available type is given the same depth
    // list.
    return Enumerate(device_->adapter->Config().depthFormats, callback, context);
  }

  HRESULT CreateDevice(REFCLSID id, IDirectDrawSurface7* target, IDirect3DDevice7** result) override {
    if (!result) return DDERR_INVALIDPARAMS;
    *result = nullptr;
    SurfaceImpl* t = target ? Impl(target) : nullptr;
    if (!t) return DDERR_INVALIDPARAMS;
    const DeviceType* type = FindType(id);
    // Success here also proves that type is not nullptr, which the type->hardware tests below rely
    // on.
    if (HRESULT hr = Available(type, device_->Driver()); FAILED(hr)) return hr;
    if (HRESULT hr = device_->Fault("CreateDevice"); FAILED(hr)) return hr;
    if (t->Lost()) return DDERR_SURFACELOST;
    if (!(t->Caps() & DDSCAPS_3DDEVICE) || (type->hardware && !t->InVideoMemory())) return DDERR_INVALIDCAPS;
    if (const SurfaceImpl* z = t->AttachedDepthBuffer()) {
      bool known = false;
      // A format matches on its flags, depth bits and stencil bits alone; differences in other
      // fields, such as the bit masks, are ignored.
      for (const DDPIXELFORMAT& f : device_->adapter->Config().depthFormats)
        known = known || (f.dwFlags == z->Format().dwFlags && f.dwZBufferBitDepth == z->Format().dwZBufferBitDepth &&
                          f.dwStencilBitDepth == z->Format().dwStencilBitDepth);
      if (!known) return DDERR_INVALIDPIXELFORMAT;
      // Hardware reads its depth buffer from video memory, software from system memory.
      if (z->InVideoMemory() != type->hardware) return DDERR_INVALIDCAPS;
    }
    *result = NewObject<Direct3DDeviceImpl>(device_, t);
    return DD_OK;
  }

 private:
  std::shared_ptr<DeviceState> device_;
};

}  // namespace

IDirect3D7* NewDirect3D(std::shared_ptr<DeviceState> device) { return NewObject<Direct3DImpl>(std::move(device)); }

}  // namespace vorn::plat
