// The drawings of a pixel store and the work their record spares. Nothing here allocates.
#include "platform/detail/pixel_store.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/blit/detail/pixel_io.h"

namespace vorn::plat {

namespace {

// The least area a whole fill leaves to the drawing that reaches it first: smaller rectangles
// cost less to fill than the slower blit calls a deferred fill makes until it is written.
constexpr long long kDeferredArea = 128 * 128;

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

PixelStore::PixelStore(const KnownFill::Shape& shape, PixelLayout layout, bool zeroNow)
    : shape_(shape), layout_(layout), memory_(std::size_t(shape.pitch) * std::size_t(shape.height)) {
  if (zeroNow) std::fill(memory_.begin(), memory_.end(), BYTE{0});
  else zeroPending_ = true;
}

void PixelStore::ShapeLike(const PixelStore& other) {
  shape_ = other.shape_;
  layout_ = other.layout_;
  memory_.resize(other.memory_.size());
  zeroPending_ = false;
  deferred_.Clear();
  fill_.Forget();
}

void PixelStore::ZeroNow() const {
  zeroPending_ = false;
  std::memset(const_cast<BYTE*>(memory_.data()), 0, memory_.size());
}


template <class Take>
void PixelStore::DropDeferred(Take&& take) const {
  for (std::size_t i = deferred_.rects.size(); i-- > 0;)
    if (take(deferred_.rects[i])) deferred_.Remove(i);
}

void PixelStore::WriteDeferred(const RECT& r) const {
  DropDeferred([&](const RECT& d) {
    if (d.Intersected(r).IsEmpty()) return false;
    Fill(Raw(), d, deferred_.color);
    return true;
  });
}

void PixelStore::TakeDeferredInside(const RECT& area, std::span<const RECT> keep,
                                    RectSet<KnownFill::kMaxRects>& taken) {
  DropDeferred([&](const RECT& d) {
    if (!area.Contains(d)) return false;
    for (const RECT& k : keep)
      if (const RECT part = d.Intersected(k); !part.IsEmpty()) Fill(Raw(), part, deferred_.color);
    taken.push_back(d);
    return true;
  });
}

BYTE* PixelStore::Lend(const RECT& r, bool overwritten) {
  if (zeroPending_ && overwritten && r == Whole()) {
    // Every pixel is about to be written; only the bytes past each row's pixels are zeroed.
    zeroPending_ = false;
    const std::size_t used = std::size_t(shape_.width) * std::size_t(Bpp());
    for (LONG y = 0; y < shape_.height && used < std::size_t(shape_.pitch); ++y)
      std::memset(At<1>(0, y) + used, 0, std::size_t(shape_.pitch) - used);
  }
  Settle();
  fill_.Drawn(r);  // read-only or not, the caller holds the pixels' address
  return At<1>(r.Left * Bpp(), r.Top);
}

void PixelStore::Undefine(BYTE pattern) {
  zeroPending_ = false;
  deferred_.Clear();
  std::fill(memory_.begin(), memory_.end(), pattern);
  fill_.Forget();
}

void PixelStore::FillWhole(DWORD color) {
  if (!fill_.Holds(color, shape_)) {
    deferred_.Clear();  // every pixel is written now
    Fill(View(nullptr), Whole(), color);
    fill_.Filled(color, shape_);
    return;
  }
  const PixelBuffer view = View(nullptr);
  const auto fill = [&](const RECT& r) {
    if (!r.IsEmpty()) Fill(view, r, color);
  };
  // A patch of this colour (a panel of the clear colour copied on) holds it but for its
  // drawings, which are all that need filling inside it.
  const KnownFill::Patch* patch = fill_.HeldPatch();
  for (const RECT& r : fill_) {
    if (patch && patch->color == color) {
      ForEachOutside(r, {&patch->area, 1}, fill);
      for (const RECT& drawn : patch->drawn) fill(drawn.Intersected(r));
    } else if ((long long)r.Width() * r.Height() >= kDeferredArea) {
      deferred_.rects.push_back(r);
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
  fill_.Filled(color, shape_);
}

void PixelStore::FillPart(const RECT& clip, DWORD color, const PALETTEENTRY* palette) {
  DropDeferred([&](const RECT& d) { return clip.Contains(d); });  // filled over whole below
  Fill(ToDraw(clip, palette), clip, color);
  fill_.Drawn(clip);
}

void PixelStore::BlitFrom(const PixelBuffer& src, const BlitParams& p, const PALETTEENTRY* palette) {
  Blit(ToDraw(p.clip, palette), src, p);
  fill_.Drawn(p.clip);
}

void PixelStore::BlitFrom(const PixelStore& src, const PixelBuffer& from, const BlitParams& p,
                          const PALETTEENTRY* palette) {
  if (&src != this && CopyKnown(src, from, p, palette)) return;
  BlitFrom(from, p, palette);
}

bool PixelStore::CopyKnown(const PixelStore& src, const PixelBuffer& from, const BlitParams& p,
                           const PALETTEENTRY* palette) {
  // An unstretched, unmirrored copy from a store known to hold one colour outside what was
  // drawn on it: where that colour is keyed, the copy changes this store only under those
  // drawings (a game composing its picture from layers cleared to their key clears and shows
  // only what it drew); where it is drawn, the copied area holds it except under them, and is
  // filled with it rather than read and key-tested.
  if (p.src.Width() != p.dst.Width() || p.src.Height() != p.dst.Height() || p.mirrorLeftRight || p.mirrorUpDown ||
      !src.fill_.Knows(src.shape_))
    return false;
  const LONG dx = p.dst.Left - p.src.Left, dy = p.dst.Top - p.src.Top;
  RectSet<KnownFill::kMaxRects> under;
  for (const RECT& r : src.fill_) under.push_back(r.Intersected(p.src).Translated(dx, dy).Intersected(p.clip));
  const DWORD color = src.fill_.Color();
  if (p.keySrc && blit_detail::KeysAny(p.keyLow, p.keyHigh, src.layout_) &&
      blit_detail::MaskedKey(p.keyLow, p.keyHigh, src.layout_).Keyed(color)) {
    Blit(ToDraw(p.clip, palette), from, p);
    for (const RECT& r : under) fill_.Drawn(r);
    return true;
  }
  if (src.layout_ != layout_ || Blends(p)) return false;  // a blend weighs the colour, it does not copy it
  CopyOpaque(from, p, color, under, palette);
  return true;
}

void PixelStore::CopyOpaque(const PixelBuffer& from, const BlitParams& p, DWORD color, std::span<const RECT> under,
                            const PALETTEENTRY* palette) {
  const RECT area = p.dst.Intersected(p.clip);
  // The same panel copied where the last frame copied it, with the clear between left undone:
  // the area still holds the panel's colour but for the last frame's drawings. Taking the
  // area's deferred fill below ends hasStale but leaves the patch as it is.
  const KnownFill::Patch* stale =
      deferred_.hasStale && deferred_.stale.area == area && deferred_.stale.color == color ? &deferred_.stale : nullptr;
  // A deferred fill inside the area is written over, but under the drawings, whose keyed
  // pixels show it.
  RectSet<KnownFill::kMaxRects> overwritten;
  TakeDeferredInside(area, under, overwritten);
  const PixelBuffer view = ToDraw(area, palette);
  // Where this store already holds that colour (cleared to it, a panel's own colour, the
  // panel's last copy) nothing need be written: only where it was drawn on since, or was not
  // filled yet.
  const bool holds = fill_.Holds(color, shape_);
  const auto fillWithin = [&](const RECT& r, std::span<const RECT> rects) {
    for (const RECT& d : rects)
      if (const RECT part = r.Intersected(d); !part.IsEmpty()) Fill(view, part, color);
  };
  ForEachOutside(area, under, [&](const RECT& r) {
    if (holds) {
      fillWithin(r, {fill_.begin(), fill_.end()});
      fillWithin(r, overwritten);
    } else if (stale) {
      fillWithin(r, stale->drawn);
    } else {
      Fill(view, r, color);
    }
  });
  // Drawings that overlap are copied twice, to the same end: a copy leaves what it copied.
  for (const RECT& r : under) {
    if (r.IsEmpty()) continue;
    BlitParams part = p;
    part.src = r.Translated(p.src.Left - p.dst.Left, p.src.Top - p.dst.Top);
    part.dst = part.clip = r;
    Blit(view, from, part);
  }
  fill_.Drawn(area);
  fill_.Patched(area, color, under);
}

}  // namespace vorn::plat
