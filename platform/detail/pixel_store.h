// A surface's pixels as one movable unit: the memory and its shape, what it is known to hold
// since its last whole fill (KnownFill), and what is still to be written into it (the zeroing
// of a new surface, the large rectangles of a whole fill left to the drawing that reaches them
// first). Flips and kept frames trade stores whole. Every drawing goes through an operation
// here that keeps the record right; a read view writes what is waiting first. Internal to the
// platform layer.
#pragma once

#include <cstddef>
#include <span>

#include "platform/blit/detail/blit.h"
#include "platform/detail/known_fill.h"
#include "platform/pixel_buffer.h"

namespace vorn::plat {

class PixelStore {
 public:
  PixelStore() = default;
  // Memory for pixels of this shape; zeroed now, or when first looked at.
  PixelStore(const KnownFill::Shape& shape, PixelLayout layout, bool zeroNow);

  const KnownFill::Shape& Shape() const { return shape_; }
  PixelLayout Layout() const { return layout_; }
  const KnownFill& Record() const { return fill_; }
  std::size_t Bytes() const { return memory_.size(); }
  // Whether a primary keeps these pixels as its frame (the mark moves with the store).
  bool Shown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }
  // Whether anything is still to be written (a read view writes it).
  bool Waiting() const { return zeroPending_ || deferred_.rects.size(); }
  // Room for a store of `bytes` without allocating later.
  void Reserve(std::size_t bytes) { memory_.reserve(bytes); }
  // Takes the shape of `other`, holding pixels nothing is known of (within reserved room).
  void ShapeLike(const PixelStore& other);

  // The pixels as they stand, whatever is still to be written into them.
  [[gnu::always_inline]] PixelBuffer Raw(const PALETTEENTRY* palette = nullptr) const {
    return {const_cast<BYTE*>(memory_.data()), shape_.pitch, shape_.width, shape_.height, layout_, palette};
  }
  // The read view: every pixel as the drawings left it.
  [[gnu::always_inline]] PixelBuffer View(const PALETTEENTRY* palette) const {
    if (Waiting()) [[unlikely]] Settle();
    return Raw(palette);
  }

  // Drawings, each recording what it changed. Colours are raw pixels of the layout.
  void FillWhole(DWORD color);
  void FillPart(const RECT& clip, DWORD color, const PALETTEENTRY* palette);
  // A blit from `src`, whose read view is `from`, cut to p.clip.
  void BlitFrom(const PixelStore& src, const PixelBuffer& from, const BlitParams& p, const PALETTEENTRY* palette);
  // A blit from pixels that are no store's (a kept frame), cut to p.clip.
  void BlitFrom(const PixelBuffer& src, const BlitParams& p, const PALETTEENTRY* palette);
  // Hands out the memory of r to a caller that may change any pixel of it (a lock), and its
  // first byte. With `overwritten`, the caller writes every pixel of a whole-surface r.
  BYTE* Lend(const RECT& r, bool overwritten);
  // Hands out every pixel to a device context, which tells at its end what it drew (Drew).
  PixelBuffer LendAll(const PALETTEENTRY* palette) { return View(palette); }
  // A copy drawn straight into the memory (the caller checked both stores wait for nothing and
  // the block lies inside both): its first byte in pixels of Bpp bytes.
  template <int Bpp>
  [[gnu::always_inline]] BYTE* At(LONG x, LONG y) const {
    return const_cast<BYTE*>(memory_.data()) + std::ptrdiff_t(y) * shape_.pitch + std::ptrdiff_t(x) * Bpp;
  }
  // Records what a device context or a straight copy drew.
  [[gnu::always_inline]] void Drew(const RECT& r) { fill_.Drawn(r); }
  // Memory handed back after a loss holds no picture; the pattern makes that visible.
  void Undefine(BYTE pattern);

 private:
  int Bpp() const { return shape_.bitsPerPixel > 8 ? shape_.bitsPerPixel / 8 : 1; }
  RECT Whole() const { return {0, 0, shape_.width, shape_.height}; }
  // The pixels for a drawing into clip: there they hold what a full fill would have left, while
  // a deferred fill elsewhere stays deferred.
  PixelBuffer ToDraw(const RECT& clip, const PALETTEENTRY* palette) const {
    if (zeroPending_) ZeroNow();
    if (deferred_.rects.size()) WriteDeferred(clip);
    return Raw(palette);
  }
  // Writes what is waiting: the zeroing and all of the deferred fill.
  void Settle() const { ToDraw(Whole(), nullptr); }
  void ZeroNow() const;
  // Drops the deferred rectangles for which take(rect) says so.
  template <class Take>
  void DropDeferred(Take&& take) const;
  // Writes the deferred rectangles that meet r.
  void WriteDeferred(const RECT& r) const;
  // Takes out the deferred rectangles inside area, which a drawing is about to write in full
  // but under `keep`, where their fill is written now; returns how many it put in `taken`.
  void TakeDeferredInside(const RECT& area, std::span<const RECT> keep, RectSet<KnownFill::kMaxRects>& taken);
  // A copy from a store known to hold one colour outside its drawings; false when the copy is
  // not of that kind (then nothing was drawn).
  bool CopyKnown(const PixelStore& src, const PixelBuffer& from, const BlitParams& p, const PALETTEENTRY* palette);
  // CopyKnown's opaque copy of a store holding `color` outside `under` (this store's coordinates).
  void CopyOpaque(const PixelBuffer& from, const BlitParams& p, DWORD color, std::span<const RECT> under,
                  const PALETTEENTRY* palette);

  KnownFill::Shape shape_;
  PixelLayout layout_ = PixelLayout::XRGB8888;
  PixelMemory memory_;
  KnownFill fill_;  // what memory_ holds since its last whole fill
  bool shown_ = false;
  // The pixels of a new off-screen surface are zeroed when first looked at, so a first lock
  // that overwrites them all spares the work.
  mutable bool zeroPending_ = false;
  // Large rectangles of the last whole fill not written yet, which still need its colour. Each
  // is left to the first drawing that reaches it, so that a copy covering it whole (a game's
  // panel, copied onto its back buffer after every clear) spares its fill; a read view writes
  // them first.
  struct DeferredFill {
    DWORD color = 0;
    RectSet<KnownFill::kMaxRects> rects;
    // While hasStale: one of the rectangles, stale.area, still holds the patch the last frame's
    // panel copy left, so that a copy of the same panel need only clear its old drawings.
    bool hasStale = false;
    KnownFill::Patch stale;
    void Clear() {
      rects.clear();
      hasStale = false;
    }
    // Drops rectangle i (written, or about to be written over).
    void Remove(std::size_t i) {
      if (hasStale && rects[i] == stale.area) hasStale = false;
      rects.erase(i);
    }
  };
  mutable DeferredFill deferred_;
};

}  // namespace vorn::plat
