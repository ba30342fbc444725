// Blits, fills and flips: the checks that refuse a call, the clipping to a clipper's window,
// and the hand-over to the blitter. Nothing here allocates.
#include <optional>
#include <utility>

#include "platform/blit/detail/blit.h"
#include "platform/detail/blt_call.h"
#include "platform/detail/objects.h"

namespace vorn::plat {

namespace {

constexpr DWORD kAlphaFlags = DDBLT_ALPHASRC | DDBLT_ALPHASRCCONSTOVERRIDE;
constexpr DWORD kSupportedBltFlags =
    DDBLT_COLORFILL | DDBLT_DDFX | DDBLT_KEYSRC | DDBLT_KEYSRCOVERRIDE | DDBLT_WAIT | DDBLT_DONOTWAIT | kAlphaFlags;
// Flags under which the effects record is read, and so must be given with its published size.
constexpr DWORD kFxFlags = DDBLT_COLORFILL | DDBLT_DDFX | DDBLT_KEYSRCOVERRIDE | DDBLT_ALPHASRCCONSTOVERRIDE;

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

HWND SurfaceImpl::ShowingWindow() const {
  return clipper_ && clipper_->Window() != NullHWND ? clipper_->Window() : device_->window;
}

bool SurfaceImpl::ShownInWindow() const { return !(device_->adapter->FullScreen() && device_->exclusive); }

void SurfaceImpl::BltStraightRows(StraightCopy c, const RECT& dstRect, const SurfaceImpl& src, const RECT& srcRect,
                                  bool keyed) {
  if (!src.store_.Record().Knows(src.store_.Shape())) {
    // Both stores wait for nothing (BltStraight checked): the block is copied straight.
    const int bpp = bytesPerPixel_;
    BlitBlock(bpp,
              {store_.At<1>(c.dstX * bpp, c.dstY), store_.Shape().pitch, src.store_.At<1>(c.srcX * bpp, c.srcY),
               src.store_.Shape().pitch, c.width, c.height},
              keyed && src.srcKeysAny_ ? &src.srcKeyTest_ : nullptr);
    store_.DrewStraight(dstRect);
    return;
  }
  BlitParams p;
  p.src = srcRect;
  p.dst = dstRect;
  p.clip = dstRect;
  p.keySrc = keyed;
  p.keyLow = src.srcKey_.dwColorSpaceLowValue;
  p.keyHigh = src.srcKey_.dwColorSpaceHighValue;
  DrawFrom(src, p);
}

HRESULT SurfaceImpl::Blt(RECT* dstRect, IDirectDrawSurface7* srcSurface, RECT* srcRect, DWORD flags, DDBLTFX* fx) {
  if (HRESULT hr = device_->Fault("Blt"); FAILED(hr)) return hr;
  if (dstRect && srcRect && BltStraight(Bounds(), *dstRect, srcSurface, *srcRect, flags)) return DD_OK;
  return BltChecked(dstRect, srcSurface, srcRect, flags, fx);
}

HRESULT SurfaceImpl::Clip(const RECT& dst, RECT& clip) const {
  if (!dst.IsOrdered()) return DDERR_INVALIDRECT;
  // With a clipper the blit is cut to the window's visible client area; without one it must
  // lie inside the surface.
  RECT region = Bounds();
  if (clipper_) {
    RECT window;
    if (!clipper_->ClipRegion(window)) return DDERR_NOCLIPLIST;
    region = region.Intersected(window);
  } else if (!Bounds().Contains(dst)) {
    return DDERR_INVALIDRECT;
  }
  clip = dst.Intersected(region);
  return DD_OK;
}

void SurfaceImpl::FillClip(const RECT& clip, DWORD color) {
  const bool whole = clip == Bounds();
  Change change(*this, clip, whole ? Change::kWhole : Change::kPart);
  if (whole) change.Pixels().FillWhole(color);
  else change.Pixels().FillPart(clip, color, Palette());
}

HRESULT SurfaceImpl::BltChecked(RECT* dstRect, IDirectDrawSurface7* srcSurface, RECT* srcRect, DWORD flags,
                                DDBLTFX* fx) {
  if (flags & ~kSupportedBltFlags) return DDERR_UNSUPPORTED;
  if ((flags & kFxFlags) && (!fx || fx->dwSize != kSizeDDBLTFX)) return DDERR_INVALIDPARAMS;
  const bool fill = (flags & DDBLT_COLORFILL) != 0;
  if (fill && (flags & kAlphaFlags)) return DDERR_INVALIDPARAMS;  // a fill has no source to weigh
  SurfaceImpl* src = fill ? nullptr : Own(srcSurface);
  if (!fill && !src) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = BltChecks(src); FAILED(hr)) return hr;

  const RECT dst = dstRect ? *dstRect : Bounds();
  RECT clip;
  if (HRESULT hr = Clip(dst, clip); FAILED(hr)) return hr;
  if (fill) {
    if (!clip.IsEmpty()) FillClip(clip, fx->dwFillColor & PixelMask());
    return DD_OK;
  }

  const RECT s = srcRect ? *srcRect : src->Bounds();
  if (!s.IsOrdered() || !src->Bounds().Contains(s)) return DDERR_INVALIDRECT;
  if (dst.IsEmpty()) return DD_OK;
  if (s.IsEmpty()) return DDERR_INVALIDRECT;  // nothing to stretch over a real destination
  if (clip.IsEmpty()) return DD_OK;
  if (src == this && !s.Intersected(dst).IsEmpty()) return DDERR_UNSUPPORTED;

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
  if (flags & DDBLT_ALPHASRC) {
    if (!Info(*src->layout_).aMask) return DDERR_INVALIDPIXELFORMAT;
    p.alphaSrc = true;
  }
  if (flags & DDBLT_ALPHASRCCONSTOVERRIDE) {
    const std::optional<BYTE> alpha = WidenConstantAlpha(fx->dwAlphaSrcConst, fx->dwAlphaSrcConstBitDepth);
    if (!alpha) return DDERR_INVALIDPARAMS;
    p.alphaConst = true;
    p.constAlpha = *alpha;
  }
  if (flags & DDBLT_DDFX) {
    p.mirrorLeftRight = (fx->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT) != 0;
    p.mirrorUpDown = (fx->dwDDFX & DDBLTFX_MIRRORUPDOWN) != 0;
  }
  if ((caps_ & DDSCAPS_PRIMARYSURFACE) && Defer(src, s, p)) return DD_OK;
  const SurfaceImpl& from = src->Readable();
  Change change(*this, clip);
  DrawFrom(from, p);
  return DD_OK;
}

HRESULT SurfaceImpl::Flip(IDirectDrawSurface7* target, DWORD) {
  if (HRESULT hr = device_->Fault("Flip"); FAILED(hr)) return hr;
  if (!backBuffer_) return DDERR_NOTFLIPPABLE;
  if (target && Impl(target) != backBuffer_.Get()) return DDERR_INVALIDPARAMS;
  SurfaceImpl& back = *backBuffer_.Get();
  if (lost_ || back.lost_) return DDERR_SURFACELOST;
  if (Busy() || back.Busy()) return DDERR_SURFACEBUSY;
  SwapWithBack();
  return DD_OK;
}

void SurfaceImpl::FlipToFront() {
  if (!flipped_ || !backBuffer_ || Busy() || backBuffer_->Busy()) return;
  SwapWithBack();
}

void SurfaceImpl::SwapWithBack() {
  // The buffers trade their stores, not their pixels; the front shows its new one when the
  // scopes close (the back buffer's first).
  SurfaceImpl& back = *backBuffer_.Get();
  Change front(*this, Bounds()), behind(back, {});
  std::swap(store_, back.store_);
  flipped_ = !flipped_;
}

}  // namespace vorn::plat
