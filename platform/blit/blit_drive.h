// The scanline loops every fast routine shares: intersect the clip with the destination,
// return early when nothing is left, walk the destination rows (and, for stretched or mirrored
// blits, a table of source columns built once per blit) and hand each row to a row kernel.
// Kernels see no geometry, only pointers and counts.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/blit/blit.h"
#include "platform/blit/pixel_io.h"

namespace plat::blit_detail {

// Source indices of the nearest-neighbour mapping for consecutive mapped destination indices,
// by exact integer steps: index = ((2i + 1) * srcLen) / (2 * dstLen), kept as quotient and
// remainder so no division runs per pixel.
class SourceWalk {
 public:
  SourceWalk(LONG firstIndex, LONG srcLen, LONG dstLen)
      : den_(2 * std::int64_t(dstLen)),
        stepQuot_(2 * std::int64_t(srcLen) / den_),
        stepRem_(2 * std::int64_t(srcLen) % den_) {
    const std::int64_t n = (2 * std::int64_t(firstIndex) + 1) * srcLen;
    index_ = n / den_;
    rem_ = n % den_;
  }
  LONG Index() const { return LONG(index_); }
  void Next() {
    index_ += stepQuot_;
    rem_ += stepRem_;
    if (rem_ >= den_) {
      rem_ -= den_;
      ++index_;
    }
  }

 private:
  std::int64_t den_, stepQuot_, stepRem_;
  std::int64_t index_ = 0, rem_ = 0;
};

inline RECT ClipToDestination(const BlitParams& p) {
  return {std::max(p.clip.Left, p.dst.Left), std::max(p.clip.Top, p.dst.Top),
          std::min(p.clip.Right, p.dst.Right), std::min(p.clip.Bottom, p.dst.Bottom)};
}

// The key as the kernels test it, masked to the source layout. Only meaningful when KeyActive.
inline KeyRange MakeKey(const BlitParams& p, PixelLayout srcLayout) {
  const DWORD mask = KeyMask(srcLayout);
  const DWORD low = p.keyLow & mask;
  return {mask, low, (p.keyHigh & mask) - low};
}

inline bool KeyActive(const BlitParams& p, PixelLayout srcLayout) {
  const DWORD mask = KeyMask(srcLayout);
  return p.keySrc && (p.keyLow & mask) <= (p.keyHigh & mask);
}

// Whether columns need the source-column table (stretched or mirrored) rather than a straight run.
inline bool ColumnsMapped(const BlitParams& p) {
  return p.mirrorLeftRight || p.src.Width() != p.dst.Width();
}

// Calls row(dstRow, srcRow) for every written row of the columns [c.Left, c.Right):
// dstRow points at pixel c.Left of a destination row, srcRow at the start of its source row.
// Mirrored rows are written bottom-up so the source walk always runs forwards.
template <class Row>
void ForEachRow(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p, const RECT& c, Row&& row) {
  const bool up = p.mirrorUpDown;
  SourceWalk walk(up ? p.dst.Bottom - c.Bottom : c.Top - p.dst.Top, p.src.Height(), p.dst.Height());
  BYTE* d = dst.Row(up ? c.Bottom - 1 : c.Top) + std::ptrdiff_t(c.Left) * dst.BytesPerPixel();
  const std::ptrdiff_t dstStep = up ? -std::ptrdiff_t(dst.pitch) : std::ptrdiff_t(dst.pitch);
  for (LONG n = c.Height(); n > 0; --n, d += dstStep, walk.Next())
    row(d, static_cast<const BYTE*>(src.Row(p.src.Top + walk.Index())));
}

// Straight columns: row(dst, src, count) with src at the source pixel of the first written column.
template <class Row>
void DriveStraight(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p, Row&& row) {
  const RECT c = ClipToDestination(p);
  if (c.IsEmpty() || p.src.IsEmpty()) return;
  const std::ptrdiff_t srcOffset = std::ptrdiff_t(p.src.Left + (c.Left - p.dst.Left)) * src.BytesPerPixel();
  const LONG count = c.Width();
  ForEachRow(dst, src, p, c, [&](BYTE* d, const BYTE* s) { row(d, s + srcOffset, count); });
}

// Mapped columns: row(dst, srcRow, offsets, count), where offsets[k] is the byte offset in the
// source row of the pixel that destination column k takes. Wide blits run in column chunks so
// the table lives on the stack.
inline constexpr LONG kColumnChunk = 1024;

template <class Row>
void DriveMapped(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p, Row&& row) {
  const RECT c = ClipToDestination(p);
  if (c.IsEmpty() || p.src.IsEmpty()) return;
  const int bpp = src.BytesPerPixel();
  std::array<std::int32_t, kColumnChunk> offsets;
  for (LONG a = c.Left; a < c.Right; a += kColumnChunk) {
    const LONG b = std::min(a + kColumnChunk, c.Right), n = b - a;
    // Mirrored: the chunk's columns, right to left, take ascending source columns.
    const bool mirrored = p.mirrorLeftRight;
    SourceWalk walk(mirrored ? p.dst.Right - b : a - p.dst.Left, p.src.Width(), p.dst.Width());
    for (LONG k = 0; k < n; ++k, walk.Next())
      offsets[mirrored ? n - 1 - k : k] = (p.src.Left + walk.Index()) * bpp;
    ForEachRow(dst, src, p, RECT{a, c.Top, b, c.Bottom},
               [&](BYTE* d, const BYTE* s) { row(d, s, offsets.data(), n); });
  }
}

// Fills: row(first, count) per row, or once for the whole rectangle when its rows are contiguous.
template <class Row>
void DriveFill(const PixelBuffer& dst, const RECT& r, Row&& row) {
  if (r.IsEmpty()) return;
  const int bpp = dst.BytesPerPixel();
  BYTE* d = dst.Row(r.Top) + std::ptrdiff_t(r.Left) * bpp;
  if (dst.pitch == r.Width() * bpp) {
    row(d, std::ptrdiff_t(r.Width()) * r.Height());
    return;
  }
  for (LONG y = r.Top; y < r.Bottom; ++y, d += dst.pitch) row(d, std::ptrdiff_t(r.Width()));
}

}  // namespace plat::blit_detail
