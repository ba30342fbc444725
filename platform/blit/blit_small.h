// Blits too small to repay choosing a routine: an unscaled, unmirrored copy between buffers of
// the same layout whose rows are shorter than a vector register, drawn a pixel at a time where
// the caller stands. A one-pixel blit then costs its checks, not a routine's set-up. It draws
// exactly what the table's routine for the same blit draws. Nothing here allocates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/blit/pixel_io.h"

namespace vorn::plat {

// A block of pixels to copy: its first pixel in both buffers, their pitches and its size.
struct StraightBlock {
  BYTE* dst;
  std::ptrdiff_t dstPitch;
  const BYTE* src;
  std::ptrdiff_t srcPitch;
  LONG width;
  LONG height;
};

// Whether rows of width pixels are short enough for BlitSmall (shorter than an SSE2 vector,
// which is where the vector routines, too, go a pixel at a time).
constexpr bool IsSmallRow(LONG width, int bytesPerPixel) { return std::int64_t(width) * bytesPerPixel < 16; }

namespace blit_detail {

template <int Bpp>
[[gnu::always_inline]] inline void SmallRows(const StraightBlock& b, const KeyRange* key) {
  BYTE* d = b.dst;
  const BYTE* s = b.src;
  for (LONG y = 0; y < b.height; ++y, d += b.dstPitch, s += b.srcPitch) {
    if (key) {
      KeyRow<Bpp>(d, s, b.width, *key);
    } else {
      for (LONG x = 0; x < b.width; ++x) StorePixel<Bpp>(d + x * Bpp, LoadPixel<Bpp>(s + x * Bpp));
    }
  }
}

}  // namespace blit_detail

// Copies a block whose rows are IsSmallRow, of pixels of 1 to 4 bytes; with a key, source
// pixels it covers leave the destination as it is (nil copies every pixel).
[[gnu::always_inline]] inline void BlitSmall(const StraightBlock& b, int bytesPerPixel,
                                             const blit_detail::KeyRange* key) {
  switch (bytesPerPixel) {
    case 1: blit_detail::SmallRows<1>(b, key); break;
    case 2: blit_detail::SmallRows<2>(b, key); break;
    case 3: blit_detail::SmallRows<3>(b, key); break;
    default: blit_detail::SmallRows<4>(b, key); break;
  }
}

}  // namespace vorn::plat
