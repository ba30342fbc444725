// Blits, fills and flips: the checks that refuse a call, the clipping to a clipper's window,
// and the hand-over to the blitter. Nothing here allocates.
#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/blit/detail/blit.h"
#include "platform/blit/detail/blit_small.h"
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

[[gnu::always_inline]] inline bool SurfaceImpl::IsStraight(const RECT& dstRect, const SurfaceImpl* src,
                                                           const RECT& srcRect, DWORD flags) const {
  // Flags that read no effects record and change nothing but the key. Both surfaces' state is
  // one compare (see StraightState).
  assert(straight_ == StraightState() && (!src || src->straight_ == src->StraightState()));
  if ((flags & ~(DDBLT_KEYSRC | DDBLT_WAIT | DDBLT_DONOTWAIT)) || !src || src == this ||
      straight_ != (src->straight_ | kStraightTarget) || store_.Shown())
    return false;
  // The destination inside this surface, ordered and not empty, then the source inside its
  // surface, ordered and of the same size. Edges are read once (the rectangles may be anywhere,
  // so the compiler would read them again). Each difference is taken only once its edges are
  // known ordered and inside a surface, so it cannot wrap, whatever edges a caller gives, and
  // stays in 32 bits, which leaves fewer values to keep: this runs on every blit.
  const LONG dl = dstRect.Left, dt = dstRect.Top, dr = dstRect.Right, db = dstRect.Bottom;
  if (dl < 0 || dt < 0 || dr > LONG(width_) || db > LONG(height_) || dr <= dl || db <= dt) return false;
  const LONG w = dr - dl, h = db - dt;
  const LONG sl = srcRect.Left, st = srcRect.Top, sr = srcRect.Right, sb = srcRect.Bottom;
  if (sl < 0 || st < 0 || sr > LONG(src->width_) || sb > LONG(src->height_) || sr < sl || sb < st ||
      sr - sl != w || sb - st != h || ((flags & DDBLT_KEYSRC) && !src->hasSrcKey_))
    return false;
  // Long rows from a source whose record is known take the store's blit, which copies less.
  return IsSmallRow(w, bytesPerPixel_) || !src->store_.Record().Knows(src->store_.Shape());
}

template <int Bpp>
[[gnu::always_inline]] inline void SurfaceImpl::DrawSmall(const RECT& dstRect, const SurfaceImpl& src,
                                                          const RECT& srcRect, bool keyed) {
  // Both stores wait for nothing (IsStraight checked): the block is copied straight.
  BlitSmall<Bpp>({store_.At<Bpp>(dstRect.Left, dstRect.Top), store_.Shape().pitch,
                  src.store_.At<Bpp>(srcRect.Left, srcRect.Top), src.store_.Shape().pitch, dstRect.Width(),
                  dstRect.Height()},
                 keyed && src.srcKeysAny_ ? &src.srcKeyTest_ : nullptr);
  store_.Drew(dstRect);
}

[[gnu::noinline]] HRESULT SurfaceImpl::DrawRows(const RECT& dstRect, const SurfaceImpl& src, const RECT& srcRect,
                                                bool keyed) {
  const int bpp = bytesPerPixel_;
  BlitBlock(bpp,
            {store_.At<1>(dstRect.Left * bpp, dstRect.Top), store_.Shape().pitch,
             src.store_.At<1>(srcRect.Left * bpp, srcRect.Top), src.store_.Shape().pitch, dstRect.Width(),
             dstRect.Height()},
            keyed && src.srcKeysAny_ ? &src.srcKeyTest_ : nullptr);
  store_.Drew(dstRect);
  return DD_OK;
}

HRESULT SurfaceImpl::Blt(RECT* dstRect, IDirectDrawSurface7* srcSurface, RECT* srcRect, DWORD flags, DDBLTFX* fx) {
  // An armed fault rule is asked in BltChecked whether this call fails.
  SurfaceImpl* src = Own(srcSurface);
  if (faults_.Armed() || !dstRect || !srcRect || !IsStraight(*dstRect, src, *srcRect, flags))
    return BltChecked(dstRect, srcSurface, srcRect, flags, fx);
  const bool keyed = (flags & DDBLT_KEYSRC) != 0;
  if (!IsSmallRow(dstRect->Width(), bytesPerPixel_)) return DrawRows(*dstRect, *src, *srcRect, keyed);
  switch (bytesPerPixel_) {
    case 1: DrawSmall<1>(*dstRect, *src, *srcRect, keyed); break;
    case 2: DrawSmall<2>(*dstRect, *src, *srcRect, keyed); break;
    case 3: DrawSmall<3>(*dstRect, *src, *srcRect, keyed); break;
    default: DrawSmall<4>(*dstRect, *src, *srcRect, keyed); break;
  }
  return DD_OK;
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

HRESULT SurfaceImpl::ReadEffects(DWORD flags, const DDBLTFX* fx, BlitParams& p) const {
  if (flags & (DDBLT_KEYSRCOVERRIDE | DDBLT_KEYSRC)) {
    const bool given = (flags & DDBLT_KEYSRCOVERRIDE) != 0;
    if (!given && !hasSrcKey_) return DDERR_NOCOLORKEY;
    const DDCOLORKEY& key = given ? fx->ddckSrcColorkey : srcKey_;
    p.keySrc = true;
    p.keyLow = key.dwColorSpaceLowValue;
    p.keyHigh = key.dwColorSpaceHighValue;
  }
  if (flags & DDBLT_ALPHASRC) {
    if (!Info(*layout_).aMask) return DDERR_INVALIDPIXELFORMAT;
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
  return DD_OK;
}

HRESULT SurfaceImpl::BltChecked(RECT* dstRect, IDirectDrawSurface7* srcSurface, RECT* srcRect, DWORD flags,
                                DDBLTFX* fx) {
  if (HRESULT hr = faults_.Check("Blt"); FAILED(hr)) return hr;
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
  if (HRESULT hr = src->ReadEffects(flags, fx, p); FAILED(hr)) return hr;
  if ((caps_ & DDSCAPS_PRIMARYSURFACE) && Defer(src, s, p)) return DD_OK;
  src->Settle();  // a kept frame is the source's pixels
  Change change(*this, clip);
  DrawFrom(*src, p);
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
