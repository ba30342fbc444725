// Blits, fills and flips: the checks that refuse a call, the clipping to a clipper's window,
// and the hand-over to the blitter. Nothing here allocates.
#include <algorithm>

#include "platform/blit/blit.h"
#include "platform/objects.h"

namespace plat {

namespace {

bool Inside(const RECT& outer, const RECT& r) {
  return r.Left >= outer.Left && r.Top >= outer.Top && r.Right <= outer.Right && r.Bottom <= outer.Bottom;
}
bool Ordered(const RECT& r) { return r.Left <= r.Right && r.Top <= r.Bottom; }
RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}
bool Overlap(const RECT& a, const RECT& b) { return !Intersect(a, b).IsEmpty(); }

constexpr DWORD kSupportedBltFlags =
    DDBLT_COLORFILL | DDBLT_DDFX | DDBLT_KEYSRC | DDBLT_KEYSRCOVERRIDE | DDBLT_WAIT | DDBLT_DONOTWAIT;
// Flags under which the effects record is read, and so must be given with its published size.
constexpr DWORD kFxFlags = DDBLT_COLORFILL | DDBLT_DDFX | DDBLT_KEYSRCOVERRIDE;

}  // namespace

bool ClipperImpl::ClipRegion(RECT& region) const {
  if (window_ == NullHWND) return false;
  WindowPlacement place;
  if (!device_->adapter->GetBackend().Placement(window_, place) || !place.visible) {
    region = {};  // a window that cannot be seen shows nothing
  } else {
    region = place.client;
  }
  return true;
}

void SurfaceImpl::Present(const RECT& dirty) const {
  if (!(caps_ & DDSCAPS_PRIMARYSURFACE) || dirty.IsEmpty()) return;
  Backend& backend = device_->adapter->GetBackend();
  const HWND window = clipper_ && clipper_->Window() != NullHWND ? clipper_->Window() : device_->window;
  if (device_->adapter->FullScreen() && device_->exclusive)
    backend.PresentFullScreen(window, View());
  else
    backend.PresentDesktop(window, View(), dirty);
}

HRESULT SurfaceImpl::BltChecks(SurfaceImpl* src) const {
  if (!layout_ || (src && !src->layout_)) return DDERR_UNSUPPORTED;  // no depth blits
  if (lost_ || (src && src->lost_)) return DDERR_SURFACELOST;
  if (Busy() || (src && src->Busy())) return DDERR_SURFACEBUSY;
  return DD_OK;
}

HRESULT SurfaceImpl::Blt(RECT* dstRect, IDirectDrawSurface7* srcSurface, RECT* srcRect, DWORD flags, DDBLTFX* fx) {
  if (HRESULT hr = device_->Fault("Blt"); FAILED(hr)) return hr;
  if (flags & ~kSupportedBltFlags) return DDERR_UNSUPPORTED;
  if ((flags & kFxFlags) && (!fx || fx->dwSize != kSizeDDBLTFX)) return DDERR_INVALIDPARAMS;
  const bool fill = (flags & DDBLT_COLORFILL) != 0;
  SurfaceImpl* src = fill ? nullptr : (srcSurface ? Impl(srcSurface) : nullptr);
  if (!fill && !src) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = BltChecks(src); FAILED(hr)) return hr;

  const RECT dst = dstRect ? *dstRect : Bounds();
  if (!Ordered(dst)) return DDERR_INVALIDRECT;
  // With a clipper the blit is cut to the window's visible client area; without one it must
  // lie inside the surface.
  RECT region = Bounds();
  if (clipper_) {
    RECT window;
    if (!clipper_->ClipRegion(window)) return DDERR_NOCLIPLIST;
    region = Intersect(region, window);
  } else if (!Inside(Bounds(), dst)) {
    return DDERR_INVALIDRECT;
  }
  const RECT clip = Intersect(dst, region);

  if (fill) {
    if (!clip.IsEmpty()) {
      Fill(View(), clip, fx->dwFillColor & PixelMask());
      Present(clip);
    }
    return DD_OK;
  }

  const RECT s = srcRect ? *srcRect : src->Bounds();
  if (!Ordered(s) || !Inside(src->Bounds(), s)) return DDERR_INVALIDRECT;
  if (dst.IsEmpty()) return DD_OK;
  if (s.IsEmpty()) return DDERR_INVALIDRECT;  // nothing to stretch over a real destination
  if (clip.IsEmpty()) return DD_OK;
  if (src == this && Overlap(s, dst)) return DDERR_UNSUPPORTED;

  BlitParams p;
  p.src = s;
  p.dst = dst;
  p.clip = clip;
  if (flags & DDBLT_KEYSRCOVERRIDE) {
    p.keySrc = true;
    p.keyLow = fx->ddckSrcColorkey.dwColorSpaceLowValue;
    p.keyHigh = fx->ddckSrcColorkey.dwColorSpaceHighValue;
  } else if (flags & DDBLT_KEYSRC) {
    if (!src->hasSrcKey_) return DDERR_NOCOLORKEY;
    p.keySrc = true;
    p.keyLow = src->srcKey_.dwColorSpaceLowValue;
    p.keyHigh = src->srcKey_.dwColorSpaceHighValue;
  }
  if (flags & DDBLT_DDFX) {
    p.mirrorLeftRight = (fx->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT) != 0;
    p.mirrorUpDown = (fx->dwDDFX & DDBLTFX_MIRRORUPDOWN) != 0;
  }
  plat::Blit(View(), src->View(), p);
  Present(clip);
  return DD_OK;
}

HRESULT SurfaceImpl::Flip(IDirectDrawSurface7* target, DWORD) {
  if (HRESULT hr = device_->Fault("Flip"); FAILED(hr)) return hr;
  if (!backBuffer_) return DDERR_NOTFLIPPABLE;
  if (target && Impl(target) != backBuffer_.Get()) return DDERR_INVALIDPARAMS;
  SurfaceImpl& back = *backBuffer_.Get();
  if (lost_ || back.lost_) return DDERR_SURFACELOST;
  if (Busy() || back.Busy()) return DDERR_SURFACEBUSY;
  memory_.swap(back.memory_);  // swaps the buffers, not their pixels
  flipped_ = !flipped_;
  Present(Bounds());
  return DD_OK;
}

void SurfaceImpl::FlipToFront() {
  if (!flipped_ || !backBuffer_ || Busy() || backBuffer_->Busy()) return;
  memory_.swap(backBuffer_->memory_);
  flipped_ = false;
  Present(Bounds());
}

}  // namespace plat
