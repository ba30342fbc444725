// Blits that need no geometry: an unscaled, unmirrored copy between buffers of the same layout.
// Rows shorter than a vector register are drawn a pixel at a time where the caller stands, so
// that a one-pixel blit costs its checks, not a routine's set-up; longer ones go straight to
// the row kernels. Both draw exactly what the table's routine for the same blit draws.
// Nothing here allocates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/blit/detail/pixel_io.h"

namespace vorn::plat {

using blit_detail::StraightBlock;

// Whether rows of width pixels are short enough for BlitSmall (shorter than an SSE2 vector,
// which is where the vector routines, too, go a pixel at a time).
constexpr bool IsSmallRow(LONG width, int bytesPerPixel) { return std::int64_t(width) * bytesPerPixel < 16; }

// Copies a block whose rows are IsSmallRow, of pixels of Bpp bytes; with a key, source pixels
// it covers leave the destination as it is (nil copies every pixel).
template <int Bpp>
[[gnu::always_inline]] inline void BlitSmall(const StraightBlock& b, const blit_detail::KeyRange* key) {
  static_assert(Bpp >= 1 && Bpp <= 4);
  BYTE* d = b.dst;
  const BYTE* s = b.src;
  if (key) {
    for (LONG y = 0; y < b.height; ++y, d += b.dstPitch, s += b.srcPitch) blit_detail::KeyRow<Bpp>(d, s, b.width, *key);
    return;
  }
  for (LONG y = 0; y < b.height; ++y, d += b.dstPitch, s += b.srcPitch)
    for (LONG x = 0; x < b.width; ++x)
      blit_detail::StorePixel<Bpp>(d + x * Bpp, blit_detail::LoadPixel<Bpp>(s + x * Bpp));
}

}  // namespace vorn::plat
