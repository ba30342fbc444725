// The pieces of BMP row conversion shared by the plain and the vector routines (bmp_rows.cpp,
// bmp_rows_vector.h): the common surface formats fixed at compile time, the components of a
// source pixel and the plain row routine. Internal to the loader.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "surfaces/detail/bmp_rows.h"

namespace vorn::bmp_rows_detail {

// A channel as AnalyzeChannelMask describes it: lowest set bit (32 for an empty mask) and the
// low bits of an 8-bit component dropped to fit.
struct Channel {
  int shift;
  int drop;
};

constexpr Channel ChannelOf(DWORD mask) {
  if (mask == 0) return {32, 8};
  const int shift = std::countr_zero(mask);
  return {shift, 8 - std::min(8, std::countr_one(mask >> shift))};
}

template <DWORD Mask>
constexpr DWORD Place(BYTE component) {
  constexpr Channel c = ChannelOf(Mask);
  if constexpr (c.shift >= 32) return 0;
  else return (DWORD(component) >> c.drop) << c.shift;
}

template <int DstBytes>
inline void Store(BYTE* dst, DWORD value) {
  if constexpr (DstBytes == 3) {
    dst[0] = BYTE(value);
    dst[1] = BYTE(value >> 8);
    dst[2] = BYTE(value >> 16);
  } else if constexpr (DstBytes == 2) {
    const WORD w = WORD(value);
    std::memcpy(dst, &w, 2);
  } else {
    std::memcpy(dst, &value, std::size_t(DstBytes));  // little-endian: the low bytes
  }
}

struct Components {
  BYTE a, r, g, b;
};

// The components of one 16-, 24- or 32-bit source pixel, as ConvertBmpRow forms them.
template <int SrcBytes>
inline Components Read(const BYTE* p) {
  if constexpr (SrcBytes == 2) {
    const WORD w = WORD(p[0] | (p[1] << 8));
    return {BYTE(((w >> 15) & 1) << 7), BYTE(((w >> 10) & 31) << 3), BYTE(((w >> 5) & 31) << 3), BYTE((w & 31) << 3)};
  } else if constexpr (SrcBytes == 3) {
    return {255, p[2], p[1], p[0]};
  } else {
    return {p[3], p[2], p[1], p[0]};
  }
}

// One surface format fixed at compile time.
template <DWORD A, DWORD R, DWORD G, DWORD B, int Bytes>
struct Format {
  static constexpr DWORD kA = A, kR = R, kG = G, kB = B;
  static constexpr int kBytes = Bytes;
  static constexpr DWORD Pixel(const Components& c) {
    return Place<A>(c.a) | Place<R>(c.r) | Place<G>(c.g) | Place<B>(c.b);
  }
  static bool Is(const TVornPixelChannels& ch, std::int32_t dstBytes) {
    return dstBytes == Bytes && ch.FAlpha.Mask == A && ch.FRed.Mask == R && ch.FGreen.Mask == G && ch.FBlue.Mask == B;
  }
};

using Xrgb8888 = Format<0, 0xFF0000, 0xFF00, 0xFF, 4>;
using Argb8888 = Format<0xFF000000, 0xFF0000, 0xFF00, 0xFF, 4>;
using Rgb888 = Format<0, 0xFF0000, 0xFF00, 0xFF, 3>;
using Rgb565 = Format<0, 0xF800, 0x7E0, 0x1F, 2>;
using Rgb555 = Format<0, 0x7C00, 0x3E0, 0x1F, 2>;
using Argb1555 = Format<0x8000, 0x7C00, 0x3E0, 0x1F, 2>;
using Argb4444 = Format<0xF000, 0xF00, 0xF0, 0xF, 2>;

template <int SrcBytes, class F>
struct ScalarRow {
  static void Run(const TBmpRowConverter&, const BYTE* src, BYTE* dst, std::int64_t pixels) {
    for (std::int64_t i = 0; i < pixels; ++i, src += SrcBytes, dst += F::kBytes)
      Store<F::kBytes>(dst, F::Pixel(Read<SrcBytes>(src)));
  }
};

// Row<SrcBytes, F>::Run for the first of the formats that the surface has, or null.
template <template <int, class> class Row, int SrcBytes, class... Formats>
TBmpRowConverter::Routine PickFrom(const TVornPixelChannels& ch, std::int32_t dstBytes) {
  TBmpRowConverter::Routine r = nullptr;
  ((r = r ? r : Formats::Is(ch, dstBytes) ? &Row<SrcBytes, Formats>::Run : nullptr), ...);
  return r;
}

template <template <int, class> class Row, int SrcBytes>
TBmpRowConverter::Routine PickFormat(const TVornPixelChannels& ch, std::int32_t dstBytes) {
  return PickFrom<Row, SrcBytes, Xrgb8888, Argb8888, Rgb888, Rgb565, Rgb555, Argb1555, Argb4444>(ch, dstBytes);
}

// Vector routines for 24- or 32-bit rows into the surface's format (bmp_rows_ssse3.cpp,
// bmp_rows_avx2.cpp), or null when the machine does not run the instruction set or no routine
// is made for the format.
TBmpRowConverter::Routine Ssse3RowFor(std::int32_t SrcBytes, const TVornPixelChannels& Channels,
                                      std::int32_t DstBytes);
TBmpRowConverter::Routine Avx2RowFor(std::int32_t SrcBytes, const TVornPixelChannels& Channels,
                                     std::int32_t DstBytes);

}  // namespace vorn::bmp_rows_detail
