// Fast routines in plain C++: same-layout copies (memcpy rows), keyed copies, stretched or
// mirrored copies through the source-column table, keyed ones of those, and fills, for every
// pixel size.
#include <cstring>

#include "platform/blit/detail/blit_drive.h"
#include "platform/blit/detail/blit_routines.h"

namespace vorn::plat::blit_detail {

// Thin wrapper over KeyRow that gives it a name other files can link to: blit_sse2.cpp calls it
// for rows too short for a vector.
template <int Bpp>
void KeyRowPortable(BYTE* dst, const BYTE* src, LONG count, const KeyRange& key) {
  KeyRow<Bpp>(dst, src, count, key);
}
// The template bodies are visible only in this .cpp, so a pixel size used elsewhere links only if
// it is instantiated here.
template void KeyRowPortable<1>(BYTE*, const BYTE*, LONG, const KeyRange&);
template void KeyRowPortable<2>(BYTE*, const BYTE*, LONG, const KeyRange&);
template void KeyRowPortable<3>(BYTE*, const BYTE*, LONG, const KeyRange&);
template void KeyRowPortable<4>(BYTE*, const BYTE*, LONG, const KeyRange&);

// The offsets are bytes from srcRow, not pixel indices, while dst advances by whole pixels. With
// 4-byte pixels, offsets 0, 0, 4, 4 draw the first two source pixels twice each.
template <int Bpp>
void MappedRowPortable(BYTE* dst, const BYTE* srcRow, const std::int32_t* offsets, LONG count) {
  for (LONG k = 0; k < count; ++k) StorePixel<Bpp>(dst + k * Bpp, LoadPixel<Bpp>(srcRow + offsets[k]));
}
template void MappedRowPortable<1>(BYTE*, const BYTE*, const std::int32_t*, LONG);
template void MappedRowPortable<2>(BYTE*, const BYTE*, const std::int32_t*, LONG);
template void MappedRowPortable<3>(BYTE*, const BYTE*, const std::int32_t*, LONG);
template void MappedRowPortable<4>(BYTE*, const BYTE*, const std::int32_t*, LONG);

template <int Bpp>
void KeyMappedRowPortable(BYTE* dst, const BYTE* srcRow, const std::int32_t* offsets, LONG count, const KeyRange& key) {
  for (LONG k = 0; k < count; ++k) {
    // The raw value is loaded once and serves both the key test and the store; a keyed pixel is
    // skipped, so its destination bytes are never touched.
    const DWORD v = LoadPixel<Bpp>(srcRow + offsets[k]);
    if (!key.Keyed(v)) StorePixel<Bpp>(dst + k * Bpp, v);
  }
}
template void KeyMappedRowPortable<1>(BYTE*, const BYTE*, const std::int32_t*, LONG, const KeyRange&);
template void KeyMappedRowPortable<2>(BYTE*, const BYTE*, const std::int32_t*, LONG, const KeyRange&);
template void KeyMappedRowPortable<3>(BYTE*, const BYTE*, const std::int32_t*, LONG, const KeyRange&);
template void KeyMappedRowPortable<4>(BYTE*, const BYTE*, const std::int32_t*, LONG, const KeyRange&);

namespace {

template <int Bpp>
void CopyBlit(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  RECT c;
  if (!Written(p, c)) return;
  // The horizontal start is the same for every row, so it is worked out once and added to each
  // row's Src().
  const std::ptrdiff_t offset = StraightSourceOffset(p, c, Bpp);
  const std::size_t bytes = std::size_t(c.Width()) * Bpp;
  // memcpy needs rows that don't overlap, which holds because Blit allows one buffer on both sides
  // only for disjoint rectangles.
  for (Rows r(dst, src, p, c); r.More(); r.Next()) std::memcpy(r.Dst(), r.Src() + offset, bytes);
}

template <int Bpp>
void KeyBlit(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  RECT c;
  if (!Written(p, c)) return;
  const KeyRange key = MakeKey(p, src.layout);
  const std::ptrdiff_t offset = StraightSourceOffset(p, c, Bpp);
  for (Rows r(dst, src, p, c); r.More(); r.Next()) KeyRowPortable<Bpp>(r.Dst(), r.Src() + offset, c.Width(), key);
}

// The block already carries its pointers, pitches and size, so there is no clipping and no source
// offset to add here.
template <int Bpp>
void KeyBlock(const StraightBlock& b, const KeyRange& key) {
  for (BlockRows r(b); r.More(); r.Next()) KeyRowPortable<Bpp>(r.Dst(), r.Src(), b.width, key);
}

template <int Bpp, bool Keyed>
void MappedBlit(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  RECT c;
  if (!Written(p, c)) return;
  const KeyRange key = MakeKey(p, src.layout);
  // Columns are the outer loop so that one chunk's offset table serves all its rows. No straight
  // offset is added to Src(), since the table places each pixel by itself.
  for (ColumnChunks cols(p, c, Bpp); cols.More(); cols.Next())
    for (Rows r(dst, src, p, cols.Rect()); r.More(); r.Next()) {
      if constexpr (Keyed) KeyMappedRowPortable<Bpp>(r.Dst(), r.Src(), cols.Offsets(), cols.Count(), key);
      else MappedRowPortable<Bpp>(r.Dst(), r.Src(), cols.Offsets(), cols.Count());
    }
}

// Fills through memset when every byte of the pixel is the same, otherwise by copying a block
// of 16 pixels, whose constant size the compiler turns into a few wide stores.
template <int Bpp>
void FillBlit(const PixelBuffer& dst, const RECT& rect, DWORD raw) {
  BYTE pattern[16 * Bpp];
  for (int k = 0; k < 16; ++k) StorePixel<Bpp>(pattern + k * Bpp, raw);
  // Comparing the pattern with itself shifted by one byte matches only if every byte equals its
  // neighbour. A 2-byte 0x7F7F passes, 0x7F00 does not, and 1-byte pixels always pass.
  const bool uniform = std::memcmp(pattern, pattern + 1, sizeof pattern - 1) == 0;
  for (FillRuns run(dst, rect); run.More(); run.Next()) {
    BYTE* d = run.Dst();
    std::size_t bytes = std::size_t(run.Count()) * Bpp;
    if (uniform) {
      std::memset(d, pattern[0], bytes);
      continue;
    }
    for (; bytes >= sizeof pattern; bytes -= sizeof pattern, d += sizeof pattern)
      std::memcpy(d, pattern, sizeof pattern);
    // Fewer than 16 pixels are left, possibly none, and the pattern starts on a pixel boundary, so
    // its front part fits. For 20 pixels of 3 bytes, the loop copies 48 of the 60 bytes and this
    // copies 12.
    std::memcpy(d, pattern, bytes);
  }
}

template <int Bpp>
void AddForPixelSize(RoutineTable& t) {
  // The first flag selects the keyed routine, the second the one that goes through the column
  // table.
  t.SetSameLayout(Bpp, false, false, CopyBlit<Bpp>);
  t.SetSameLayout(Bpp, true, false, KeyBlit<Bpp>);
  t.SetSameLayout(Bpp, false, true, MappedBlit<Bpp, false>);
  t.SetSameLayout(Bpp, true, true, MappedBlit<Bpp, true>);
  t.SetFill(Bpp, FillBlit<Bpp>);
  t.keyBlocks[Bpp - 1] = KeyBlock<Bpp>;
}

}  // namespace

void AddPortableRoutines(RoutineTable& t) {
  AddForPixelSize<1>(t);
  AddForPixelSize<2>(t);
  AddForPixelSize<3>(t);
  AddForPixelSize<4>(t);
}

}  // namespace vorn::plat::blit_detail
