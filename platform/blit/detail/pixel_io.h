// Raw pixel loads and stores for the blit routines. Pixels are little-endian and may sit at
// any byte address (24-bit rows, odd pitches), so every access goes through memcpy, which the
// compiler turns into one plain move.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/blit/detail/blit.h"
#include "platform/pixel_buffer.h"

namespace vorn::plat::blit_detail {

template <int Bpp>
inline DWORD LoadPixel(const BYTE* p) {
  if constexpr (Bpp == 1) {
    return *p;
  } else if constexpr (Bpp == 2) {
    WORD v;
    std::memcpy(&v, p, 2);
    return v;
  } else if constexpr (Bpp == 3) {
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16);
  } else {
    static_assert(Bpp == 4);
    DWORD v;
    std::memcpy(&v, p, 4);
    return v;
  }
}

template <int Bpp>
inline void StorePixel(BYTE* p, DWORD v) {
  if constexpr (Bpp == 1) {
    *p = BYTE(v);
  } else if constexpr (Bpp == 2) {
    const WORD w = WORD(v);
    std::memcpy(p, &w, 2);
  } else if constexpr (Bpp == 3) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
  } else {
    static_assert(Bpp == 4);
    std::memcpy(p, &v, 4);
  }
}

// A block of pixels to copy between buffers of one layout: its first pixel in both buffers, their pitches and its size.
struct StraightBlock {
  BYTE* dst;
  std::ptrdiff_t dstPitch;
  const BYTE* src;
  std::ptrdiff_t srcPitch;
  LONG width;
  LONG height;
};

// A source colour key as the fast routines test it: one unsigned compare per pixel,
// (raw & mask) - low <= span, which wraps below low.
struct KeyRange {
  DWORD mask = 0;
  DWORD low = 0;
  DWORD span = 0;

  bool Keyed(DWORD raw) const { return (raw & mask) - low <= span; }
};

// The raw key range [low, high] of a source layout as the routines test it, masked to the
// layout's meaningful bits. Only meaningful when KeysAny.
inline KeyRange MaskedKey(DWORD low, DWORD high, PixelLayout srcLayout) {
  const DWORD mask = KeyMask(srcLayout);
  return {mask, low & mask, (high & mask) - (low & mask)};
}

// Whether the range keys any pixel: one whose masked ends are reversed keys nothing.
inline bool KeysAny(DWORD low, DWORD high, PixelLayout srcLayout) {
  const DWORD mask = KeyMask(srcLayout);
  return (low & mask) <= (high & mask);
}

// One row a pixel at a time, keyed: where the key covers the source pixel the destination
// pixel stays as it is.
template <int Bpp>
[[gnu::always_inline]] inline void KeyRow(BYTE* dst, const BYTE* src, LONG count, const KeyRange& key) {
  for (LONG k = 0; k < count; ++k, dst += Bpp, src += Bpp) {
    const DWORD v = LoadPixel<Bpp>(src);
    if (!key.Keyed(v)) StorePixel<Bpp>(dst, v);
  }
}

}  // namespace vorn::plat::blit_detail
