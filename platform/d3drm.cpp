// Retained Mode objects: devices on a clipper's window, viewports on a device and a camera
// frame, and frames. They keep the objects they were made from alive.
#include "platform/d3drm.h"

#include "platform/detail/objects.h"

namespace vorn::plat {

namespace {

// Retained Mode objects are not made on a display object; their faults come from the adapter
// that was installed when the Retained Mode object was created.
HRESULT Fault(const std::shared_ptr<VirtualAdapter>& adapter, std::string_view operation) {
  // With no adapter installed there is nothing to inject a fault, so the operation goes ahead.
  return adapter ? adapter->Faults().Check(operation) : DD_OK;
}

// A frame stores only the link to its parent. The hold runs from child to parent, so a parent
// whose callers have all released it lives on until its last child is destroyed.
class FrameImpl final : public RefCounted<IDirect3DRMFrame3> {
 public:
  // The static_cast does no check of its own; CreateFrame has already refused a parent that is not
  // a FrameImpl.
  explicit FrameImpl(IDirect3DRMFrame3* parent) : parent_(parent ? static_cast<FrameImpl*>(parent) : nullptr) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    return QueryOwn(iid, object, {&IID_IDirect3DRMFrame3});
  }

 private:
  Held<FrameImpl> parent_;
};

class RMDeviceImpl final : public RefCounted<IDirect3DRMDevice3> {
 public:
  RMDeviceImpl(ClipperImpl* clipper, DWORD width, DWORD height) : clipper_(clipper), width_(width), height_(height) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    return QueryOwn(iid, object, {&IID_IDirect3DRMDevice3});
  }
  DWORD GetWidth() override { return width_; }
  DWORD GetHeight() override { return height_; }

 private:
  Held<ClipperImpl> clipper_;
  DWORD width_;
  DWORD height_;
};

class ViewportImpl final : public RefCounted<IDirect3DRMViewport2> {
 public:
  ViewportImpl(std::shared_ptr<VirtualAdapter> adapter, RMDeviceImpl* device, FrameImpl* camera)
      : adapter_(std::move(adapter)), device_(device), camera_(camera) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    return QueryOwn(iid, object, {&IID_IDirect3DRMViewport2});
  }
  HRESULT SetBack(D3DVALUE back) override {
    if (HRESULT hr = Fault(adapter_, "SetBack"); FAILED(hr)) return hr;
    // Written as a negated comparison so that NaN is refused along with values up to the front
    // plane: 1.0 fails, 1.5 passes. A refused value leaves back_ as it was.
    if (!(back > kFront)) return D3DRMERR_BADVALUE;
    back_ = back;
    return DD_OK;
  }
  D3DVALUE GetBack() override { return back_; }

 private:
  static constexpr D3DVALUE kFront = 1.0f;
  std::shared_ptr<VirtualAdapter> adapter_;
  Held<RMDeviceImpl> device_;
  Held<FrameImpl> camera_;
  D3DVALUE back_ = 100.0f;
};

// The order matters: CreateDeviceFromClipper uses the index as the kind, with 0 and 1 for the
// hardware types and 2 to 5 for the software ones.
constexpr const GUID* kRMDeviceTypes[] = {&IID_IDirect3DTnLHalDevice, &IID_IDirect3DHALDevice,
                                          &IID_IDirect3DMMXDevice,    &IID_IDirect3DRGBDevice,
                                          &IID_IDirect3DRampDevice,   &IID_IDirect3DRefDevice};

class RetainedModeImpl final : public RefCounted<IDirect3DRM3> {
 public:
  explicit RetainedModeImpl(std::shared_ptr<VirtualAdapter> adapter) : adapter_(std::move(adapter)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    // Only a query for IID_IDirect3DRM3 passes the fault check; other identifiers, and a null
    // object, go straight to QueryOwn.
    if (object && iid == IID_IDirect3DRM3) {
      *object = nullptr;
      if (HRESULT hr = Fault(adapter_, "QueryInterface"); FAILED(hr)) return hr;
    }
    return QueryOwn(iid, object, {&IID_IDirect3DRM, &IID_IDirect3DRM3});
  }

  HRESULT CreateDeviceFromClipper(IDirectDrawClipper* clipper, GUID* guid, int width, int height,
                                  IDirect3DRMDevice3** device) override {
    if (!device) return DDERR_INVALIDPARAMS;
    *device = nullptr;
    ClipperImpl* c = clipper ? Impl(clipper) : nullptr;
    if (!c || width <= 0 || height <= 0) return DDERR_INVALIDPARAMS;
    // This fault check goes through the clipper's own device, unlike the other methods here, which
    // ask adapter_.
    if (HRESULT hr = c->Device()->Fault("CreateDeviceFromClipper"); FAILED(hr)) return hr;
    if (c->Window() == NullHWND) return DDERR_NOHWND;
    // A null guid skips the type and driver checks, so it succeeds on a driver without 3D hardware
    // too.
    if (guid) {
      int kind = -1;
      for (int i = 0; i < 6; ++i)
        if (*kRMDeviceTypes[i] == *guid) kind = i;
      if (kind < 0) return DDERR_INVALIDPARAMS;
      const DriverDesc& driver = c->Device()->Driver();
      // Kind 0 needs both driver features and kind 1 needs only hardware3D; the kind is not stored
      // in the device.
      if ((kind == 0 && !driver.transformAndLighting) || (kind <= 1 && !driver.hardware3D)) return DDERR_UNSUPPORTED;
    }
    *device = NewObject<RMDeviceImpl>(c, DWORD(width), DWORD(height));
    return DD_OK;
  }

  HRESULT CreateViewport(IDirect3DRMDevice3* device, IDirect3DRMFrame3* camera, DWORD x, DWORD y, DWORD width,
                         DWORD height, IDirect3DRMViewport2** viewport) override {
    if (!viewport) return DDERR_INVALIDPARAMS;
    *viewport = nullptr;
    // dynamic_cast gives nullptr both for a null argument and for an object of another class, so
    // one test covers both.
    auto* d = dynamic_cast<RMDeviceImpl*>(device);
    auto* c = dynamic_cast<FrameImpl*>(camera);
    if (!d || !c) return D3DRMERR_BADOBJECT;
    if (HRESULT hr = Fault(adapter_, "CreateViewport"); FAILED(hr)) return hr;
    // Testing x and y first keeps the subtractions from wrapping, and subtracting avoids a sum
    // that could overflow. On a device 640 wide, x = 600 leaves 40, so width 40 passes and 41
    // fails.
    if (width == 0 || height == 0 || x > d->GetWidth() || y > d->GetHeight() || width > d->GetWidth() - x ||
        height > d->GetHeight() - y)
      return D3DRMERR_BADVALUE;
    *viewport = NewObject<ViewportImpl>(adapter_, d, c);
    return DD_OK;
  }

  HRESULT CreateFrame(IDirect3DRMFrame3* parent, IDirect3DRMFrame3** frame) override {
    if (!frame) return DDERR_INVALIDPARAMS;
    *frame = nullptr;
    if (parent && !dynamic_cast<FrameImpl*>(parent)) return D3DRMERR_BADOBJECT;
    *frame = NewObject<FrameImpl>(parent);
    return DD_OK;
  }

 private:
  std::shared_ptr<VirtualAdapter> adapter_;
};

}  // namespace

}  // namespace vorn::plat

HRESULT Direct3DRMCreate(IDirect3DRM** object) {
  if (!object) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  // This may be null; the Retained Mode object is then still created, and its fault checks pass.
  auto adapter = vorn::plat::CurrentAdapter();
  if (HRESULT hr = vorn::plat::Fault(adapter, "Direct3DRMCreate"); FAILED(hr)) return hr;
  *object = vorn::plat::NewObject<vorn::plat::RetainedModeImpl>(std::move(adapter));
  return DD_OK;
}
