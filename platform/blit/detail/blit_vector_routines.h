// Routines shared by the vector instruction sets, written once over a vector type. A file
// includes this only inside its instruction-set region and after all other headers (the ones
// below included before the region too, so they stay compiled for the baseline). Each file
// names its vector type after its instruction set, so no instantiation here is shared between
// files and each is compiled for its set alone.
//
// Vec<Lane>, for pixels of Lane = 1, 2 or 4 bytes, supplies:
//   Reg, kPixelBytes, kVectorBytes, Splat(raw), Load(p), Store(p, reg);
//   a constructor from a KeyRange and Merge(src, dst), which keeps dst where src is keyed;
//   LoadDoubled(p): kVectorBytes / 2 source bytes with every pixel repeated twice;
//   ShortKeyRow(dst, src, count, key): the keyed row for rows shorter than one vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/blit/detail/blit_drive.h"
#include "platform/blit/detail/blit_routines.h"

namespace vorn::plat::blit_detail {

template <class Vec, class ShortRow>
inline void KeyRowVector(BYTE* dst, const BYTE* src, std::ptrdiff_t bytes, const Vec& vec, ShortRow&& shortRow) {
  constexpr std::ptrdiff_t kV = Vec::kVectorBytes;
  if (bytes < kV) {
    shortRow();
    return;
  }
  std::ptrdiff_t i = 0;
  for (; i + kV <= bytes; i += kV) Vec::Store(dst + i, vec.Merge(Vec::Load(src + i), Vec::Load(dst + i)));
  // The last vector overlaps pixels merged already: merging a merged pixel again keeps it.
  if (i < bytes) {
    i = bytes - kV;
    Vec::Store(dst + i, vec.Merge(Vec::Load(src + i), Vec::Load(dst + i)));
  }
}

// Vec with the key taken away: every source pixel is drawn.
template <class Vec>
struct Unkeyed : Vec {
  using Vec::Vec;
  typename Vec::Reg Merge(typename Vec::Reg s, typename Vec::Reg) const { return s; }
};

// Destination pixels 2m and 2m+1 take source pixel m. Writes whole vectors only and returns
// how many pixels it wrote; reads only source pixels the row uses.
template <class Vec>
inline LONG DoubledRowVector(BYTE* dst, const BYTE* src, LONG count, const Vec& vec) {
  constexpr LONG kPixels = Vec::kVectorBytes / Vec::kPixelBytes;
  LONG k = 0;
  for (; k + kPixels <= count; k += kPixels) {
    BYTE* d = dst + std::ptrdiff_t(k) * Vec::kPixelBytes;
    Vec::Store(d, vec.Merge(Vec::LoadDoubled(src + std::ptrdiff_t(k / 2) * Vec::kPixelBytes), Vec::Load(d)));
  }
  return k;
}

template <class Vec>
inline void FillRowVector(BYTE* d, std::ptrdiff_t bytes, typename Vec::Reg v) {
  constexpr std::ptrdiff_t kV = Vec::kVectorBytes;
  if (bytes < kV) {
    alignas(kV) BYTE block[kV];
    Vec::Store(block, v);
    std::memcpy(d, block, std::size_t(bytes));
    return;
  }
  BYTE* const end = d + bytes;
  Vec::Store(d, v);
  // Go on from the next vector boundary where that keeps whole pixels in place (d on a pixel
  // boundary), so the remaining stores are aligned.
  const auto at = reinterpret_cast<std::uintptr_t>(d);
  BYTE* p = at % Vec::kPixelBytes == 0 ? d + (kV - std::ptrdiff_t(at % kV)) : d + kV;
  for (; p + 4 * kV <= end; p += 4 * kV) {
    Vec::Store(p, v);
    Vec::Store(p + kV, v);
    Vec::Store(p + 2 * kV, v);
    Vec::Store(p + 3 * kV, v);
  }
  for (; p + kV <= end; p += kV) Vec::Store(p, v);
  if (p < end) Vec::Store(end - kV, v);  // overlaps, on the same pixel phase
}

// Keyed rows of n pixels, each starting `offset` bytes into its source row.
template <template <int> class Vec, int Bpp, class RowWalk>
[[gnu::always_inline]] inline void KeyRowsVector(RowWalk r, std::ptrdiff_t offset, LONG n, const KeyRange& key) {
  // Rows shorter than a vector need no key registers: small blits pay only for their pixels.
  if (std::ptrdiff_t(n) * Bpp < Vec<Bpp>::kVectorBytes) {
    for (; r.More(); r.Next()) Vec<Bpp>::ShortKeyRow(r.Dst(), r.Src() + offset, n, key);
    return;
  }
  const Vec<Bpp> vec(key);
  for (; r.More(); r.Next()) {
    BYTE* d = r.Dst();
    const BYTE* s = r.Src() + offset;
    KeyRowVector(d, s, std::ptrdiff_t(n) * Bpp, vec, [&] { Vec<Bpp>::ShortKeyRow(d, s, n, key); });
  }
}

template <template <int> class Vec, int Bpp>
void KeyBlitVector(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  RECT c;
  if (!Written(p, c)) return;
  KeyRowsVector<Vec, Bpp>(Rows(dst, src, p, c), StraightSourceOffset(p, c, Bpp), c.Width(), MakeKey(p, src.layout));
}

template <template <int> class Vec, int Bpp>
void KeyBlockVector(const StraightBlock& b, const KeyRange& key) {
  KeyRowsVector<Vec, Bpp>(BlockRows(b), 0, b.width, key);
}

// Stretched or mirrored blits: exact 2x enlargements in vectors; the rest of each row, and
// every other ratio, by the portable row kernels.
template <template <int> class Vec, int Bpp, bool Keyed>
void MappedBlitVector(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  RECT c;
  if (!Written(p, c)) return;
  const KeyRange key = MakeKey(p, src.layout);
  const std::conditional_t<Keyed, Vec<Bpp>, Unkeyed<Vec<Bpp>>> vec(key);
  const bool doubled = ColumnsDoubled(p);
  for (ColumnChunks cols(p, c, Bpp); cols.More(); cols.Next()) {
    const std::int32_t* off = cols.Offsets();
    const LONG n = cols.Count();
    // The chunk may start on the second column of a pair.
    const LONG lead = doubled && n >= 2 && off[0] != off[1] ? 1 : 0;
    for (Rows r(dst, src, p, cols.Rect()); r.More(); r.Next()) {
      BYTE* d = r.Dst();
      const BYTE* s = r.Src();
      const auto portable = [&](LONG from, LONG to) {
        if constexpr (Keyed) KeyMappedRowPortable<Bpp>(d + from * Bpp, s, off + from, to - from, key);
        else MappedRowPortable<Bpp>(d + from * Bpp, s, off + from, to - from);
      };
      LONG done = 0;
      if (doubled) {
        portable(0, lead);
        done = lead + DoubledRowVector(d + lead * Bpp, s + off[lead], n - lead, vec);
      }
      portable(done, n);
    }
  }
}

template <template <int> class Vec, int Bpp>
void FillVector(const PixelBuffer& dst, const RECT& rect, DWORD raw) {
  const auto v = Vec<Bpp>::Splat(raw);
  for (FillRuns run(dst, rect); run.More(); run.Next()) FillRowVector<Vec<Bpp>>(run.Dst(), run.Count() * Bpp, v);
}

template <template <int> class Vec, int Bpp>
void AddVectorRoutinesFor(RoutineTable& t) {
  t.SetSameLayout(Bpp, true, false, KeyBlitVector<Vec, Bpp>);
  t.keyBlocks[Bpp - 1] = KeyBlockVector<Vec, Bpp>;
  t.SetSameLayout(Bpp, false, true, MappedBlitVector<Vec, Bpp, false>);
  t.SetSameLayout(Bpp, true, true, MappedBlitVector<Vec, Bpp, true>);
  t.SetFill(Bpp, FillVector<Vec, Bpp>);
}

// Vector routines for 1-, 2- and 4-byte pixels; unkeyed straight copies stay memcpy.
template <template <int> class Vec>
void AddVectorRoutines(RoutineTable& t) {
  AddVectorRoutinesFor<Vec, 1>(t);
  AddVectorRoutinesFor<Vec, 2>(t);
  AddVectorRoutinesFor<Vec, 4>(t);
}

}  // namespace vorn::plat::blit_detail
