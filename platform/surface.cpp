// Software surfaces: pixel memory with a pitch, locks, device contexts, colour keys, attachments,
// clippers, palettes and the lost state. Blits and flips are in surface_blt.cpp.
#include <algorithm>

#include "platform/detail/objects.h"
#include "platform/gdi/detail/surface_dc.h"
#include "platform/gdi/detail/system_palette.h"

namespace vorn::plat {

namespace {

// Rows start on 4-byte boundaries, so a 32-bit read at the start of any row stays inside it.
LONG PitchFor(DWORD width, DWORD bytesPerPixel) {
  // The product is rounded up to a multiple of 4: a row of 5 pixels at 3 bytes is 15 bytes, 15 + 3
  // = 18, and clearing the low two bits gives 16. A row of 16 bytes stays 16.
  return static_cast<LONG>((width * bytesPerPixel + 3) & ~DWORD{3});
}

// A format of fewer than 8 bits would divide to 0 and give a pitch of 0, so one byte is the least.
DWORD BytesPerPixel(const DDPIXELFORMAT& format) { return std::max<DWORD>(1, format.dwRGBBitCount / 8); }

// Memory handed back by Restore holds no picture; this pattern makes that visible.
constexpr BYTE kUndefinedContent = 0xCD;

// A getter's answer: the object held, with a reference of the caller's own.
template <class Impl, class Interface>
HRESULT HandOut(const Held<Impl>& held, Interface** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = held.Get();
  // The caller's pointer is already null here, so a getter that finds nothing leaves no stale
  // pointer behind.
  if (!held) return DDERR_NOTFOUND;
  held->AddRef();
  return DD_OK;
}

}  // namespace

// These casts give null both for a null pointer and for an object of another class. Callers that
// accept null, such as SetClipper, must therefore test the interface pointer as well to tell the
// two apart.
SurfaceImpl* Impl(IDirectDrawSurface7* surface) { return dynamic_cast<SurfaceImpl*>(surface); }
ClipperImpl* Impl(IDirectDrawClipper* clipper) { return dynamic_cast<ClipperImpl*>(clipper); }
PaletteImpl* Impl(IDirectDrawPalette* palette) { return dynamic_cast<PaletteImpl*>(palette); }

SurfaceImpl::SurfaceImpl(std::shared_ptr<DeviceState> device, const Shape& shape)
    : device_(std::move(device)),
      caps_(shape.caps),
      width_(shape.width),
      height_(shape.height),
      format_(shape.format),
      layout_(shape.layout),
      videoBytes_(shape.videoBytes),
      // A flip chain trades its buffers and a primary is shown at once: theirs are zeroed now.
      store_({LONG(shape.width), LONG(shape.height), PitchFor(shape.width, BytesPerPixel(shape.format)),
              int(shape.format.dwRGBBitCount)},
             shape.layout.value_or(PixelLayout::XRGB8888),
             (shape.caps & (DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_BACKBUFFER | DDSCAPS_COMPLEX)) != 0) {
  device_->adapter->Register(this);
  if (caps_ & DDSCAPS_PRIMARYSURFACE) {
    device_->primary = this;
    // Room for a frame kept aside (any frame fits on the primary), so that keeping the first one
    // allocates nothing; reserved address space costs no memory until a frame is kept.
    shown_.kept.Reserve(store_.Bytes());
  }
}

SurfaceImpl::~SurfaceImpl() {
  Discard();
  if (dc_) DestroySurfaceDC(dc_);
  // An attached surface may outlive this one through references held elsewhere. Its plain pointer
  // back must be cleared, or it would dangle and AddAttachedSurface would go on refusing that
  // surface.
  for (auto& a : attached_) a->attachedTo_ = nullptr;
  // Another surface may have become the primary since; only this one's own entry is cleared.
  if (device_->primary == this) device_->primary = nullptr;
  if (palette_ && (caps_ & DDSCAPS_PRIMARYSURFACE)) palette_->ShownOnScreen(false);
  if (videoBytes_) device_->adapter->FreeVideoMemory(device_->driver, videoBytes_);
  device_->adapter->Unregister(this);
}

HRESULT SurfaceImpl::QueryInterface(REFIID iid, void** object) {
  return QueryOwn(iid, object, {&IID_IDirectDrawSurface7});
}

// Packs what IsStraight needs into one number: the layout above two flag bits. A destination
// matches when its number equals the source's with the target bit added, so equal layouts and both
// surfaces' readiness take one compare. 0 matches nothing as a source, because a surface with the
// target bit has the source bit too.
std::uint32_t SurfaceImpl::StraightState() const {
  if (!AtRest()) return 0;
  // A primary has to be shown after a blit and a clipper has to cut it, so neither kind of surface
  // can be a straight target; both may still be sources.
  const bool target = !(caps_ & DDSCAPS_PRIMARYSURFACE) && !clipper_;
  return std::uint32_t(*layout_) << 2 | kStraightSource | (target ? kStraightTarget : 0);
}

const PALETTEENTRY* SurfaceImpl::ReadPalette() const {
  return palette_ ? palette_->Entries() : SystemPalette().data();
}

DWORD SurfaceImpl::PixelMask() const {
  const DWORD bits = format_.dwRGBBitCount;
  // Shifting a 32-bit value by 32 is undefined, hence the separate case. For 16 bits the mask is
  // 0x10000 - 1 = 0xFFFF.
  return bits >= 32 ? 0xFFFFFFFFu : ((DWORD{1} << bits) - 1);
}

void SurfaceImpl::FillDesc(DDSURFACEDESC2& desc) const {
  // Everything the caller had in the record is wiped, including lpSurface, so callers check dwSize
  // before this and Lock adds its pointer after it.
  desc = DDSURFACEDESC2{};
  desc.dwSize = kSizeDDSURFACEDESC2;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc.dwWidth = width_;
  desc.dwHeight = height_;
  desc.lPitch = store_.Shape().pitch;
  desc.ddpfPixelFormat = format_;
  desc.ddsCaps.dwCaps = caps_;
  if (backBuffer_) {
    desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
  }
  if (hasSrcKey_) {
    desc.dwFlags |= DDSD_CKSRCBLT;
    desc.ddckCKSrcBlt = srcKey_;
  }
}

HRESULT SurfaceImpl::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE) {
  if (!desc || desc->dwSize != kSizeDDSURFACEDESC2) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("Lock"); FAILED(hr)) return hr;
  if (lost_) return DDERR_SURFACELOST;
  if (Busy()) return DDERR_SURFACEBUSY;
  const RECT r = rect ? *rect : Bounds();
  // A rectangle reaching outside the surface is refused, not cut, since the caller gets a bare
  // pointer to its pixels.
  if (!r.IsOrdered() || !Bounds().Contains(r)) return DDERR_INVALIDRECT;
  const bool readOnly = (flags & DDLOCK_READONLY) != 0;
  BYTE* bits = nullptr;
  {
    // The area given is empty because nothing has been drawn yet: Unlock presents the locked
    // rectangle. The scope closes before SetLock marks the surface locked.
    Change change(*this, {}, readOnly ? Change::kReadOnly : Change::kPart);
    // A request to discard the contents counts only for a lock that may write; with
    // DDLOCK_READONLY it is ignored.
    bits = change.Pixels().Lend(r, !readOnly && (flags & DDLOCK_DISCARDCONTENTS));
  }
  FillDesc(*desc);
  desc->dwFlags |= DDSD_LPSURFACE;
  desc->lpSurface = bits;
  SetLock(true, r, readOnly);
  return DD_OK;
}

HRESULT SurfaceImpl::Unlock(RECT*) {
  // The rectangle passed in is not read, and a lost surface is not refused, so a lock taken before
  // the loss can still be ended.
  if (!locked_) return DDERR_NOTLOCKED;
  SetLock(false);
  if (!lockReadOnly_) Present(lockRect_);
  return DD_OK;
}

HRESULT SurfaceImpl::GetDC(HDC* dc) {
  if (!dc) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  if (HRESULT hr = device_->Fault("GetDC"); FAILED(hr)) return hr;
  if (lost_) return DDERR_SURFACELOST;
  if (dc_) return DDERR_DCALREADYCREATED;
  if (locked_) return DDERR_SURFACEBUSY;
  if (!layout_) return DDERR_UNSUPPORTED;  // depth buffers have no colours to draw
  PixelBuffer pixels;
  {
    // As in Lock, no area is named yet; ReleaseDC reports what was drawn.
    Change change(*this, {});
    pixels = change.Pixels().LendAll(Palette());
  }
  HDC made = CreateSurfaceDC(pixels);
  if (!made) return DDERR_GENERIC;
  SetDC(made);
  *dc = made;
  return DD_OK;
}

HRESULT SurfaceImpl::ReleaseDC(HDC dc) {
  if (!dc_) return DDERR_NODC;
  // A wrong handle leaves the real context out, and the surface stays busy until that one is
  // released.
  if (dc != dc_) return DDERR_INVALIDPARAMS;
  // The context tells what it drew; nothing else can reach the pixels while it is out.
  const auto drawn = DestroySurfaceDC(dc);
  SetDC(nullptr);
  Change change(*this, Bounds());
  for (const RECT& r : drawn) change.Pixels().Drew(r);
  return DD_OK;
}

HRESULT SurfaceImpl::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  if ((flags & ~(DDCKEY_SRCBLT | DDCKEY_COLORSPACE)) != 0) return DDERR_UNSUPPORTED;
  if (!(flags & DDCKEY_SRCBLT)) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("SetColorKey"); FAILED(hr)) return hr;
  if (lost_) return DDERR_SURFACELOST;
  // A null key removes the key; keyed blits without an override then fail with DDERR_NOCOLORKEY.
  hasSrcKey_ = key != nullptr;
  if (key) {
    // A single colour unless a range is asked for; keys compare raw pixels of this format.
    const DWORD low = key->dwColorSpaceLowValue & PixelMask();
    // Bits beyond the format are dropped: on a 16-bit surface 0xFFFFF81F becomes 0xF81F. Without
    // DDCKEY_COLORSPACE the caller's high value is ignored and the range is that one colour.
    const DWORD high = (flags & DDCKEY_COLORSPACE) ? key->dwColorSpaceHighValue & PixelMask() : low;
    srcKey_ = {low, high};
    // Worked out once here so that the straight blits need not do it each time. Where srcKeysAny_
    // is false they copy without a key test. Both must change together with srcKey_, which the
    // checked path reads instead.
    srcKeyTest_ = blit_detail::MaskedKey(low, high, layout_.value_or(PixelLayout::XRGB8888));
    srcKeysAny_ = blit_detail::KeysAny(low, high, layout_.value_or(PixelLayout::XRGB8888));
  }
  return DD_OK;
}

HRESULT SurfaceImpl::GetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (flags != DDCKEY_SRCBLT || !key) return DDERR_INVALIDPARAMS;
  if (!hasSrcKey_) return DDERR_NOCOLORKEY;
  *key = srcKey_;
  return DD_OK;
}

HRESULT SurfaceImpl::GetSurfaceDesc(DDSURFACEDESC2* desc) {
  if (!desc || desc->dwSize != kSizeDDSURFACEDESC2) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("GetSurfaceDesc"); FAILED(hr)) return hr;
  FillDesc(*desc);
  return DD_OK;
}

HRESULT SurfaceImpl::GetCaps(DDSCAPS2* caps) {
  if (!caps) return DDERR_INVALIDPARAMS;
  *caps = DDSCAPS2{};
  caps->dwCaps = caps_;
  return DD_OK;
}

HRESULT SurfaceImpl::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) {
  if (!caps || !surface) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (HRESULT hr = device_->Fault("GetAttachedSurface"); FAILED(hr)) return hr;
  // A surface fits when it has every capability asked for; extra ones do not matter. Asking for
  // none fits the first surface looked at, which is the back buffer if there is one.
  auto fits = [&](SurfaceImpl* s) { return s && (s->caps_ & caps->dwCaps) == caps->dwCaps; };
  SurfaceImpl* found = fits(backBuffer_.Get()) ? backBuffer_.Get() : nullptr;
  for (auto& a : attached_)
    if (!found && fits(a.Get())) found = a.Get();
  if (!found) return DDERR_NOTFOUND;
  // The reference is the caller's to release.
  found->AddRef();
  *surface = found;
  return DD_OK;
}

HRESULT SurfaceImpl::AddAttachedSurface(IDirectDrawSurface7* surface) {
  SurfaceImpl* s = Impl(surface);
  if (!s) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("AddAttachedSurface"); FAILED(hr)) return hr;
  if (s->attachedTo_) return DDERR_SURFACEALREADYATTACHED;
  // Only depth buffers of the same size attach explicitly; flip chains are made whole.
  if (s == this || !(s->caps_ & DDSCAPS_ZBUFFER) || (caps_ & DDSCAPS_ZBUFFER) || s->width_ != width_ ||
      s->height_ != height_)
    return DDERR_CANNOTATTACHSURFACE;
  if (AttachedDepthBuffer()) return DDERR_SURFACEALREADYATTACHED;
  // The list holds the depth buffer, while attachedTo_ is a plain pointer back. The two are set
  // together here and must be cleared together, as DeleteAttachedSurface does.
  attached_.emplace_back(s);
  s->attachedTo_ = this;
  return DD_OK;
}

HRESULT SurfaceImpl::DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface) {
  if (flags != 0) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("DeleteAttachedSurface"); FAILED(hr)) return hr;
  SurfaceImpl* s = surface ? Impl(surface) : nullptr;
  if (surface && !s) return DDERR_INVALIDPARAMS;
  if (s && s == backBuffer_.Get()) return DDERR_CANNOTDETACHSURFACE;
  const auto before = attached_.size();
  // Without a named surface every attached one is let go; the back buffer is not in this list and
  // stays. The pointer back is cleared first, while the list still holds the surface.
  std::erase_if(attached_, [&](Held<SurfaceImpl>& a) {
    if (s && a.Get() != s) return false;
    a->attachedTo_ = nullptr;
    return true;
  });
  // Only a named surface that was not found is an error; detaching all from a surface with none
  // succeeds.
  return attached_.size() == before && s ? DDERR_SURFACENOTATTACHED : DD_OK;
}

SurfaceImpl* SurfaceImpl::AttachedDepthBuffer() const {
  for (auto& a : attached_)
    if (a->caps_ & DDSCAPS_ZBUFFER) return a.Get();
  return nullptr;
}

HRESULT SurfaceImpl::SetClipper(IDirectDrawClipper* clipper) {
  ClipperImpl* c = clipper ? Impl(clipper) : nullptr;
  if (clipper && !c) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("SetClipper"); FAILED(hr)) return hr;
  // Having a clipper is part of StraightState, and IsStraight asserts that the stored straight_
  // agrees with it, so the clipper must not change without that value following.
  HoldClipper(c);
  return DD_OK;
}

HRESULT SurfaceImpl::GetClipper(IDirectDrawClipper** clipper) { return HandOut(clipper_, clipper); }

HRESULT SurfaceImpl::SetPalette(IDirectDrawPalette* palette) {
  PaletteImpl* p = palette ? Impl(palette) : nullptr;
  if (palette && !p) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("SetPalette"); FAILED(hr)) return hr;
  // Null passes on any format, as it only takes the palette away.
  if (p && layout_ != PixelLayout::Pal8) return DDERR_NOTPALETTIZED;
  if (dc_) return DDERR_SURFACEBUSY;  // the context draws with the palette it was given
  const bool screen = (caps_ & DDSCAPS_PRIMARYSURFACE) != 0;
  // The old palette is told before it is replaced, since dropping it may release its last
  // reference. Setting the same palette again turns it off and then on.
  if (screen && palette_) palette_->ShownOnScreen(false);
  palette_ = Held<PaletteImpl>(p);
  if (screen && palette_) palette_->ShownOnScreen(true);
  return DD_OK;
}

HRESULT SurfaceImpl::GetPalette(IDirectDrawPalette** palette) { return HandOut(palette_, palette); }

HRESULT SurfaceImpl::IsLost() { return lost_ ? DDERR_SURFACELOST : DD_OK; }

void SurfaceImpl::MarkLost() {
  // The back buffer is lost and restored with its front, because Flip refuses if either is lost.
  for (SurfaceImpl* s : {this, backBuffer_.Get()})
    if (s) s->SetLost(true);
}

HRESULT SurfaceImpl::Restore() {
  // A surface that is not lost keeps its picture, and no fault rule is asked.
  if (!lost_) return DD_OK;
  if (HRESULT hr = device_->Fault("Restore"); FAILED(hr)) return hr;
  for (SurfaceImpl* s : {this, backBuffer_.Get()}) {
    if (!s) continue;
    s->Discard();
    s->store_.Undefine(kUndefinedContent);
    s->SetLost(false);
  }
  return DD_OK;
}

// This link is what makes a surface flippable: without it Flip answers DDERR_NOTFLIPPABLE. It is
// kept apart from attached_, so DeleteAttachedSurface cannot break the chain.
void SurfaceImpl::AttachBackBuffer(SurfaceImpl* back) { backBuffer_ = Held<SurfaceImpl>(back); }

}  // namespace vorn::plat
