#include "surfaces/detail/png_unfilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn::png {
namespace {

using Byte = std::uint8_t;

// The neighbour closest to left + up - upper-left, ties going to left, then up.
Byte Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return Byte(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

#if defined(__SSE2__)
// One pixel of N (3 or 4) bytes in and out of the low lanes of a register; N = 3 must neither
// read nor write the byte after the pixel, which is the next pixel's or past the buffer.
// (Built from a 16-bit and an 8-bit access in registers: a 4-byte access after byte-wise ones
// to the same place would wait for them to reach memory.)
template <std::size_t N>
__m128i Load(const Byte* p) {
  std::uint32_t v = 0;
  if constexpr (N == 4) {
    std::memcpy(&v, p, 4);
  } else {
    std::uint16_t low = 0;
    std::memcpy(&low, p, 2);
    v = low | std::uint32_t(p[2]) << 16;
  }
  return _mm_cvtsi32_si128(int(v));
}
template <std::size_t N>
void Store(Byte* p, __m128i v) {
  const auto bits = std::uint32_t(_mm_cvtsi128_si32(v));
  if constexpr (N == 4) {
    std::memcpy(p, &bits, 4);
  } else {
    const auto low = std::uint16_t(bits);
    std::memcpy(p, &low, 2);
    p[2] = Byte(bits >> 16);
  }
}

// Walks a row of N-byte pixels: Step takes a pixel's filtered bytes and those above it and
// gives its stored bytes. Every pixel but the last is written 4 bytes wide, which with N = 3
// covers the next pixel's first byte, so that pixel is read before the write; its fourth lane
// carries nothing the lane-wise steps pass on to the stored bytes.
template <std::size_t N, class Step>
void Walk(Byte* row, const Byte* prev, std::size_t bytes, Step step) {
  std::size_t i = 0;
  if (bytes >= 2 * N) {
    __m128i x = Load<4>(row);
    for (; i + 2 * N <= bytes; i += N) {
      const __m128i next = i + 3 * N <= bytes ? Load<4>(row + i + N) : Load<N>(row + i + N);
      Store<4>(row + i, step(x, Load<4>(prev + i)));
      x = next;
    }
    Store<N>(row + i, step(x, Load<N>(prev + i)));
  } else if (bytes == N) {
    Store<N>(row, step(Load<N>(row), Load<N>(prev)));
  }
}

template <std::size_t N>
void SubVector(Byte* row, const Byte* prev, std::size_t bytes) {
  __m128i a = _mm_setzero_si128();
  Walk<N>(row, prev, bytes, [&a](__m128i x, __m128i) { return a = _mm_add_epi8(x, a); });
}

template <std::size_t N>
void AverageVector(Byte* row, const Byte* prev, std::size_t bytes) {
  const __m128i one = _mm_set1_epi8(1);
  __m128i a = _mm_setzero_si128();
  // x + (a + b) / 2 rounded down: the rounded-up mean, less the bit it rounded up by, added in
  // an order that keeps the chain from one pixel to the next three steps long.
  Walk<N>(row, prev, bytes, [&a, one](__m128i x, __m128i b) {
    return a = _mm_sub_epi8(_mm_add_epi8(_mm_avg_epu8(a, b), x), _mm_and_si128(_mm_xor_si128(a, b), one));
  });
}

__m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }
__m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The neighbours in 16-bit lanes, so the distances cannot overflow.
template <std::size_t N>
void PaethVector(Byte* row, const Byte* prev, std::size_t bytes) {
  const __m128i zero = _mm_setzero_si128();
  __m128i a = zero, c = zero;
  Walk<N>(row, prev, bytes, [&a, &c, zero](__m128i x, __m128i above) {
    const __m128i b = _mm_unpacklo_epi8(above, zero);
    const __m128i pa = _mm_sub_epi16(b, c), pb = _mm_sub_epi16(a, c);
    const __m128i pc = Abs16(_mm_add_epi16(pa, pb)), da = Abs16(pa), db = Abs16(pb);
    const __m128i least = _mm_min_epi16(_mm_min_epi16(da, db), pc);
    const __m128i pick = Select(_mm_cmpeq_epi16(da, least), a, Select(_mm_cmpeq_epi16(db, least), b, c));
    const __m128i out = _mm_add_epi8(x, _mm_packus_epi16(pick, pick));
    a = _mm_unpacklo_epi8(out, zero);
    c = b;
    return out;
  });
}

template <std::size_t N>
bool UnfilterVector(Byte filter, Byte* row, const Byte* prev, std::size_t bytes) {
  switch (filter) {
    case 1: SubVector<N>(row, prev, bytes); return true;
    case 3: AverageVector<N>(row, prev, bytes); return true;
    case 4: PaethVector<N>(row, prev, bytes); return true;
    default: return false;
  }
}
#endif

}  // namespace

void UnfilterRowGeneric(Byte Filter, Byte* Row, const Byte* Previous, std::size_t Bytes, std::size_t Pixel) {
  const std::size_t first = Pixel < Bytes ? Pixel : Bytes;  // bytes without a left neighbour
  switch (Filter) {
    case 1:
      for (std::size_t i = first; i < Bytes; ++i) Row[i] = Byte(Row[i] + Row[i - Pixel]);
      break;
    case 2:
      for (std::size_t i = 0; i < Bytes; ++i) Row[i] = Byte(Row[i] + Previous[i]);
      break;
    case 3:
      for (std::size_t i = 0; i < first; ++i) Row[i] = Byte(Row[i] + (Previous[i] >> 1));
      for (std::size_t i = first; i < Bytes; ++i) Row[i] = Byte(Row[i] + ((Row[i - Pixel] + Previous[i]) >> 1));
      break;
    case 4:
      for (std::size_t i = 0; i < first; ++i) Row[i] = Byte(Row[i] + Previous[i]);
      for (std::size_t i = first; i < Bytes; ++i)
        Row[i] = Byte(Row[i] + Paeth(Row[i - Pixel], Previous[i], Previous[i - Pixel]));
      break;
    default: break;
  }
}

void UnfilterRow(Byte Filter, Byte* Row, const Byte* Previous, std::size_t Bytes, std::size_t Pixel) {
#if defined(__SSE2__)
  if (Pixel == 3 && Bytes % 3 == 0 && UnfilterVector<3>(Filter, Row, Previous, Bytes)) return;
  if (Pixel == 4 && Bytes % 4 == 0 && UnfilterVector<4>(Filter, Row, Previous, Bytes)) return;
#endif
  UnfilterRowGeneric(Filter, Row, Previous, Bytes, Pixel);
}

}  // namespace vorn::png
