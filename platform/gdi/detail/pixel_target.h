// Colour <-> stored value and raw pixel access for one buffer, shared by every drawing call
// of a context, so that a colour is stored the same way whichever call draws it.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/gdi/detail/surface_dc.h"
#include "platform/pixel_buffer.h"

namespace vorn::plat::gdi {

class PixelTarget {
 public:
  explicit PixelTarget(const PixelBuffer& buffer);

  // The value stored for a colour: the nearest palette entry on palettized buffers.
  DWORD ToRaw(COLORREF color) const;
  // The colour a stored value shows.
  COLORREF ToColor(DWORD raw) const;

  LONG Width() const { return buf_.width; }
  LONG Height() const { return buf_.height; }
  bool Contains(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < buf_.width && y < buf_.height; }
  const PixelBuffer& Buffer() const { return buf_; }

  DWORD Read(LONG x, LONG y) const {
    DWORD v = 0;
    WithBpp([&]<int Bpp>() { std::memcpy(&v, At(x, y), Bpp); });  // little-endian: the low bytes are the pixel
    return v;
  }
  void Write(LONG x, LONG y, DWORD raw) const {
    WithBpp([&]<int Bpp>() { std::memcpy(At(x, y), &raw, Bpp); });
    Touched({x, y, x + 1, y + 1});
  }

  // Writes raw at the count pixels of row y from x on whose mask byte is not zero (a glyph's
  // row, already cut to the buffer).
  void WriteMasked(LONG x, LONG y, const std::uint8_t* mask, LONG count, DWORD raw) const {
    BYTE* const row = At(x, y);
    // A select rather than a branch: ink and gaps alternate too often to be predicted.
    WithBpp([&]<int Bpp>() {
      for (LONG i = 0; i < count; ++i) {
        BYTE* const p = row + std::ptrdiff_t(i) * Bpp;
        DWORD old = 0;
        std::memcpy(&old, p, Bpp);
        const DWORD ink = 0u - DWORD(mask[i] != 0);
        const DWORD value = (raw & ink) | (old & ~ink);
        std::memcpy(p, &value, Bpp);
      }
    });
    Touched({x, y, x + count, y + 1});
  }

  // Fills the part of the half-open rectangle that lies inside the buffer.
  void Fill(RECT rect, DWORD raw) const;

  // Every pixel written since the target was made lies in one of Drawn()'s rectangles: the
  // surface behind a context learns from them what its drawing changed, so that what it fills,
  // copies and presents next is only that. Each drawing grows the last rectangle while that
  // costs no more area than keeping both; a drawing apart from it (the next line of text) starts
  // another. Writers that bypass Write and Fill report here.
  void Touched(const RECT& r) const {
    if (r.IsEmpty()) return;
    if (drawn_.size() == 0) return drawn_.push_back(r);
    RECT& last = drawn_[drawn_.size() - 1];
    const RECT joined = last.United(r);
    if (Area(joined) <= Area(last) + Area(r)) [[likely]] {
      last = joined;
      return;
    }
    if (drawn_.full()) JoinLast();
    drawn_.push_back(r);
  }
  const DrawnRects& Drawn() const { return drawn_; }

 private:
  // Calls f.template operator()<Bpp>() with the bytes per pixel as a constant, so that a pixel
  // is stored with one move instead of a copy call of run-time length.
  template <class F>
  void WithBpp(F&& f) const {
    switch (bpp_) {
      case 4: f.template operator()<4>(); break;
      case 3: f.template operator()<3>(); break;
      case 2: f.template operator()<2>(); break;
      default: f.template operator()<1>(); break;
    }
  }
  BYTE* At(LONG x, LONG y) const { return buf_.Row(y) + static_cast<std::intptr_t>(x) * bpp_; }

  PixelBuffer buf_;
  const PALETTEENTRY* palette_;  // Pal8 only
  int bpp_;
  // Joins the last of drawn_ to the rectangle it adds the least area to.
  void JoinLast() const;

  mutable DrawnRects drawn_;  // drawing through a const target is still drawing
};

}  // namespace vorn::plat::gdi
