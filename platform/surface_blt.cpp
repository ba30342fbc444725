// Blits, fills and flips: the checks that refuse a call, the clipping to a clipper's window,
// and the hand-over to the blitter. Nothing here allocates.
#include <algorithm>
#include <atomic>
#include <functional>
#include <span>

#include "platform/blit/blit.h"
#include "platform/blt_call.h"
#include "platform/objects.h"

namespace vorn::plat {

namespace {

constexpr DWORD kSupportedBltFlags =
    DDBLT_COLORFILL | DDBLT_DDFX | DDBLT_KEYSRC | DDBLT_KEYSRCOVERRIDE | DDBLT_WAIT | DDBLT_DONOTWAIT;
// Flags under which the effects record is read, and so must be given with its published size.
constexpr DWORD kFxFlags = DDBLT_COLORFILL | DDBLT_DDFX | DDBLT_KEYSRCOVERRIDE;
// The least area a whole fill leaves to the drawing that reaches it first: smaller rectangles
// cost less to fill than the slower blit calls a deferred fill makes until it is written.
constexpr long long kDeferredArea = 128 * 128;

// Present ids, unique in the process: a backend may be shared by several primaries.
std::uint64_t NextPresentId() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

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

void SurfaceImpl::PresentPrimary(const RECT& dirty) {
  if (dirty.IsEmpty()) return;
  Backend& backend = device_->adapter->GetBackend();
  if (ShownInWindow()) {
    backend.PresentDesktop(ShowingWindow(), View(), {0, 0}, dirty, {.id = NextPresentId(), .since = 0, .rects = {}});
    return;
  }
  Settle();  // the whole front buffer is shown
  backend.PresentFullScreen(ShowingWindow(), View());
}

bool SurfaceImpl::Defer(SurfaceImpl* src, const RECT& srcRect, const BlitParams& p) {
  // Only a frame that lands unchanged, whole and unclipped in a window: the copy it saves is
  // then exactly a copy of the source's pixels.
  if ((src->caps_ & DDSCAPS_PRIMARYSURFACE) || !ShownInWindow() ||
      src->layout_ != layout_ || p.keySrc || p.mirrorLeftRight || p.mirrorUpDown || srcRect != src->Bounds() ||
      p.dst.Width() != srcRect.Width() || p.dst.Height() != srcRect.Height() || p.clip != p.dst)
    return false;
  // A frame this one covers need not be copied in first.
  if (shown_.pending && !p.dst.Contains(shown_.area)) Settle();
  DropShown();
  if (src->shownBy_) src->shownBy_->Settle();
  shown_.pending = true;
  shown_.source = src;
  src->shownBy_ = this;
  Restate();
  src->Restate();
  shown_.area = p.dst;
  shown_.picture = src->View();
  PresentFrame(src->fill_);
  return true;
}

void SurfaceImpl::PresentFrame(const KnownFill& fill) {
  // Two frames whose blocks were both filled with one colour and then drawn on can differ only
  // where either was drawn on: the backend need look at nothing else. Inside a patch both hold
  // alike, only where either frame's layer was drawn on. Through a palette every pixel may
  // change with it, so such frames are shown whole.
  const PixelBuffer frame = Frame();
  PresentChanges changes{.id = NextPresentId(), .since = 0, .rects = {}};
  // Each record's rectangles and its patch's, of both frames.
  static_assert(4 * KnownFill::kMaxRects <= PresentChanges::kMostRects);
  std::array<RECT, 4 * KnownFill::kMaxRects> rects;
  if (!frame.palette && shown_.lastPresent != 0 && shown_.lastArea == shown_.area && fill.SameFillAs(shown_.lastFill)) {
    const KnownFill::Patch* patch = fill.HeldPatch();
    const KnownFill::Patch* before = shown_.lastFill.HeldPatch();
    const bool samePatch = patch && before && patch->SameAs(*before);
    RECT* out = rects.begin();
    const KnownFill& last = shown_.lastFill;
    for (const KnownFill* f : {&fill, &last}) {
      for (const RECT& r : *f)
        if (!samePatch || !patch->area.Contains(r)) *out++ = r;
      if (samePatch) out = std::copy(f->HeldPatch()->begin(), f->HeldPatch()->end(), out);
    }
    for (RECT* r = rects.begin(); r != out; ++r) *r = r->Translated(shown_.area.Left, shown_.area.Top);
    changes.since = shown_.lastPresent;
    changes.rects = {rects.begin(), out};
  }
  shown_.lastPresent = changes.id;
  shown_.lastFill = fill;
  shown_.lastArea = shown_.area;
  device_->adapter->GetBackend().PresentDesktop(ShowingWindow(), frame, {shown_.area.Left, shown_.area.Top},
                                                shown_.area, changes);
}

PixelBuffer SurfaceImpl::Frame() const {
  PixelBuffer frame = shown_.picture;
  frame.palette = View().palette;
  return frame;
}

void SurfaceImpl::CopyShown() {
  BlitParams p;
  p.src = {0, 0, shown_.picture.width, shown_.picture.height};
  p.dst = shown_.area;
  p.clip = shown_.area;
  Blit(View(), Frame(), p);
  fill_.Drawn(p.clip);
  DropShown();
}

void SurfaceImpl::DropShown() {
  if (shown_.source) {
    shown_.source->shownBy_ = nullptr;
    shown_.source->Restate();
  }
  shown_.source = nullptr;
  shown_.pending = false;
  Restate();
}

void SurfaceImpl::KeepFrame() {
  SurfaceImpl& src = *shown_.source;
  // Within the room reserved with the primary; later frames trade the same two blocks.
  if (shown_.kept.size() != src.memory_.size()) {
    shown_.kept.resize(src.memory_.size());
    shown_.keptFill.Forget();
  }
  shown_.kept.swap(src.memory_);
  std::swap(shown_.keptFill, src.fill_);
  shown_.picture.bits = shown_.kept.data();
  src.shownBy_ = nullptr;
  src.Restate();
  shown_.source = nullptr;
}

void SurfaceImpl::Discard() {
  DropShown();
  if (shownBy_) shownBy_->Settle();
}

void SurfaceImpl::HandOver(bool whole) {
  Settle();
  if (!shownBy_) return;
  if (whole) shownBy_->KeepFrame();
  else shownBy_->Settle();
}

KnownFill::Shape SurfaceImpl::FillShape() const {
  return {LONG(width_), LONG(height_), pitch_, int(format_.dwRGBBitCount)};
}

namespace {

// Insertion sort: the lists here are a handful long, and std::sort's unrolled start trips the
// compiler's bounds check on arrays this short.
template <class T, class Less>
void SortShort(T* first, T* last, Less less) {
  for (T* i = first; i != last; ++i)
    for (T* j = i; j != first && less(*j, j[-1]); --j) std::swap(*j, j[-1]);
}

// Calls fill(r) for rectangles that cover `area` outside every one of `holes` once each: band by
// band between the holes' edges, the gaps between the holes crossing each band.
template <class Fill>
void ForEachOutside(const RECT& area, std::span<const RECT> holes, Fill&& fill) {
  std::array<RECT, KnownFill::kMaxRects> in;
  std::array<LONG, 2 * KnownFill::kMaxRects + 2> ys;
  std::size_t n = 0, edges = 0;
  ys[edges++] = area.Top;
  ys[edges++] = area.Bottom;
  for (const RECT& h : holes.first(std::min(holes.size(), in.size())))
    if (const RECT r = h.Intersected(area); !r.IsEmpty()) {
      in[n++] = r;
      ys[edges++] = r.Top;
      ys[edges++] = r.Bottom;
    }
  SortShort(in.data(), in.data() + n, [](const RECT& a, const RECT& b) { return a.Left < b.Left; });
  SortShort(ys.data(), ys.data() + edges, std::less<LONG>());
  const LONG* last = std::unique(ys.data(), ys.data() + edges);
  for (const LONG* y = ys.data(); y + 1 < last; ++y) {
    LONG x = area.Left;
    for (const RECT& h : std::span(in.data(), n)) {
      if (h.Top > *y || h.Bottom < y[1]) continue;  // not across this band
      if (h.Left > x) fill(RECT{x, *y, h.Left, y[1]});
      x = std::max(x, h.Right);
    }
    if (x < area.Right) fill(RECT{x, *y, area.Right, y[1]});
  }
}

}  // namespace

void SurfaceImpl::FillWhole(DWORD color) {
  if (!fill_.Holds(color, FillShape())) {
    deferred_.Clear();  // every pixel is written now
    Fill(View(), Bounds(), color);
    fill_.Filled(color, FillShape());
    Restate();
    return;
  }
  const PixelBuffer view = View();
  const auto fill = [&](const RECT& r) {
    if (!r.IsEmpty()) Fill(view, r, color);
  };
  // A patch of this colour (a panel of the clear colour copied on) holds it but for its
  // drawings, which are all that need filling inside it.
  const KnownFill::Patch* patch = fill_.HeldPatch();
  for (const RECT& r : fill_) {
    if (patch && patch->color == color) {
      ForEachOutside(r, {&patch->area, 1}, fill);
      for (const RECT& drawn : *patch) fill(drawn.Intersected(r));
    } else if ((long long)r.Width() * r.Height() >= kDeferredArea) {
      deferred_.rects[std::size_t(deferred_.count++)] = r;
      // The patch is still there only if nothing else this fill writes reaches into it.
      const auto meets = [&](const RECT& o) { return &o != &r && !o.Intersected(r).IsEmpty(); };
      if (patch && patch->area == r && std::none_of(fill_.begin(), fill_.end(), meets)) {
        deferred_.hasStale = true;
        deferred_.stale = *patch;
      }
    } else {
      fill(r);
    }
  }
  deferred_.color = color;
  fill_.Filled(color, FillShape());
  Restate();
}

void SurfaceImpl::DrawBlit(const SurfaceImpl& src, const BlitParams& p) {
  // An unstretched, unmirrored copy from a surface known to hold one colour outside what was
  // drawn on it: where that colour is keyed, the copy changes this surface only under those
  // drawings (a game composing its picture from layers cleared to their key clears and shows
  // only what it drew); where it is drawn, the copied area holds it except under them, and is
  // filled with it rather than read and key-tested.
  const PixelLayout layout = *src.layout_;
  if (&src != this && p.src.Width() == p.dst.Width() && p.src.Height() == p.dst.Height() && !p.mirrorLeftRight &&
      !p.mirrorUpDown && src.fill_.Knows(src.FillShape())) {
    const LONG dx = p.dst.Left - p.src.Left, dy = p.dst.Top - p.src.Top;
    std::array<RECT, KnownFill::kMaxRects> drawn;
    const auto end = std::transform(src.fill_.begin(), src.fill_.end(), drawn.begin(), [&](const RECT& r) {
      return r.Intersected(p.src).Translated(dx, dy).Intersected(p.clip);
    });
    const std::span<const RECT> under(drawn.begin(), end);
    if (p.keySrc && blit_detail::KeysAny(p.keyLow, p.keyHigh, layout) &&
        blit_detail::MaskedKey(p.keyLow, p.keyHigh, layout).Keyed(src.fill_.Color())) {
      vorn::plat::Blit(ViewToDraw(p.clip), src.View(), p);
      for (const RECT& r : under) fill_.Drawn(r);
      return;
    }
    if (layout == *layout_) {
      const RECT area = p.dst.Intersected(p.clip);
      const DWORD color = src.fill_.Color();
      // The same panel copied where the last frame copied it, with the clear between left
      // undone: the area still holds the panel's colour but for the last frame's drawings.
      // Taking the area's deferred fill below ends hasStale but leaves the patch as it is.
      const KnownFill::Patch* stale =
          deferred_.hasStale && deferred_.stale.area == area && deferred_.stale.color == color ? &deferred_.stale : nullptr;
      // A deferred fill inside the area is written over, but under the drawings, whose keyed
      // pixels show it.
      std::array<RECT, KnownFill::kMaxRects> over;
      const std::span<const RECT> overwritten(over.data(), std::size_t(TakeDeferredInside(area, under, over)));
      const PixelBuffer view = ViewToDraw(area);
      // Where this surface already holds that colour (cleared to it, a panel's own colour, the
      // panel's last copy) nothing need be written: only where it was drawn on since, or was
      // not filled yet.
      const bool holds = fill_.Holds(color, FillShape());
      const auto fillWithin = [&](const RECT& r, std::span<const RECT> rects) {
        for (const RECT& drawn : rects)
          if (const RECT part = r.Intersected(drawn); !part.IsEmpty()) Fill(view, part, color);
      };
      ForEachOutside(area, under, [&](const RECT& r) {
        if (holds) {
          fillWithin(r, {fill_.begin(), fill_.end()});
          fillWithin(r, overwritten);
        } else if (stale) {
          fillWithin(r, {stale->begin(), stale->end()});
        } else {
          Fill(view, r, color);
        }
      });
      // Drawings that overlap are copied twice, to the same end: a copy leaves what it copied.
      const PixelBuffer from = src.View();
      for (const RECT& r : under) {
        if (r.IsEmpty()) continue;
        BlitParams part = p;
        part.src = r.Translated(-dx, -dy);
        part.dst = part.clip = r;
        vorn::plat::Blit(view, from, part);
      }
      fill_.Drawn(area);
      fill_.Patched(area, color, under);
      return;
    }
  }
  vorn::plat::Blit(ViewToDraw(p.clip), src.View(), p);
  fill_.Drawn(p.clip);
}

void SurfaceImpl::BltStraightRows(const RECT& dstRect, const SurfaceImpl& src, const RECT& srcRect, bool keyed) {
  BlitParams p;
  p.src = srcRect;
  p.dst = dstRect;
  p.clip = dstRect;
  p.keySrc = keyed;
  p.keyLow = src.srcKey_.dwColorSpaceLowValue;
  p.keyHigh = src.srcKey_.dwColorSpaceHighValue;
  DrawBlit(src, p);
}

HRESULT SurfaceImpl::Blt(RECT* dstRect, IDirectDrawSurface7* srcSurface, RECT* srcRect, DWORD flags, DDBLTFX* fx) {
  if (HRESULT hr = device_->Fault("Blt"); FAILED(hr)) return hr;
  if (dstRect && srcRect && BltStraight(Bounds(), *dstRect, srcSurface, *srcRect, flags)) return DD_OK;
  return BltChecked(dstRect, srcSurface, srcRect, flags, fx);
}

HRESULT SurfaceImpl::BltChecked(RECT* dstRect, IDirectDrawSurface7* srcSurface, RECT* srcRect, DWORD flags,
                                DDBLTFX* fx) {
  if (flags & ~kSupportedBltFlags) return DDERR_UNSUPPORTED;
  if ((flags & kFxFlags) && (!fx || fx->dwSize != kSizeDDBLTFX)) return DDERR_INVALIDPARAMS;
  const bool fill = (flags & DDBLT_COLORFILL) != 0;
  SurfaceImpl* src = fill ? nullptr : Own(srcSurface);
  if (!fill && !src) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = BltChecks(src); FAILED(hr)) return hr;

  const RECT dst = dstRect ? *dstRect : Bounds();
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
  const RECT clip = dst.Intersected(region);

  if (fill) {
    if (!clip.IsEmpty()) {
      const DWORD color = fx->dwFillColor & PixelMask();
      const bool whole = clip == Bounds();
      PrepareWrite(whole);
      if (whole) {
        FillWhole(color);
      } else {
        std::array<RECT, KnownFill::kMaxRects> covered;
        TakeDeferredInside(clip, {}, covered);
        Fill(ViewToDraw(clip), clip, color);
        fill_.Drawn(clip);
      }
      Present(clip);
    }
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
  if (flags & DDBLT_DDFX) {
    p.mirrorLeftRight = (fx->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT) != 0;
    p.mirrorUpDown = (fx->dwDDFX & DDBLTFX_MIRRORUPDOWN) != 0;
  }
  if ((caps_ & DDSCAPS_PRIMARYSURFACE) && Defer(src, s, p)) return DD_OK;
  src->Settle();
  PrepareWrite(false);
  DrawBlit(*src, p);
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
  SwapWithBack();
  return DD_OK;
}

void SurfaceImpl::FlipToFront() {
  if (!flipped_ || !backBuffer_ || Busy() || backBuffer_->Busy()) return;
  SwapWithBack();
}

void SurfaceImpl::SwapWithBack() {
  SurfaceImpl& back = *backBuffer_.Get();
  PrepareWrite(false);
  back.PrepareWrite(false);
  // Pixels still to be written belong to the memory that is about to trade places.
  SettlePixels();
  back.SettlePixels();
  memory_.swap(back.memory_);  // swaps the buffers, not their pixels
  std::swap(fill_, back.fill_);
  flipped_ = !flipped_;
  Present(Bounds());
}

}  // namespace vorn::plat
