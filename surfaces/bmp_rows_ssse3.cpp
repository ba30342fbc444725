// SSSE3 row routines for 24- and 32-bit bitmaps into the common 16- and 32-bit formats,
// sixteen pixels at a time; the plain routine finishes each row. Only this file uses SSSE3,
// inside the target region below, and only on machines that run it.
#include <cstdint>

#include "surfaces/bmp_rows_fixed.h"

#if defined(__x86_64__) || defined(__i386__)

#include <tmmintrin.h>

#pragma GCC push_options
#pragma GCC target("ssse3")

namespace vorn::bmp_rows_detail {
namespace {

// The channel of Mask taken from 32-bit lanes whose component sits at bit Position: moved
// down by the bits it drops and the place it lands, then masked.
template <DWORD Mask, int Position>
__m128i Take(__m128i lanes) {
  constexpr Channel c = ChannelOf(Mask);
  if constexpr (c.shift >= 32) {
    return _mm_setzero_si128();
  } else {
    static_assert(std::popcount(Mask) == 8 - c.drop, "one run of at most 8 bits");
    constexpr int right = Position + c.drop - c.shift;
    static_assert(right >= 0);
    return _mm_and_si128(_mm_srli_epi32(lanes, right), _mm_set1_epi32(int(Mask)));
  }
}

// Four source pixels, each in a 32-bit lane as B G R A bytes, into four pixel values.
template <int SrcBytes, class F>
__m128i Pixels(__m128i bgra) {
  const __m128i rgb = _mm_or_si128(_mm_or_si128(Take<F::kR, 16>(bgra), Take<F::kG, 8>(bgra)), Take<F::kB, 0>(bgra));
  if constexpr (SrcBytes == 4) return _mm_or_si128(rgb, Take<F::kA, 24>(bgra));
  else return _mm_or_si128(rgb, _mm_set1_epi32(int(Place<F::kA>(255))));  // 24-bit pixels are opaque
}

// Sixteen source pixels into four vectors of B G R A lanes (the fourth byte of a 24-bit pixel is 0).
template <int SrcBytes>
void Load16(const BYTE* src, __m128i (&out)[4]) {
  const auto load = [](const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  if constexpr (SrcBytes == 4) {
    for (int k = 0; k < 4; ++k) out[k] = load(src + 16 * k);
  } else {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i a = load(src), b = load(src + 16), c = load(src + 32);
    out[0] = _mm_shuffle_epi8(a, spread);
    out[1] = _mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), spread);
    out[2] = _mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), spread);
    out[3] = _mm_shuffle_epi8(_mm_srli_si128(c, 4), spread);
  }
}

// Two vectors of 16-bit values held in 32-bit lanes, packed into one (sign-extended first, so
// the signed pack keeps every value exactly).
__m128i Pack16(__m128i lo, __m128i hi) {
  return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(lo, 16), 16), _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16));
}

template <int SrcBytes, class F>
struct VectorRow {
  static void Run(const TBmpRowConverter& self, const BYTE* src, BYTE* dst, std::int64_t pixels) {
    std::int64_t i = 0;
    for (; i + 16 <= pixels; i += 16, src += 16 * SrcBytes, dst += 16 * F::kBytes) {
      __m128i v[4];
      Load16<SrcBytes>(src, v);
      if constexpr (F::kBytes == 4) {
        for (int k = 0; k < 4; ++k)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * k), Pixels<SrcBytes, F>(v[k]));
      } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                         Pack16(Pixels<SrcBytes, F>(v[0]), Pixels<SrcBytes, F>(v[1])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16),
                         Pack16(Pixels<SrcBytes, F>(v[2]), Pixels<SrcBytes, F>(v[3])));
      }
    }
    ScalarRow<SrcBytes, F>::Run(self, src, dst, pixels - i);
  }
};

template <int SrcBytes>
TBmpRowConverter::Routine Pick(const TVornPixelChannels& ch, std::int32_t dstBytes) {
  return PickFrom<VectorRow, SrcBytes, Xrgb8888, Argb8888, Rgb565, Rgb555, Argb1555, Argb4444>(ch, dstBytes);
}

}  // namespace

TBmpRowConverter::Routine VectorRowFor(std::int32_t SrcBytes, const TVornPixelChannels& Channels,
                                       std::int32_t DstBytes) {
  if (!__builtin_cpu_supports("ssse3")) return nullptr;
  if (SrcBytes == 3) return Pick<3>(Channels, DstBytes);
  if (SrcBytes == 4) return Pick<4>(Channels, DstBytes);
  return nullptr;
}

}  // namespace vorn::bmp_rows_detail

#pragma GCC pop_options

#else

namespace vorn::bmp_rows_detail {
TBmpRowConverter::Routine VectorRowFor(std::int32_t, const TVornPixelChannels&, std::int32_t) { return nullptr; }
}  // namespace vorn::bmp_rows_detail

#endif
